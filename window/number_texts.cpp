/*
 * Turns numbers into the window's texts, all through FloatToStr: the readout rounds before
 * formatting, the result swaps in words afterwards.
 */
#include "number_texts.h"

#include <string>

#include "engine/number_text.h"

namespace plotnik {

QString NumberText(double value) {
    return QString::fromLatin1(FloatToStr(value));
}

QString NumberText(Extended value) {
    return QString::fromLatin1(FloatToStr(value));
}

QString ReadoutText(double value) {
    return NumberText(RoundTo(value, -9));
}

QString ResultText(Extended value) {
    const std::string number = FloatToStr(value);
    // Special values are recognised by spelling, so these literals must match FloatToStr's output
    // exactly, or the raw text is shown.
    if (number == "NAN") return QString::fromUtf8("Wynik jest nieokreślony");
    if (number == "INF") return QString::fromUtf8("nieskończoność");
    if (number == "-INF") return QString::fromUtf8("-nieskończoność");
    return QString::fromLatin1(number);
}

} // namespace plotnik
