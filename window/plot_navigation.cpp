/*
 * Turns keys and wheel deltas into columns and notches, and scales bounds about a point.
 * TraceCursor and WheelNotches each carry one number from call to call; the free functions keep
 * nothing.
 */
#include "plot_navigation.h"

#include <algorithm>
#include <limits>

#include "engine/extended.h"

namespace plotnik {

void TraceCursor::set(int column, int W) {
    // Without columns there is no range to clamp to, so the column is kept as given and step()
    // clamps it later.
    column_ = W > 0 ? std::clamp(column, 0, W - 1) : column;
}

std::optional<int> TraceCursor::step(int key, Qt::KeyboardModifiers modifiers, int W) {
    if (W <= 0) return std::nullopt;
    // The keypad's arrows are the same keys.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers & ~Qt::ShiftModifier) return std::nullopt;
    const int length = modifiers & Qt::ShiftModifier ? 10 : 1;
    // The plot may have narrowed since: column 700 with W = 500 steps from 499.
    const int now = std::clamp(column_.value_or(W / 2), 0, W - 1);
    int updated;
    switch (key) {
    case Qt::Key_Left:
        updated = now - length;
        break;
    case Qt::Key_Right:
        updated = now + length;
        break;
    case Qt::Key_Home:
        updated = 0;
        break;
    case Qt::Key_End:
        updated = W - 1;
        break;
    default:
        return std::nullopt;
    }
    column_ = std::clamp(updated, 0, W - 1);
    return column_;
}

int WheelNotches::add(int delta) {
    // Summed wide: a device may report any int.
    const long long sum = static_cast<long long>(remainder_) + delta;
    const long long notches = sum / kNotch;
    // The remainder keeps the sum's sign: -200 yields -1 notch and leaves -80, which a later +80
    // cancels.
    remainder_ = static_cast<int>(sum % kNotch);
    return static_cast<int>(
        std::clamp<long long>(notches, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double BoundAbout(double bound, double centre, double factor) {
    return ToDouble(centre + (static_cast<Extended>(bound) - centre) * factor);
}

QString PointDescription(const QString& x, const QString& fx) {
    return QStringLiteral("x = ") + x + QStringLiteral(", f(x) = ") + fx;
}

} // namespace plotnik
