// The key map, zoom and compact mode of the main window, and the opening of
// the help window.
#include "main_window.h"
#include "help_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

#include "form_controls.h"
#include "engine/extended.h"
#include "engine/number_text.h"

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
void UstawMinWysokosc(QWidget& okno, int zewnetrzna) {
    const int klient = zewnetrzna - TFormWykresy::RamkaWys;
    if (okno.maximumHeight() < klient) okno.setMaximumHeight(klient);
    okno.setMinimumHeight(klient);
}

void UstawMaxWysokosc(QWidget& okno, int zewnetrzna) {
    if (zewnetrzna == 0) {
        okno.setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int klient = zewnetrzna - TFormWykresy::RamkaWys;
    if (okno.minimumHeight() > klient) okno.setMinimumHeight(klient);
    okno.setMaximumHeight(klient);
}

// A height request, limited by the constraints in force.
void UstawWysokosc(QWidget& okno, int zewnetrzna) {
    const int klient =
        std::clamp(zewnetrzna - TFormWykresy::RamkaWys, okno.minimumHeight(), okno.maximumHeight());
    okno.resize(okno.width(), klient);
}

QString TekstLiczby(double v) {
    return QString::fromStdString(plotnik::FloatToStr(v));
}

// The outer height of compact mode: the client reaches the bottom of the
// button row and its margin.
int WysokoscZwarta(const TFormWykresy& okno) {
    return okno.Wylicz->geometry().bottom() + 1 + kMarginesPodPrzyciskami + TFormWykresy::RamkaWys;
}

} // namespace

// Esc, F1, F2, F3, F5..F9, Alt+Enter, F11, F12; the first row that matches
// acts. Modifiers count only for Alt+Enter. The key is never consumed here:
// the key preview hands it on to the focused control afterwards.
void TFormWykresy::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    // While the help window or an error box is open this window takes no keys.
    if (QWidget* modalne = QApplication::activeModalWidget(); modalne && modalne != this) return;

    // F5..F9 move the focus; in compact mode their targets are hidden and
    // the key does nothing.
    auto przejdzDo = [this](QWidget* cel) {
        if (cel->isVisibleTo(this)) cel->setFocus(Qt::ShortcutFocusReason);
    };

    switch (Key) {
    case Qt::Key_Escape:
        ButtonczyscClick();
        return;
    case Qt::Key_F1:
        PokazPomoc();
        return;
    case Qt::Key_F2:
        ButtonKatyClick();
        return;
    case Qt::Key_F3:
        ButtonHypClick();
        return;
    case Qt::Key_F5:
        przejdzDo(Editxmin);
        return;
    case Qt::Key_F6:
        przejdzDo(Editxmax);
        return;
    case Qt::Key_F7:
        przejdzDo(Editymin);
        return;
    case Qt::Key_F8:
        przejdzDo(Editymax);
        return;
    case Qt::Key_F9:
        przejdzDo(ColorBoxWykres);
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

// Zoom about the origin (not the view's centre): F11 doubles the ranges,
// F12 halves them.
void TFormWykresy::Skaluj(double Czynnik) {
    // Each product is rounded to double as it is stored: a bound beyond the
    // double range is the overflow fault, which ends the zoom there.
    for (double* granica : {&Xmin, &Xmax, &Ymin, &Ymax})
        *granica = plotnik::ToDouble(static_cast<plotnik::Extended>(*granica) * Czynnik);
    plotnik::UstawTekst(Editxmin, TekstLiczby(Xmin));
    plotnik::UstawTekst(Editxmax, TekstLiczby(Xmax));
    plotnik::UstawTekst(Editymin, TekstLiczby(Ymin));
    plotnik::UstawTekst(Editymax, TekstLiczby(Ymax));
    Przemaluj();
    ButtonczyscClick();
    WyliczClick();
}

// Compact mode hides the plot and everything below the button row; the
// window is in compact mode exactly when PanelWykres is hidden.
void TFormWykresy::ButtonPokazUkryjClick() {
    if (!PanelWykres->isHidden()) {
        for (QWidget* w : std::initializer_list<QWidget*>{PanelWykres, Labelxmin, Labelxmax, Labelymin,
                                                          Labelymax, Editxmin, Editxmax, Editymin, Editymax,
                                                          ColorBoxWykres, ColorBoxOsie, StatusBar})
            w->hide();
        UstawWysokosc(*this, kWysZadanaZwarta);
        UstawMinWysokosc(*this, WysokoscZwarta(*this));
        UstawMaxWysokosc(*this, WysokoscZwarta(*this));
        return;
    }

    UstawMinWysokosc(*this, kWysPoPowrocie);
    UstawMaxWysokosc(*this, 0);
    UstawWysokosc(*this, kWysPoPowrocie);
    for (QWidget* w : std::initializer_list<QWidget*>{StatusBar, ColorBoxWykres, ColorBoxOsie, Labelxmin,
                                                      Labelxmax, Labelymin, Labelymax, Editxmin, Editxmax,
                                                      Editymin, Editymax, PanelWykres})
        w->show();
    FormResize();
}

// A fresh help window for every opening, destroyed when its modal loop ends.
void TFormWykresy::PokazPomoc() {
    QPointer<TFormPomoc> okno = new TFormPomoc(this);
    FormPomoc = okno;
    okno->exec();
    FormPomoc = nullptr;
    delete okno; // null if the window went with its owner meanwhile
}

void TFormWykresy::Button1Click() {
    PokazPomoc();
}
