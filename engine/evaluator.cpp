/*
 * Evaluates steps to one number, running the shared two-stack pass with PointRules.
 */
#include "evaluator.h"

#include "point_rules.h"

namespace plotnik {

Extended EvaluateSteps(const StepList& steps) {
    PointRules rules;
    return EvaluateStepsWith(steps, rules);
}

} // namespace plotnik
