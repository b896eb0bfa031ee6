// The plot's scale for a 331-pixel plot: the ticks chosen, their numbers
// laid out and drawn with the axes, over 20 ranges from 1e-12 to 1e300
// wide, on a plain screen and on one scaled by 2. Each figure is per plot;
// the target is under 2 ms.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <vector>

#include "plot_drawing.h"
#include "plot_scale.h"

namespace {

// Widths 10^-12 to 10^300 in equal steps of the exponent, about centres
// near and far from 0 (the far ones need offsets or exponents).
std::vector<plotnik::Bounds> Ranges() {
    std::vector<plotnik::Bounds> ranges;
    for (int k = 0; k < 20; ++k) {
        const double width = std::pow(10.0, -12 + k * 312.0 / 19);
        const double centre = k % 3 == 0 ? 0 : k % 3 == 1 ? 1e6 * width : 0.3 * width;
        ranges.push_back({centre - width / 2, centre + width / 2, -width / 3, width / 2});
    }
    return ranges;
}

// The time of one plot in milliseconds: the inverted rate of thousandths
// of plots.
void SetCounter(benchmark::State& state, std::size_t plots) {
    state.counters["ms_per_plot"] =
        benchmark::Counter(static_cast<double>(state.iterations() * plots) / 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Background, axes and (with a second argument of 1) the scale drawn into
// the picture, as a clear does: what the scale adds is the difference.
void Axes(benchmark::State& state) {
    const std::vector<plotnik::Bounds> ranges = Ranges();
    QImage picture = plotnik::NewPicture({331, 331}, static_cast<double>(state.range(0)));
    const bool withScale = state.range(1) != 0;
    plotnik::PlotRecord record;
    for (auto _ : state) {
        for (const plotnik::Bounds& p : ranges) {
            plotnik::FillBackground(picture, QColor(0xEF, 0xEF, 0xEF), &record);
            plotnik::DrawAxes(picture, p, QColor(0x00, 0x80, 0x00), &record, withScale);
        }
        benchmark::ClobberMemory();
    }
    SetCounter(state, ranges.size());
}

// The ticks chosen and the numbers laid out, nothing drawn.
void LayoutOnly(benchmark::State& state) {
    const std::vector<plotnik::Bounds> ranges = Ranges();
    std::size_t texts = 0;
    for (auto _ : state) {
        for (const plotnik::Bounds& p : ranges)
            texts += plotnik::LayOutScale(p, {331, 331}, plotnik::StepFamily::Decimal, 0xFF008000, 0xFFEFEFEF)
                         .texts.size();
        benchmark::DoNotOptimize(texts);
    }
    SetCounter(state, ranges.size());
}

BENCHMARK(Axes)->ArgsProduct({{1, 2}, {1, 0}})->ArgNames({"ratio", "scale"})->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Fonts need the application object; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
