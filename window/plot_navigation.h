// The plot's ways besides the mouse button: the keyboard trace (a column
// moved by keys, each step acting as a click there), wheel notches, the zoom
// about a point, and the words that tell an assistive tool the point.
#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace plotnik {

// The traced column of a plot W columns wide. A click sets it; Left and
// Right move it one column, ten with Shift; Home and End go to the first and
// the last column. It never leaves 0..W-1.
class TraceCursor {
  public:
    // The column a click chose (kept inside the plot).
    void set(int column, int W);
    // Forgets the column: the next step starts in the middle of the plot.
    void forget() { column_.reset(); }
    std::optional<int> column() const { return column_; }

    // The trace's keys: the new column, now current. Any other key, or one
    // held with Ctrl, Alt or Meta, or a plot without columns: none, and
    // nothing changes.
    std::optional<int> step(int key, Qt::KeyboardModifiers modifiers, int W);

  private:
    std::optional<int> column_;
};

// Wheel turns counted in notches of 120 units: a smooth-scrolling device's
// small deltas add up until they make a whole notch.
class WheelNotches {
  public:
    static constexpr int kNotch = 120;
    // Adds one event's delta (positive away from the user) and returns the
    // whole notches it completes, signed; the rest waits for the next event.
    int add(int delta);

  private:
    int remainder_ = 0;
};

// A bound scaled by factor about centre, centre + (bound - centre) *
// factor, computed in extended precision and rounded to double; a result
// beyond the double range is the overflow fault, as with the zoom keys.
double BoundAbout(double bound, double centre, double factor);

// What an assistive tool reads for the plot's point: the texts of the x
// box and the f(x) box as they stand.
QString PointDescription(const QString& x, const QString& fx);

// The plot's accessible name.
inline constexpr char kPlotName[] = "Wykres";

} // namespace plotnik
