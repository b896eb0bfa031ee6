#include "compact_mode.h"

#include <QPushButton>

#include <algorithm>
#include <utility>

#include "window_placement.h"

namespace plotnik {
namespace {

// Outer window heights: the request on entering compact mode and the
// return from it.
constexpr int kCompactHeightAsked = 129;
constexpr int kHeightAfterReturn = 437;
// Compact mode keeps the button row whole, with the margin the layout leaves
// below it (the plot's panel starts 4 pixels under the buttons).
constexpr int kMarginBelowButtons = 4;

// Size constraints on outer heights, 0 meaning no maximum. Raising the
// minimum above the maximum raises the maximum with it, lowering the maximum
// below the minimum lowers the minimum; the window is refitted at once.
void SetMinHeight(QWidget& window, int outer) {
    const int client = outer - kFrameHeight;
    if (window.maximumHeight() < client) window.setMaximumHeight(client);
    window.setMinimumHeight(client);
}

void SetMaxHeight(QWidget& window, int outer) {
    if (outer == 0) {
        window.setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int client = outer - kFrameHeight;
    if (window.minimumHeight() > client) window.setMinimumHeight(client);
    window.setMaximumHeight(client);
}

// A height request, limited by the constraints in force.
void SetHeight(QWidget& window, int outer) {
    const int client = std::clamp(outer - kFrameHeight, window.minimumHeight(), window.maximumHeight());
    window.resize(window.width(), client);
}

// The outer height of compact mode: the client reaches the bottom of the
// button row and its margin.
int CompactHeight(const QPushButton& Wylicz) {
    return Wylicz.geometry().bottom() + 1 + kMarginBelowButtons + kFrameHeight;
}

} // namespace

CompactMode::CompactMode(QWidget* window, const QPushButton* Wylicz, std::vector<QWidget*> hideOrder,
                         std::vector<QWidget*> showOrder, std::function<void()> squarePlot)
    : window_(window), Wylicz_(Wylicz), hideOrder_(std::move(hideOrder)), showOrder_(std::move(showOrder)),
      squarePlot_(std::move(squarePlot)) {}

void CompactMode::toggle() {
    QWidget& window = *window_;
    if (!isCompact()) {
        for (QWidget* w : hideOrder_)
            w->hide();
        SetHeight(window, kCompactHeightAsked);
        SetMinHeight(window, CompactHeight(*Wylicz_));
        SetMaxHeight(window, CompactHeight(*Wylicz_));
        return;
    }
    SetMinHeight(window, kHeightAfterReturn);
    SetMaxHeight(window, 0);
    SetHeight(window, kHeightAfterReturn);
    for (QWidget* w : showOrder_)
        w->show();
    squarePlot_();
}

} // namespace plotnik
