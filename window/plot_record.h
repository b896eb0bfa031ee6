// What the plot's picture holds since it was last filled, kept beside it:
// the background and every axes and curve drawing in order, with the points
// they were drawn through. Small and exact, so that the picture can be
// written out again as vectors at the same pixel places.
#pragma once

#include <QRgb>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plot_mapping.h"

namespace plotnik {

// One drawing of the axes: the places of the lines that were drawn (an axis
// outside the picture has none).
struct OsieNaRysunku {
    QRgb kolor = 0;
    std::optional<std::int32_t> kolumna; // the vertical axis, x = 0
    std::optional<std::int32_t> wiersz;  // the horizontal axis, y = 0
};

// A pen-down run of a curve: one row for each column from `kolumna` on. A
// run of one point draws nothing, as on the picture.
struct Przebieg {
    int kolumna = 0;
    std::vector<std::int32_t> wiersze;
};

// One curve as it was drawn; the runs end where a fault ended the drawing.
struct KrzywaNaRysunku {
    std::string function; // the text drawn, Windows-1250
    Przedzialy przedzialy;
    int jednostkaKata = 0; // TrybKata at the drawing
    QRgb kolor = 0;
    std::vector<Przebieg> przebiegi;
};

struct Rysunek {
    QSize rozmiar; // of the picture at the last fill
    QRgb tlo = 0;  // the fill's colour
    bool wypelniony = false;
    std::vector<std::variant<OsieNaRysunku, KrzywaNaRysunku>> warstwy;
};

} // namespace plotnik
