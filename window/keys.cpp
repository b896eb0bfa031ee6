#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <utility>

#include "error_display.h"
#include "plot_view.h"

namespace plotnik {
KeyMap::KeyMap(const KeyControls& controls, KeyActions actions, QObject* parent)
    : QObject(parent), k_(controls), d_(std::move(actions)) {}

void KeyMap::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    // While the help window or an error box is open the window takes no keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != k_.window) return;

    // F5..F9 move the focus; in compact mode their targets are hidden and
    // the key does nothing.
    auto focusOn = [this](QWidget* target) {
        if (target->isVisibleTo(k_.window)) target->setFocus(Qt::ShortcutFocusReason);
    };

    switch (Key) {
    case Qt::Key_Escape:
        d_.clear();
        return;
    case Qt::Key_F1:
        d_.help();
        return;
    case Qt::Key_F2:
        d_.angles();
        return;
    case Qt::Key_F3:
        d_.hyp();
        return;
    case Qt::Key_F5:
        focusOn(k_.Editxmin);
        return;
    case Qt::Key_F6:
        focusOn(k_.Editxmax);
        return;
    case Qt::Key_F7:
        focusOn(k_.Editymin);
        return;
    case Qt::Key_F8:
        focusOn(k_.Editymax);
        return;
    case Qt::Key_F9:
        focusOn(k_.ColorBoxWykres);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Shift & Qt::AltModifier) d_.compact();
        return;
    case Qt::Key_F11:
        Zoom(2);
        return;
    case Qt::Key_F12:
        Zoom(0.5);
        return;
    default:
        return;
    }
}

void KeyMap::Zoom(double factor) {
    k_.Wykres->scaleBounds(factor);
    AfterZoom();
}

void KeyMap::ZoomAbout(double factor, int X, int Y) {
    k_.Wykres->scaleBoundsAbout(factor, X, Y);
    AfterZoom();
}

void KeyMap::AfterZoom() {
    d_.showBounds();
    d_.repaint();
    d_.clear();
    d_.compute();
}

bool KeyMap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    bool taken = false;
    if (CatchAtEdge([&] { taken = FilterKey(watched, event); })) return taken;
    // A key whose handling failed goes no further.
    return event->type() == QEvent::KeyPress;
}

bool KeyMap::FilterKey(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        lastKey_ = nullptr;
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key the focused control ignores is delivered again to each of its
    // parents; the window previews it only once.
    if (event == lastKey_ && widget && lastReceiver_ && widget != lastReceiver_ &&
        widget->isAncestorOf(lastReceiver_))
        return false;
    lastKey_ = event;
    lastReceiver_ = widget;
    // Only keys meant for this window; a modal window or a box over it, and
    // the drop-down list of a combo box, keep their own keys.
    if (!widget || widget->window() != k_.window || !k_.window->isEnabled()) return false;
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != k_.window) return false;
    return PreviewKey(static_cast<QKeyEvent*>(event));
}

bool KeyMap::PreviewKey(QKeyEvent* event) {
    // A key handler may run a modal loop (the help window, an error box)
    // whose own keys pass the filter; this key's record is put back after it.
    struct Restore {
        KeyMap* map;
        const QEvent* key;
        QPointer<QWidget> receiver;
        ~Restore() {
            map->lastKey_ = key;
            map->lastReceiver_ = receiver;
        }
    } restore{this, lastKey_, lastReceiver_};
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Saving, copying, printing and asking about the plot: keys the map
    // above leaves free. They are the window's alone, so the focused box
    // never sees them (Ctrl+C, not these, copies a box's text).
    if (event->key() == Qt::Key_S && modifiers == Qt::ControlModifier) {
        d_.save();
        return true;
    }
    if (event->key() == Qt::Key_C && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        d_.copy();
        return true;
    }
    if (event->key() == Qt::Key_P && modifiers == Qt::ControlModifier) {
        d_.print();
        return true;
    }
    // Ctrl+1..Ctrl+4 on the main keys (the keypad's digits are Ctrl+1..4 too).
    if (modifiers == Qt::ControlModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_4) {
        d_.analyze(static_cast<PlotAnalysis>(event->key() - Qt::Key_1));
        return true;
    }
    FormKeyDown(event->key(), event->modifiers());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || modifiers != Qt::NoModifier) return false;
    // Plain Enter belongs to the default button unless another button has
    // the focus (that button then takes it as its own click).
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (button && button != k_.Wylicz) return false;
    if (!k_.Wylicz->isEnabled()) return false;
    d_.compute();
    return true;
}

} // namespace plotnik
