// The one-argument functions, the factorial and the angle units.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/extended.h"

namespace plotnik {

// 0 degrees, 1 radians, 2 grads, 3 cycles; any other value converts nothing.
// Read at every conversion: a change applies from the next evaluation.
extern std::int32_t TrybKata;

// The angle units in TrybKata's order: each one's name (the angle button's
// caption is the name with a capital) and its short form.
struct AngleUnitName {
    std::string_view name;
    std::string_view shortName;
};
inline constexpr std::array<AngleUnitName, 4> kAngleUnits{
    {{"stopnie", "deg"}, {"radiany", "rad"}, {"gradusy", "grad"}, {"cykle", "cyc"}}};

double NaRadiany(double x);
double ZRadianow(double x);
double Silnia(double x);

// Applies a class-100 name to a; returns false when name is not one of them.
bool ApplyFunction(std::string_view name, double a, Extended& result);

// The math library's own range-error report ("sinh: OVERFLOW error"); the
// evaluation goes on with the infinity afterwards. The window shows a modal
// box, the console tool writes to standard error, tests collect it.
using RangeErrorHandler = std::function<void(const std::string& message)>;
void SetRangeErrorHandler(RangeErrorHandler handler);

} // namespace plotnik
