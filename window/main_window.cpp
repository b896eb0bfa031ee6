// The main window's start-up, the angle-unit and hyperbolic buttons, closing,
// the wiring of its parts and keys, the bounds, compact mode and help. The
// plot's actions are in main_window_plot.cpp, the controls in
// main_window_controls.cpp.
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include <cstdlib>
#include <utility>

#include "compact_mode.h"
#include "compute_action.h"
#include "engine/functions.h"
#include "error_display.h"
#include "form_controls.h"
#include "function_history.h"
#include "help_window.h"
#include "keys.h"
#include "plot_answers.h"
#include "plot_view.h"
#include "program_icon.h"
#include "text_codec.h"

using namespace plotnik;

bool TrybHyp = false;
TFormWykresy* FormWykresy = nullptr;

namespace {
// Resolved against the current working directory.
const QString kHistoryFile = QStringLiteral("funkcje.txt");
} // namespace

TFormWykresy::TFormWykresy(QWidget* parent) : QWidget(parent) {
    FormWykresy = this;
    setWindowTitle(QStringLiteral("Plotnik"));
    setWindowIcon(ProgramIcon());
    // Sizeable, with the system menu and a minimise box but no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    setFont(font);
    // Hints are shown in the window's own font.
    QToolTip::setFont(font);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    CreateControls();
    ConnectParts();
    SetTabOrder();

    setMinimumSize(248 - FrameWidth, 443 - FrameHeight);
    resize(355 - FrameWidth, 546 - FrameHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize frame(FrameWidth, FrameHeight);
        const QRect place = WindowPlace(screen->availableGeometry(), OuterSize(), minimumSize() + frame);
        resize(place.size() - frame);
        move(place.topLeft());
    }
    PlaceControls();

    // Start-up state: bounds -10..10 (the plot view's own start), degrees,
    // "Hyp" off. Number texts always use "."; the engine never asks the
    // locale, so there is nothing to set for it here.
    TrybKata = 0;
    TrybHyp = false;
    functionHistory_->load(kHistoryFile);

    // Key preview: the key map sees every key before the focused control.
    qApp->installEventFilter(keys_);
}

TFormWykresy::~TFormWykresy() {
    if (FormWykresy == this) FormWykresy = nullptr;
}

void TFormWykresy::ConnectParts() {
    // Every handler catches its failures at its edge and shows them; none
    // unwinds into Qt.
    auto click = [this](QPushButton* button, void (TFormWykresy::*action)()) {
        connect(button, &QPushButton::clicked, this,
                [this, action] { CatchAtEdge([&] { (this->*action)(); }); });
    };
    click(Wylicz_, &TFormWykresy::WyliczClick);
    click(ButtonKaty_, &TFormWykresy::ButtonKatyClick);
    click(ButtonHyp_, &TFormWykresy::ButtonHypClick);
    click(Buttonczysc_, &TFormWykresy::ButtonczyscClick);
    click(ButtonPokazUkryj_, &TFormWykresy::ButtonPokazUkryjClick);
    click(Button1_, &TFormWykresy::Button1Click);

    // The plot view asks for its picture and tells what the mouse did; a
    // mouse move reaches it after the bounds are read (eventFilter).
    connect(Wykres_, &PlotView::rebuildRequested, this, [this] { CatchAtEdge([this] { WykresPaint(); }); });
    connect(Wykres_, &PlotView::readoutChanged, this, [this](const QString& x, const QString& y) {
        CatchAtEdge([&] {
            StatusBar_->setPanelText(1, x);
            StatusBar_->setPanelText(2, y);
        });
    });
    connect(Wykres_, &PlotView::xChosen, this, [this](double x) { CatchAtEdge([&] { PlotXChosen(x); }); });
    // Each notch zooms as F12 (away from the user) or F11 does, about the
    // point under the pointer; a fault ends the notches that remain.
    connect(Wykres_, &PlotView::wheelTurned, this, [this](int notches, int X, int Y) {
        CatchAtEdge([&] {
            for (int i = 0; i < std::abs(notches); ++i)
                ZoomAbout(notches > 0 ? 0.5 : 2, X, Y);
        });
    });
    CreatePlotMenu();

    // EditminmaxExit runs from the focus leaving a bound box; the status bar
    // places the panel above it when it is shown or hidden; a mouse move
    // over the plot reads the bounds first.
    for (QWidget* w : {static_cast<QWidget*>(Editxmin_), static_cast<QWidget*>(Editxmax_),
                       static_cast<QWidget*>(Editymin_), static_cast<QWidget*>(Editymax_),
                       static_cast<QWidget*>(StatusBar_), static_cast<QWidget*>(Wykres_)})
        w->installEventFilter(this);

    compute_ = std::make_unique<ComputeAction>(
        ComputeControls{ComboBoxfx_, ComboBoxx_, Editwynik_, functionHistory_.get(), xHistory_.get(),
                        Wykres_},
        ComputeSteps{[this] { AktualizujPrzedzialy(); }, [this](std::string_view F) { RysujWykres(F); }});
    answers_ = std::make_unique<PlotAnswers>(
        AnswerControls{this, ComboBoxfx_, ComboBoxx_, ColorBoxWykres_, Wykres_, PanelWykres_, StatusBar_},
        [this](double x, const QString& what) { return PlotXChosen(x, what); });

    // Compact mode hides the plot and everything below the button row; the
    // window is in compact mode exactly when PanelWykres is hidden.
    compact_ = std::make_unique<CompactMode>(
        this, Wylicz_,
        std::vector<QWidget*>{PanelWykres_, Labelxmin_, Labelxmax_, Labelymin_, Labelymax_, Editxmin_,
                              Editxmax_, Editymin_, Editymax_, ColorBoxWykres_, ColorBoxOsie_, StatusBar_},
        std::vector<QWidget*>{StatusBar_, ColorBoxWykres_, ColorBoxOsie_, Labelxmin_, Labelxmax_, Labelymin_,
                              Labelymax_, Editxmin_, Editxmax_, Editymin_, Editymax_, PanelWykres_},
        [this] { FormResize(); });

    keys_ = new KeyMap(
        this, Wylicz_, [this](const KeyBinding& key) { RunKey(key); }, this);
}

void TFormWykresy::CreatePlotMenu() {
    // The keys are the key map's; the menu shows them, and takes them
    // itself only while it is open.
    auto* menu = new QMenu(Wykres_);
    // The answers about the curve stand apart from taking the plot out, and
    // the derivative's entries apart from both.
    auto section = [](WindowAction action) {
        if (action == WindowAction::AnalyzePlot) return 1;
        return action == WindowAction::DerivativeAtX || action == WindowAction::PlotDerivative ? 2 : 0;
    };
    int last = 0;
    for (const KeyBinding& key : kKeys) {
        if (!key.menuText) continue;
        if (section(key.action) != last) menu->addSeparator();
        last = section(key.action);
        QAction* action = menu->addAction(QString::fromUtf8(key.menuText));
        if (key.action == WindowAction::ToggleScale) {
            action->setCheckable(true);
            scaleAction_ = action;
        }
        action->setShortcut(QKeySequence(key.modifiers | key.key));
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, k = &key] { CatchAtEdge([&] { RunKey(*k); }); });
    }
    Wykres_->setContextMenu(menu);
}

void TFormWykresy::RunKey(const KeyBinding& key) {
    // F5..F9 move the focus; in compact mode their targets are hidden and
    // the key does nothing.
    auto focusOn = [this](QWidget* target) {
        if (target->isVisibleTo(this)) target->setFocus(Qt::ShortcutFocusReason);
    };
    switch (key.action) {
    case WindowAction::Compute:
        return WyliczClick();
    case WindowAction::Clear:
        return ButtonczyscClick();
    case WindowAction::Help:
        return PokazPomoc();
    case WindowAction::NextAngleUnit:
        return ButtonKatyClick();
    case WindowAction::ToggleHyp:
        return ButtonHypClick();
    case WindowAction::FocusXmin:
        return focusOn(Editxmin_);
    case WindowAction::FocusXmax:
        return focusOn(Editxmax_);
    case WindowAction::FocusYmin:
        return focusOn(Editymin_);
    case WindowAction::FocusYmax:
        return focusOn(Editymax_);
    case WindowAction::FocusCurveColour:
        return focusOn(ColorBoxWykres_);
    case WindowAction::ZoomOut:
        return Zoom(2);
    case WindowAction::ZoomIn:
        return Zoom(0.5);
    case WindowAction::ToggleCompact:
        return ButtonPokazUkryjClick();
    case WindowAction::SavePlot:
        return SavePlot();
    case WindowAction::CopyPlot:
        return CopyPlot();
    case WindowAction::PrintPlot:
        return PrintPlot();
    case WindowAction::ToggleScale:
        return ToggleScale();
    case WindowAction::AnalyzePlot:
        return AnalyzePlot(key.analysis);
    case WindowAction::DerivativeAtX:
        return DerivativeAtX();
    case WindowAction::PlotDerivative:
        return PlotDerivative();
    }
}

void TFormWykresy::ButtonKatyClick() {
    TrybKata = (TrybKata + 1) % 4;
    ButtonKaty_->setText(AngleUnitCaption(TrybKata & 3));
}

void TFormWykresy::ButtonHypClick() {
    TrybHyp = !TrybHyp;
    QFont f = ButtonHyp_->font();
    f.setStrikeOut(!TrybHyp);
    ButtonHyp_->setFont(f);
}

void TFormWykresy::FormClose() {
    functionHistory_->save();
}

void TFormWykresy::closeEvent(QCloseEvent* event) {
    CatchAtEdge([this] { FormClose(); });
    event->accept();
}

void TFormWykresy::resizeEvent(QResizeEvent*) {
    PlaceControls();
    FormResize();
}

bool TFormWykresy::eventFilter(QObject* watched, QEvent* event) {
    // The plot maps a move with the bounds the boxes hold; a fault in them
    // ends the move.
    if (watched == Wykres_ && event->type() == QEvent::MouseMove)
        return !CatchAtEdge([this] { AktualizujPrzedzialy(); });
    CatchAtEdge([&] {
        if (watched == StatusBar_ &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            PlaceControls();
        if (event->type() == QEvent::FocusOut && IsBoundBox(watched)) {
            // Leaving a bound box, whether its text changed or not; a switch
            // to another application or a popup is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EditminmaxExit();
        }
    });
    // The box still gets its focus-out, so that it hides its caret.
    return false;
}

bool TFormWykresy::IsBoundBox(const QObject* o) const {
    return o && (o == Editxmin_ || o == Editxmax_ || o == Editymin_ || o == Editymax_);
}

void TFormWykresy::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    keys_->FormKeyDown(Key, Shift);
}

void TFormWykresy::ButtonPokazUkryjClick() {
    compact_->toggle();
}

// A fresh help window for every opening, destroyed when its modal loop ends.
void TFormWykresy::PokazPomoc() {
    QPointer<TFormPomoc> window = new TFormPomoc(this);
    FormPomoc = window;
    window->exec();
    FormPomoc = nullptr;
    delete window; // null if the window went with its owner meanwhile
}

void TFormWykresy::Button1Click() {
    PokazPomoc();
}
