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
    if (number == "NAN") return QString::fromUtf8("Wynik jest nieokreślony");
    if (number == "INF") return QString::fromUtf8("nieskończoność");
    if (number == "-INF") return QString::fromUtf8("-nieskończoność");
    return QString::fromLatin1(number);
}

QString LineText(double slope, double intercept) {
    // -0 is written as 0.
    const QString sign = intercept < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ");
    return QString::fromUtf8("y = ") + NumberText(slope) + QString::fromUtf8("·x") + sign +
           NumberText(intercept < 0 ? -intercept : intercept + 0.0);
}

} // namespace plotnik
