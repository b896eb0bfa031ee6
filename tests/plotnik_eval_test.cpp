#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "engine/text_rules.h"
#include "eval_cli.h"
#include "operators.h"

namespace plotnik {
namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

// The tool on byte streams held in memory; the input comes in reads of at
// most chunk bytes, as a pipe would hand it over.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                std::size_t chunk = 4096) {
    ToolRun r{-1, {}, {}};
    std::size_t at = 0;
    EvalToolIo io;
    io.read = [&](char* buf, std::size_t size) {
        const std::size_t n = std::min({size, chunk, input.size() - at});
        std::memcpy(buf, input.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    io.write = [&](const char* buf, std::size_t size) {
        r.out.append(buf, size);
        return static_cast<std::ptrdiff_t>(size);
    };
    io.error = [&](std::string_view text) { r.err += text; };
    r.status = RunEvalTool(args, io);
    return r;
}

// A command line as a test's message shows it, each argument in brackets.
std::string Shown(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args)
        shown += "[" + a + "]";
    return shown;
}

TEST(EvalTool, EachArgumentIsOneLine) {
    const ToolRun r = RunTool({"2+3*4", "1/3", "1e400", "sqr(-1)", "x", "1/0-2/0"});
    EXPECT_EQ(r.out, "14\n0.333333333333333\nerror: Floating point overflow.\nNAN\nINF\nNAN\n");
    EXPECT_EQ(r.status, 1);
}

TEST(EvalTool, ReadsStandardInputLines) {
    const ToolRun r = RunTool({}, "2pi\r\n\n2*-3\n(1+2\n7");
    EXPECT_EQ(r.out, "5.14159265358979\nerror: \n-3\n0\n7\n");
    EXPECT_EQ(r.status, 1);
    const ToolRun ok = RunTool({}, "1\n2\n");
    EXPECT_EQ(ok.out, "1\n2\n");
    EXPECT_EQ(ok.status, 0);
}

TEST(EvalTool, FunctionOfX) {
    const ToolRun r = RunTool({"-x", "30", "2 * sin (x)", "   ", "X^2", "max"});
    EXPECT_EQ(r.out, "1\n0\n900\nINF\n");
    EXPECT_EQ(RunTool({"-x", "", "x+1"}).out, "1\n");
    EXPECT_EQ(RunTool({"-x", "-1.5", "x^2+x"}).out, "0.75\n");
    EXPECT_EQ(RunTool({"-x", "pi", "x"}).out, "3.14159265358979\n");
    EXPECT_EQ(RunTool({"-x", "sqr(-1)", "x"}).out, "INF\n"); // "(NAN)" is a word
    EXPECT_EQ(RunTool({"-x", "1e400", "x"}).out, "error: Floating point overflow.\n");
}

TEST(EvalTool, AngleUnits) {
    EXPECT_EQ(RunTool({"sin(30)"}).out, "0.5\n");
    EXPECT_EQ(RunTool({"-a", "rad", "asin(1)"}).out, "1.5707963267949\n");
    EXPECT_EQ(RunTool({"-a", "radiany", "sin(0)", "hsin(1)"}).out, "0\n1.1752011936438\n");
    EXPECT_EQ(RunTool({"-a", "gradusy", "sin(100)", "acos(0)"}).out, "1\n100\n");
    EXPECT_EQ(RunTool({"-a", "cyc", "cos(0.5)", "asin(1)"}).out, "-1\n0.25\n");
    EXPECT_EQ(RunTool({"-a", "stopnie", "-a", "deg", "asin(1)"}).out, "90\n");
    const ToolRun r = RunTool({"-a", "rad", "hsin(1000)", "hcos(-1000)"});
    EXPECT_EQ(r.out, "INF\nINF\n");
    EXPECT_EQ(r.err, "sinh: OVERFLOW error\ncosh: OVERFLOW error\n");
    EXPECT_EQ(r.status, 0);
}

TEST(EvalTool, UsageErrors) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-a"}, {"-a", "turns"}, {"-x"}, {"-5"}, {"-q", "1"}}) {
        const ToolRun r = RunTool(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("usage: plotnik-eval"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    const ToolRun dash = RunTool({"--", "-5", "-x"});
    EXPECT_EQ(dash.out, "-5\nINF\n");
    EXPECT_EQ(dash.status, 0);
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("cykle"), std::string::npos);
}

TEST(WithPeriod, AppendsAPeriodAfterCharactersAboveIt) {
    EXPECT_EQ(WithPeriod("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(WithPeriod("done."), "done.");
    EXPECT_EQ(WithPeriod("what!"), "what!");
    EXPECT_EQ(WithPeriod("(x)"), "(x)");
    EXPECT_EQ(WithPeriod("a "), "a ");
    EXPECT_EQ(WithPeriod("1"), "1.");
    EXPECT_EQ(WithPeriod("x/"), "x/.");
    EXPECT_EQ(WithPeriod("\xb3"), "\xb3.");
    EXPECT_EQ(WithPeriod(""), "");
}

// A coprocess writes a line and waits for its answer: every answer must be
// out before the tool asks for more input.
TEST(EvalTool, AnswersEachLineBeforeWaitingForTheNext) {
    const std::vector<std::string> lines = {"1+1\n", "2*3\n", "sin(30)\n", "0^(-1)\n", "7"};
    const std::vector<std::string> answers = {"2\n", "6\n", "0.5\n",
                                              "error: Floating point division by zero.\n", "7\n"};
    std::string out, expected;
    std::size_t next = 0;
    EvalToolIo io;
    io.read = [&](char* buf, std::size_t) -> std::ptrdiff_t {
        // By now every line handed over has its answer written.
        EXPECT_EQ(out, expected) << "before read " << next;
        if (next == lines.size()) return 0;
        const std::string& line = lines[next];
        std::memcpy(buf, line.data(), line.size());
        // The last line has no "\n": it is answered at the end of the input.
        if (line.back() == '\n') expected += answers[next];
        ++next;
        return static_cast<std::ptrdiff_t>(line.size());
    };
    io.write = [&](const char* buf, std::size_t size) {
        out.append(buf, size);
        return static_cast<std::ptrdiff_t>(size);
    };
    io.error = [](std::string_view) {};
    EXPECT_EQ(RunEvalTool({}, io), 1);
    EXPECT_EQ(out, "2\n6\n0.5\nerror: Floating point division by zero.\n7\n");
}

// A batch arriving in large reads is answered in large writes.
TEST(EvalTool, BatchIsWrittenInBlocksNotLines) {
    std::string input;
    for (int k = 0; k < 30000; ++k)
        input += std::to_string(k % 97) + "*2\n";
    int writes = 0;
    std::string out;
    std::size_t at = 0;
    EvalToolIo io;
    io.read = [&](char* buf, std::size_t size) {
        const std::size_t n = std::min(size, input.size() - at);
        std::memcpy(buf, input.data() + at, n);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    io.write = [&](const char* buf, std::size_t size) {
        ++writes;
        out.append(buf, size);
        return static_cast<std::ptrdiff_t>(size);
    };
    io.error = [](std::string_view) {};
    EXPECT_EQ(RunEvalTool({}, io), 0);
    std::string expected;
    for (int k = 0; k < 30000; ++k)
        expected += std::to_string(k % 97 * 2) + "\n";
    EXPECT_EQ(out, expected);
    EXPECT_LE(writes, 8) << "for " << out.size() << " bytes";
}

// A line's first 1001 characters decide it: over 1000 it gives 0, whatever
// follows, and the line after it is read as usual, however the input is cut.
TEST(EvalTool, OverLongLinesGiveZeroAndTheNextLineFollows) {
    // The engine counts the closing "=" it adds: 1000 characters pass only
    // when they end in "=".
    const std::string text1000 = std::string(998, '0') + "1=";
    const std::string text1001 = std::string(999, '0') + "1=";
    struct Case {
        std::string line;
        std::string answer;
    };
    const Case cases[] = {
        {text1000, "1"},                                // 1000 characters: evaluated
        {text1000 + "\r", "1"},                         // CR LF: the CR is no character of the text
        {text1001, "0"},                                // 1001
        {text1001 + "\r", "0"},                         // 1001 and a CR
        {std::string("1+1").append(5000000, ' '), "0"}, // long, and a valid start
        {std::string(3000000, '\0'), "0"},              // /dev/zero's kind of line
        {std::string(1, '(').append(1200, '1').append(1, ')'), "0"},
    };
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{7}, std::size_t{1000}, std::size_t{1 << 20}}) {
        std::string input, expected;
        for (const Case& c : cases) {
            if (chunk == 1 && c.line.size() > 10000) continue; // a byte a read: keep it quick
            input += c.line + "\n2+2\n";
            expected += c.answer + "\n4\n";
        }
        const ToolRun r = RunTool({}, input, chunk);
        EXPECT_EQ(r.out, expected) << "reads of " << chunk;
        EXPECT_EQ(r.status, 0);
        // -x reads its lines the same way: an over-long function gives 0 too.
        EXPECT_EQ(RunTool({"-x", "3"}, text1000 + "1+x\nx*2\n", chunk).out, "0\n6\n");
    }
    // The last line may end without "\n", also when it is over-long.
    EXPECT_EQ(RunTool({}, "2+2\n" + std::string(5000, '9'), 64).out, "4\n0\n");
    EXPECT_EQ(RunTool({}, "").out, "");
}

// Tools that stand in for a failing descriptor: reading fails after the
// first lines, or writing fails (EPIPE without a word).
TEST(EvalTool, InputAndOutputFailuresEndWithStatusThree) {
    {
        int reads = 0;
        ToolRun r{-1, {}, {}};
        EvalToolIo io;
        io.read = [&](char* buf, std::size_t) -> std::ptrdiff_t {
            if (++reads > 1) return -EIO;
            std::memcpy(buf, "1+1\n2+", 6);
            return 6;
        };
        io.write = [&](const char* buf, std::size_t size) {
            r.out.append(buf, size);
            return static_cast<std::ptrdiff_t>(size);
        };
        io.error = [&](std::string_view text) { r.err += text; };
        EXPECT_EQ(RunEvalTool({}, io), 3);
        EXPECT_EQ(r.out, "2\n"); // the cut line is not guessed at
        EXPECT_EQ(r.err, "plotnik-eval: read error: Input/output error\n");
    }
    for (const int error : {ENOSPC, EPIPE, EBADF}) {
        // An endless input: the tool must stop at the failed write.
        int reads = 0;
        std::string err;
        EvalToolIo io;
        io.read = [&](char* buf, std::size_t size) {
            ++reads;
            for (std::size_t k = 0; k + 1 < size; k += 2)
                std::memcpy(buf + k, "1\n", 2);
            return static_cast<std::ptrdiff_t>(size & ~std::size_t{1});
        };
        io.write = [&](const char*, std::size_t) { return static_cast<std::ptrdiff_t>(-error); };
        io.error = [&](std::string_view text) { err += text; };
        EXPECT_EQ(RunEvalTool({}, io), 3) << error;
        EXPECT_LE(reads, 1) << error;
        if (error == EPIPE) {
            EXPECT_EQ(err, "") << "a closed pipe needs no message";
        } else {
            EXPECT_EQ(err, "plotnik-eval: write error: " + std::string(std::strerror(error)) + "\n");
        }
    }
    // Arguments and --help write through the same checks.
    EvalToolIo full;
    full.read = [](char*, std::size_t) { return std::ptrdiff_t{0}; };
    full.write = [](const char*, std::size_t) { return static_cast<std::ptrdiff_t>(-ENOSPC); };
    std::string err;
    full.error = [&](std::string_view text) { err += text; };
    EXPECT_EQ(RunEvalTool({"1", "0^(-1)"}, full), 3);
    EXPECT_EQ(RunEvalTool({"--help"}, full), 3);
    EXPECT_EQ(RunEvalTool({"--table", "0", "1", "3", "x"}, full), 3);
    EXPECT_EQ(err, "plotnik-eval: write error: No space left on device\n"
                   "plotnik-eval: write error: No space left on device\n"
                   "plotnik-eval: write error: No space left on device\n");
}

// Fields of one table line.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    EXPECT_EQ(start, text.size()) << "the last line lacks its \"\\n\"";
    return lines;
}

TEST(EvalTool, TableColumnsAndFields) {
    const ToolRun r = RunTool({"--table", "-10", "10", "4", "x", "1/x", "ln x", "SIN (X)", "   ", "sqr x"});
    EXPECT_EQ(r.out, "-10\t-10\t-0.1\tNAN\t-0.17364817766693\t0\tNAN\n"
                     "-5\t-5\t-0.2\tNAN\t-0.0871557427476582\t0\tNAN\n"
                     "0\t0\tINF\tNAN\t0\t0\t0\n"
                     "5\t5\t0.2\t1.6094379124341\t0.0871557427476582\t0\t2.23606797749979\n");
    EXPECT_EQ(r.status, 0);
    // A fault is a field, not the end of the table; the status tells of it.
    const ToolRun f = RunTool({"-a", "rad", "--table", "-1", "2", "3", "0^(x)", "x!"});
    EXPECT_EQ(f.out, "-1\terror: Floating point division by zero.\tNAN\n"
                     "0\t1\t1\n"
                     "1\t0\t1\n");
    EXPECT_EQ(f.status, 1);
    // The bounds are read as the window reads them: expressions, 15 digits,
    // -10 and 10 for a text without a finite value.
    EXPECT_EQ(RunTool({"--table", "1/3", "2/3", "1", "x"}).out, "0.333333333333333\t0.333333333333333\n");
    EXPECT_EQ(RunTool({"--table", "sqr(0-1)", "1/0", "2", "x"}).out, "-10\t-10\n0\t0\n");
    EXPECT_EQ(RunTool({"--table", "2*PI", "0", "2", "--", "-x"}).out,
              "6.28318530717959\t-6.28318530717959\n"
              "3.14159265358979\t-3.14159265358979\n");
    // Equal bounds: every column is that x.
    EXPECT_EQ(RunTool({"--table", "1", "1", "2", "x"}).out, "1\t1\n1\t1\n");
    // The widest table.
    const ToolRun wide = RunTool({"--table", "0", "100000", "100000", "x+1"});
    const std::vector<std::string> lines = Lines(wide.out);
    ASSERT_EQ(lines.size(), 100000u);
    EXPECT_EQ(lines[0], "0\t1");
    EXPECT_EQ(lines[99999], "99999\t100000");
}

// --csv: RFC 4180, the function texts quoted in the header (inner quotes
// doubled), records ending in CR LF, a fault's text quoted.
TEST(EvalTool, TableAsCsv) {
    const ToolRun r = RunTool({"-a", "rad", "--table", "-1", "2", "3", "--csv", "0^(x)", "x!", "a\"b,c"});
    EXPECT_EQ(r.out, "x,\"0^(x)\",\"x!\",\"a\"\"b,c\"\r\n"
                     "-1,\"error: Floating point division by zero.\",NAN,INF\r\n"
                     "0,1,1,INF\r\n"
                     "1,0,1,INF\r\n");
    EXPECT_EQ(r.status, 1);
    // Where it stands among the options does not matter.
    EXPECT_EQ(RunTool({"--csv", "--table", "0", "1", "2", "x"}).out, "x,\"x\"\r\n0,0\r\n0.5,0.5\r\n");
}

// The window copies and saves its table with the engine's own routine; for
// bounds as the bound boxes hold them (15 digits) it must give the tool's
// lines byte for byte, faults and angle units included.
TEST(EvalTool, EnginesTableIsTheToolsTable) {
    struct Case {
        const char* unit;
        int angleUnit;
        double xmin, xmax;
        int columns;
        const char* function;
    };
    const Case cases[] = {
        {"deg", 0, -10, 10, 331, "SIN (X)"},
        {"rad", 1, -1, 2, 7, "0^(x)+x!"},
        {"cyc", 3, 0.333333333333333, -2.5, 5, "1/x"},
        {"grad", 2, -3, 3, 4, ""},
    };
    for (const Case& p : cases) {
        const ToolRun r = RunTool({"-a", p.unit, "--table", FloatToStr(p.xmin), FloatToStr(p.xmax),
                                   std::to_string(p.columns), p.function});
        TrybKata = p.angleUnit;
        EXPECT_EQ(ValueTable(p.xmin, p.xmax, p.columns, p.function), r.out) << p.function;
    }
    TrybKata = 0;
}

TEST(EvalTool, TableUsageErrors) {
    const std::vector<std::vector<std::string>> calls = {
        {"--table"},
        {"--table", "0", "1"},
        {"--table", "0", "1", "3"},
        {"--table", "0", "1", "0", "x"},
        {"--table", "0", "1", "100001", "x"},
        {"--table", "0", "1", "-3", "x"},
        {"--table", "0", "1", "1e3", "x"},
        {"--table", "0", "1", "+3", "x"},
        {"--table", "0", "1", "", "x"},
        {"--table", "0", "1", "3 ", "x"},
        {"--table", "", "1", "3", "x"},
        {"--table", "0", "", "3", "x"},
        {"--table", "1e400", "1", "3", "x"},
        {"--table", "0", "0^(-1)", "3", "x"},
        {"--table", "-1e308", "1e308", "1", "x"},
        {"-x", "1", "--table", "0", "1", "3", "x"},
        {"--table", "0", "1", "3", "x", "--table", "0", "1", "3"},
        {"--csv", "x"},
        {"--csv", "-x", "1", "x"}};
    for (const std::vector<std::string>& args : calls) {
        const ToolRun r = RunTool(args);
        const std::string shown = Shown(args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find("usage: plotnik-eval"), std::string::npos) << shown;
    }
    EXPECT_NE(RunTool({"--table", "", "1", "3", "x"}).err.find("XMIN is empty"), std::string::npos);
    EXPECT_NE(RunTool({"--table", "1e400", "1", "3", "x"}).err.find("Floating point overflow."),
              std::string::npos);
    // Options may stand after the table's values; "--" lets a function begin with "-".
    EXPECT_EQ(RunTool({"--table", "0", "90", "2", "sin(x)", "-a", "rad"}).out,
              "0\t0\n45\t0.850903524534118\n");
    EXPECT_EQ(RunTool({"--table", "0", "1", "1", "--", "-x"}).out, "0\t0\n");
}

// --derivative X: x, f(x), f'(x), f''(x) a line, "none" where a derivative
// does not exist; the values worked by hand.
TEST(EvalTool, DerivativeLines) {
    const ToolRun r =
        RunTool({"-a", "rad", "--derivative", "0.5", "x^3", "abs(x)-x", "sqr(x+0.75)", "", "x*1e400"});
    EXPECT_EQ(r.out, "0.5\t0.125\t0.75\t3\n"
                     "0.5\t0\t0\t0\n"
                     "0.5\t1.11803398874989\t0.447213595499958\t-0.178885438199983\n"
                     "0.5\t0\t0\t0\n"
                     "0.5\terror: Floating point overflow.\tnone\tnone\n");
    EXPECT_EQ(r.status, 1);
    // Corners, jumps and edges have none; x is read as the x box is read.
    const ToolRun none = RunTool({"--derivative", "2*pi-PI*2", "abs(x)", "znak(x)", "sqr(x)", "x*abs(x)"});
    EXPECT_EQ(none.out, "0\t0\tnone\tnone\n0\t0\tnone\tnone\n0\t0\tnone\tnone\n0\t0\t0\tnone\n");
    EXPECT_EQ(none.status, 0);
    // Degrees: the chain rule through the unit, pi/180 for each derivative.
    EXPECT_EQ(RunTool({"--derivative", "30", "sin(x)"}).out,
              "30\t0.5\t0.0151149947019518\t-0.000152308709893354\n");
    // Standard input gives the functions when none is given.
    EXPECT_EQ(RunTool({"--derivative", "2"}, "x^2\n\nX * X\n").out, "2\t4\t4\t2\n2\t0\t0\t0\n2\t4\t4\t2\n");
    // An x that faults is every field's fault.
    const ToolRun bad = RunTool({"--derivative", "1e400", "x"});
    EXPECT_EQ(bad.out, "error: Floating point overflow.\terror: Floating point overflow.\t"
                       "error: Floating point overflow.\terror: Floating point overflow.\n");
    EXPECT_EQ(bad.status, 1);
    // An X may begin with "-".
    EXPECT_EQ(RunTool({"--derivative", "-3", "x^2"}).out, "-3\t9\t-6\t2\n");
}

TEST(EvalTool, DerivativeUsageErrors) {
    const std::vector<std::vector<std::string>> calls = {
        {"--derivative"},
        {"--derivative", "1", "-x", "1", "x"},
        {"-x", "1", "--table", "0", "1", "2", "--derivative", "x"},
        {"--derivative", "1", "--zeros", "0", "1", "x"},
        {"--derivative", "1", "--derivative", "2", "x"},
        {"--table", "0", "1", "2", "--derivative", "--derivative", "x"}};
    for (const std::vector<std::string>& args : calls) {
        const ToolRun r = RunTool(args);
        const std::string shown = Shown(args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find("usage: plotnik-eval"), std::string::npos) << shown;
    }
}

// --table --derivative: an f' column after each function's, the values
// those of the table without it.
TEST(EvalTool, TableWithDerivative) {
    const ToolRun r = RunTool({"-a", "rad", "--table", "-1", "1", "4", "--derivative", "abs(x)", "x^2"});
    EXPECT_EQ(r.out, "-1\t1\t-1\t1\t-2\n"
                     "-0.5\t0.5\t-1\t0.25\t-1\n"
                     "0\t0\tnone\t0\t0\n"
                     "0.5\t0.5\t1\t0.25\t1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(RunTool({"--table", "0", "1", "2", "--csv", "--derivative", "x^2"}).out,
              "x,\"x^2\",\"x^2\u2032\"\r\n0,0,0\r\n0.5,0.25,1\r\n");
    // A fault is its field, with no f'; the status tells of it.
    const ToolRun f = RunTool({"-a", "rad", "--derivative", "--table", "-1", "2", "3", "0^(x)"});
    EXPECT_EQ(f.out, "-1\terror: Floating point division by zero.\tnone\n0\t1\tnone\n1\t0\t0\n");
    EXPECT_EQ(f.status, 1);
    // The values (random draws included) are the plain table's; each f' is
    // what --derivative prints at that column's x.
    const std::vector<std::string> functions = {"sin(x)*x", "x los 9", "1/x", "pod(x)"};
    std::vector<std::string> plainArgs = {"--table", "-3", "3", "12"}, derivativeArgs = plainArgs;
    plainArgs.insert(plainArgs.end(), functions.begin(), functions.end());
    derivativeArgs.push_back("--derivative");
    derivativeArgs.insert(derivativeArgs.end(), functions.begin(), functions.end());
    SetSeed(11);
    const std::vector<std::string> plain = Lines(RunTool(plainArgs).out);
    SetSeed(11);
    const std::vector<std::string> withSlopes = Lines(RunTool(derivativeArgs).out);
    ASSERT_EQ(plain.size(), 12u);
    ASSERT_EQ(withSlopes.size(), 12u);
    for (std::size_t c = 0; c < plain.size(); ++c) {
        const std::vector<std::string> values = Fields(plain[c]), fields = Fields(withSlopes[c]);
        ASSERT_EQ(fields.size(), 1 + 2 * functions.size()) << withSlopes[c];
        EXPECT_EQ(fields[0], values[0]);
        for (std::size_t k = 0; k < functions.size(); ++k) {
            EXPECT_EQ(fields[1 + 2 * k], values[1 + k]) << withSlopes[c];
            if (functions[k] == "x los 9") continue; // its value depends on the draw
            const std::vector<std::string> line =
                Fields(Lines(RunTool({"--derivative", fields[0], functions[k]}).out)[0]);
            EXPECT_EQ(fields[2 + 2 * k], line[2]) << functions[k] << " at " << fields[0];
        }
    }
}

// --inflections: x, f(x), "inflection", where f'' changes sign and f is
// continuous; each x checked with --derivative at it and its neighbour.
TEST(EvalTool, InflectionLines) {
    // A corner where f'' changes sign; the rest bounded: complete.
    EXPECT_EQ(RunTool({"--inflections", "-1", "2", "x*abs(x)"}).out, "0\t0\tinflection\tproven\ncomplete\n");
    // Across the pole f'' changes sign but f jumps: none; where f'' passes
    // the double range beside the pole nothing bounds it.
    const std::vector<std::string> pole = Lines(RunTool({"--inflections", "-1", "1", "1/x"}).out);
    ASSERT_EQ(pole.size(), 1u);
    const std::vector<std::string> around = Fields(pole[0]);
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[0], "undecided");
    EXPECT_LT(static_cast<double>(StrToFloatDef(around[1], -1)), 0);
    EXPECT_GT(static_cast<double>(StrToFloatDef(around[1], -1)), -1e-90);
    EXPECT_GT(static_cast<double>(StrToFloatDef(around[2], 1)), 0);
    EXPECT_LT(static_cast<double>(StrToFloatDef(around[2], 1)), 1e-90);
    EXPECT_EQ(RunTool({"-a", "rad", "--inflections", "-3", "3", "ln(x^2+1)"}).out,
              "-1\t0.693147180559945\tinflection\tproven\n1\t0.693147180559945\tinflection\tproven\n"
              "complete\n");
    const ToolRun sine = RunTool({"-a", "rad", "--inflections", "-4", "7", "sin(x)"});
    std::vector<std::string> lines = Lines(sine.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back(), "complete");
    lines.pop_back();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::vector<std::string> fields = Fields(lines[k]);
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_EQ(fields[2], "inflection");
        EXPECT_EQ(fields[3], "proven");
        EXPECT_NEAR(static_cast<double>(StrToFloatDef(fields[0], 0)),
                    (static_cast<double>(k) - 1) * 3.141592653589793, 1e-13);
        const std::vector<std::string> at =
            Fields(Lines(RunTool({"-a", "rad", "--derivative", fields[0], "sin(x)"}).out)[0]);
        EXPECT_EQ(at[1], fields[1]);
    }
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--inflections", "0", "1"},
                                               {"--inflections", "0", "1", "x", "x^2"},
                                               {"-x", "1", "--inflections", "0", "1", "x"}}) {
        const ToolRun r = RunTool(args);
        EXPECT_EQ(r.status, 2) << Shown(args);
        EXPECT_EQ(r.out, "") << Shown(args);
    }
}

TEST(EvalTool, HelpTellsTheTableAndTheExitStatuses) {
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part :
         {"--table XMIN XMAX N", "1 to 100000", "0 every evaluation gave a value",
          "1 some evaluation raised an", "2 usage error", "3 reading the input or writing"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

TEST(EvalTool, AnalysisUsageErrors) {
    const std::vector<std::vector<std::string>> calls = {{"--zeros"},
                                                         {"--zeros", "0", "1"},
                                                         {"--zeros", "0", "1", "x", "x^2"},
                                                         {"--intersections", "0", "1", "x"},
                                                         {"--intersections", "0", "1", "x", "x^2", "x^3"},
                                                         {"--extrema", "", "1", "x"},
                                                         {"--area", "0", "1e400", "x"},
                                                         {"--zeros", "0", "1", "x", "--area", "0", "1"},
                                                         {"--table", "0", "1", "3", "x", "--zeros", "0", "1"},
                                                         {"-x", "1", "--extrema", "0", "1", "x"},
                                                         {"--samples", "100", "x"},
                                                         {"--samples", "1", "--zeros", "0", "1", "x"},
                                                         {"--samples", "100001", "--zeros", "0", "1", "x"},
                                                         {"--samples", "1e3", "--zeros", "0", "1", "x"},
                                                         {"--zeros", "0", "1", "x", "--samples"}};
    for (const std::vector<std::string>& args : calls) {
        const ToolRun r = RunTool(args);
        const std::string shown = Shown(args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_NE(r.err.find("usage: plotnik-eval"), std::string::npos) << shown;
    }
    EXPECT_NE(RunTool({"--intersections", "0", "1", "x"}).err.find("two functions"), std::string::npos);
    // Options may stand anywhere; "--" lets a function begin with "-".
    EXPECT_EQ(RunTool({"--zeros", "-1", "1", "x", "-a", "rad"}).out, "0\t0\tcrossing\tproven\ncomplete\n");
    EXPECT_EQ(RunTool({"--zeros", "-2", "2", "--", "-x^2+1"}).out,
              "-1\t0\tcrossing\tproven\n1\t0\tcrossing\tproven\ncomplete\n");
}

// Options stand before or after a mode's numbers: every order gives what
// the synopsis' order gives, the table also what the window's table gives.
TEST(EvalTool, OptionsBeforeOrAfterTheNumbers) {
    using Args = std::vector<std::string>;
    struct Case {
        Args synopsis;
        std::vector<Args> others;
    };
    const Case cases[] = {
        {{"--table", "-10", "10", "331", "--csv", "x"},
         {{"--table", "--csv", "-10", "10", "331", "x"}, {"--csv", "--table", "-10", "10", "331", "x"}}},
        {{"-a", "rad", "--table", "-1", "2", "3", "sin(x)", "1/x"},
         {{"--table", "-a", "rad", "-1", "2", "3", "sin(x)", "1/x"},
          {"--table", "-1", "2", "3", "-a", "rad", "sin(x)", "1/x"},
          {"--table", "-1", "2", "3", "sin(x)", "1/x", "-a", "rad"}}},
        {{"-a", "rad", "--samples", "2", "--zeros", "-10", "10", "sin(x)"},
         {{"--zeros", "--samples", "2", "-a", "rad", "-10", "10", "sin(x)"},
          {"--zeros", "-10", "10", "--samples", "2", "-a", "rad", "sin(x)"},
          {"--zeros", "-10", "10", "sin(x)", "-a", "rad", "--samples", "2"}}},
        {{"-a", "rad", "--extrema", "-2", "7", "sin(x)"},
         {{"--extrema", "-a", "rad", "-2", "7", "sin(x)"}, {"--extrema", "-2", "7", "-a", "rad", "sin(x)"}}},
        {{"-a", "rad", "--samples", "50", "--intersections", "0", "4", "sin(x)", "cos(x)"},
         {{"--intersections", "--samples", "50", "-a", "rad", "0", "4", "sin(x)", "cos(x)"},
          {"--intersections", "0", "4", "sin(x)", "--samples", "50", "-a", "rad", "cos(x)"}}},
        {{"-a", "rad", "--area", "0", "pi", "sin(x)"},
         {{"--area", "-a", "rad", "0", "pi", "sin(x)"}, {"--area", "0", "pi", "-a", "rad", "sin(x)"}}},
    };
    for (const Case& c : cases) {
        const ToolRun expected = RunTool(c.synopsis);
        EXPECT_EQ(expected.status, 0) << Shown(c.synopsis) << expected.err;
        EXPECT_NE(expected.out, "") << Shown(c.synopsis);
        for (const Args& args : c.others) {
            const ToolRun r = RunTool(args);
            EXPECT_EQ(r.out, expected.out) << Shown(args);
            EXPECT_EQ(r.err, expected.err) << Shown(args);
            EXPECT_EQ(r.status, expected.status) << Shown(args);
        }
    }
    // The two orders of the same CSV table are the window's table, not one
    // of some other functions.
    EXPECT_EQ(RunTool(cases[0].others[0]).out, ValueTable(-10, 10, 331, "x", TableFormat::Csv, true));
    // A negative number is a bound wherever a bound is expected.
    EXPECT_EQ(RunTool({"--table", "--csv", "-10", "-5", "2", "x"}).out,
              ValueTable(-10, -5, 2, "x", TableFormat::Csv, true));
    EXPECT_EQ(RunTool({"--zeros", "-a", "rad", "-4", "-2", "sin(x)"}).out,
              "-3.14159265358979\t"
              "-3.23108914886517E-15\tcrossing\tproven\ncomplete\n");
}

// Where XMIN, XMAX, N or --samples' N is expected, an option (any text
// beginning with "--", or a short option) is a usage error that names it.
TEST(EvalTool, AnOptionIsNeverANumber) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--table", "-10", "10", "--csv", "x"}, "--table XMIN XMAX N: N expected, not \"--csv\""},
        {{"--table", "-10", "--csv", "10", "331", "x"}, "--table XMIN XMAX N: XMAX expected, not \"--csv\""},
        {{"--table", "0", "1", "--samples", "10", "x"}, "--table XMIN XMAX N: N expected, not \"--samples\""},
        {{"--table", "0", "1", "--3", "x"}, "--table XMIN XMAX N: N expected, not \"--3\""},
        {{"--table", "0", "-a", "rad", "3", "x"}, "--table XMIN XMAX N: XMAX expected, not \"-a\""},
        {{"--table", "--", "--csv", "1", "3", "x"}, "--table XMIN XMAX N: XMIN expected, not \"--csv\""},
        {{"--zeros", "-1", "--area", "1", "x"}, "--zeros XMIN XMAX: XMAX expected, not \"--area\""},
        {{"--extrema", "0", "--help", "x"}, "--extrema XMIN XMAX: XMAX expected, not \"--help\""},
        {{"--area", "0", "--", "1", "x"}, "--area XMIN XMAX: XMAX expected, not \"--\""},
        {{"--intersections", "0", "-x", "1", "x", "x^2"},
         "--intersections XMIN XMAX: XMAX expected, not \"-x\""},
        {{"--samples", "--zeros", "-1", "1", "x"}, "--samples N: N expected, not \"--zeros\""},
        {{"--zeros", "0", "1", "--samples", "-a", "rad", "x"}, "--samples N: N expected, not \"-a\""},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << Shown(c.args);
        EXPECT_EQ(r.out, "") << Shown(c.args);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "plotnik-eval: " + c.message) << Shown(c.args);
        EXPECT_NE(r.err.find("usage: plotnik-eval"), std::string::npos) << Shown(c.args);
    }
}

// A mode whose numbers run out, options or not, is a usage error.
TEST(EvalTool, MissingNumbers) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--table", "--csv"}, "--table needs XMIN, XMAX and N"},
        {{"--table", "--csv", "-10", "10"}, "--table needs XMIN, XMAX and N"},
        {{"--table", "--csv", "-10", "10", "x"}, "--table needs at least one FUNCTION"},
        {{"--csv", "-a", "rad", "--table", "-10"}, "--table needs XMIN, XMAX and N"},
        {{"--zeros", "--samples", "10", "-1"}, "--zeros needs XMIN and XMAX"},
        {{"--area", "-a", "rad"}, "--area needs XMIN and XMAX"},
        {{"--intersections", "0", "1", "x"}, "--intersections needs two functions, F and G"},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << Shown(c.args);
        EXPECT_EQ(r.out, "") << Shown(c.args);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "plotnik-eval: " + c.message) << Shown(c.args);
    }
}

TEST(EvalTool, HelpTellsTheAnalyses) {
    const ToolRun help = RunTool({"--help"});
    for (const char* part :
         {"--zeros XMIN XMAX", "--extrema XMIN XMAX", "--intersections XMIN XMAX F G", "--area XMIN XMAX",
          "--samples N", "crossing", "touching", "global-min", "global-max", "the integral does not exist",
          "incomplete", "proven", "unproven", "complete", "undecided XLO XHI", "a tolerance TOL", "Example:"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

// A search evaluates its function thousands of times: a range error is
// told once.
TEST(EvalTool, RangeErrorOnceForASearch) {
    const ToolRun r = RunTool({"-a", "rad", "--zeros", "-10", "10", "hsin(x*100)"});
    EXPECT_EQ(r.out, "0\t0\tcrossing\tproven\ncomplete\n");
    EXPECT_EQ(r.err, "sinh: OVERFLOW error\n");
    EXPECT_EQ(r.status, 0);
}

// The real program: one process keeps one seed, starting from 0.
ToolRun RunBinary(const std::string& args, const std::string& input) {
    const std::string command = "printf '" + input + "' | " PLOTNIK_EVAL_PATH " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun r{-1, {}, {}};
    if (!pipe) return r;
    char buf[256];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        r.out.append(buf, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(EvalBinary, RandomSequenceFromAFreshProcess) {
    const ToolRun r = RunBinary("", "1los6\\n1los6\\n1los6\\n1los6\\n1los6\\n1los6\\n");
    EXPECT_EQ(r.out, "1\n1\n6\n2\n2\n5\n");
    EXPECT_EQ(r.status, 0);
    // Arguments share the seed the same way, and -x is evaluated anew per line.
    EXPECT_EQ(RunBinary("-x 1los6 x x x", "").out, "1\n1\n6\n");
}

TEST(EvalBinary, ErrorLineAndExitStatus) {
    const ToolRun r = RunBinary("", "1\\n0^(-1)\\n2\\n");
    EXPECT_EQ(r.out, "1\nerror: Floating point division by zero.\n2\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(RunBinary("-a deg -- -1", "").out, "-1\n");
    EXPECT_EQ(RunBinary("-z", "").status, 2);
}

TEST(EvalBinary, BytesReachTheEngineUndecoded) {
    // An 8-bit letter is a run character: «2\xb3» is a number token that reads as 0.
    const ToolRun r = RunBinary("", "2\\263\\n\\263\\n");
    EXPECT_EQ(r.out, "0\nINF\n");
}

} // namespace
} // namespace plotnik

namespace plotnik {
namespace {

// A build with AddressSanitizer (the tool is built the same way) reserves
// terabytes of address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A cross build's tests run the tool under an emulator (qemu-aarch64), which
// alone needs more address space than the 16 MiB cap of a test below allows.
#ifdef PLOTNIK_EVAL_EMULATED
constexpr bool kEmulated = true;
#else
constexpr bool kEmulated = false;
#endif

// A bash script run with SIGPIPE at its default (whatever the test runner
// left), $PE naming the tool; stdout and stderr are collected in files. The
// script's own process group is killed if it has not ended in 60 seconds.
ToolRun RunScript(const std::string& script) {
    char dir[] = "/tmp/plotnik-eval-test.XXXXXX";
    ToolRun r{-1, {}, {}};
    if (!mkdtemp(dir)) {
        ADD_FAILURE() << "no temporary directory";
        return r;
    }
    const std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        signal(SIGPIPE, SIG_DFL);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int n = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || n < 0) _exit(126);
        dup2(n, 0);
        dup2(o, 1);
        dup2(e, 2);
        setenv("PE", PLOTNIK_EVAL_PATH, 1);
        execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the script did not end: " << script;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    auto slurp = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    r.out = slurp(out);
    r.err = slurp(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return r;
}

TEST(EvalBinary, OutputFailuresAreReportedWithStatusThree) {
    struct Case {
        const char* script;
        const char* err;
    };
    const Case cases[] = {
        {"echo 1+1 | \"$PE\" >/dev/full", "plotnik-eval: write error: No space left on device\n"},
        {"\"$PE\" 2+2 >/dev/full", "plotnik-eval: write error: No space left on device\n"},
        {"\"$PE\" --table 0 1 5 x >/dev/full", "plotnik-eval: write error: No space left on device\n"},
        {"\"$PE\" 1+1 >&-", "plotnik-eval: write error: Bad file descriptor\n"},
        {"echo 1+1 | \"$PE\" >&-", "plotnik-eval: write error: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = RunScript(c.script);
        EXPECT_EQ(r.status, 3) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(EvalBinary, InputFailuresAreReportedAndTheEndIsNot) {
    const ToolRun dir = RunScript("\"$PE\" </");
    EXPECT_EQ(dir.status, 3);
    EXPECT_EQ(dir.err, "plotnik-eval: read error: Is a directory\n");
    EXPECT_EQ(dir.out, "");
    const ToolRun closed = RunScript("\"$PE\" <&-");
    EXPECT_EQ(closed.status, 3);
    EXPECT_EQ(closed.err, "plotnik-eval: read error: Bad file descriptor\n");
    const ToolRun empty = RunScript("\"$PE\" </dev/null");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out + empty.err, "");
    // Expressions on the command line need no input at all.
    const ToolRun args = RunScript("\"$PE\" 2+2 <&-");
    EXPECT_EQ(args.status, 0);
    EXPECT_EQ(args.out, "4\n");
}

// With SIGPIPE ignored a closed pipe is a failed write (status 3, no
// message); at its default the tool dies of the signal like any filter.
TEST(EvalBinary, ClosedPipe) {
    const ToolRun ignored =
        RunScript("trap '' PIPE; yes 1 | \"$PE\" | head -1; echo \"${PIPESTATUS[1]}\" >&2");
    EXPECT_EQ(ignored.out, "1\n");
    EXPECT_EQ(ignored.err.substr(ignored.err.size() - 2), "3\n") << ignored.err;
    EXPECT_EQ(ignored.err.find("plotnik-eval"), std::string::npos) << ignored.err;
    const ToolRun fallen = RunScript("yes 1 | \"$PE\" | head -1; echo \"${PIPESTATUS[1]}\" >&2");
    EXPECT_EQ(fallen.out, "1\n");
    EXPECT_EQ(fallen.err, std::to_string(128 + SIGPIPE) + "\n");
}

// One endless line under a 16 MiB cap on the address space: the tool neither fails
// nor ends, and a long line followed by others is answered line by line.
TEST(EvalBinary, EndlessLineInBoundedMemory) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the cap allows";
    if (kEmulated) GTEST_SKIP() << "the emulator needs more address space than the cap allows";
    const ToolRun endless = RunScript("timeout 2 bash -c 'ulimit -v 16384 && exec \"$PE\"' </dev/zero");
    EXPECT_EQ(endless.status, 124) << "still reading when the time ran out";
    EXPECT_EQ(endless.out + endless.err, "");
    const ToolRun followed = RunScript(
        "{ head -c 200000000 /dev/zero; printf '\\n1+1\\n'; } | bash -c 'ulimit -v 16384 && exec \"$PE\"'");
    EXPECT_EQ(followed.status, 0);
    EXPECT_EQ(followed.out, "0\n2\n");
    EXPECT_EQ(followed.err, "");
}

// A coprocess: one line in, its answer out, stdin kept open throughout.
TEST(EvalBinary, CoprocessGetsEachAnswerAtOnce) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execl(PLOTNIK_EVAL_PATH, "plotnik-eval", "-a", "rad", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    auto ask = [&](const std::string& line) {
        EXPECT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::string answer;
        while (answer.empty() || answer.back() != '\n') {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 10000) != 1) {
                ADD_FAILURE() << "no answer to " << line << " within 10 s";
                break;
            }
            char buf[256];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            answer.append(buf, static_cast<std::size_t>(n));
        }
        return answer;
    };
    EXPECT_EQ(ask("1+1\n"), "2\n");
    EXPECT_EQ(ask("hsin(1)*0+2*3\n"), "6\n");
    EXPECT_EQ(ask("0^(-1)\n"), "error: Floating point division by zero.\n");
    EXPECT_EQ(ask("asin(1)*2\n"), "3.14159265358979\n");
    close(in[1]);
    char rest[16];
    EXPECT_EQ(read(out[0], rest, sizeof rest), 0);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// Each table line holds what evaluating each function at that line's x
// text gives, through -x in a process of its own.
TEST(EvalBinary, TableAgreesWithEvaluationAtEachX) {
    const std::string functions = "'sin(x)' '1/(x-1)' 'x!' 'sqr x' '1e300*x^2' 'X^2-2X' 'pod(x)' '0^x'";
    for (const char* options : {"", "-a rad", "-a cyc"}) {
        const ToolRun table =
            RunScript("\"$PE\" " + std::string(options) + " --table -3 'pi' 37 " + functions);
        EXPECT_EQ(table.status, 1) << "0^x divides by zero at negative x";
        const std::vector<std::string> lines = Lines(table.out);
        ASSERT_EQ(lines.size(), 37u);
        std::string script;
        for (const std::string& line : lines)
            script += "\"$PE\" " + std::string(options) + " -x '" + Fields(line)[0] + "' " + functions + "\n";
        const ToolRun each = RunScript(script);
        const std::vector<std::string> values = Lines(each.out);
        ASSERT_EQ(values.size(), 37u * 8u);
        for (std::size_t c = 0; c < lines.size(); ++c) {
            const std::vector<std::string> fields = Fields(lines[c]);
            ASSERT_EQ(fields.size(), 9u) << lines[c];
            for (std::size_t f = 0; f < 8; ++f)
                EXPECT_EQ(fields[f + 1], values[c * 8 + f]) << lines[c];
        }
    }
}

// The next x with another number text, stepping through the doubles.
double Number(const std::string& text) {
    return static_cast<double>(StrToFloatDef(text, 0));
}

std::string NextText(const std::string& x, int dir) {
    const double v = Number(x);
    double y = v;
    do {
        y = std::nextafter(y, dir * kInf);
    } while (FloatToStr(y) == FloatToStr(v));
    return FloatToStr(y);
}

// The zeros as the tool prints them, and each crossing checked as its
// help says anyone can: plotnik-eval -x at x and at its neighbours in the
// 15th digit, one of which has a value of the other sign (or f(x) is 0).
TEST(EvalBinary, ZerosAreProvenWithMinusX) {
    struct Case {
        const char* unit;
        const char* f;
        const char* range;
        std::vector<std::string> kinds;
        const char* verdict; // the last line's first field
    };
    const Case cases[] = {
        {"rad",
         "sin(x)",
         "-10 10",
         {"crossing", "crossing", "crossing", "crossing", "crossing", "crossing", "crossing"},
         "complete"},
        {"deg", "sin(x)", "0 '2*180'", {"crossing", "crossing", "crossing"}, "complete"},
        {"rad", "x^2-2", "-10 10", {"crossing", "crossing"}, "complete"},
        {"rad", "(x-1)^2", "-10 10", {"touching"}, "complete"},
        {"rad", "tg(x)", "0 4", {"crossing", "crossing"}, "complete"},
        {"rad", "1/x", "-1 1", {}, "complete"},
        // A step through 0: no zero, nor proven free of one.
        {"rad", "znak(x)", "-10 10", {}, "undecided"},
    };
    for (const Case& c : cases) {
        const ToolRun r =
            RunScript("\"$PE\" -a " + std::string(c.unit) + " --zeros " + c.range + " '" + c.f + "'");
        EXPECT_EQ(r.status, 0) << c.f;
        EXPECT_EQ(r.err, "") << c.f;
        std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), c.kinds.size() + 1) << c.f << ":\n" << r.out;
        EXPECT_EQ(Fields(lines.back())[0], c.verdict) << c.f;
        lines.pop_back();
        double previous = -kInf;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::vector<std::string> fields = Fields(lines[k]);
            ASSERT_EQ(fields.size(), 4u) << lines[k];
            EXPECT_EQ(fields[2], c.kinds[k]) << c.f;
            // Every zero here is 0 or a sign change at the grid.
            EXPECT_EQ(fields[3], "proven") << c.f;
            EXPECT_GT(Number(fields[0]), previous) << c.f;
            previous = Number(fields[0]);
            const std::string x = fields[0];
            const ToolRun check =
                RunScript("for x in '" + NextText(x, -1) + "' '" + x + "' '" + NextText(x, 1) +
                          "'; do \"$PE\" -a " + c.unit + " -x \"$x\" '" + c.f + "'; done");
            const std::vector<std::string> values = Lines(check.out);
            ASSERT_EQ(values.size(), 3u);
            EXPECT_EQ(values[1], fields[1]) << "f(x) as -x gives it";
            const double before = Number(values[0]), here = Number(values[1]), after = Number(values[2]);
            if (c.kinds[k] == "crossing" && here != 0) {
                EXPECT_TRUE(here * before < 0 || here * after < 0) << c.f << " at " << x;
            }
            if (c.kinds[k] == "touching") {
                EXPECT_TRUE(here * before >= 0 && here * after >= 0) << c.f;
            }
        }
    }
}

TEST(EvalBinary, ExtremaIntersectionsAndAreaLines) {
    const ToolRun extrema = RunScript("\"$PE\" --extrema -10 10 'x^3-3*x'");
    const std::vector<std::string> e = Lines(extrema.out);
    ASSERT_EQ(e.size(), 4u) << extrema.out;
    EXPECT_EQ(Fields(e[0])[1] + " " + Fields(e[0])[2], "2 max");
    EXPECT_NEAR(Number(Fields(e[0])[0]), -1, 1e-7);
    EXPECT_EQ(Fields(e[1])[1] + " " + Fields(e[1])[2], "-2 min");
    // The tolerance: 1E-12 of 1000, the power of ten above 970.
    EXPECT_EQ(e[2], "-10\t-970\tglobal-min\t1E-9\tproven");
    EXPECT_EQ(e[3], "10\t970\tglobal-max\t1E-9\tproven");
    EXPECT_EQ(extrema.status, 0);
    // Poles: no global extremes to print.
    EXPECT_EQ(RunScript("\"$PE\" -a rad --extrema 0 4 'tg(x)'").out, "");

    const ToolRun meet = RunScript("\"$PE\" -a rad --intersections 0 4 'sin(x)' 'cos(x)'");
    EXPECT_EQ(meet.out, "0.785398163397448\t0.707106781186547\tcrossing\tproven\n"
                        "3.92699081698724\t-0.707106781186546\tcrossing\tproven\ncomplete\n");

    const ToolRun area = RunScript("\"$PE\" -a rad --area 0 pi 'sin(x)'");
    const std::vector<std::string> a = Lines(area.out);
    ASSERT_EQ(a.size(), 1u);
    const std::vector<std::string> fields = Fields(a[0]);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], "2");
    // A bound, within 1e-8 of the area.
    EXPECT_GT(Number(fields[1]), 0);
    EXPECT_LE(Number(fields[1]), 2e-8);
    EXPECT_EQ(fields[2], "2");
    EXPECT_EQ(fields[3], "proven");
    // An integrable pole inside: both sides summed, nothing bounds them.
    const std::vector<std::string> inside =
        Fields(Lines(RunScript("\"$PE\" --area -1 1 '1/sqr(abs(x))'").out).at(0));
    ASSERT_EQ(inside.size(), 4u);
    EXPECT_EQ(inside[0], "4");
    EXPECT_EQ(inside[3], "unproven");
    EXPECT_EQ(RunScript("\"$PE\" --area 0 3 'x^2-4'").out.substr(0, 3), "-3\t"); // 9 - 12
    const ToolRun none = RunScript("\"$PE\" --area -1 1 '1/x'");
    EXPECT_EQ(none.out, "error: the integral does not exist: f has a pole at x = 0.\n");
    EXPECT_EQ(none.status, 1);
    const ToolRun undefined = RunScript("\"$PE\" --area -1 1 'sqr(x)'");
    EXPECT_EQ(undefined.out.substr(0, 51), "error: the integral does not exist: f is undefined ");
    EXPECT_EQ(undefined.status, 1);
}

// A proven greatest value checked with the tool alone: no value of a fine
// table lies above it by more than its tolerance. The peak is narrower than
// the search's step; the proof finds it.
TEST(EvalBinary, GlobalExtremaCarryTheirTolerance) {
    const std::string f = "x/20+2/(1+1e10*(x-0.1234567)^2)";
    const ToolRun r = RunTool({"-a", "rad", "--extrema", "-10", "10", f});
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 2u) << r.out;
    const std::vector<std::string> top = Fields(lines.back());
    ASSERT_EQ(top.size(), 5u) << lines.back();
    EXPECT_EQ(top[2], "global-max");
    EXPECT_EQ(top[4], "proven");
    EXPECT_NEAR(Number(top[0]), 0.1234567, 1e-7);
    const double greatest = Number(top[1]), tolerance = Number(top[3]);
    // At x - 0.1234567 = 1 / (20 * 4e10), where f' = 0: 2 + 0.1234567 / 20 + 3.125e-14.
    EXPECT_NEAR(greatest, 2.00617283500003125, tolerance);
    EXPECT_EQ(top[3], "1E-11"); // 1E-12 of 10, the power of ten above 2.006
    // The table's columns, and the columns of a table over the peak alone.
    for (const auto& [lo, hi] : {std::pair{"-10", "10"}, std::pair{"0.1234", "0.1235"}}) {
        const ToolRun table = RunTool({"-a", "rad", "--table", lo, hi, "20000", f});
        for (const std::string& line : Lines(table.out)) {
            const std::vector<std::string> fields = Fields(line);
            ASSERT_EQ(fields.size(), 2u);
            EXPECT_LE(Number(fields[1]), greatest + tolerance) << line;
        }
    }
}

// Too much to find within the cap: what was found, then "incomplete".
TEST(EvalBinary, SearchCutShortSaysIncomplete) {
    const ToolRun r = RunScript("\"$PE\" -a rad --samples 100000 --zeros -10 10 'sin(5000*x)'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "incomplete\n");
    const std::vector<std::string> lines = Lines(r.out);
    EXPECT_GT(lines.size(), 1000u);
    EXPECT_LT(lines.size(), 31831u);                // all of them
    EXPECT_LT(Number(Fields(lines[0])[0]), -9.999); // from the left
}

TEST(EvalBinary, NanRowsOfSineCosineAndFactorial) {
    const ToolRun r =
        RunScript("\"$PE\" 'sign(sin(abs(sqr(0-1))))' 'sign(cos(abs(sqr(0-1))))' '0^sign!abs!1.5'");
    EXPECT_EQ(r.out, "-1\n-1\nerror: Floating point division by zero.\n");
    EXPECT_EQ(r.status, 1);
}

} // namespace
} // namespace plotnik
