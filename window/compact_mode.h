// Compact mode: the plot and everything below the button row hidden, the
// window no taller than the button row and its margin; and the way back,
// with the window's height restored and its plot squared again.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace plotnik {

class CompactMode {
  public:
    // hideOrder lists what compact mode hides, in that order, its first the
    // plot's panel (hidden exactly in compact mode); showOrder what the
    // return shows, in that order. The button row ends with Wylicz.
    // squarePlot runs after the return.
    CompactMode(QWidget* window, const QPushButton* Wylicz, std::vector<QWidget*> hideOrder,
                std::vector<QWidget*> showOrder, std::function<void()> squarePlot);

    bool isCompact() const { return hideOrder_.front()->isHidden(); }
    // Alt+Enter and ButtonPokazUkryj: into compact mode or out of it.
    void toggle();

  private:
    QWidget* window_;
    const QPushButton* Wylicz_;
    std::vector<QWidget*> hideOrder_;
    std::vector<QWidget*> showOrder_;
    std::function<void()> squarePlot_;
};

} // namespace plotnik
