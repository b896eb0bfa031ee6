#include "window_placement.h"

#include <algorithm>

namespace plotnik {

QRect WindowPlace(const QRect& available, QSize size, QSize minimum) {
    const int excess = std::max({size.width() - available.width(), size.height() - available.height(), 0});
    const int shrink =
        std::max(0, std::min({excess, size.width() - minimum.width(), size.height() - minimum.height()}));
    size -= QSize(shrink, shrink);
    // Centred as the screen's centre pixel gives it, then moved inside.
    QPoint topLeft = available.center() - QPoint(size.width() / 2, size.height() / 2);
    topLeft.setX(std::clamp(topLeft.x(), available.left(),
                            std::max(available.left(), available.left() + available.width() - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), available.top(),
                            std::max(available.top(), available.top() + available.height() - size.height())));
    return {topLeft, size};
}

} // namespace plotnik
