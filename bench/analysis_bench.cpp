// Each analysis of a function over the start view's x range (-10 to 10, in
// radians) with the window's sample count (four per column of 331): the
// time per analysis, the evaluations it used and what it found. The texts
// are the engine benchmark's five, a few with many zeros and two peaks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/enclosure.h"
#include "engine/functions.h"
#include "engine/sampling.h"
#include "texts.h"

namespace {

constexpr double kXmin = -10, kXmax = 10;

struct Function {
    std::string name, text;
};

std::vector<Function> Functions() {
    std::vector<Function> all;
    for (const plotnik::bench::Text& t : plotnik::bench::kTexts)
        all.push_back({t.name, t.ours});
    // Many zeros: 319 of them, and 637 (four samples a period).
    all.push_back({"sin_50x", "sin(50*x)"});
    all.push_back({"sin_100x", "sin(100*x)"});
    // 1273 zeros, every one proven and the list proven complete.
    all.push_back({"sin_200x", "sin(200*x)"});
    // Poles and a touching zero at every multiple of pi.
    all.push_back({"tan", "tg(x)"});
    all.push_back({"sin_squared", "sin(x)^2"});
    // A smooth greatest value inside, and a peak narrower than the scan's
    // step that only the proof of the greatest value finds.
    all.push_back({"x_sin", "sin(x)*x"});
    all.push_back({"narrow_peak", "x/20+2/(1+1e10*(x-0.1234567)^2)"});
    // A peak a thousandth wide, and one far narrower between the scan's points.
    all.push_back({"thin_peak", "1/(1+1e6*(x-0.3)^2)"});
    all.push_back({"hidden_peak", "1/(1+1e10*(x-0.3037)^2)"});
    return all;
}

void Report(benchmark::State& state, long evaluations, std::size_t found, bool incomplete) {
    state.counters["evaluations"] = static_cast<double>(evaluations);
    state.counters["found"] = static_cast<double>(found);
    state.counters["incomplete"] = incomplete ? 1 : 0;
}

// A list of zeros' certificate: its verdict and how many were not proven.
void ReportVerdict(benchmark::State& state, const plotnik::ZerosResult& r) {
    Report(state, r.evaluations, r.zeros.size(), r.incomplete);
    state.counters["complete"] = r.complete ? 1 : 0;
    std::size_t unproven = 0;
    for (const plotnik::ZeroFound& z : r.zeros)
        unproven += z.proven ? 0 : 1;
    state.counters["unproven"] = static_cast<double>(unproven);
}

void Zeros(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::ZerosResult r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r = plotnik::FindZeros(f, kXmin, kXmax));
    ReportVerdict(state, r);
}

void Extrema(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::ExtremaResult r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r = plotnik::FindExtrema(f, kXmin, kXmax));
    Report(state, r.evaluations, r.local.size(), r.incomplete);
    // The least and greatest value: how many there are, how many proven.
    double globals = 0, proven = 0;
    for (const auto& e : {r.globalMinimum, r.globalMaximum}) {
        globals += e ? 1 : 0;
        proven += e && e->proven ? 1 : 0;
    }
    state.counters["globals"] = globals;
    state.counters["proven"] = proven;
}

// Where f'' changes sign: f, f' and f'' at every point.
void Inflections(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::InflectionsResult r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r = plotnik::FindInflections(f, kXmin, kXmax));
    Report(state, r.evaluations, r.points.size(), r.incomplete);
}

// Where the curve meets the line y = 0.5: two texts at every point.
void Intersections(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::ZerosResult r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r = plotnik::FindIntersections(f, "0.5", kXmin, kXmax));
    ReportVerdict(state, r);
}

// The integral with its bound: whether the bound was proven, and how wide
// it is against the area.
void Area(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::AreaResult r;
    for (auto _ : state)
        benchmark::DoNotOptimize(r = plotnik::FindArea(f, kXmin, kXmax));
    Report(state, r.evaluations, r.obstacle == plotnik::AreaObstacle::None ? 1 : 0, r.incomplete);
    state.counters["proven"] = r.proven ? 1 : 0;
    state.counters["relative_error"] = r.area > 0 ? r.error / r.area : 0;
}

// The building blocks the certificates take, each on its own: one point
// value, and the interval and the jets over a stretch of width about 0.01 (on the
// positive side, where every benchmark text is smooth), moving along so
// that no call repeats the last.
constexpr double kStretchFrom = 1.3, kStretchWidth = 0.00987654321;

void Point(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::Sampler sampler;
    double x = kStretchFrom;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampler.Value(f, x));
        x = x < 2 ? x + kStretchWidth : kStretchFrom;
    }
}

void Enclosure(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::EnclosureSampler enclosures;
    double x = kStretchFrom;
    for (auto _ : state) {
        benchmark::DoNotOptimize(enclosures.Over(f, x, x + kStretchWidth));
        x = x < 2 ? x + kStretchWidth : kStretchFrom;
    }
}

void Jets(benchmark::State& state, const std::string& f) {
    plotnik::TrybKata = 1;
    plotnik::EnclosureSampler enclosures;
    double x = kStretchFrom;
    long known = 0;
    for (auto _ : state) {
        const plotnik::JetEnclosure e = enclosures.JetOver(f, x, x + kStretchWidth);
        benchmark::DoNotOptimize(e);
        known += e.known ? 1 : 0;
        x = x < 2 ? x + kStretchWidth : kStretchFrom;
    }
    state.counters["known"] =
        benchmark::Counter(static_cast<double>(known), benchmark::Counter::kAvgIterations);
}

int Register() {
    for (const plotnik::bench::Text& t : plotnik::bench::kTexts) {
        const std::string name = t.name;
        benchmark::RegisterBenchmark(("point/" + name).c_str(), Point, std::string(t.ours))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("enclosure/" + name).c_str(), Enclosure, std::string(t.ours))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("jets/" + name).c_str(), Jets, std::string(t.ours))
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Function& f : Functions()) {
        benchmark::RegisterBenchmark(("zeros/" + f.name).c_str(), Zeros, f.text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("extrema/" + f.name).c_str(), Extrema, f.text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("intersections/" + f.name).c_str(), Intersections, f.text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("area/" + f.name).c_str(), Area, f.text)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("inflections/" + f.name).c_str(), Inflections, f.text)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int kRegistered = Register();

} // namespace

BENCHMARK_MAIN();
