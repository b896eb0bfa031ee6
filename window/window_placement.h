// Where the main window opens on the screen, and the platform frame its
// outer sizes count.
#pragma once

#include <QRect>
#include <QSize>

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

} // namespace plotnik
