// Inside the elementary functions (elementary_functions.cpp and their quick
// paths, elementary_shortcuts.cpp): the steps of the C library's sequences
// that the tests hold one by one.
#pragma once

#include <cstdint>

#include "mpfr_extended.h"

namespace plotnik::extended_detail {

// Quick paths: the correctly rounded 64-bit value of 2^f - 1 (|f| < 1, the
// x87's f2xm1) or of the library's log x and log1p x (see Log), when a
// fixed-point evaluation with a bounded error decides it; false leaves it to
// MPFR.
bool F2xm1Shortcut(Extended f, Extended& result);
// The same for 2^-9 <= |f| < 1 by a table and a short series, quicker.
bool F2xm1FromTable(Extended f, Extended& result);
// The library's log x for x with a double's 53-bit significand, quicker.
bool LogOfDoubleFromTable(Extended x, Extended& result);
bool LogShortcut(Extended x, Extended& result);
bool Log1pShortcut(Extended x, Extended& result);

// MPFR's value alone, without the quick path (for the tests that hold the
// quick paths to it); Log is the library's log as Log computes it.
enum class ElementaryFunction { F2xm1, Log, Log1p };
Extended CorrectlyRounded(ElementaryFunction f, Extended v);

// The C library's algorithms over the extended arithmetic.
Extended Scale(Extended r, std::int64_t k); // fscale: r 2^k, rounded once
Extended LibraryExpM1(Extended x);
Extended LibrarySinh(Extended x);
Extended LibraryCosh(Extended x);
Extended LibraryTanh(Extended x);
Extended LibraryLog1p(Extended x);
Extended Log1pByMpfr(Extended x);
Extended LibraryAsinh(Extended x);
Extended LibraryAtanh(Extended x);

} // namespace plotnik::extended_detail
