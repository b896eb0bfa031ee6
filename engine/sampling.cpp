#include "engine/sampling.h"

#include "engine/expression.h"
#include "engine/number_text.h"
#include "engine/text_rules.h"

namespace plotnik {

std::string PrepareFunction(std::string_view f) {
    std::string out;
    out.reserve(f.size());
    for (const char c : f) {
        if (c == ' ') continue;
        out += LowerAscii(c);
    }
    return out;
}

double XOfText(std::string_view xText) {
    return static_cast<double>(ObliczWyrazenie(xText.empty() ? std::string_view("0") : xText));
}

Extended Sampler::Value(std::string_view F, double x) {
    xText_.clear();
    AppendFloatText(xText_, x);
    PodstawX(F, xText_, text_);
    return ObliczWyrazenie(text_);
}

Extended FunctionValue(std::string_view f, double x) {
    Sampler sampler;
    return sampler.PreparedValue(PrepareFunction(f), x);
}

double ReadBound(std::string_view text, double fallback) {
    const double v = static_cast<double>(ObliczWyrazenie(text));
    return static_cast<double>(StrToFloatDef(FloatToStr(v), fallback));
}

PlotColumns::PlotColumns(double xmin, double xmax, int width)
    : xmin_(xmin), step_(ToDouble((static_cast<Extended>(xmax) - xmin) / width)) {}

double PlotColumns::X(int c) const {
    return ToDouble(xmin_ + static_cast<Extended>(c) * step_);
}

void AppendFault(std::string& out, const std::exception& e) {
    out += "error: ";
    out += WithPeriod(e.what());
}

bool AppendTableRow(std::string& out, PlotColumns& columns, int c, std::span<const std::string> prepared) {
    try {
        AppendFloatText(out, columns.X(c));
    } catch (const std::exception& e) {
        // No x for this column: every field of its line tells why.
        AppendFault(out, e);
        for (std::size_t k = 0; k < prepared.size(); ++k) {
            out += '\t';
            AppendFault(out, e);
        }
        out += '\n';
        return false;
    }
    bool allOk = true;
    for (const std::string& f : prepared) {
        out += '\t';
        try {
            AppendFloatText(out, static_cast<double>(columns.PreparedValue(f, c)));
        } catch (const std::exception& e) {
            AppendFault(out, e);
            allOk = false;
        }
    }
    out += '\n';
    return allOk;
}

std::string ValueTable(double xmin, double xmax, int width, std::string_view function) {
    PlotColumns columns(xmin, xmax, width);
    const std::string prepared[] = {PrepareFunction(function)};
    std::string out;
    for (int c = 0; c < width; ++c)
        AppendTableRow(out, columns, c, prepared);
    return out;
}

} // namespace plotnik
