// Per plot column, from text: ours substitutes the column's number text and
// evaluates the whole expression again; muParser is measured doing the same
// job from text (text rebuilt, SetExpr, Eval), and, for reference only,
// compiled once with x bound to a variable.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/derivative.h"
#include "engine/expression.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "texts.h"

namespace {

// Counts heap allocations, so that the allocations per column can be shown.
std::atomic<long> gAllocations{0};

} // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using plotnik::bench::kTexts;
using plotnik::bench::Text;

constexpr int kColumns = 331;

double ColumnX(int c) {
    return -10 + c * (20.0 / kColumns);
}

void SetCounters(benchmark::State& state, long allocations) {
    const double columns = static_cast<double>(state.iterations()) * kColumns;
    state.counters["ns_per_column"] =
        benchmark::Counter(columns * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_column"] = static_cast<double>(allocations) / columns;
}

void Ours(benchmark::State& state, const Text& text) {
    plotnik::TrybKata = 1;
    std::string xText, substituted;
    xText.reserve(32);
    substituted.reserve(4096);
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        for (int c = 0; c < kColumns; ++c) {
            xText.clear();
            plotnik::AppendFloatText(xText, ColumnX(c));
            plotnik::PodstawX(text.ours, xText, substituted);
            benchmark::DoNotOptimize(plotnik::ObliczWyrazenie(substituted));
        }
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
    }
    SetCounters(state, allocations);
}

// muParser given the same job: the column's number text put into the text.
void MuParserFromText(benchmark::State& state, const Text& text) {
    mu::Parser parser;
    std::string xText;
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        for (int c = 0; c < kColumns; ++c) {
            xText.assign(1, '(');
            xText += plotnik::FloatToStr(ColumnX(c));
            xText += ')';
            std::string expr;
            for (const char* p = text.muparser; *p; ++p) {
                if (*p == 'x')
                    expr += xText;
                else
                    expr += *p;
            }
            parser.SetExpr(expr);
            benchmark::DoNotOptimize(parser.Eval());
        }
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
    }
    SetCounters(state, allocations);
}

void MuParserCompiled(benchmark::State& state, const Text& text) {
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(text.muparser);
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        for (int c = 0; c < kColumns; ++c) {
            x = ColumnX(c);
            benchmark::DoNotOptimize(parser.Eval());
        }
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
    }
    SetCounters(state, allocations);
}

// The curve of f' over the same columns: f, f' and f'' at each column's x,
// from one evaluation on dual numbers. Its ns_per_column against ours/ is the
// cost of a derivative at a point; its time per iteration is a whole curve.
void Derivatives(benchmark::State& state, const Text& text) {
    plotnik::TrybKata = 1;
    plotnik::DerivativeSampler sampler;
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        for (int c = 0; c < kColumns; ++c)
            benchmark::DoNotOptimize(sampler.At(text.ours, ColumnX(c)));
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
    }
    SetCounters(state, allocations);
}

int Register() {
    for (const Text& t : kTexts) {
        benchmark::RegisterBenchmark((std::string("ours/") + t.name).c_str(), Ours, t);
        benchmark::RegisterBenchmark((std::string("derivative/") + t.name).c_str(), Derivatives, t);
        benchmark::RegisterBenchmark((std::string("muparser_text/") + t.name).c_str(), MuParserFromText, t);
        benchmark::RegisterBenchmark((std::string("muparser_compiled/") + t.name).c_str(), MuParserCompiled,
                                     t);
    }
    return 0;
}

const int kRegistered = Register();

} // namespace

BENCHMARK_MAIN();
