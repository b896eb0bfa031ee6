// The main window's start-up, the angle-unit and hyperbolic buttons, closing,
// and the key preview with the default button.
#include "main_window.h"
#include "program_icon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include "form_controls.h"
#include "error_display.h"
#include "engine/functions.h"
#include "window_placement.h"

bool TrybHyp = false;
TFormWykresy* FormWykresy = nullptr;

TFormWykresy::TFormWykresy(QWidget* parent) : QWidget(parent) {
    FormWykresy = this;
    setWindowTitle(QStringLiteral("Plotnik"));
    setWindowIcon(plotnik::IkonaProgramu());
    // Sizeable, with the system menu and a minimise box but no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont czcionka;
    czcionka.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    czcionka.setPixelSize(11);
    setFont(czcionka);
    // Hints are shown in the window's own font.
    QToolTip::setFont(czcionka);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    UtworzKontrolki();
    PolaczZdarzenia();
    UstawKolejnoscTab();

    setMinimumSize(248 - RamkaSzer, 443 - RamkaWys);
    resize(355 - RamkaSzer, 546 - RamkaWys);
    if (const QScreen* ekran = QGuiApplication::primaryScreen()) {
        const QSize ramka(RamkaSzer, RamkaWys);
        const QRect miejsce =
            plotnik::MiejsceOkna(ekran->availableGeometry(), RozmiarZewnetrzny(), minimumSize() + ramka);
        resize(miejsce.size() - ramka);
        move(miejsce.topLeft());
    }
    Rozmiesc();

    // Start-up state. Number texts always use "."; the engine never asks the
    // locale, so there is nothing to set for it here.
    Xmin = -10;
    Xmax = 10;
    Ymin = -10;
    Ymax = 10;
    plotnik::TrybKata = 0;
    TrybHyp = false;
    WczytajHistorie();

    // Key preview: this window sees every key before its focused control.
    qApp->installEventFilter(this);
}

TFormWykresy::~TFormWykresy() {
    if (FormWykresy == this) FormWykresy = nullptr;
}

void TFormWykresy::ButtonKatyClick() {
    static const char* const nazwy[] = {"Stopnie", "Radiany", "Gradusy", "Cykle"};
    plotnik::TrybKata = (plotnik::TrybKata + 1) % 4;
    ButtonKaty->setText(QString::fromLatin1(nazwy[plotnik::TrybKata & 3]));
}

void TFormWykresy::ButtonHypClick() {
    TrybHyp = !TrybHyp;
    QFont f = ButtonHyp->font();
    f.setStrikeOut(!TrybHyp);
    ButtonHyp->setFont(f);
}

void TFormWykresy::FormClose() {
    ZapiszHistorie();
}

void TFormWykresy::closeEvent(QCloseEvent* event) {
    plotnik::NaKrawedzi([this] { FormClose(); });
    event->accept();
}

void TFormWykresy::resizeEvent(QResizeEvent*) {
    Rozmiesc();
    FormResize();
}

bool TFormWykresy::eventFilter(QObject* watched, QEvent* event) {
    bool przejete = false;
    if (plotnik::NaKrawedzi([&] { przejete = FiltrujZdarzenie(watched, event); })) return przejete;
    // A key whose handling failed goes no further; the focus leaving a
    // bound box still reaches the box, so that it hides its caret.
    return event->type() == QEvent::KeyPress;
}

bool TFormWykresy::FiltrujZdarzenie(QObject* watched, QEvent* event) {
    if (watched == StatusBar &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        Rozmiesc();
    if (event->type() == QEvent::FocusOut && JestPolemGranicy(watched)) {
        // Leaving a bound box, whether its text changed or not; a switch to
        // another application or a popup is no leaving.
        const Qt::FocusReason powod = static_cast<QFocusEvent*>(event)->reason();
        if (powod != Qt::ActiveWindowFocusReason && powod != Qt::PopupFocusReason) EditminmaxExit();
        return false;
    }
    if (event->type() == QEvent::KeyRelease) ostatniKlawisz_ = nullptr;
    if (event->type() != QEvent::KeyPress) return false;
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
    if (!widget || widget->window() != this || !isEnabled()) return false;
    if (const QWidget* modalne = QApplication::activeModalWidget(); modalne && modalne != this) return false;
    return PodgladKlawisza(static_cast<QKeyEvent*>(event));
}

bool TFormWykresy::JestPolemGranicy(const QObject* o) const {
    return o && (o == Editxmin || o == Editxmax || o == Editymin || o == Editymax);
}

bool TFormWykresy::PodgladKlawisza(QKeyEvent* event) {
    // A key handler may run a modal loop (the help window, an error box)
    // whose own keys pass the filter; this key's record is put back after it.
    struct Przywroc {
        TFormWykresy* okno;
        const QEvent* klawisz;
        QPointer<QWidget> odbiorca;
        ~Przywroc() {
            okno->ostatniKlawisz_ = klawisz;
            okno->ostatniOdbiorca_ = odbiorca;
        }
    } przywroc{this, ostatniKlawisz_, ostatniOdbiorca_};
    FormKeyDown(event->key(), event->modifiers());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modyfikatory = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modyfikatory != Qt::NoModifier) return false;
    // Plain Enter belongs to the default button unless another button has
    // the focus (that button then takes it as its own click).
    auto* przycisk = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (przycisk && przycisk != Wylicz) return false;
    if (!Wylicz->isEnabled()) return false;
    WyliczClick();
    return true;
}
