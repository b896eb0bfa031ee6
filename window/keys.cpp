#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "error_display.h"
#include "plot_view.h"
#include "window_placement.h"

namespace plotnik {
namespace {

// Outer window heights: the request on entering compact mode and the
// return from it.
constexpr int kWysZadanaZwarta = 129;
constexpr int kWysPoPowrocie = 437;
// Compact mode keeps the button row whole, with the margin the layout leaves
// below it (the plot's panel starts 4 pixels under the buttons).
constexpr int kMarginesPodPrzyciskami = 4;

// Size constraints on outer heights, 0 meaning no maximum. Raising the
// minimum above the maximum raises the maximum with it, lowering the maximum
// below the minimum lowers the minimum; the window is refitted at once.
void UstawMinWysokosc(QWidget& window, int zewnetrzna) {
    const int klient = zewnetrzna - kRamkaWys;
    if (window.maximumHeight() < klient) window.setMaximumHeight(klient);
    window.setMinimumHeight(klient);
}

void UstawMaxWysokosc(QWidget& window, int zewnetrzna) {
    if (zewnetrzna == 0) {
        window.setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int klient = zewnetrzna - kRamkaWys;
    if (window.minimumHeight() > klient) window.setMinimumHeight(klient);
    window.setMaximumHeight(klient);
}

// A height request, limited by the constraints in force.
void UstawWysokosc(QWidget& window, int zewnetrzna) {
    const int klient = std::clamp(zewnetrzna - kRamkaWys, window.minimumHeight(), window.maximumHeight());
    window.resize(window.width(), klient);
}

// The outer height of compact mode: the client reaches the bottom of the
// button row and its margin.
int WysokoscZwarta(const QPushButton& Wylicz) {
    return Wylicz.geometry().bottom() + 1 + kMarginesPodPrzyciskami + kRamkaWys;
}

} // namespace

KeyMap::KeyMap(const KontrolkiKlawiszy& kontrolki, DzialaniaKlawiszy dzialania, QObject* parent)
    : QObject(parent), k_(kontrolki), d_(std::move(dzialania)) {}

void KeyMap::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    // While the help window or an error box is open the window takes no keys.
    if (QWidget* modalne = QApplication::activeModalWidget(); modalne && modalne != k_.window) return;

    // F5..F9 move the focus; in compact mode their targets are hidden and
    // the key does nothing.
    auto przejdzDo = [this](QWidget* cel) {
        if (cel->isVisibleTo(k_.window)) cel->setFocus(Qt::ShortcutFocusReason);
    };

    switch (Key) {
    case Qt::Key_Escape:
        d_.wyczysc();
        return;
    case Qt::Key_F1:
        d_.pomoc();
        return;
    case Qt::Key_F2:
        d_.katy();
        return;
    case Qt::Key_F3:
        d_.hyp();
        return;
    case Qt::Key_F5:
        przejdzDo(k_.Editxmin);
        return;
    case Qt::Key_F6:
        przejdzDo(k_.Editxmax);
        return;
    case Qt::Key_F7:
        przejdzDo(k_.Editymin);
        return;
    case Qt::Key_F8:
        przejdzDo(k_.Editymax);
        return;
    case Qt::Key_F9:
        przejdzDo(k_.ColorBoxWykres);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Shift & Qt::AltModifier) ButtonPokazUkryjClick();
        return;
    case Qt::Key_F11:
        Skaluj(2);
        return;
    case Qt::Key_F12:
        Skaluj(0.5);
        return;
    default:
        return;
    }
}

void KeyMap::Skaluj(double Czynnik) {
    k_.Wykres->scaleBounds(Czynnik);
    PoSkalowaniu();
}

void KeyMap::SkalujWokol(double Czynnik, int X, int Y) {
    k_.Wykres->scaleBoundsAbout(Czynnik, X, Y);
    PoSkalowaniu();
}

void KeyMap::PoSkalowaniu() {
    d_.przemaluj();
    d_.wyczysc();
    d_.wylicz();
}

void KeyMap::ButtonPokazUkryjClick() {
    QWidget& window = *k_.window;
    if (!k_.PanelWykres->isHidden()) {
        for (QWidget* w :
             {k_.PanelWykres, k_.Labelxmin, k_.Labelxmax, k_.Labelymin, k_.Labelymax, k_.Editxmin,
              k_.Editxmax, k_.Editymin, k_.Editymax, k_.ColorBoxWykres, k_.ColorBoxOsie, k_.StatusBar})
            w->hide();
        UstawWysokosc(window, kWysZadanaZwarta);
        UstawMinWysokosc(window, WysokoscZwarta(*k_.Wylicz));
        UstawMaxWysokosc(window, WysokoscZwarta(*k_.Wylicz));
        return;
    }

    UstawMinWysokosc(window, kWysPoPowrocie);
    UstawMaxWysokosc(window, 0);
    UstawWysokosc(window, kWysPoPowrocie);
    for (QWidget* w :
         {k_.StatusBar, k_.ColorBoxWykres, k_.ColorBoxOsie, k_.Labelxmin, k_.Labelxmax, k_.Labelymin,
          k_.Labelymax, k_.Editxmin, k_.Editxmax, k_.Editymin, k_.Editymax, k_.PanelWykres})
        w->show();
    d_.kwadrat();
}

bool KeyMap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    bool przejete = false;
    if (NaKrawedzi([&] { przejete = FiltrujKlawisz(watched, event); })) return przejete;
    // A key whose handling failed goes no further.
    return event->type() == QEvent::KeyPress;
}

bool KeyMap::FiltrujKlawisz(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        ostatniKlawisz_ = nullptr;
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key the focused control ignores is delivered again to each of its
    // parents; the window previews it only once.
    if (event == ostatniKlawisz_ && widget && ostatniOdbiorca_ && widget != ostatniOdbiorca_ &&
        widget->isAncestorOf(ostatniOdbiorca_))
        return false;
    ostatniKlawisz_ = event;
    ostatniOdbiorca_ = widget;
    // Only keys meant for this window; a modal window or a box over it, and
    // the drop-down list of a combo box, keep their own keys.
    if (!widget || widget->window() != k_.window || !k_.window->isEnabled()) return false;
    if (const QWidget* modalne = QApplication::activeModalWidget(); modalne && modalne != k_.window)
        return false;
    return PodgladKlawisza(static_cast<QKeyEvent*>(event));
}

bool KeyMap::PodgladKlawisza(QKeyEvent* event) {
    // A key handler may run a modal loop (the help window, an error box)
    // whose own keys pass the filter; this key's record is put back after it.
    struct Przywroc {
        KeyMap* mapa;
        const QEvent* key;
        QPointer<QWidget> odbiorca;
        ~Przywroc() {
            mapa->ostatniKlawisz_ = key;
            mapa->ostatniOdbiorca_ = odbiorca;
        }
    } przywroc{this, ostatniKlawisz_, ostatniOdbiorca_};
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Saving and copying the plot: keys the map above leaves free. They are
    // the window's alone, so the focused box never sees them (Ctrl+C, not
    // these, copies a box's text).
    if (event->key() == Qt::Key_S && modifiers == Qt::ControlModifier) {
        d_.zapisz();
        return true;
    }
    if (event->key() == Qt::Key_C && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        d_.kopiuj();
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
    d_.wylicz();
    return true;
}

} // namespace plotnik
