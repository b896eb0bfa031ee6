// A whole curve drawn into the plot's picture: per column the substitution
// of x, one evaluation and one line, as the plot view draws it; the same
// with the record the plot view keeps beside it; and the SVG written from a
// record of ten curves.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>

#include <string>

#include "engine/functions.h"
#include "plot_drawing.h"
#include "plot_export.h"

namespace {

// About 150 characters and ten functions (the engine benchmark's long text).
const char* const kDlugi =
    "sin(x)*cos(2*x)+tan(x/7)-sqr(abs(x)+1)*atan(x/3)+ln(x*x+1)/(1+x*x/50)-hcos(x/9)*htan(x/4)+asin(x/20)"
    "+0.25*x^3-1.5*x^2+x*(x-3)/(x*x+7)-2.75*x/(1+x*x)+0.5";

void Krzywa(benchmark::State& state, const std::string& f, bool zZapisem = false) {
    const int w = static_cast<int>(state.range(0));
    QImage obraz(w, w, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    const plotnik::Przedzialy p;
    plotnik::Rysunek rysunek;
    for (auto _ : state) {
        rysunek.warstwy.clear();
        plotnik::RysujKrzywaNa(obraz, p, f, Qt::black, zZapisem ? &rysunek : nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_column"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * w,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(f.size()) + " chars");
}

void Sinus(benchmark::State& state) {
    Krzywa(state, "2*sin(x)");
}
void Dlugi(benchmark::State& state) {
    Krzywa(state, kDlugi);
}
void SinusZZapisem(benchmark::State& state) {
    Krzywa(state, "2*sin(x)", true);
}

void SvgDziesieciuKrzywych(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    QImage obraz(w, w, QImage::Format_RGB32);
    plotnik::Rysunek rysunek;
    plotnik::WypelnijTlo(obraz, Qt::white, &rysunek);
    plotnik::RysujOsieNa(obraz, {}, Qt::green, &rysunek);
    for (int k = 1; k <= 10; ++k)
        plotnik::RysujKrzywaNa(obraz, {}, std::to_string(k) + "*sin(x*20)", Qt::black, &rysunek);
    std::size_t bajty = 0;
    for (auto _ : state) {
        bajty = static_cast<std::size_t>(plotnik::RysunekSvg(rysunek).size());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(bajty) + " bytes");
}

BENCHMARK(Sinus)->Arg(331)->Arg(3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(SinusZZapisem)->Arg(331)->Arg(3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(Dlugi)->Arg(331)->Arg(3840)->Unit(benchmark::kMicrosecond);
BENCHMARK(SvgDziesieciuKrzywych)->Arg(331)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
