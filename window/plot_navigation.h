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
class SladWykresu {
  public:
    // The column a click chose (kept inside the plot).
    void ustaw(int kolumna, int W);
    // Forgets the column: the next step starts in the middle of the plot.
    void zapomnij() { kolumna_.reset(); }
    std::optional<int> kolumna() const { return kolumna_; }

    // The trace's keys: the new column, now current. Any other key, or one
    // held with Ctrl, Alt or Meta, or a plot without columns: none, and
    // nothing changes.
    std::optional<int> step(int klawisz, Qt::KeyboardModifiers modyfikatory, int W);

  private:
    std::optional<int> kolumna_;
};

// Wheel turns counted in notches of 120 units: a smooth-scrolling device's
// small deltas add up until they make a whole notch.
class ZapadkiKolka {
  public:
    static constexpr int kZapadka = 120;
    // Adds one event's delta (positive away from the user) and returns the
    // whole notches it completes, signed; the rest waits for the next event.
    int dodaj(int delta);

  private:
    int reszta_ = 0;
};

// A bound scaled by czynnik about srodek, srodek + (granica - srodek) *
// czynnik, computed in extended precision and rounded to double; a result
// beyond the double range is the overflow fault, as with the zoom keys.
double GranicaWokol(double granica, double srodek, double czynnik);

// What an assistive tool reads for the plot's point: the texts of the x
// box and the f(x) box as they stand.
QString OpisPunktu(const QString& x, const QString& fx);

// The plot's accessible name.
inline constexpr char kNazwaWykresu[] = "Wykres";

} // namespace plotnik
