// The main window's key map and its zoom, in one object installed as the
// window's key preview: every key meant for the window passes FormKeyDown
// before the focused control sees it, once, and plain Enter goes to the
// default button.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "plot_view.h"

class QPushButton;

namespace plotnik {

// The controls the key map moves the focus to and zooms.
struct KeyControls {
    QWidget* window;     // the main window
    QPushButton* Wylicz; // its default button
    PlotView* Wykres;    // zoom scales its bounds
    QWidget* Editxmin;
    QWidget* Editxmax;
    QWidget* Editymin;
    QWidget* Editymax;
    QWidget* ColorBoxWykres;
};

// The window's actions the keys run. They are called in place, not through
// signals, so that a failure travels back to the key preview's edge: the
// key whose handling failed then goes no further.
struct KeyActions {
    std::function<void()> clear;               // Buttonczysc's click
    std::function<void()> help;                // the help window
    std::function<void()> angles;              // ButtonKaty's click
    std::function<void()> hyp;                 // ButtonHyp's click
    std::function<void()> compute;             // the compute action
    std::function<void()> repaint;             // the window's repaint, plot rebuilt
    std::function<void()> compact;             // Alt+Enter: compact mode in or out
    std::function<void()> showBounds;          // the bound boxes show the zoomed bounds
    std::function<void()> save;                // Ctrl+S: the plot saved
    std::function<void()> copy;                // Ctrl+Shift+C: the plot copied
    std::function<void()> print;               // Ctrl+P: the plot printed
    std::function<void(PlotAnalysis)> analyze; // Ctrl+1..Ctrl+4: the answers about the curve
};

class KeyMap : public QObject {
  public:
    KeyMap(const KeyControls& controls, KeyActions actions, QObject* parent = nullptr);

    // Esc, F1, F2, F3, F5..F9, Alt+Enter, F11, F12; the first row that
    // matches acts. Modifiers count only for Alt+Enter. The key is never
    // consumed here: the key preview hands it on to the focused control.
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);

    // Zoom about the origin (not the view's centre): F11 doubles the ranges,
    // F12 halves them; then the bound boxes show them and the plot is
    // repainted, cleared and computed anew.
    void Zoom(double factor);
    // The wheel's zoom: the same with the bounds scaled about the x of
    // column X and the y of row Y of the plot, the point under the pointer.
    void ZoomAbout(double factor, int X, int Y);

    // The key preview, installed on the application.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What follows every zoom: repaint, clear, compute.
    void AfterZoom();
    bool FilterKey(QObject* watched, QEvent* event);
    bool PreviewKey(QKeyEvent* event);

    KeyControls k_;
    KeyActions d_;
    // The key last previewed and the control it was meant for: a key the
    // control ignores comes again to each of its parents.
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

} // namespace plotnik
