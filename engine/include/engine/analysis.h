// Answers about a function over [a, b]: its zeros, its extrema, where it
// meets a second function, and its integral. Every value is taken through
// the engine's own sampling (Sampler::Value, in the current TrybKata), so
// each x reported is a grid point (x_grid.h) and its f(x) is what a compute
// or a click at that x shows.
//
// Every analysis first scans [a, b] at `samples` evenly spaced points (both
// ends included), then refines what the scan shows. Its evaluations are
// capped (AnalysisLimits::MaxEvaluations): past the cap it stops and reports
// what it found so far with `incomplete` set. A fault at a point (EZeroDivide, EOverflow, ERangeError)
// makes that point undefined, like NAN; it ends nothing. findings.h gives
// the four answers as one list.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace plotnik {

// The scan's points when the caller names no other count.
inline constexpr int kDefaultAnalysisSamples = 1324;
inline constexpr int kMaxAnalysisSamples = 100000;

// The evaluations an analysis may use after its scan: about a hundred
// thousand of an ordinary text take a few tens of milliseconds, and the
// longest texts the engine takes stay within a second or two.
inline constexpr long kDefaultEvaluationCap = 100000;

struct AnalysisLimits {
    int samples = kDefaultAnalysisSamples; // clamped to 2 .. kMaxAnalysisSamples
    long refinementEvaluations = kDefaultEvaluationCap;
    // What the proofs may use after the search (the zeros' verdict, the
    // What the proofs may use after the search (the zeros' and inflection
    // points' verdicts, the least and greatest value's proof, both values
    // together, the integral's bound): point and enclosure evaluations
    // alike, each counted once per function.
    long certificateEvaluations = kDefaultEvaluationCap;

    int ScanSamples() const {
        return samples < 2 ? 2 : samples > kMaxAnalysisSamples ? kMaxAnalysisSamples : samples;
    }
    // The cap on all evaluations: the scan's (one a point for each function
    // evaluated) and the refinement's, so that every caller with the same
    // limits may go as far.
    long MaxEvaluations(int functions = 1) const {
        return refinementEvaluations + static_cast<long>(functions) * ScanSamples();
    }
};

enum class ZeroKind {
    Crossing, // f changes sign here
    Touching, // f reaches 0 here without changing sign
};

struct ZeroFound {
    double x;  // a grid point
    double fx; // f(x) (for an intersection, the first function's value)
    ZeroKind kind;
    // The proof of a crossing: the grid neighbour of x on the other side of
    // the sign change and the value there (of f, or of f - g), whose sign is
    // opposite to that at x; x itself and 0 when f(x) is exactly 0 (or
    // f(x) = g(x)). For a touching zero: x and the value at x.
    double neighbour;
    double neighbourValue;
    // Proven: a sign change between grid neighbours, or f exactly 0 (f = g)
    // at x. A touching zero whose value only comes near 0 is not.
    bool proven = false;
};

// A stretch of the range that neither holds a listed zero nor was proven
// free of zeros before the certificate's cap.
struct UndecidedStretch {
    double lo, hi;
};

struct ZerosResult {
    std::vector<ZeroFound> zeros; // in increasing x
    long evaluations = 0;
    bool incomplete = false; // the cap was reached
    // The verdict: complete when every part of the range outside the listed
    // zeros is proven free of zeros (f's enclosure there excludes 0, or f is
    // undefined throughout); else the stretches left undecided.
    bool complete = false;
    std::vector<UndecidedStretch> undecided;
};

// The zeros of a function text (prepared as the compute action prepares it)
// over [a, b] (either order). A sign change across a pole or a jump is no
// zero; nor is a point where f is 0 but both sides stay away from 0.
ZerosResult FindZeros(std::string_view function, double a, double b, const AnalysisLimits& limits = {});

// What of a second function another one meets: its own curve, or the curve
// of its derivative g' (derivative.h), missing where g' does not exist.
enum class SecondCurve { Value, Derivative };

// Where f and g (or g') meet over [a, b]: the zeros of f - g, each value of
// f and g taken separately, with f(x) reported.
ZerosResult FindIntersections(std::string_view f, std::string_view g, double a, double b,
                              const AnalysisLimits& limits = {}, SecondCurve second = SecondCurve::Value);

enum class ExtremumKind { Minimum, Maximum };

struct ExtremumFound {
    double x;  // a grid point: known to about 8 digits (a smooth extremum is flat)
    double fx; // f(x), to the last digit
    ExtremumKind kind;
    // The least and the greatest value only. Proven: no x of the range has a
    // value below fx - tolerance (for the least) or above fx + tolerance
    // (for the greatest). The tolerance is a power of ten, at least 1E-12 of
    // the larger |f| of the two and well above the evaluation's own
    // rounding at x; 0 where f is exact. Unproven: the cap stopped the
    // proof, or no bound on f comes near enough.
    bool proven = false;
    double tolerance = 0;
};

struct ExtremaResult {
    std::vector<ExtremumFound> local; // inside (a, b), in increasing x
    // The smallest and largest value over [a, b], ends included; none where
    // f is unbounded that way (a pole), or nowhere finite. The proof may
    // find a value beyond the search's (a peak between the scan's points):
    // that value is then the answer.
    std::optional<ExtremumFound> globalMinimum, globalMaximum;
    long evaluations = 0;
    bool incomplete = false;
};

ExtremaResult FindExtrema(std::string_view function, double a, double b, const AnalysisLimits& limits = {});

struct InflectionFound {
    double x;  // a grid point: f'' changes sign between it and a grid neighbour
    double fx; // f(x)
    // Proven: f'' as the engine computes it has opposite signs at two grid
    // neighbours (x and one beside it, or those around x where f'' is 0 or
    // does not exist), and f is continuous across them.
    bool proven = false;
};

struct InflectionsResult {
    std::vector<InflectionFound> points; // in increasing x
    long evaluations = 0;
    bool incomplete = false;
    // The verdict, as for zeros: complete when every other part of the range
    // is shown free of a change of sign of f'' (a bound on the exact f''
    // there keeps one sign, or is 0 throughout, or f is undefined
    // throughout); else the stretches left undecided.
    bool complete = false;
    std::vector<UndecidedStretch> undecided;
};

// The inflection points of f over [a, b]: where f'' (derivative.h) changes
// sign and f is continuous, x to the grid (the grid point beside the sign
// change with the smaller |f''|, or the point itself where f'' is 0 or does
// not exist). A sign change across a pole, a jump or an undefined stretch
// is none.
InflectionsResult FindInflections(std::string_view function, double a, double b,
                                  const AnalysisLimits& limits = {});

// Why an integral does not exist.
enum class AreaObstacle {
    None,
    Pole,      // f grows without bound inside, or at an end too fast to integrate
    Undefined, // f is NAN (or a fault) on part of the range
};

struct AreaResult {
    // The integral of f from a to b (negated when b < a), its error, and
    // the area between the curve and the x axis (|f| integrated, always
    // >= 0). Meaningful only when obstacle is None and the analysis is
    // complete.
    double integral = 0;
    double error = 0;
    double area = 0;
    // Proven: the error is a bound for both numbers (|integral - the true
    // one| <= error, and the same for area), and at most 1e-8 of the area.
    // Unproven when the bounds' cap stopped them first (the error is then
    // the bound reached: wider than asked for, yet a bound), when some
    // stretch has no bound, f undefined at a point alone included (the
    // error is the quadrature's estimate), or when f is not finite at an
    // end of a piece (an integrable singularity: nothing bounds the part
    // next to it, and the error is an estimate).
    bool proven = false;
    AreaObstacle obstacle = AreaObstacle::None;
    double obstacleX = 0; // where, for an obstacle
    long evaluations = 0;
    bool incomplete = false;
};

// The integral of f over [a, b]: adaptive Gauss-Kronrod between the sign
// changes and jumps, tanh-sinh toward an end or a pole inside where f is
// not finite (the integral exists when it does on both sides); then bounds
// from enclosures of f over stretches of the range (point and enclosure
// evaluations counted against AnalysisLimits::certificateEvaluations).
AreaResult FindArea(std::string_view function, double a, double b, const AnalysisLimits& limits = {});

} // namespace plotnik
