// plotnik-eval: the engine for scripts, one result line per expression, or a
// value table of functions over the columns of a plot.
#pragma once

#include <string>
#include <vector>

#include "eval_io.h"

namespace plotnik {

// Runs the tool on args (without the program name) and returns its exit
// status. Standard input is read only when no expression is given.
int RunEvalTool(const std::vector<std::string>& args, const EvalToolIo& io);

} // namespace plotnik
