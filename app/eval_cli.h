// plotnik-eval: the engine for scripts, one result line per expression, or a
// value table of functions over the columns of a plot.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plotnik {

// The exit statuses.
inline constexpr int kEvalAllGood = 0;    // every evaluation gave a value
inline constexpr int kEvalSomeFailed = 1; // some evaluation raised an error
inline constexpr int kEvalUsage = 2;      // the command line was wrong
inline constexpr int kEvalIoFailed = 3;   // reading the input or writing the output failed

// The tool's three streams as functions, so that tests can stand in for the
// process's descriptors.
struct EvalToolIo {
    // Reads up to size bytes into buf: the count read, 0 at the end of the
    // input, or the negated errno of a failed read.
    std::function<std::ptrdiff_t(char* buf, std::size_t size)> read;
    // Writes some of the size bytes at buf: the count written (at least 1),
    // or the negated errno of a failed write.
    std::function<std::ptrdiff_t(const char* buf, std::size_t size)> write;
    // Standard error, for messages; nothing is left to report its failure to.
    std::function<void(std::string_view text)> error;
};

// Runs the tool on args (without the program name) and returns its exit
// status. Standard input is read only when no expression is given.
int RunEvalTool(const std::vector<std::string>& args, const EvalToolIo& io);

} // namespace plotnik
