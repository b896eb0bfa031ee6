// A function's value at one x, and the x of each pixel column of a plot: the
// one sampling that the curve, plotnik-eval's value table and its -x option
// share, so that the three cannot drift apart.
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "engine/expression.h"
#include "engine/extended.h"

namespace plotnik {

class DerivativeSampler;

// The x an x text stands for, as the compute action reads the x box: the
// text evaluated (an empty text is 0); the engine's result is a double, and
// its number text is what Sampler::Value puts in for x. Throws what
// ObliczWyrazenie throws.
double XOfText(std::string_view xText);

// Evaluates function texts at given values of x; its text buffers are kept
// between calls, so a run over many columns allocates nothing.
class Sampler {
  public:
    // F, taken as it stands, at x: the number text of x put in place of every
    // "x" and the result evaluated. Throws what ObliczWyrazenie throws.
    Extended Value(std::string_view F, double x);

    // F, taken as it stands, at the x of an x text (XOfText): the value a
    // compute or a click on the plot shows, and plotnik-eval -x prints.
    Extended ValueAtText(std::string_view F, std::string_view xText) { return Value(F, XOfText(xText)); }

    // The compute action's value of a prepared function text (PrepareFunction)
    // at x: an empty text gives 0 without any evaluation.
    Extended PreparedValue(std::string_view prepared, double x) {
        return prepared.empty() ? 0 : Value(prepared, x);
    }

    // The number text of the x that Value last put in.
    std::string_view XText() const { return xText_; }

  private:
    std::string xText_, text_;
};

// The compute action's value of f at x: f prepared, then evaluated at x.
Extended FunctionValue(std::string_view f, double x);

// A plot bound read from its text as the bound boxes are read: the value of
// the text, rounded to double, then read back from its number text, so that
// a value that is not finite gives fallback (-10 for a minimum, 10 for a
// maximum) and any other keeps its 15 significant digits. Throws what
// ObliczWyrazenie throws (ERangeError for an empty text).
double ReadBound(std::string_view text, double fallback);

// The pixel columns of a plot `width` columns wide over xmin..xmax as the
// curve samples them: step = (xmax - xmin) / width and the x of column c,
// xmin + c * step, each computed in extended precision and rounded to double.
// Column 0 is xmin; the last column lies one step short of xmax.
class PlotColumns {
  public:
    // width >= 1. Throws EOverflow when the step leaves the double range.
    PlotColumns(double xmin, double xmax, int width);

    // The x of column c. Throws EOverflow when it leaves the double range.
    double X(int c) const;

    // F, taken as it stands, at the x of column c (Sampler::Value).
    Extended Value(std::string_view F, int c) { return sampler_.Value(F, X(c)); }

    // F, taken as it stands, at the x of an x text (XOfText): the value a
    // compute or a click on the plot shows, and plotnik-eval -x prints.
    Extended ValueAtText(std::string_view F, std::string_view xText) { return Value(F, XOfText(xText)); }

    // The compute action's value of a prepared function text at the x of
    // column c (Sampler::PreparedValue).
    Extended PreparedValue(std::string_view prepared, int c) {
        return sampler_.PreparedValue(prepared, X(c));
    }

  private:
    double xmin_;
    double step_;
    Sampler sampler_;
};

// The field of a value that an evaluation could not give: "error: " and the
// fault's message with its period.
void AppendFault(std::string& out, const std::exception& e);

// The value table's two forms: tab-separated lines ending in "\n" (what
// plotnik-eval --table prints and spreadsheets take from the clipboard), and
// RFC 4180 CSV, comma-separated records ending in CR LF, a fault's text
// quoted.
enum class TableFormat { Tsv, Csv };

// One line of the value table: the number text of the x of column c, then
// for each prepared function (PrepareFunction) its value there, separated as
// the format separates fields. A fault is its field's text; a column without
// an x gives that fault in every field. False when any field is a fault.
// Given a DerivativeSampler, each value is followed by its f' field, "none"
// where f' does not exist (and where f faults); the values stay the same.
bool AppendTableRow(std::string& out, PlotColumns& columns, int c, std::span<const std::string> prepared,
                    TableFormat format = TableFormat::Tsv, DerivativeSampler* derivatives = nullptr);

// The table's header line: "x", then each function text as given; in CSV
// each text a quoted field (inner quotes doubled). With derivatives, each
// text is followed by itself with a prime (U+2032) for the f' column.
void AppendTableHeader(std::string& out, std::span<const std::string> functions, TableFormat format,
                       bool derivatives = false);

// The field of a derivative that does not exist.
inline constexpr std::string_view kNoDerivative = "none";

// The whole table of one function text over a plot of width columns
// (width >= 1): its lines as AppendTableRow gives them, after the header
// line when header is set; with derivative, each value followed by its f'
// field (plotnik-eval --table --derivative). Throws EOverflow when the
// column step leaves the double range.
std::string ValueTable(double xmin, double xmax, int width, std::string_view function,
                       TableFormat format = TableFormat::Tsv, bool header = false, bool derivative = false);

} // namespace plotnik
