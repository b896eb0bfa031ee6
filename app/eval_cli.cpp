/*
 * Turns a command line into one run: expressions answered line by line, a value table, or the
 * analysis of a function over a range. ParseArgs fills an Options, and an error there ends the run
 * before the engine's global state is touched. EngineState then sets the angle unit and the
 * range-error handler, and a Tool carries out the chosen mode, collecting its text in one output
 * buffer and its result in one exit status. A fault in a single evaluation becomes text in the
 * answer and changes that status, while IoFailed leaves the Tool and is turned into a status of
 * its own.
 */
#include "eval_cli.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <exception>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <system_error>

#include "engine/analysis.h"
#include "engine/derivative.h"
#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/findings.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "engine/text_rules.h"
#include "eval_io.h"

namespace plotnik {

namespace {

using eval::IoFailed;
using eval::LineReader;
using eval::Output;

// Goes to the output ahead of kHelp on --help, and to the error channel by itself after a usage
// error's message.
constexpr std::string_view kSynopsis =
    "usage: plotnik-eval [-a UNIT] [-x TEXT] [EXPRESSION ...]\n"
    "       plotnik-eval [-a UNIT] --derivative X [FUNCTION ...]\n"
    "       plotnik-eval [-a UNIT] --table XMIN XMAX N [--csv] [--derivative] FUNCTION [FUNCTION ...]\n"
    "       plotnik-eval [-a UNIT] [--samples N] --zeros|--extrema|--inflections|--area XMIN XMAX FUNCTION\n"
    "       plotnik-eval [-a UNIT] [--samples N] --intersections XMIN XMAX F G\n";

// The limits and result words in this text are written out by hand, so a change to kLargestTable,
// WordFor, ProofWord or the rules in ParseArgs has to be repeated here.
constexpr std::string_view kHelp =
    "\n"
    "Evaluates each EXPRESSION (or each line of standard input when none is\n"
    "given) and prints its value, one line each: a number, NAN, INF, -INF,\n"
    "or \"error: ...\" when the evaluation raised an error. A line of input\n"
    "longer than 1000 characters gives 0.\n"
    "\n"
    "  -a UNIT   angle unit: stopnie (deg, the default), radiany (rad),\n"
    "            gradusy (grad), cykle (cyc)\n"
    "  -x TEXT   treat each expression as a function of x and evaluate it at\n"
    "            the value of TEXT, as the window's compute action does\n"
    "  --table XMIN XMAX N\n"
    "            print a value table instead: N lines (1 to 100000), one per\n"
    "            pixel column of a plot N columns wide over XMIN..XMAX, each\n"
    "            holding the column's x as the plot puts it into the function\n"
    "            and then, for each FUNCTION, its value there as -x gives it,\n"
    "            separated by tabs. XMIN and XMAX are read as the window reads\n"
    "            its bounds: expressions, where a value that is not finite\n"
    "            gives -10 (XMIN) or 10 (XMAX); an empty one is a usage error\n"
    "  --csv     with --table: the table as CSV (RFC 4180), exactly as the\n"
    "            window saves it: a header line x,\"FUNCTION\",... then one\n"
    "            record per column, comma-separated, ending in CR LF, an\n"
    "            error's text quoted\n"
    "  --derivative X\n"
    "            for each FUNCTION (or line of standard input) print one line\n"
    "            x, f(x), f'(x) and f''(x), separated by tabs, at the value of\n"
    "            X read as -x reads it; \"none\" where a derivative does not\n"
    "            exist (a corner, a jump, a pole, the edge of the domain, a\n"
    "            random draw, an undefined value). The derivatives are exact\n"
    "            to about the last printed digit, not difference quotients.\n"
    "            With --table it takes no X and adds an f' column after each\n"
    "            function's (in CSV headed \"FUNCTION\u2032\")\n"
    "  --zeros XMIN XMAX\n"
    "            print the zeros of FUNCTION over XMIN..XMAX, one a line in\n"
    "            increasing x: x, f(x) and \"crossing\" (f changes sign: x and\n"
    "            its neighbour in the 15th digit have values of opposite sign,\n"
    "            or f(x) is 0) or \"touching\" (f reaches 0 without changing\n"
    "            sign), separated by tabs, then \"proven\" (f(x) is 0, or the\n"
    "            sign changes between x and its neighbour) or \"unproven\" (a\n"
    "            touching zero whose value only comes near 0). A sign change\n"
    "            across a pole or a jump is no zero; a run of x where f is\n"
    "            exactly 0 is one zero, at its middle. The list ends with its\n"
    "            verdict: \"complete\" when every other part of the range is\n"
    "            proven free of zeros (a bound on f there excludes 0, rounding\n"
    "            included, or f is undefined there), else one line\n"
    "            \"undecided XLO XHI\" for each stretch left open\n"
    "  --extrema XMIN XMAX\n"
    "            print the local minima and maxima of FUNCTION inside\n"
    "            XMIN..XMAX (x, f(x), \"min\" or \"max\"; x to about 8 digits,\n"
    "            f(x) to the last), then the least and the greatest value over\n"
    "            the whole range, ends included: x, f(x), \"global-min\" or\n"
    "            \"global-max\", a tolerance TOL, then \"proven\" (bounds on f\n"
    "            over the whole range, rounding included, show that no x there\n"
    "            has a value below f(x) - TOL, or above f(x) + TOL) or\n"
    "            \"unproven\" (the proof stopped at its limit, or where no bound\n"
    "            on f closes in, as beside a pole or at 0 in sin(x)/x). TOL is\n"
    "            a power of ten: 1E-12 times the least power of ten not below\n"
    "            the larger |f(x)| of the two, or more where the rounding of f\n"
    "            needs it; 0 where both are 0. A value the proof meets beyond\n"
    "            the search's (a peak narrower than the search's step) becomes\n"
    "            the answer. Either is left out where f runs off to infinity\n"
    "            at a pole\n"
    "  --inflections XMIN XMAX\n"
    "            print the inflection points of FUNCTION (x, f(x),\n"
    "            \"inflection\"): where f'' changes sign and f is continuous,\n"
    "            x beside the sign change in the 15th digit, as --derivative\n"
    "            shows it; a sign change across a pole or a jump is none.\n"
    "            Each ends \"proven\" (f'' has opposite signs at two neighbours\n"
    "            in the 15th digit and f is continuous across them) or\n"
    "            \"unproven\"; the list ends \"complete\" when a bound on the\n"
    "            exact f'' keeps one sign over every other part of the range\n"
    "            (or f is undefined there), else \"undecided XLO XHI\" lines\n"
    "  --intersections XMIN XMAX\n"
    "            print where the functions F and G meet: the zeros of F - G as\n"
    "            --zeros prints them, each function evaluated on its own, with\n"
    "            the value of F, \"proven\" or \"unproven\" and the verdict\n"
    "  --area XMIN XMAX\n"
    "            print the integral of FUNCTION from XMIN to XMAX, its error\n"
    "            and the area between the curve and the x axis, on one line,\n"
    "            then \"proven\" (the error is a bound for both numbers,\n"
    "            rounding included, and at most 1E-8 of the area) or\n"
    "            \"unproven\": the bounds stopped at their cap (the error is the\n"
    "            bound they reached), some stretch has none (f undefined at a\n"
    "            point, a random draw: the error is an estimate), or f is\n"
    "            infinite at an end or at a point inside whose both sides are\n"
    "            integrable (the integrals beside it summed, the error an\n"
    "            estimate). \"error: the integral does not exist ...\" (exit\n"
    "            status 1) when f has a pole inside or at an end too strong to\n"
    "            integrate, or is undefined on part of the range\n"
    "  --samples N\n"
    "            for these five: how many evenly spaced points the search\n"
    "            starts from (2 to 100000; 1324 when not given, four for each\n"
    "            column of the window's plot). A search refines what they show\n"
    "            with at most 100000 evaluations more; one that stops there\n"
    "            prints what it found and then \"incomplete\" on standard error\n"
    "            (exit status 0). Proving a list of zeros or inflection\n"
    "            points complete, or an area's bound, takes at most 100000\n"
    "            evaluations more; what they leave is \"undecided\" or\n"
    "            \"unproven\". Proving the least and the greatest value takes\n"
    "            at most 100000 more, together; one not proven within them\n"
    "            is \"unproven\"\n"
    "  --        end of options (an expression may then begin with \"-\")\n"
    "  --help    this text\n"
    "\n"
    "Options may stand in any order, also between --table or an analysis and\n"
    "its numbers or after them, but not among the numbers: where XMIN, XMAX\n"
    "or N is expected, an option or any text that begins with \"--\" is a\n"
    "usage error. A negative number such as -10 is a number.\n"
    "\n"
    "Answers are written at once whenever the tool waits for more input, so\n"
    "it can serve a coprocess line by line.\n"
    "\n"
    "Example: plotnik-eval -a rad --zeros 0 10 'sin(x)' prints\n"
    "  0\t0\tcrossing\tproven\n"
    "  3.14159265358979\t3.23108914886517E-15\tcrossing\tproven\n"
    "  6.28318530717959\t3.30778431897103E-15\tcrossing\tproven\n"
    "  9.42477796076938\t3.67394039744206E-16\tcrossing\tproven\n"
    "  complete\n"
    "\n"
    "Exit status: 0 every evaluation gave a value, 1 some evaluation raised an\n"
    "error or the integral does not exist, 2 usage error,\n"
    "3 reading the input or writing the output failed.\n";

// The largest N accepted, itself included. Table's error message spells the number out as well.
constexpr int kLargestTable = 100000;

// The result is the position in kAngleUnits, and EngineState stores it in TrybKata unchanged, so
// the order of that table has to be the engine's own numbering. Long and short names are compared
// exactly, letter case included.
std::optional<int> ParseUnit(std::string_view unit) {
    for (std::size_t k = 0; k < kAngleUnits.size(); ++k)
        if (unit == kAngleUnits[k].name || unit == kAngleUnits[k].shortName) return static_cast<int>(k);
    return std::nullopt;
}

// A count: decimal digits only, from lowest to highest.
std::optional<int> ParseCount(std::string_view text, int lowest, int highest) {
    // Nine digits give at most 999999999, which fits an int, so the conversion below cannot
    // overflow. The length is counted with leading zeros: "0000000001" has ten characters and is
    // refused although its value is 1.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use and still reports success, so "12x"
    // would pass as 12 without the comparison of end. It also accepts a leading minus, which the
    // sign test rules out.
    if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    if (n < lowest || n > highest) return std::nullopt;
    return n;
}

// A column count: 1 to 100000.
std::optional<int> ParseColumns(std::string_view text) {
    return ParseCount(text, 1, kLargestTable);
}

// The four analyses of a function over a range.
enum class Analysis { None, Zeros, Extrema, Inflections, Intersections, Area };

struct AnalysisOption {
    std::string_view name;
    Analysis analysis;
};
// AnalysisNamed searches this list, and a name that is not in it ends as an unknown option in
// ParseArgs. A new entry also needs its enumerator, a case in KindOf and a larger array size.
constexpr std::array<AnalysisOption, 5> kAnalyses{{{"--zeros", Analysis::Zeros},
                                                   {"--extrema", Analysis::Extrema},
                                                   {"--inflections", Analysis::Inflections},
                                                   {"--intersections", Analysis::Intersections},
                                                   {"--area", Analysis::Area}}};

// Filled by ParseArgs and read through a const reference afterwards. The bounds, N and the sample
// count are kept as the texts that were typed; Tool converts them once its mode runs, so a
// malformed number is reported after all rules about combinations have passed.
struct Options {
    int unit = 0;
    // Being set is what selects evaluation as a function of x, so an empty text after -x still
    // counts as given.
    std::optional<std::string> xText;
    bool derivative = false;
    std::optional<std::string> derivativeX; // X of --derivative, without --table
    bool table = false;
    bool csv = false;
    std::array<std::string, 3> tableArgs; // XMIN XMAX N
    Analysis analysis = Analysis::None;
    std::string analysisName;
    std::array<std::string, 2> rangeArgs; // XMIN XMAX
    std::optional<std::string> samples;
    std::vector<std::string> expressions;
    bool help = false;
};

// The engine's analysis an option names (not None).
AnalysisKind KindOf(Analysis analysis) {
    switch (analysis) {
    case Analysis::Zeros:
        return AnalysisKind::Zeros;
    case Analysis::Extrema:
        return AnalysisKind::Extrema;
    case Analysis::Inflections:
        return AnalysisKind::Inflections;
    case Analysis::Intersections:
        return AnalysisKind::Intersections;
    // Area and None share the return below. None does not get this far in practice, because Run
    // calls Analyse just when an analysis was chosen.
    case Analysis::Area:
    case Analysis::None:
        break;
    }
    return AnalysisKind::Area;
}

// The words of each kind of finding: a point's after its x and f(x); where
// there is no integral, the sentence before x.
const char* WordFor(FindingKind kind) {
    switch (kind) {
    case FindingKind::Zero:
    case FindingKind::Intersection:
        return "crossing";
    case FindingKind::TouchingZero:
    case FindingKind::TouchingIntersection:
        return "touching";
    case FindingKind::LocalMinimum:
        return "min";
    case FindingKind::LocalMaximum:
        return "max";
    case FindingKind::LeastValue:
        return "global-min";
    case FindingKind::GreatestValue:
        return "global-max";
    case FindingKind::Inflection:
        return "inflection";
    // This sentence and the next stop where Print appends x and a period, so the trailing space
    // belongs to the text.
    case FindingKind::Pole:
        return "error: the integral does not exist: f has a pole at x = ";
    case FindingKind::Undefined:
        return "error: the integral does not exist: f is undefined at x = ";
    case FindingKind::Integral:
        // Print writes an integral as three numbers and a proof word without asking for a word
        // here, so the empty text does not reach the output.
        break;
    }
    return "";
}

// The last column of a zero, an intersection, a global extremum, an
// inflection point or an integral.
const char* ProofWord(const Finding& finding) {
    return finding.proven ? "proven" : "unproven";
}

std::optional<Analysis> AnalysisNamed(std::string_view name) {
    for (const AnalysisOption& a : kAnalyses)
        if (name == a.name) return a.analysis;
    return std::nullopt;
}

// The numbers a mode takes after its name. They follow one another: options
// may stand before or after them, never among them.
constexpr std::array<std::string_view, 3> kTableNumbers{"XMIN", "XMAX", "N"};
constexpr std::array<std::string_view, 2> kRangeNumbers{"XMIN", "XMAX"};

// What ParseArgs remembers while a mode's numbers are arriving. values looks into an array inside
// Options and mode into the argument itself, so both must stay in place until parsing ends. names
// has to be as long as values, since one index serves both. As first constructed, values is empty
// and Waiting() is false, which is the state with no mode chosen.
struct ModeNumbers {
    std::string_view mode;
    std::span<std::string> values;
    std::span<const std::string_view> names;
    std::size_t taken = 0;

    // Whether numbers are still to come.
    bool Waiting() const { return taken < values.size(); }

    // "--table needs XMIN, XMAX and N"
    std::string Missing() const {
        std::string message = std::string(mode) + " needs ";
        for (std::size_t k = 0; k < names.size(); ++k) {
            // The last name is joined with " and ", those before it with a comma: three names give
            // "XMIN, XMAX and N", two give "XMIN and XMAX".
            if (k > 0) message += k + 1 == names.size() ? " and " : ", ";
            message += names[k];
        }
        return message;
    }

    // "--table XMIN XMAX N: N expected, not "--csv""
    std::string NotANumber(std::string_view text) const {
        std::string message(mode);
        for (const std::string_view name : names)
            (message += ' ') += name;
        // taken is the index of the first number still to come, so this may be called just while
        // Waiting() is true. In "--table 0 10 --csv" two numbers are taken, and names[2] is N.
        return message + ": " + std::string(names[taken]) + " expected, not \"" + std::string(text) + "\"";
    }
};

// What is read as an option while options are read: any text that begins
// with "--", and the short options. Any other text beginning with "-" (a
// negative bound) is a value where one is expected.
bool IsOption(std::string_view a) {
    // Consequently "-10" can stand as a bound without a "--" before it, while "--5" is refused
    // there.
    return a.starts_with("--") || a == "-a" || a == "-x";
}

// Whether --table is among the options: --derivative then takes no X.
bool TableAsked(const std::vector<std::string>& args) {
    // Looks ahead over the arguments because --table may stand after --derivative, and ParseArgs
    // must know on meeting --derivative whether the next argument is its X. The search stops at
    // "--", as what follows is no option.
    for (const std::string& a : args) {
        if (a == "--") return false;
        if (a == "--table") return true;
    }
    return false;
}

// Parses args; on a usage error returns the message (without the usage text).
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& o) {
    bool options = true;
    const bool tableAsked = TableAsked(args);
    ModeNumbers numbers;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool option = options && IsOption(a);
        // Before the first number an option may still come, so it passes on to the branches below;
        // after the first one, the next text has to be a number. "--table --csv 0 10 5 f" is
        // therefore accepted, while "--table 0 --csv 10 5 f" stops at --csv with the message that
        // XMAX was expected.
        if (numbers.Waiting() && (numbers.taken > 0 || !option)) {
            // A text beginning with "--" is no number even after "--": it is
            // an option that went astray.
            if (option || a.starts_with("--")) return numbers.NotANumber(a);
            // The text is stored as it stands. Taking the last number makes Waiting() false, and
            // the arguments after it are options or expressions again.
            numbers.values[numbers.taken++] = a;
        } else if (options && a == "--") {
            // Ends the options but not a mode's wait for numbers: in "--table -- 0 10 5 f" the
            // three texts after "--" still fill XMIN, XMAX and N.
            options = false;
        } else if (options && a == "--help") {
            // Parsing stops here, so later arguments are not looked at and the checks after the
            // loop do not run: "--csv --help" prints the help although --csv lacks its --table. An
            // error met earlier in the list still wins.
            o.help = true;
            return std::nullopt;
        } else if (options && a == "--table") {
            if (o.table) return "--table is given twice";
            // Starting a second mode here would overwrite numbers and lose what the first one
            // still waits for. When the first mode already has its numbers, the checks after the
            // loop find the clash.
            if (numbers.Waiting()) return a + " and " + std::string(numbers.mode) + " do not go together";
            o.table = true;
            numbers = ModeNumbers{a, o.tableArgs, kTableNumbers};
        } else if (options && a == "--csv") {
            o.csv = true;
        } else if (options && a == "--derivative") {
            if (o.derivative) return "--derivative is given twice";
            o.derivative = true;
            if (!tableAsked) {
                if (i + 1 == args.size()) return a + " needs a value";
                // Taken whatever it looks like, so a negative X such as -1 needs no "--" before
                // it. The increment keeps the loop from reading it again as an argument.
                o.derivativeX = args[++i];
            }
        } else if (const std::optional<Analysis> analysis = options ? AnalysisNamed(a) : std::nullopt) {
            // Also catches the same analysis given twice, since any earlier one has set
            // o.analysis.
            if (o.analysis != Analysis::None) return a + " and " + o.analysisName + " do not go together";
            // Just --table can be the waiting mode here, as a waiting analysis has already been
            // refused by the test above.
            if (numbers.Waiting()) return a + " and " + std::string(numbers.mode) + " do not go together";
            o.analysis = *analysis;
            o.analysisName = a;
            numbers = ModeNumbers{a, o.rangeArgs, kRangeNumbers};
        } else if (options && a == "--samples") {
            if (i + 1 == args.size()) return a + " needs a value";
            // Keeps a forgotten N from swallowing the following option. Whether the text is a
            // number in range is decided later, in Tool::Analyse.
            if (IsOption(args[i + 1])) return a + " N: N expected, not \"" + args[i + 1] + "\"";
            o.samples = args[++i];
        } else if (options && (a == "-a" || a == "-x")) {
            // Giving -a or -x again is no error; the later value replaces the earlier one.
            if (i + 1 == args.size()) return a + " needs a value";
            const std::string& value = args[++i];
            if (a == "-x") {
                o.xText = value;
            } else if (auto u = ParseUnit(value)) {
                o.unit = *u;
            } else {
                return "unknown angle unit \"" + value + "\"";
            }
        } else if (options && a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short for this branch and is kept as an expression.
            return "unknown option \"" + a + "\" (use -- before an expression that begins with \"-\")";
        } else {
            o.expressions.push_back(a);
        }
    }
    // Combinations are judged after the loop because options may come in any order. Missing
    // numbers are reported first: "--zeros 0" is told that it needs XMIN and XMAX, not that it has
    // no function.
    if (numbers.Waiting()) return numbers.Missing();
    if (o.table && o.xText) return "-x and --table do not go together (the table gives each column its x)";
    if (o.table && o.expressions.empty()) return "--table needs at least one FUNCTION";
    if (o.csv && !o.table) return "--csv goes with --table";
    if (o.derivative && o.xText) return "-x and --derivative do not go together (--derivative X gives x)";
    if (o.analysis != Analysis::None) {
        if (o.table) return "--table and " + o.analysisName + " do not go together";
        if (o.derivative) return "--derivative and " + o.analysisName + " do not go together";
        if (o.xText) return "-x and " + o.analysisName + " do not go together (the search chooses x)";
        // The count must match exactly, and it also guarantees Tool::Analyse a first expression to
        // work on. Functions for an analysis are not read from standard input, so an empty list is
        // an error here.
        const std::size_t wanted = o.analysis == Analysis::Intersections ? 2 : 1;
        if (o.expressions.size() != wanted)
            return o.analysisName + (wanted == 2 ? " needs two functions, F and G" : " needs one FUNCTION");
    } else if (o.samples) {
        return "--samples goes with --zeros, --extrema, --inflections, --intersections or --area";
    }
    return std::nullopt;
}

// Serves both ParseArgs' errors and those Tool finds later in its numbers. The returned status is
// meant to be passed straight on as the result of the run.
int ReportUsageError(const EvalToolIo& io, const std::string& message) {
    io.error("plotnik-eval: " + message + "\n");
    io.error(kSynopsis);
    io.error("(plotnik-eval --help tells more)\n");
    return kEvalUsage;
}

// Carries out one run. It keeps references to the options and to io, so both must outlive it.
// status_ starts as all good and is changed in one direction, to kEvalSomeFailed, so a single
// failed evaluation marks the run while the remaining ones are still answered.
class Tool {
  public:
    Tool(const Options& o, const EvalToolIo& io) : o_(o), io_(io), out_(io) {}

    int Run() {
        if (o_.help) {
            out_.text() += kSynopsis;
            out_.text() += kHelp;
            out_.Flush();
            return kEvalAllGood;
        }
        if (o_.table) return Table();
        if (o_.analysis != Analysis::None) return Analyse();
        // Arguments and input lines share this function, so both are answered alike. An argument
        // is passed with overLong false; the reader supplies the flag for lines.
        auto answer = [this](std::string_view text, bool overLong) {
            if (o_.derivativeX)
                DerivativeLine(text, overLong);
            else
                Answer(text, overLong);
        };
        // Standard input is read when there is no expression at all; arguments and input are not
        // mixed.
        if (!o_.expressions.empty()) {
            for (const std::string& e : o_.expressions)
                answer(e, false);
        } else {
            LineReader reader(io_);
            reader.Run(out_, answer);
        }
        out_.Flush();
        return status_;
    }

  private:
    // One answer line: the value of the text, or of the function at -x.
    void Answer(std::string_view text, bool overLong) {
        std::string& out = out_.text();
        if (overLong) {
            // The text is not evaluated, and the line does not count as a failed evaluation.
            out += '0';
        } else {
            try {
                // The value is finished before AppendFloatText is entered, so an evaluation that
                // throws leaves no partial number in front of the fault's text. The engine's
                // Extended result is narrowed to double before it is printed.
                AppendFloatText(out, static_cast<double>(o_.xText ? AtX(text) : ObliczWyrazenie(text)));
            } catch (const std::exception& e) {
                AppendFault(out, e);
                status_ = kEvalSomeFailed;
            }
        }
        out += '\n';
        out_.LineDone();
    }

    // The compute action without its histories: the function prepared; when
    // anything is left, x evaluated (again for every function, as the window
    // does for every computation) and its number text put in.
    Extended AtX(std::string_view f) {
        const std::string prepared = PrepareFunction(f);
        // Returns before the text of -x is evaluated, so an error in that text does not show for a
        // function with nothing left in it.
        if (prepared.empty()) return 0;
        if (!xLowered_) xLowered_ = LowerAscii(*o_.xText);
        return sampler_.ValueAtText(prepared, *xLowered_);
    }

    // x, f(x), f'(x) and f''(x): the compute action's value at X, and its
    // derivatives where they exist. X is evaluated again for every function,
    // as -x does; when it faults, every field tells why.
    void DerivativeLine(std::string_view f, bool overLong) {
        std::string& out = out_.text();
        if (!xLowered_) xLowered_ = LowerAscii(*o_.derivativeX);
        double x;
        try {
            x = XOfText(*xLowered_);
        } catch (const std::exception& e) {
            // Four fault texts with three tabs between them keep the line at the same number of
            // columns as a good one.
            for (int k = 0; k < 4; ++k) {
                if (k > 0) out += '\t';
                AppendFault(out, e);
            }
            out += '\n';
            out_.LineDone();
            status_ = kEvalSomeFailed;
            return;
        }
        AppendFloatText(out, x);
        out += '\t';
        // Stands outside the try because the loop over the slopes reads it even when the
        // evaluation threw; it then holds what its construction gave it, and the line still gets
        // its four fields.
        PointDerivatives d;
        try {
            // A cut line is over the engine's limit: 0, as every text that long.
            if (overLong) {
                d.value = 0;
            } else {
                d = derivatives_.PreparedAt(PrepareFunction(f), x);
            }
            AppendFloatText(out, d.value);
        } catch (const std::exception& e) {
            AppendFault(out, e);
            status_ = kEvalSomeFailed;
        }
        for (const std::optional<double>& slope : {d.first, d.second}) {
            out += '\t';
            if (slope)
                AppendFloatText(out, *slope);
            else
                out += kNoDerivative;
        }
        out += '\n';
        out_.LineDone();
    }

    int UsageError(const std::string& message) { return ReportUsageError(io_, message); }

    // XMIN and XMAX as the window reads its bound boxes; a usage error's
    // message when they cannot be read.
    std::optional<std::string> ReadBounds(const std::string& xmin, const std::string& xmax,
                                          double (&bounds)[2]) {
        // The three arrays run in parallel, index 0 for XMIN and 1 for XMAX. bounds is complete
        // just when no message is returned: an error in XMAX leaves XMIN's value already written,
        // so callers must not use it after a message.
        const std::string* const texts[2] = {&xmin, &xmax};
        const char* const names[2] = {"XMIN", "XMAX"};
        const double defaults[2] = {-10, 10};
        for (int k = 0; k < 2; ++k) {
            const std::string& text = *texts[k];
            // Tested ahead of ReadBound, so an empty text is reported and does not turn into the
            // default of -10 or 10.
            if (text.empty()) return std::string(names[k]) + " is empty";
            try {
                bounds[k] = ReadBound(text, defaults[k]);
            } catch (const std::exception& e) {
                return std::string(names[k]) + " \"" + text + "\": " + WithPeriod(e.what());
            }
        }
        return std::nullopt;
    }

    int Table() {
        // Each check that can end in a usage error comes before the first text is added to the
        // output, so a refused table does not leave a header or some rows behind.
        const std::optional<int> columns = ParseColumns(o_.tableArgs[2]);
        if (!columns)
            return UsageError("N must be a whole number from 1 to 100000, not \"" + o_.tableArgs[2] + "\"");
        double bounds[2];
        if (const auto message = ReadBounds(o_.tableArgs[0], o_.tableArgs[1], bounds))
            return UsageError(*message);
        // An optional, so that the construction can sit inside the try and the object still live
        // on for the rows below.
        std::optional<PlotColumns> plotColumns;
        try {
            plotColumns.emplace(bounds[0], bounds[1], *columns);
        } catch (const std::exception& e) {
            return UsageError("no column step for " + FloatToStr(bounds[0]) + " to " + FloatToStr(bounds[1]) +
                              " over " + o_.tableArgs[2] + " columns: " + WithPeriod(e.what()));
        }
        // Prepared once, ahead of the loop over the columns. The CSV header takes the texts as
        // they were typed, the rows take these prepared ones, in the same order.
        std::vector<std::string> functions;
        for (const std::string& f : o_.expressions)
            functions.push_back(PrepareFunction(f));

        const TableFormat format = o_.csv ? TableFormat::Csv : TableFormat::Tsv;
        if (o_.csv) {
            AppendTableHeader(out_.text(), o_.expressions, format, o_.derivative);
            out_.LineDone();
        }
        // A null pointer tells AppendTableRow that no derivative columns are wanted; the header
        // gets the same choice through its last argument, and the two must agree for the columns
        // to line up.
        DerivativeSampler* derivatives = o_.derivative ? &derivatives_ : nullptr;
        for (int c = 0; c < *columns; ++c) {
            // A failed value changes the exit status but does not end the loop, so the table keeps
            // its N rows. With N = 3 the columns are 0, 1 and 2.
            if (!AppendTableRow(out_.text(), *plotColumns, c, functions, format, derivatives))
                status_ = kEvalSomeFailed;
            out_.LineDone();
        }
        out_.Flush();
        return status_;
    }

    int Analyse() {
        AnalysisLimits limits;
        // Without --samples the count that AnalysisLimits starts with stays in force.
        if (o_.samples) {
            const std::optional<int> samples = ParseCount(*o_.samples, 2, kMaxAnalysisSamples);
            if (!samples)
                return UsageError("--samples must be a whole number from 2 to 100000, not \"" + *o_.samples +
                                  "\"");
            limits.samples = *samples;
        }
        double bounds[2];
        if (const auto message = ReadBounds(o_.rangeArgs[0], o_.rangeArgs[1], bounds))
            return UsageError(*message);
        // The qualified name is needed, because inside Tool a plain Analyse means this member
        // function. ParseArgs has ensured one expression, or two for intersections, so subspan(1)
        // holds G there and is empty for the other analyses.
        const Findings found = plotnik::Analyse(KindOf(o_.analysis), o_.expressions[0], bounds[0], bounds[1],
                                                limits, std::span(o_.expressions).subspan(1));
        for (const Finding& finding : found.list)
            Print(finding);
        // Tested apart from complete, so that an analysis without a verdict prints neither
        // "complete" nor a list of stretches.
        if (found.hasVerdict) {
            // The verdict: nothing left, or each stretch left undecided.
            if (found.complete) out_.text() += "complete\n";
            for (const UndecidedStretch& u : found.undecided) {
                out_.text() += "undecided\t";
                AppendFloatText(out_.text(), u.lo);
                out_.text() += '\t';
                AppendFloatText(out_.text(), u.hi);
                out_.text() += '\n';
            }
            out_.LineDone();
        }
        out_.Flush();
        // Comes after the flush, so the findings are handed on ahead of the note. The note leaves
        // the exit status as it was.
        if (found.incomplete) io_.error("incomplete\n");
        return status_;
    }

    // A point: x, f(x) and its word; the integral: its three numbers; no
    // integral: the reason, where, and exit status 1.
    void Print(const Finding& finding) {
        if (IsPoint(finding.kind)) {
            const bool local =
                finding.kind == FindingKind::LocalMinimum || finding.kind == FindingKind::LocalMaximum;
            const bool global =
                finding.kind == FindingKind::LeastValue || finding.kind == FindingKind::GreatestValue;
            // The 0 stands in for the third number, which Line ignores when it has a word. A local
            // minimum thus ends at its word, giving x, f(x), "min"; a least value goes on with its
            // tolerance and proof, giving x, f(x), "global-min", the tolerance, "proven".
            return Line(finding.x, finding.fx, WordFor(finding.kind), 0, local ? nullptr : ProofWord(finding),
                        global ? &finding.tolerance : nullptr);
        }
        // The missing word makes Line print the area in its place, so the order is integral,
        // error, area and proof.
        if (finding.kind == FindingKind::Integral)
            return Line(finding.integral, finding.error, nullptr, finding.area, ProofWord(finding));
        std::string& out = out_.text();
        out += WordFor(finding.kind);
        AppendFloatText(out, finding.x);
        out += ".\n";
        status_ = kEvalSomeFailed;
    }

    // One line of findings: two numbers and a word, or three numbers; a
    // global extremum's tolerance before the proof's word.
    void Line(double first, double second, const char* word, double third = 0, const char* proof = nullptr,
              const double* tolerance = nullptr) {
        std::string& out = out_.text();
        AppendFloatText(out, first);
        out += '\t';
        AppendFloatText(out, second);
        out += '\t';
        // The third column is either the word or the third number, chosen by whether word is null.
        if (word) {
            out += word;
        } else {
            AppendFloatText(out, third);
        }
        // A pointer and not a plain number, because 0 is a real tolerance that has to be printed;
        // null is what leaves the column out.
        if (tolerance) {
            out += '\t';
            AppendFloatText(out, *tolerance);
        }
        if (proof) {
            out += '\t';
            out += proof;
        }
        out += '\n';
        out_.LineDone();
    }

    const Options& o_;
    const EvalToolIo& io_;
    Output out_;
    Sampler sampler_;
    DerivativeSampler derivatives_;
    // Lower-cased text of -x or of --derivative's X, made on first use and kept for the later
    // lines. One field can serve both, as ParseArgs refuses the two options together. The value
    // itself is not kept here.
    std::optional<std::string> xLowered_;
    int status_ = kEvalAllGood;
};

// Restores the engine's global state however the tool ends. A search
// evaluates its function thousands of times: it reports each range error
// once.
class EngineState {
  public:
    EngineState(const EvalToolIo& io, int unit, bool eachMessageOnce) {
        TrybKata = unit;
        // The handler holds a reference to io and the address of this object, which is why copying
        // is deleted and io has to outlive it.
        SetRangeErrorHandler([&io, eachMessageOnce, this](const std::string& message) {
            // insert reports false for a message already in the set, which silences the repeat.
            // When eachMessageOnce is false the set is not touched, and a repeated error is
            // printed again.
            if (eachMessageOnce && !told_.insert(message).second) return;
            io.error(message + "\n");
        });
    }
    // Removes the handler while io and told_, which it refers to, still exist.
    ~EngineState() { SetRangeErrorHandler(nullptr); }
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

  private:
    std::set<std::string> told_;
};

} // namespace

int RunEvalTool(const std::vector<std::string>& args, const EvalToolIo& io) {
    Options options;
    if (const auto message = ParseArgs(args, options)) {
        return ReportUsageError(io, *message);
    }
    // Constructed before the Tool and destroyed after it, so the unit and the handler are in place
    // for the whole run. Repeats are silenced for an analysis; a table or single expressions
    // report a range error as often as it occurs.
    EngineState engine(io, options.unit, options.analysis != Analysis::None);
    try {
        Tool tool(options, io);
        return tool.Run();
    } catch (const IoFailed& f) {
        // A closed pipe needs no word: the reader has gone away.
        if (f.reading || f.error != EPIPE)
            io.error(std::string("plotnik-eval: ") + (f.reading ? "read" : "write") +
                     " error: " + std::generic_category().message(f.error) + "\n");
        // The Tool and its status_ are gone by now, so a failed read or write outranks any failed
        // evaluation before it.
        return kEvalIoFailed;
    }
}

} // namespace plotnik
