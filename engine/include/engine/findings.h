// The analyses' answers as one list of findings, in the order they are
// shown: each a kind, where it is, f there and what else its kind needs.
// The window's answers panel and plotnik-eval each keep only their words
// for the kinds.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"

namespace plotnik {

enum class AnalysisKind { Zeros, Extrema, Inflections, Intersections, Area };

enum class FindingKind : unsigned char {
    Zero,                 // f changes sign at x (or f(x) is 0)
    TouchingZero,         // f reaches 0 at x without changing sign
    Intersection,         // f - g changes sign at x (or f(x) = g(x))
    TouchingIntersection, // f meets g at x without crossing it
    LocalMinimum,         // inside (a, b)
    LocalMaximum,
    LeastValue, // over [a, b], ends included
    GreatestValue,
    Inflection, // f'' changes sign at x (beside it on the grid), f continuous
    Integral,   // the integral over [a, b]: integral, error, area
    Pole,       // no integral: f has a pole at x
    Undefined,  // no integral: f is undefined at x (or x is an end that is not finite)
};

// How far a finding is certain. Nothing shown depends on it yet.
enum class FindingStatus : unsigned char {
    Estimated,   // a numerical search's answer, to the accuracy its kind has
    ShownOnGrid, // two evaluations show it: f(x) is 0 (f(x) = g(x)), or the
                 // sign differs at x and at its grid neighbour
};

struct Finding {
    FindingKind kind;
    FindingStatus status = FindingStatus::Estimated;
    double x = 0;  // a grid point; for Pole and Undefined where; none for Integral
    double fx = 0; // f(x): the first function's value for an intersection
    // Zeros and intersections: the grid neighbour across the sign change
    // and the value there (of f, or of f - g), as ZeroFound has them.
    double neighbour = 0, neighbourValue = 0;
    // Intersections: which of the second functions f meets (its index).
    std::size_t other = 0;
    // Integral: the integral of f from a to b, its error (a bound for both
    // numbers when proven: AreaResult) and the area between the curve and
    // the x axis.
    double integral = 0, error = 0, area = 0;
    // Proven: a zero or an intersection shown on the grid (ZeroFound::proven),
    // an inflection point shown by f'' on the grid (InflectionFound::proven),
    // the least or greatest value within its tolerance (ExtremumFound), an
    // integral whose error is a bound (AreaResult::proven); local extrema
    // are not proven yet.
    bool proven = false;
    // The least and greatest value: how far beyond fx a value may lie.
    double tolerance = 0;
};

// Whether a finding is a point of the curve, (x, f(x)): a zero, an
// intersection, an extremum or an inflection point.
bool IsPoint(FindingKind kind);

struct Findings {
    std::vector<Finding> list;
    long evaluations = 0;
    bool incomplete = false; // a cap was reached (the area then lists nothing)
    // The list's verdict, for the analyses that give one (zeros,
    // intersections, inflection points): complete when nothing outside the
    // list is left, else the stretches left undecided (for intersections,
    // those of every second function, in turn).
    bool hasVerdict = false;
    bool complete = false;
    std::vector<UndecidedStretch> undecided;
};

// One analysis of f over [a, b] as a list: the zeros in increasing x; the
// local extrema in increasing x, then the least and the greatest value; the
// inflection points in increasing x; for each of others in turn the points
// where f meets it (each search with its own cap; with otherCurves, the
// curve of its derivative where that one says SecondCurve::Derivative);
// the integral, or why it does not exist.
Findings Analyse(AnalysisKind kind, std::string_view f, double a, double b, const AnalysisLimits& limits = {},
                 std::span<const std::string> others = {}, std::span<const SecondCurve> otherCurves = {});

} // namespace plotnik
