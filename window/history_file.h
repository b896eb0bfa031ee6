// The function history and its file "funkcje.txt": 8-bit Windows-1250 text,
// one entry per line, newest first.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

class QComboBox;

namespace plotnik {

inline constexpr int kMaksHistorii = 100;

// Lines end at CR, LF or CR LF; an empty line is an entry, so is a last line
// without a break; a NUL byte ends the text.
std::vector<std::string> PodzielNaLinie(std::string_view tekst);
// Every entry followed by CR LF, the last one too.
std::string ZlaczLinie(const std::vector<std::string>& linie);

// The file's entries, decoded; false when it is missing or cannot be read.
bool WczytajPlikHistorii(const QString& sciezka, QStringList& wpisy);
// Writes a new file beside the old one and renames it over it, so a failure
// at any point leaves the old file whole. False on failure.
bool ZapiszPlikHistorii(const QString& sciezka, const QStringList& wpisy);

// A history list: tekst goes to the top unless an entry equal to it
// ignoring letter case is there already; then the list is cut to 100.
void DodajDoHistorii(QComboBox* lista, const QString& tekst);
QStringList WpisyHistorii(const QComboBox* lista);

} // namespace plotnik
