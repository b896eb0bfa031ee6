// Loading the function history at start: a file of 100 typical entries
// (Polish letters among them), and one of 150 of which only the first 100
// are read. The save, with its sync to the disk, for comparison.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>

#include "history_file.h"

namespace {

// FileBytes indexes this with i % 10, so at least ten entries must stay. Each \x escape is a
// single byte and ends at the next character only because that is no hex digit.
const char* const kFormulas[] = {
    "2*sin(x)",
    "x^2-3*x+1",
    "sqr(abs(x))*ln(x+1)",
    "hcos(x/9)*htan(x/4)+asin(x/20)",
    "\xBF(x)=x*x",
    "maks(x,0)+min(x,1)",
    "los(1,6)",
    "0.25*x^3-1.5*x^2+x*(x-3)/(x*x+7)",
    "gaus(0,1)*\xB9+x",
    "(x mod 3)^2",
};

QByteArray FileBytes(int lines) {
    QByteArray bytes;
    // The added number keeps lines distinct although the formulas repeat: i = 12 gives
    // sqr(abs(x))*ln(x+1)+12.
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray(kFormulas[i % 10]) + "+" + QByteArray::number(i) + "\r\n";
    return bytes;
}

void Load(benchmark::State& state) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("funkcje.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(FileBytes(static_cast<int>(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the file");
        return;
    }
    // Flushes the buffered bytes, so that the timed loads see the whole file.
    f.close();
    QStringList entries;
    for (auto _ : state) {
        // With 150 lines this passes only if the load stops at kMaxHistory entries.
        if (plotnik::LoadHistoryFile(path, entries) != plotnik::HistoryFileState::Read ||
            entries.size() != plotnik::kMaxHistory) {
            state.SkipWithError("the file did not load");
            return;
        }
        benchmark::DoNotOptimize(entries);
    }
    state.SetLabel(std::to_string(f.size()) + " bytes");
}

void Save(benchmark::State& state) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("funkcje.txt"));
    QStringList entries;
    // Splitting at \n leaves a \r on each line, which chopped(1) removes, and an empty piece after
    // the last line, which is skipped.
    for (const QByteArray& line : FileBytes(plotnik::kMaxHistory).split('\n'))
        if (!line.isEmpty()) entries.append(QString::fromLatin1(line.chopped(1)));
    // The path stays the same, so each save after the first meets an existing file.
    for (auto _ : state)
        if (!plotnik::SaveHistoryFile(path, entries)) {
            state.SkipWithError("the save failed");
            return;
        }
}

BENCHMARK(Load)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(Save)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
