// plotnik-eval: the engine for scripts, one result line per expression.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace plotnik {

// Runs the tool on args (without the program name); returns the exit status:
// 0 every line succeeded, 1 some line failed, 2 usage error.
int RunEvalTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The message as the program's error box shows it: a "." is appended when the
// last character sorts above ".".
std::string ErrorBoxText(const std::string& message);

} // namespace plotnik
