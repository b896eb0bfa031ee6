/*
 * Turns function texts into numbers at given x and writes them as a table, one line per column of
 * a plot. Each x is written as text and put into the expression before evaluation, so the
 * evaluator sees the x its text denotes. ValueTable prepares the function once, then has
 * AppendTableRow evaluate it column by column. Within a row, an exception becomes the text of its
 * field, so one bad point does not end the table.
 */
#include "engine/sampling.h"

#include <optional>

#include "engine/derivative.h"
#include "engine/expression.h"
#include "engine/number_text.h"
#include "engine/text_rules.h"

namespace plotnik {

double XOfText(std::string_view xText) {
    return static_cast<double>(ObliczWyrazenie(xText.empty() ? std::string_view("0") : xText));
}

// Both buffers are members, reused from call to call. AppendFloatText adds to what is there, so
// xText_ must be emptied first.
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

// The value goes through its own text and back, so the bound is the number that text shows. The
// fallback applies to that reading back; an exception from the evaluation itself reaches the
// caller.
double ReadBound(std::string_view text, double fallback) {
    const double v = static_cast<double>(ObliczWyrazenie(text));
    return static_cast<double>(StrToFloatDef(FloatToStr(v), fallback));
}

// The step divides by width, not width - 1, so xmax itself is no column: -10 to 10 in 20 columns
// gives step 1 and a last x of 9.
PlotColumns::PlotColumns(double xmin, double xmax, int width)
    : xmin_(xmin), step_(ToDouble((static_cast<Extended>(xmax) - xmin) / width)) {}

// Computed from xmin_ each time, not by adding to the previous x, so rounding errors do not pile
// up along the columns.
double PlotColumns::X(int c) const {
    return ToDouble(xmin_ + static_cast<Extended>(c) * step_);
}

void AppendFault(std::string& out, const std::exception& e) {
    out += "error: ";
    out += WithPeriod(e.what());
}

namespace {

char Separator(TableFormat format) {
    return format == TableFormat::Csv ? ',' : '\t';
}

const char* LineEnd(TableFormat format) {
    return format == TableFormat::Csv ? "\r\n" : "\n";
}

// An RFC 4180 quoted field: the text between quotes, each quote doubled.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendFaultField(std::string& out, const std::exception& e, TableFormat format) {
    if (format == TableFormat::Tsv) return AppendFault(out, e);
    std::string fault;
    AppendFault(fault, e);
    AppendQuoted(out, fault);
}

} // namespace

// False means some field holds a fault; a missing slope alone does not count. The line is complete
// either way.
bool AppendTableRow(std::string& out, PlotColumns& columns, int c, std::span<const std::string> prepared,
                    TableFormat format, DerivativeSampler* derivatives) {
    const char separator = Separator(format);
    double x;
    try {
        x = columns.X(c);
        AppendFloatText(out, x);
    } catch (const std::exception& e) {
        // No x for this column: every field of its line tells why.
        AppendFaultField(out, e, format);
        // Keeps a failed line as wide as the others: two functions with derivatives give x and
        // four more fields.
        const std::size_t fields = prepared.size() * (derivatives ? 2 : 1);
        for (std::size_t k = 0; k < fields; ++k) {
            out += separator;
            AppendFaultField(out, e, format);
        }
        out += LineEnd(format);
        return false;
    }
    bool allOk = true;
    for (const std::string& f : prepared) {
        out += separator;
        if (!derivatives) {
            try {
                AppendFloatText(out, static_cast<double>(columns.PreparedValue(f, c)));
            } catch (const std::exception& e) {
                AppendFaultField(out, e, format);
                allOk = false;
            }
            continue;
        }
        // One evaluation gives both fields, so "los" and "gaus" draw as often
        // as in a table of values alone.
        std::optional<double> slope;
        try {
            const PointDerivatives d = derivatives->PreparedAt(f, x);
            AppendFloatText(out, d.value);
            slope = d.first;
        } catch (const std::exception& e) {
            AppendFaultField(out, e, format);
            allOk = false;
        }
        out += separator;
        // After a fault above, slope is still empty, so the message stands in the value field
        // alone.
        if (slope)
            AppendFloatText(out, *slope);
        else
            out += kNoDerivative;
    }
    out += LineEnd(format);
    return allOk;
}

// Must yield fields in the order AppendTableRow does: with a derivative, f is followed directly by
// its primed text.
void AppendTableHeader(std::string& out, std::span<const std::string> functions, TableFormat format,
                       bool derivatives) {
    constexpr std::string_view kPrime = "\u2032";
    out += 'x';
    for (const std::string& f : functions) {
        for (int k = 0; k < (derivatives ? 2 : 1); ++k) {
            const std::string text = k == 0 ? f : f + std::string(kPrime);
            out += Separator(format);
            if (format == TableFormat::Csv)
                AppendQuoted(out, text);
            else
                out += text;
        }
    }
    out += LineEnd(format);
}

// The header shows the function as given, while the rows evaluate the prepared text.
std::string ValueTable(double xmin, double xmax, int width, std::string_view function, TableFormat format,
                       bool header, bool derivative) {
    PlotColumns columns(xmin, xmax, width);
    const std::string prepared[] = {PrepareFunction(function)};
    std::string out;
    if (header) {
        const std::string texts[] = {std::string(function)};
        AppendTableHeader(out, texts, format, derivative);
    }
    std::optional<DerivativeSampler> derivatives;
    if (derivative) derivatives.emplace();
    for (int c = 0; c < width; ++c)
        AppendTableRow(out, columns, c, prepared, format, derivatives ? &*derivatives : nullptr);
    return out;
}

} // namespace plotnik
