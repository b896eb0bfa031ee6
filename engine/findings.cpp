// The analyses' results put into one list of findings, in the order
// they are shown.
#include "engine/findings.h"

#include <algorithm>
#include <cmath>

namespace plotnik {
namespace {

// A zero of f (or of f - g) as a finding; a crossing is shown by its
// proof, a touching zero only estimated.
Finding ZeroFinding(const ZeroFound& z, bool intersection, std::size_t other) {
    // Any kind other than Crossing is treated as a touching zero, so a new ZeroKind would land
    // there and be reported as Estimated.
    const bool crossing = z.kind == ZeroKind::Crossing;
    Finding f{intersection ? (crossing ? FindingKind::Intersection : FindingKind::TouchingIntersection)
                           : (crossing ? FindingKind::Zero : FindingKind::TouchingZero)};
    f.status = crossing ? FindingStatus::ShownOnGrid : FindingStatus::Estimated;
    f.x = z.x;
    f.fx = z.fx;
    f.neighbour = z.neighbour;
    f.neighbourValue = z.neighbourValue;
    // Index of the partner curve. Plain zeros pass 0 here too, so it has a meaning only for the
    // two intersection kinds.
    f.other = other;
    f.proven = z.proven;
    return f;
}

// Appends to what earlier calls gathered and judges completeness over the whole list, so with
// several partner curves a later result without undecided entries cannot hide an earlier one that
// had some.
void Verdict(Findings& out, const ZerosResult& r) {
    out.undecided.insert(out.undecided.end(), r.undecided.begin(), r.undecided.end());
    out.complete = out.undecided.empty();
}

// For local extrema proven and tolerance keep Finding's defaults, whatever e holds.
Finding PointFinding(FindingKind kind, const ExtremumFound& e) {
    Finding f{kind};
    f.x = e.x;
    f.fx = e.fx;
    // Only the least and the greatest value carry a proof.
    if (kind == FindingKind::LeastValue || kind == FindingKind::GreatestValue) {
        f.proven = e.proven;
        f.tolerance = e.tolerance;
    }
    return f;
}

// The incomplete flag is sticky: once one search reports it, later complete ones leave it set,
// while evaluations add up over all searches.
void Tally(Findings& out, long evaluations, bool incomplete) {
    out.evaluations += evaluations;
    out.incomplete = out.incomplete || incomplete;
}

} // namespace

// Pole and Undefined findings do have an x but no function value, so they do not count as points;
// an integral has neither.
bool IsPoint(FindingKind kind) {
    switch (kind) {
    case FindingKind::Zero:
    case FindingKind::TouchingZero:
    case FindingKind::Intersection:
    case FindingKind::TouchingIntersection:
    case FindingKind::LocalMinimum:
    case FindingKind::LocalMaximum:
    case FindingKind::LeastValue:
    case FindingKind::GreatestValue:
    case FindingKind::Inflection:
        return true;
    case FindingKind::Integral:
    case FindingKind::Pole:
    case FindingKind::Undefined:
        return false;
    }
    return false;
}

// Runs the one search that kind selects. The spans others and otherCurves are read for
// intersections only, paired by index. Extrema and areas leave hasVerdict as Findings sets it.
Findings Analyse(AnalysisKind kind, std::string_view f, double a, double b, const AnalysisLimits& limits,
                 std::span<const std::string> others, std::span<const SecondCurve> otherCurves) {
    Findings out;
    switch (kind) {
    case AnalysisKind::Zeros: {
        const ZerosResult r = FindZeros(f, a, b, limits);
        for (const ZeroFound& z : r.zeros)
            out.list.push_back(ZeroFinding(z, false, 0));
        Tally(out, r.evaluations, r.incomplete);
        out.hasVerdict = true;
        Verdict(out, r);
        break;
    }
    case AnalysisKind::Intersections:
        for (std::size_t i = 0; i < others.size(); ++i) {
            // otherCurves may be shorter than others: with three texts and one entry, the second
            // and third are searched as SecondCurve::Value.
            const ZerosResult r = FindIntersections(
                f, others[i], a, b, limits, i < otherCurves.size() ? otherCurves[i] : SecondCurve::Value);
            for (const ZeroFound& z : r.zeros)
                out.list.push_back(ZeroFinding(z, true, i));
            Tally(out, r.evaluations, r.incomplete);
            Verdict(out, r);
        }
        out.hasVerdict = true;
        // Needed when others is empty: the loop then never calls Verdict, and the empty undecided
        // list makes the answer complete.
        out.complete = out.undecided.empty();
        break;
    case AnalysisKind::Extrema: {
        const ExtremaResult r = FindExtrema(f, a, b, limits);
        // FindExtrema sorts these by x. The least and greatest value follow, so one place can
        // appear twice, as a local minimum and as the least value.
        for (const ExtremumFound& e : r.local)
            out.list.push_back(PointFinding(
                e.kind == ExtremumKind::Minimum ? FindingKind::LocalMinimum : FindingKind::LocalMaximum, e));
        // Absent when the search found f unbounded below; the greatest value likewise above.
        if (r.globalMinimum) out.list.push_back(PointFinding(FindingKind::LeastValue, *r.globalMinimum));
        if (r.globalMaximum) out.list.push_back(PointFinding(FindingKind::GreatestValue, *r.globalMaximum));
        Tally(out, r.evaluations, r.incomplete);
        break;
    }
    case AnalysisKind::Inflections: {
        const InflectionsResult r = FindInflections(f, a, b, limits);
        for (const InflectionFound& p : r.points) {
            Finding inflection{FindingKind::Inflection};
            inflection.x = p.x;
            inflection.fx = p.fx;
            inflection.proven = p.proven;
            out.list.push_back(inflection);
        }
        Tally(out, r.evaluations, r.incomplete);
        out.hasVerdict = true;
        out.undecided = r.undecided;
        // Taken from the result itself, not derived from the undecided list as for zeros.
        out.complete = r.complete;
        break;
    }
    case AnalysisKind::Area: {
        const AreaResult r = FindArea(f, a, b, limits);
        // Must precede the break below, so that a capped search still reports its evaluations and
        // its incomplete flag.
        Tally(out, r.evaluations, r.incomplete);
        // A search stopped by its cap has no answer to give.
        if (r.incomplete) break;
        if (r.obstacle == AreaObstacle::None) {
            Finding integral{FindingKind::Integral};
            integral.integral = r.integral;
            integral.error = r.error;
            integral.area = r.area;
            integral.proven = r.proven;
            out.list.push_back(integral);
        } else {
            // Every obstacle except a pole becomes Undefined, and only its x is filled in.
            Finding none{r.obstacle == AreaObstacle::Pole ? FindingKind::Pole : FindingKind::Undefined};
            none.x = r.obstacleX;
            out.list.push_back(none);
        }
        break;
    }
    }
    return out;
}

} // namespace plotnik
