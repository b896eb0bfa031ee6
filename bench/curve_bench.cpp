// A whole curve drawn into the plot's picture: per column the substitution
// of x, one evaluation and one line, as the plot view draws it; the same
// with the record the plot view keeps beside it; the curve of f′ of the
// engine benchmark's texts ("Wykres pochodnej", with its record); and the
// SVG written from a record of ten curves.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>

#include <string>

#include "engine/functions.h"
#include "plot_drawing.h"
#include "plot_export.h"
#include "texts.h"

namespace {

// About 150 characters and ten functions (the engine benchmark's long text).
const char* const kLong =
    "sin(x)*cos(2*x)+tan(x/7)-sqr(abs(x)+1)*atan(x/3)+ln(x*x+1)/(1+x*x/50)-hcos(x/9)*htan(x/4)+asin(x/20)"
    "+0.25*x^3-1.5*x^2+x*(x-3)/(x*x+7)-2.75*x/(1+x*x)+0.5";

void Curve(benchmark::State& state, const std::string& f, bool withRecord = false) {
    const int w = static_cast<int>(state.range(0));
    QImage picture(w, w, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const plotnik::Bounds p;
    plotnik::PlotRecord record;
    for (auto _ : state) {
        record.layers.clear();
        plotnik::DrawCurve(picture, p, f, Qt::black, withRecord ? &record : nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_column"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * w,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(f.size()) + " chars");
}

void Sine(benchmark::State& state) {
    Curve(state, "2*sin(x)");
}
void Long(benchmark::State& state) {
    Curve(state, kLong);
}
void SineWithRecord(benchmark::State& state) {
    Curve(state, "2*sin(x)", true);
}

// The curve of f′ as the window adds it, record included; in radians, as
// the engine's derivative benchmark.
void DerivativeCurve(benchmark::State& state, const plotnik::bench::Text& text) {
    plotnik::TrybKata = 1;
    const int w = static_cast<int>(state.range(0));
    QImage picture(w, w, QImage::Format_RGB32);
    picture.fill(Qt::white);
    plotnik::PlotRecord record;
    for (auto _ : state) {
        record.layers.clear();
        plotnik::DrawDerivativeCurve(picture, {}, text.ours, Qt::red, &record);
        benchmark::ClobberMemory();
    }
    plotnik::TrybKata = 0;
    state.counters["ns_per_column"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * w,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int RegisterDerivativeCurves() {
    for (const plotnik::bench::Text& t : plotnik::bench::kTexts) {
        const std::string name = t.name;
        if (name != "short_sin" && name != "middle" && name != "long" && name != "deep") continue;
        benchmark::RegisterBenchmark(("DerivativeCurve/" + name).c_str(), DerivativeCurve, t)
            ->Arg(331)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}
const int kRegistered = RegisterDerivativeCurves();

void SvgOfTenCurves(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    QImage picture(w, w, QImage::Format_RGB32);
    plotnik::PlotRecord record;
    plotnik::FillBackground(picture, Qt::white, &record);
    plotnik::DrawAxes(picture, {}, Qt::green, &record);
    for (int k = 1; k <= 10; ++k)
        plotnik::DrawCurve(picture, {}, std::to_string(k) + "*sin(x*20)", Qt::black, &record);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = static_cast<std::size_t>(plotnik::SvgOfRecord(record).size());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(bytes) + " bytes");
}

BENCHMARK(Sine)->Arg(331)->Arg(3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(SineWithRecord)->Arg(331)->Arg(3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(Long)->Arg(331)->Arg(3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(SvgOfTenCurves)->Arg(331)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
