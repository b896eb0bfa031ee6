#include "keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>

#include <array>
#include <string_view>
#include <utility>

#include "error_display.h"

namespace plotnik {

namespace {

using enum WindowAction;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr PlotAnalysis kNoAnalysis = PlotAnalysis::Zeros;
constexpr Route kOn = Route::OnToControl;
constexpr Route kOwn = Route::WindowOnly;

// Esc to F12 and Alt+Enter are the window's key map, whose keys go on to
// the focused control; plain Enter is the default button's; the Ctrl rows
// are keys that map leaves free, the window's alone (Ctrl+C, not
// Ctrl+Shift+C, copies a box's text).
constexpr std::array kTable = {
    KeyBinding{Qt::Key_Enter, kNone, Held::Exactly, kOwn, Compute, kNoAnalysis, nullptr, "wylicz i rysuj"},
    KeyBinding{Qt::Key_Escape, kNone, Held::Any, kOn, Clear, kNoAnalysis, nullptr, "czyść wykres"},
    KeyBinding{Qt::Key_F1, kNone, Held::Any, kOn, Help, kNoAnalysis, nullptr, "pomoc"},
    KeyBinding{Qt::Key_F2, kNone, Held::Any, kOn, NextAngleUnit, kNoAnalysis, nullptr, "jednostka kątów"},
    KeyBinding{Qt::Key_F3, kNone, Held::Any, kOn, ToggleHyp, kNoAnalysis, nullptr, "Hyp"},
    KeyBinding{Qt::Key_F5, kNone, Held::Any, kOn, FocusXmin, kNoAnalysis, nullptr, "Xmin, Xmax, Ymin, Ymax"},
    KeyBinding{Qt::Key_F6, kNone, Held::Any, kOn, FocusXmax, kNoAnalysis, nullptr, "Xmin, Xmax, Ymin, Ymax"},
    KeyBinding{Qt::Key_F7, kNone, Held::Any, kOn, FocusYmin, kNoAnalysis, nullptr, "Xmin, Xmax, Ymin, Ymax"},
    KeyBinding{Qt::Key_F8, kNone, Held::Any, kOn, FocusYmax, kNoAnalysis, nullptr, "Xmin, Xmax, Ymin, Ymax"},
    KeyBinding{Qt::Key_F9, kNone, Held::Any, kOn, FocusCurveColour, kNoAnalysis, nullptr, "kolor wykresu"},
    KeyBinding{Qt::Key_F11, kNone, Held::Any, kOn, ZoomOut, kNoAnalysis, nullptr, "oddal (×2)"},
    KeyBinding{Qt::Key_F12, kNone, Held::Any, kOn, ZoomIn, kNoAnalysis, nullptr, "przybliż (×½)"},
    KeyBinding{Qt::Key_Enter, Qt::AltModifier, Held::AtLeast, kOn, ToggleCompact, kNoAnalysis, nullptr,
               "ukryj lub pokaż wykres"},
    KeyBinding{Qt::Key_S, kCtrl, Held::Exactly, kOwn, SavePlot, kNoAnalysis, "Zapisz wykres…",
               "zapisz (PNG, SVG, PDF, tabela CSV lub TSV)"},
    KeyBinding{Qt::Key_C, kCtrl | Qt::ShiftModifier, Held::Exactly, kOwn, CopyPlot, kNoAnalysis,
               "Kopiuj wykres", "kopiuj"},
    KeyBinding{Qt::Key_P, kCtrl, Held::Exactly, kOwn, PrintPlot, kNoAnalysis, "Drukuj…", "drukuj"},
    KeyBinding{Qt::Key_G, kCtrl, Held::Exactly, kOwn, ToggleScale, kNoAnalysis, "Podziałka i siatka",
               "podziałka i siatka (włącz lub wyłącz)"},
    KeyBinding{Qt::Key_1, kCtrl, Held::Exactly, kOwn, AnalyzePlot, PlotAnalysis::Zeros, "Miejsca zerowe",
               "okno „Punkty szczególne”"},
    KeyBinding{Qt::Key_2, kCtrl, Held::Exactly, kOwn, AnalyzePlot, PlotAnalysis::Extrema, "Ekstrema",
               "okno „Punkty szczególne”"},
    KeyBinding{Qt::Key_3, kCtrl, Held::Exactly, kOwn, AnalyzePlot, PlotAnalysis::Intersections,
               "Punkty przecięcia", "okno „Punkty szczególne”"},
    KeyBinding{Qt::Key_4, kCtrl, Held::Exactly, kOwn, AnalyzePlot, PlotAnalysis::Area, "Pole pod wykresem",
               "okno „Punkty szczególne”"},
    KeyBinding{Qt::Key_5, kCtrl, Held::Exactly, kOwn, AnalyzePlot, PlotAnalysis::Inflections,
               "Punkty przegięcia", "okno „Punkty szczególne”"},
    KeyBinding{Qt::Key_6, kCtrl, Held::Exactly, kOwn, DerivativeAtX, kNoAnalysis, "Pochodna w punkcie x",
               "pochodne i styczna w punkcie x"},
    KeyBinding{Qt::Key_7, kCtrl, Held::Exactly, kOwn, PlotDerivative, kNoAnalysis, "Wykres pochodnej",
               "wykres pochodnej"},
};

bool Matches(const KeyBinding& row, int key, Qt::KeyboardModifiers modifiers) {
    if (row.key != key) return false;
    switch (row.held) {
    case Held::Any:
        return true;
    case Held::AtLeast:
        return (modifiers & row.modifiers) == row.modifiers;
    case Held::Exactly:
        return modifiers == row.modifiers;
    }
    return false;
}

} // namespace

const std::span<const KeyBinding> kKeys{kTable};

const KeyBinding* MatchKey(int key, Qt::KeyboardModifiers modifiers) {
    // Return and the keypad's Enter are one key, the keypad's digits the
    // main keys' digits.
    if (key == Qt::Key_Return) key = Qt::Key_Enter;
    modifiers &= ~Qt::KeypadModifier;
    for (const KeyBinding& row : kKeys)
        if (Matches(row, key, modifiers)) return &row;
    return nullptr;
}

const KeyBinding& KeyFor(WindowAction action, PlotAnalysis analysis) {
    for (const KeyBinding& row : kKeys)
        if (row.action == action && (action != AnalyzePlot || row.analysis == analysis)) return row;
    // Every action has its row: the table above is the whole list.
    return kKeys.front();
}

QString KeyName(const KeyBinding& key) {
    return QKeySequence(key.modifiers | key.key).toString(QKeySequence::PortableText);
}

QString HintWithKey(const char* hint, WindowAction action) {
    return QString::fromUtf8(hint) + QStringLiteral(" [") + KeyName(KeyFor(action)) + QLatin1Char(']');
}

QString PlotHint() {
    return QString::fromUtf8("Kliknij lewym przyciskiem myszy aby wprowadzić wartość x. [%1]/[%2] "
                             "oddala/przybliża widok wykresu. Prawy przycisk: menu wykresu. "
                             "[%3] zapisuje wykres (PNG, SVG, PDF, CSV), [%4] kopiuje go, "
                             "[%5] drukuje, [%6] włącza i wyłącza podziałkę i siatkę; [%7]…[%8] "
                             "miejsca zerowe, ekstrema, punkty przecięcia, pole, punkty przegięcia")
               .arg(KeyName(KeyFor(ZoomOut)), KeyName(KeyFor(ZoomIn)), KeyName(KeyFor(SavePlot)),
                    KeyName(KeyFor(CopyPlot)), KeyName(KeyFor(PrintPlot)), KeyName(KeyFor(ToggleScale)),
                    KeyName(KeyFor(AnalyzePlot, PlotAnalysis::Zeros)),
                    KeyName(KeyFor(AnalyzePlot, PlotAnalysis::Inflections))) +
           QString::fromUtf8("; [%1] pochodne i styczna w punkcie x, [%2] wykres pochodnej")
               .arg(KeyName(KeyFor(DerivativeAtX)), KeyName(KeyFor(PlotDerivative)));
}

QString KeysHelp() {
    QStringList entries;
    for (std::size_t i = 0; i < kKeys.size();) {
        // A run of rows with the same words: "F5…F8 – Xmin, Xmax, Ymin, Ymax".
        std::size_t last = i;
        while (last + 1 < kKeys.size() && std::string_view(kKeys[last + 1].helpText) == kKeys[i].helpText)
            ++last;
        QString keys = KeyName(kKeys[i]);
        if (last > i) keys += QString::fromUtf8("…") + KeyName(kKeys[last]);
        entries << keys + QString::fromUtf8(" – ") + QString::fromUtf8(kKeys[i].helpText);
        i = last + 1;
    }
    return entries.join(QStringLiteral(", "));
}

QString PlotMenuHelp() {
    QStringList entries;
    for (const KeyBinding& row : kKeys)
        if (row.menuText)
            entries << QString::fromUtf8("„") + QString::fromUtf8(row.menuText) + QString::fromUtf8("”");
    return entries.join(QStringLiteral(", "));
}

KeyMap::KeyMap(QWidget* window, QPushButton* Wylicz, Run run, QObject* parent)
    : QObject(parent), window_(window), Wylicz_(Wylicz), run_(std::move(run)) {}

void KeyMap::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    // While the help window or an error box is open the window takes no keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_) return;
    if (const KeyBinding* row = MatchKey(Key, Shift); row && row->route == kOn) run_(*row);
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
    if (!widget || widget->window() != window_ || !window_->isEnabled()) return false;
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_) return false;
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
    const KeyBinding* row = MatchKey(event->key(), event->modifiers());
    if (!row) return false;
    if (row->route == kOn) {
        run_(*row);
        return false;
    }
    if (row->action == Compute) {
        // Plain Enter belongs to the default button unless another button
        // has the focus (that button then takes it as its own click).
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (button && button != Wylicz_) return false;
        if (!Wylicz_->isEnabled()) return false;
    }
    run_(*row);
    return true;
}

} // namespace plotnik
