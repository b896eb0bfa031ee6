// The class-100 names applied by their code, for the evaluator and the
// operator table; defined in functions.cpp beside the named entry points.
#pragma once

#include "dispatch.h"
#include "engine/extended.h"

namespace plotnik {

// The unrounded result of the function or "!" op on a.
Extended ApplyFunctionCode(Op op, double a);

} // namespace plotnik
