// The zeros a scan shows, each followed down to the grid, and the places
// that looked like zeros but were poles or jumps (the area splits there).
#pragma once

#include <optional>
#include <vector>

#include "analysis_probe.h"
#include "engine/analysis.h"

namespace plotnik::analysis {

enum class BreakKind { Pole, Jump, Undefined };

struct Break {
    double x;
    BreakKind kind;
};

// A sign change between two finite points followed down to the grid.
struct SignChangeEnd {
    enum class Kind { Crossing, ExactZero, Pole, Jump, Undefined } kind;
    // Crossing, Pole, Jump: the grid neighbours with opposite signs;
    // ExactZero: the point where f is 0, as both; Undefined: the point
    // where f is not finite, as both.
    Point left, right;
};

// l.x < r.x, finite and of opposite signs; scale as for ApproachFrom. TOMS
// 748 (Boost) while it narrows the bracket, then bisection on the grid.
SignChangeEnd FollowSignChange(Probe& probe, Point l, Point r, double scale);

class ZeroSearch {
  public:
    // touching: look for touching zeros too (the area needs only the
    // crossings and the breaks).
    ZeroSearch(Probe& probe, bool touching) : probe_(probe), touching_(touching) {}

    // Works through the scan's points in increasing x. Throws CapReached;
    // what was found before stays.
    void Run(const std::vector<Point>& scan);

    std::vector<ZeroFound> zeros;
    std::vector<Break> breaks;

  private:
    void SignChange(const Point& l, const Point& r);
    void ZeroRun(std::optional<Point> lo, Point first, Point last, std::optional<Point> hi, double scale);
    void Dip(const Point& lo, const Point& bottom, const Point& hi, double scale);
    bool EndCrossing(const Point& end, int outward, double scale);
    void Report(const Point& at, ZeroKind kind, const Point& other);

    Probe& probe_;
    bool touching_;
};

// The verdict on the zeros a search listed over [lo, hi] (grid points):
// every stretch between the listed zeros is split until its enclosure
// excludes 0 with the sign of its neighbours, or until it holds a handful of
// grid points, which a search over every one of them decides (the zeros it
// finds are added). The probe's cap stops it; what is left is undecided.
struct ZeroVerdict {
    std::vector<ZeroFound> added;
    std::vector<UndecidedStretch> undecided;
};
ZeroVerdict CertifyZeros(Probe& probe, double lo, double hi, const std::vector<ZeroFound>& zeros);

// Whether a listed zero is proven (ZeroFound::proven).
bool IsProven(const ZeroFound& z);

// The result's order: increasing x, each x once.
void SortZeros(std::vector<ZeroFound>& zeros);

} // namespace plotnik::analysis
