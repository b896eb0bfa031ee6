// The main window's keys in one table, and the key map that matches it.
//
// Each key is written once, in kKeys: what it does, how its modifiers
// count, and its words in the plot's menu and the help. The key map, the
// plot's menu (built by the main window), the controls' hints and the help
// window's key list all read that table.
//
// The key map is one object installed as the window's key preview: every
// key meant for the window passes FormKeyDown before the focused control
// sees it, once, and plain Enter goes to the default button.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <Qt>

#include <functional>
#include <span>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace plotnik {

// The answers the plot's menu and Ctrl+1..Ctrl+5 ask for about the function
// box's curve.
enum class PlotAnalysis { Zeros, Extrema, Intersections, Area, Inflections };

// What a key (or its entry in the plot's menu) has the main window do.
enum class WindowAction {
    Compute,       // Wylicz's click
    Clear,         // Buttonczysc's click
    Help,          // the help window
    NextAngleUnit, // ButtonKaty's click
    ToggleHyp,     // ButtonHyp's click
    FocusXmin,     // the focus to a bound box or the curve's colour box
    FocusXmax,
    FocusYmin,
    FocusYmax,
    FocusCurveColour,
    ZoomOut,       // the ranges doubled about the origin
    ZoomIn,        // and halved
    ToggleCompact, // ButtonPokazUkryj's click
    SavePlot,      // the plot saved, copied, printed
    CopyPlot,
    PrintPlot,
    ToggleScale,    // the plot's numbered ticks and grid, on or off
    AnalyzePlot,    // an answer about the curve (KeyBinding::analysis)
    DerivativeAtX,  // f, f′, f″ and the tangent at the x box's x
    PlotDerivative, // the curve of f′ drawn over the plot
};

// How a key's modifiers count.
enum class Held {
    Any,     // not at all: Shift+F2 is F2
    AtLeast, // these held, others as they may: Ctrl+Alt+Enter is Alt+Enter
    Exactly, // these and no other (the keypad's own flag aside)
};

// Where a key goes after its action.
enum class Route {
    OnToControl, // on to the focused control, as if the window had not seen it
    WindowOnly,  // nowhere: it is the window's alone
};

struct KeyBinding {
    Qt::Key key; // Qt::Key_Enter stands for Return as well
    Qt::KeyboardModifiers modifiers;
    Held held;
    Route route;
    WindowAction action;
    PlotAnalysis analysis; // what AnalyzePlot asks for
    const char* menuText;  // the entry in the plot's menu (UTF-8), or null
    const char* helpText;  // the words in the help's key list (UTF-8); rows in a
                           // run with the same words are listed as one
};

// The window's keys, in the order the help lists them and the plot's menu
// shows its entries.
extern const std::span<const KeyBinding> kKeys;

// The row a key pressed with these modifiers matches, if any.
const KeyBinding* MatchKey(int key, Qt::KeyboardModifiers modifiers);
// The row of an action (of an analysis, for AnalyzePlot).
const KeyBinding& KeyFor(WindowAction action, PlotAnalysis analysis = PlotAnalysis::Zeros);
// A key's name as the texts write it: "F5", "Esc", "Alt+Enter", "Ctrl+Shift+C".
QString KeyName(const KeyBinding& key);
// A control's hint with its key: "hint [F5]".
QString HintWithKey(const char* hint, WindowAction action);
// The plot's hint: the mouse, the zoom keys, the menu and its keys.
QString PlotHint();
// The help's key list: "Enter – wylicz i rysuj, …, Ctrl+1…Ctrl+5 – …".
QString KeysHelp();
// The plot menu's entries as the help names them: "„Zapisz wykres…”, …".
QString PlotMenuHelp();

class KeyMap : public QObject {
  public:
    // The window's action for a key, run in place (not through a signal) so
    // that a failure travels back to the key preview's edge: the key whose
    // handling failed then goes no further.
    using Run = std::function<void(const KeyBinding&)>;

    // window: the window whose keys these are; Wylicz: its default button.
    KeyMap(QWidget* window, QPushButton* Wylicz, Run run, QObject* parent = nullptr);

    // The rows whose key goes on to the focused control (Esc, F1, F2, F3,
    // F5..F9, Alt+Enter, F11, F12): the first that matches acts. The key is
    // never consumed here: the key preview hands it on.
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);

    // The key preview, installed on the application.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool FilterKey(QObject* watched, QEvent* event);
    bool PreviewKey(QKeyEvent* event);

    QWidget* window_;
    QPushButton* Wylicz_;
    Run run_;
    // The key last previewed and the control it was meant for: a key the
    // control ignores comes again to each of its parents.
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

} // namespace plotnik
