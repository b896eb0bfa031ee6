#include "plot_navigation.h"

#include <algorithm>
#include <limits>

#include "engine/extended.h"

namespace plotnik {

void SladWykresu::ustaw(int kolumna, int W) {
    kolumna_ = W > 0 ? std::clamp(kolumna, 0, W - 1) : kolumna;
}

std::optional<int> SladWykresu::step(int klawisz, Qt::KeyboardModifiers modyfikatory, int W) {
    if (W <= 0) return std::nullopt;
    // The keypad's arrows are the same keys.
    modyfikatory &= ~Qt::KeypadModifier;
    if (modyfikatory & ~Qt::ShiftModifier) return std::nullopt;
    const int dlugosc = modyfikatory & Qt::ShiftModifier ? 10 : 1;
    const int teraz = std::clamp(kolumna_.value_or(W / 2), 0, W - 1);
    int nowa;
    switch (klawisz) {
    case Qt::Key_Left:
        nowa = teraz - dlugosc;
        break;
    case Qt::Key_Right:
        nowa = teraz + dlugosc;
        break;
    case Qt::Key_Home:
        nowa = 0;
        break;
    case Qt::Key_End:
        nowa = W - 1;
        break;
    default:
        return std::nullopt;
    }
    kolumna_ = std::clamp(nowa, 0, W - 1);
    return kolumna_;
}

int ZapadkiKolka::dodaj(int delta) {
    // Summed wide: a device may report any int.
    const long long suma = static_cast<long long>(reszta_) + delta;
    const long long zapadki = suma / kZapadka;
    reszta_ = static_cast<int>(suma % kZapadka);
    return static_cast<int>(
        std::clamp<long long>(zapadki, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double GranicaWokol(double granica, double srodek, double czynnik) {
    return ToDouble(srodek + (static_cast<Extended>(granica) - srodek) * czynnik);
}

QString OpisPunktu(const QString& x, const QString& fx) {
    return QStringLiteral("x = ") + x + QStringLiteral(", f(x) = ") + fx;
}

} // namespace plotnik
