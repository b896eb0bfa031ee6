#include "eval_cli.h"

#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "expression.h"
#include "functions.h"
#include "number_text.h"

namespace plotnik {

namespace {

constexpr std::string_view kUsage =
    "usage: plotnik-eval [-a UNIT] [-x TEXT] [EXPRESSION ...]\n"
    "\n"
    "Evaluates each EXPRESSION (or each line of standard input when none is\n"
    "given) and prints its value, one line each.\n"
    "\n"
    "  -a UNIT   angle unit: stopnie (deg, the default), radiany (rad),\n"
    "            gradusy (grad), cykle (cyc)\n"
    "  -x TEXT   treat each expression as a function of x and evaluate it at\n"
    "            the value of TEXT, as the window's compute action does\n"
    "  --        end of options (an expression may then begin with \"-\")\n"
    "  --help    this text\n";

std::optional<int> ParseUnit(std::string_view unit) {
    if (unit == "stopnie" || unit == "deg") return 0;
    if (unit == "radiany" || unit == "rad") return 1;
    if (unit == "gradusy" || unit == "grad") return 2;
    if (unit == "cykle" || unit == "cyc") return 3;
    return std::nullopt;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The compute action's path without the histories: spaces out of the
// function, both texts lower-cased, x evaluated and put in as number text.
std::string EvaluateFunction(std::string f, const std::string& xText) {
    std::erase(f, ' ');
    if (f.empty()) return "0";
    f = LowerAscii(std::move(f));
    const std::string x = xText.empty() ? std::string(1, '0') : LowerAscii(xText);
    const std::string xValue = FloatToStr(ObliczWyrazenie(x));
    return FloatToStr(ObliczWyrazenie(PodstawX(f, xValue)));
}

} // namespace

std::string ErrorBoxText(const std::string& message) {
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text.push_back('.');
    return text;
}

int RunEvalTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::optional<std::string> xText;
    int unit = 0;
    std::vector<std::string> expressions;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options && a == "--") {
            options = false;
        } else if (options && a == "--help") {
            out << kUsage;
            return 0;
        } else if (options && (a == "-a" || a == "-x")) {
            if (i + 1 == args.size()) {
                err << "plotnik-eval: " << a << " needs a value\n" << kUsage;
                return 2;
            }
            const std::string& value = args[++i];
            if (a == "-x") {
                xText = value;
            } else if (auto u = ParseUnit(value)) {
                unit = *u;
            } else {
                err << "plotnik-eval: unknown angle unit \"" << value << "\"\n" << kUsage;
                return 2;
            }
        } else if (options && a.size() > 1 && a[0] == '-') {
            err << "plotnik-eval: unknown option \"" << a << "\" (use -- before an expression that begins with \"-\")\n"
                << kUsage;
            return 2;
        } else {
            expressions.push_back(a);
        }
    }

    TrybKata = unit;
    UstawObslugeBleduZakresu([&err](const std::string& message) { err << message << '\n'; });

    int status = 0;
    auto evaluate = [&](const std::string& text) {
        try {
            const std::string result = xText ? EvaluateFunction(text, *xText) : FloatToStr(ObliczWyrazenie(text));
            out << result << '\n';
        } catch (const std::exception& e) {
            out << "error: " << ErrorBoxText(e.what()) << '\n';
            status = 1;
        }
    };

    if (!expressions.empty()) {
        for (const std::string& e : expressions) evaluate(e);
    } else {
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            evaluate(line);
        }
    }
    out.flush();
    UstawObslugeBleduZakresu(nullptr);
    return status;
}

} // namespace plotnik
