// Where the program's windows open on the screen, and the platform frame
// their outer sizes count.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class QShowEvent;

namespace plotnik {

// The platform's frame: a window's outer size is its client size plus this.
inline constexpr int kFrameWidth = 16;
inline constexpr int kFrameHeight = 38;

// The outer rectangle for a window of the outer size given in the screen's
// available area: centred when it fits. When it does not, it is made smaller
// by the same amount in width and height (so the plot stays square), never
// below minimum, and kept inside the area; a window that is still too big
// starts at the area's left or top edge.
QRect WindowPlace(const QRect& available, QSize size, QSize minimum);

// The window's outer rectangle moved just enough to lie inside the area; one
// wider or higher than the area starts at its left or top edge.
QRect KeepInside(const QRect& window, const QRect& available);

// The outer rectangle for a window of the outer size given, centred over its
// owner's outer rectangle where that lies inside the area, otherwise moved
// just enough to be inside.
QRect PlaceOver(const QRect& owner, QSize size, const QRect& available);

// Moves a top-level window over the window of its parent, inside the
// available area of the screen that window is on. Without a parent Qt's own
// placement (centred on the screen) stays.
void PlaceOverOwner(QWidget* window);

// A dialog placed over its owner once its size is final: a message box
// sizes itself only as it is shown.
template <class Dialog> class PlacedOverOwner : public Dialog {
  public:
    using Dialog::Dialog;

  protected:
    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);
        PlaceOverOwner(this);
    }
};

} // namespace plotnik
