// Extended values in the tests, written as long double literals: exact
// where long double is the x87 type (either backend on x86-64), rounded once
// to the extended type elsewhere.
#pragma once

#include "engine/extended.h"

namespace plotnik {

inline Extended Ext(long double v) {
#if PLOTNIK_PORTABLE_ENGINE
    return FromLongDouble(v);
#else
    return v;
#endif
}

} // namespace plotnik
