// The two-stack evaluation of a text's steps.
#pragma once

#include "engine/extended.h"
#include "steps.h"

namespace plotnik {

// Runs the steps (the list ends with an End step) and gives the value the
// first End leaves. May throw EZeroDivide or EOverflow.
Extended EvaluateSteps(const StepList& steps);

} // namespace plotnik
