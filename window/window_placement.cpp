/*
 * Works out outer rectangles from plain geometry; only PlaceOverOwner touches a live window.
 * WindowPlace and PlaceOver centre a rectangle, then rely on KeepInside, which moves it but keeps
 * its size.
 */
#include "window_placement.h"

#include <QScreen>

#include <algorithm>

namespace plotnik {

QRect WindowPlace(const QRect& available, QSize size, QSize minimum) {
    const int excess = std::max({size.width() - available.width(), size.height() - available.height(), 0});
    // Area 800 by 600, size 1000 by 700, minimum 500 by 450: excess and shrink are 200, giving 800
    // by 500. The outer max stops a size already below minimum from growing.
    const int shrink =
        std::max(0, std::min({excess, size.width() - minimum.width(), size.height() - minimum.height()}));
    size -= QSize(shrink, shrink);
    // Centred as the screen's centre pixel gives it, then moved inside.
    return KeepInside({available.center() - QPoint(size.width() / 2, size.height() / 2), size}, available);
}

QRect KeepInside(const QRect& window, const QRect& available) {
    QPoint topLeft = window.topLeft();
    // The max keeps the upper bound from dropping below the lower one for a too wide window, which
    // std::clamp does not allow.
    topLeft.setX(
        std::clamp(topLeft.x(), available.left(),
                   std::max(available.left(), available.left() + available.width() - window.width())));
    topLeft.setY(
        std::clamp(topLeft.y(), available.top(),
                   std::max(available.top(), available.top() + available.height() - window.height())));
    return {topLeft, window.size()};
}

QRect PlaceOver(const QRect& owner, QSize size, const QRect& available) {
    return KeepInside({owner.center() - QPoint(size.width() / 2, size.height() / 2), size}, available);
}

void PlaceOverOwner(QWidget* window) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner) return;
    const QScreen* screen = owner->screen();
    if (!screen) return;
    window->move(
        PlaceOver(owner->frameGeometry(), window->frameGeometry().size(), screen->availableGeometry())
            .topLeft());
}

} // namespace plotnik
