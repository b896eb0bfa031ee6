#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "eval_cli.h"
#include "functions.h"
#include "operators.h"

namespace plotnik {
namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunEvalTool(args, in, out, err);
    return {status, out.str(), err.str()};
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
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-a"}, {"-a", "turns"}, {"-x"}, {"-5"}, {"-q", "1"}}) {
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

TEST(ErrorBoxText, AppendsAPeriodAfterCharactersAboveIt) {
    EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(ErrorBoxText("done."), "done.");
    EXPECT_EQ(ErrorBoxText("what!"), "what!");
    EXPECT_EQ(ErrorBoxText("(x)"), "(x)");
    EXPECT_EQ(ErrorBoxText("a "), "a ");
    EXPECT_EQ(ErrorBoxText("1"), "1.");
    EXPECT_EQ(ErrorBoxText("x/"), "x/.");
    EXPECT_EQ(ErrorBoxText("\xb3"), "\xb3.");
    EXPECT_EQ(ErrorBoxText(""), "");
}

// The real program: one process keeps one seed, starting from 0.
ToolRun RunBinary(const std::string& args, const std::string& input) {
    const std::string command = "printf '" + input + "' | " PLOTNIK_EVAL_PATH " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun r{-1, {}, {}};
    if (!pipe) return r;
    char buf[256];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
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
