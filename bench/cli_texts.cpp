// Writes the command-line comparison's input: for every benchmark text, the
// texts a plot 331 columns wide over -10..10 evaluates (each column's number
// text put in place of x), in our names to DIR/NAME.ours, the whole plot
// REPEAT_OURS times, and in muParser's to DIR/NAME.muparser, REPEAT_TWIN
// times (the faster program gets more lines, for a time long enough to
// measure). Prints the names.
//
//   plotnik_cli_texts DIR REPEAT_OURS REPEAT_TWIN
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/expression.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "texts.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[2]) < 1 || std::atoi(argv[3]) < 1) {
        std::fprintf(stderr, "usage: plotnik_cli_texts DIR REPEAT_OURS REPEAT_TWIN\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int repeatOurs = std::atoi(argv[2]), repeatTwin = std::atoi(argv[3]);
    constexpr int kColumns = 331;
    const plotnik::PlotColumns columns(-10, 10, kColumns);
    for (const plotnik::bench::Text& t : plotnik::bench::kTexts) {
        std::ofstream ours(dir + "/" + t.name + ".ours", std::ios::binary);
        std::ofstream muparser(dir + "/" + t.name + ".muparser", std::ios::binary);
        std::string plot, plotMuparser;
        for (int c = 0; c < kColumns; ++c) {
            const std::string x = plotnik::FloatToStr(columns.X(c));
            plot += plotnik::PodstawX(t.ours, x) + '\n';
            plotMuparser += plotnik::PodstawX(t.muparser, x) + '\n';
        }
        for (int k = 0; k < repeatOurs; ++k)
            ours << plot;
        for (int k = 0; k < repeatTwin; ++k)
            muparser << plotMuparser;
        if (!ours.flush() || !muparser.flush()) {
            std::fprintf(stderr, "plotnik_cli_texts: cannot write to %s\n", dir.c_str());
            return 1;
        }
        std::printf("%s\n", t.name);
    }
    return 0;
}
