#include "window_placement.h"

#include <algorithm>

namespace plotnik {

QRect MiejsceOkna(const QRect& dostepny, QSize rozmiar, QSize minimum) {
    const int nadmiar =
        std::max({rozmiar.width() - dostepny.width(), rozmiar.height() - dostepny.height(), 0});
    const int zmniejszenie = std::max(
        0, std::min({nadmiar, rozmiar.width() - minimum.width(), rozmiar.height() - minimum.height()}));
    rozmiar -= QSize(zmniejszenie, zmniejszenie);
    // Centred as the screen's centre pixel gives it, then moved inside.
    QPoint lewyGorny = dostepny.center() - QPoint(rozmiar.width() / 2, rozmiar.height() / 2);
    lewyGorny.setX(
        std::clamp(lewyGorny.x(), dostepny.left(),
                   std::max(dostepny.left(), dostepny.left() + dostepny.width() - rozmiar.width())));
    lewyGorny.setY(
        std::clamp(lewyGorny.y(), dostepny.top(),
                   std::max(dostepny.top(), dostepny.top() + dostepny.height() - rozmiar.height())));
    return {lewyGorny, rozmiar};
}

} // namespace plotnik
