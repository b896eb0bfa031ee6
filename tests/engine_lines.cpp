// plotnik_engine_lines: the engine's results over a corpus, line by line, in
// a form two builds can be compared by: the double's bits and the number text
// the window shows. The golden output of the x87 build is committed; another
// build (the portable engine, another architecture) is held against it.
//
// Each input line is UNIT <TAB> X <TAB> TEXT. UNIT is the angle unit
// (TrybKata, 0..3). With X empty, TEXT is evaluated as it stands
// (ObliczWyrazenie); otherwise TEXT is a function of x evaluated at the x
// text X as a compute action does. Each output line is
//   BITS <TAB> TEXT [<TAB> RANGE ERRORS]   or   error <TAB> MESSAGE
// with BITS the 16 hexadecimal digits of the result's double. The random
// generator starts from the same seed on every line, so a line's result does
// not depend on the lines before it.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "operators.h"

namespace {

constexpr std::uint32_t kSeed = 12345;

std::string gRangeErrors;

void Answer(std::string_view line, std::string& out) {
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || tab1 != 1 || line[0] < '0' || line[0] > '3') {
        out += "error\tbad line: want UNIT<TAB>X<TAB>TEXT\n";
        return;
    }
    plotnik::TrybKata = line[0] - '0';
    const std::string_view x = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string_view text = line.substr(tab2 + 1);
    plotnik::SetSeed(kSeed);
    gRangeErrors.clear();
    try {
        const plotnik::Extended v = x.empty()
                                        ? plotnik::ObliczWyrazenie(text)
                                        : plotnik::Sampler().ValueAtText(plotnik::PrepareFunction(text), x);
        const double d = static_cast<double>(v);
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, bits);
        out += hex;
        out += '\t';
        out += plotnik::FloatToStr(v);
        if (!gRangeErrors.empty()) {
            out += '\t';
            out += gRangeErrors;
        }
    } catch (const plotnik::Exception& e) {
        out += "error\t";
        out += e.what();
    }
    out += '\n';
}

} // namespace

int main() {
    plotnik::SetRangeErrorHandler([](const std::string& message) {
        if (!gRangeErrors.empty()) gRangeErrors += "; ";
        gRangeErrors += message;
    });
    std::ios::sync_with_stdio(false);
    std::string line, out;
    while (std::getline(std::cin, line)) {
        Answer(line, out);
        if (out.size() > (1 << 16)) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out;
    std::cout.flush();
    return std::cout ? 0 : 3;
}
