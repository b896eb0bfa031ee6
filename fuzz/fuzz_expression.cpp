// Any byte string goes to ObliczWyrazenie; split at its first NUL it also
// goes through the compute action's path: the second half is the x text, its
// value is put into the first half as number text, and that is evaluated.
// The value's text is also held against the double overload's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "expression.h"
#include "faults.h"
#include "functions.h"
#include "number_text.h"

namespace {

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void Evaluate(std::string_view text) {
    try {
        (void)plotnik::ObliczWyrazenie(text);
    } catch (const plotnik::Exception&) {
        // The three faults are the defined outcomes; anything else escapes
        // and is a finding.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    plotnik::TrybKata = static_cast<std::int32_t>(size % 4);
    Evaluate(input);

    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    std::string f = LowerAscii(input.substr(0, nul));
    std::erase(f, ' ');
    std::string x = LowerAscii(input.substr(nul + 1));
    if (x.empty()) x = "0";
    try {
        const plotnik::Extended value = plotnik::ObliczWyrazenie(x);
        const std::string xValue = plotnik::FloatToStr(value);
        // Every result is a double; the plot writes its columns' x with the
        // double overload, which must give the same text.
        if (plotnik::FloatToStr(static_cast<double>(value)) != xValue) __builtin_trap();
        if (!f.empty()) Evaluate(plotnik::PodstawX(f, xValue));
    } catch (const plotnik::Exception&) {
    }
    return 0;
}
