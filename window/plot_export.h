// Getting the plot out of the window: the picture as PNG, what was drawn
// since the last clear as SVG, the value table as text; into a file written
// whole or not at all, or onto the clipboard.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

#include "plot_mapping.h"
#include "plot_record.h"

class QMimeData;
class QWidget;

namespace plotnik {

enum class FormatWykresu { Png, Svg, Csv };

// The format a file name asks for by its extension, letter case ignored.
std::optional<FormatWykresu> FormatPliku(const QString& nazwa);

// The name written to: one without a known extension gets ".png".
QString NazwaPliku(const QString& nazwa);

QByteArray ObrazPng(const QImage& obraz);

// An SVG of the picture's size in px: the background, then one path for each
// drawing of the axes and one for each curve, in the order they were drawn,
// through the centres of the pixels they were drawn through.
QByteArray RysunekSvg(const Rysunek& rysunek);

// The value table of function text f over a plot width columns wide: the
// lines of plotnik-eval --table for these bounds, in the current angle unit.
// Error boxes raised meanwhile wait until it is built, as during a drawing.
// Throws EOverflow when the column step leaves the double range.
QString TabelaWykresu(const Przedzialy& p, int width, const QString& f);

// Writes dane through QSaveFile, so that a failure leaves the old file as it
// was. The reason of a failure; none when the file was written.
std::optional<QString> ZapiszPlik(const QString& sciezka, const QByteArray& dane);

// The plot at the moment of a save or a copy.
struct StanWykresu {
    const QImage& obraz;
    const Rysunek& rysunek;
    Przedzialy przedzialy;
    QString function; // the function text as the user typed it
};

// The file's bytes in one of the three formats.
QByteArray DaneWykresu(FormatWykresu format, const StanWykresu& stan);

// Saves the plot under nazwa (NazwaPliku) in the format of its extension; a
// failure is shown in the error box. True when the file was written.
bool ZapiszWykres(const QString& nazwa, const StanWykresu& stan);

// The clipboard's content: the picture as image/png (and as an image for
// programs that ask for another format) and the table as text/plain.
QMimeData* DaneSchowka(const StanWykresu& stan);
void KopiujWykres(const StanWykresu& stan);

// The save dialog "Zapisz wykres": starts in the working directory with
// "wykres.png", filters for the three formats. The chosen name (NazwaPliku),
// or none when cancelled.
std::optional<QString> WybierzPlikWykresu(QWidget* rodzic);

} // namespace plotnik
