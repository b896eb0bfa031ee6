#include "window_placement.h"

#include <algorithm>

namespace plotnik {

QRect MiejsceOkna(const QRect& dostepny, QSize size, QSize minimum) {
    const int nadmiar =
        std::max({size.width() - dostepny.width(), size.height() - dostepny.height(), 0});
    const int zmniejszenie = std::max(
        0, std::min({nadmiar, size.width() - minimum.width(), size.height() - minimum.height()}));
    size -= QSize(zmniejszenie, zmniejszenie);
    // Centred as the screen's centre pixel gives it, then moved inside.
    QPoint lewyGorny = dostepny.center() - QPoint(size.width() / 2, size.height() / 2);
    lewyGorny.setX(
        std::clamp(lewyGorny.x(), dostepny.left(),
                   std::max(dostepny.left(), dostepny.left() + dostepny.width() - size.width())));
    lewyGorny.setY(
        std::clamp(lewyGorny.y(), dostepny.top(),
                   std::max(dostepny.top(), dostepny.top() + dostepny.height() - size.height())));
    return {lewyGorny, size};
}

} // namespace plotnik
