// The answers about the plotted function, a part of the main window: the
// plot's menu and Ctrl+1 to Ctrl+6 ask, the engine's analyses find, the
// panel "Punkty szczególne" lists, the plot marks. Over the visible x range,
// in the current angle unit, as a click at each x would show it. It knows
// the window only through the controls and the action handed to it.
#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "keys.h"
#include "plot_view.h"

class QComboBox;

namespace plotnik {

class AnalysisPanel;
struct AnalysisRow;
class ColorBox;
class StatusPanels;

struct AnswerControls {
    QWidget* window;          // the main window, which owns the panel
    QComboBox* ComboBoxfx;    // the function asked about
    QComboBox* ComboBoxx;     // the x the derivatives are taken at
    ColorBox* ColorBoxWykres; // the colour of its curve
    PlotView* Wykres;         // the range, the other curves, the marks
    QWidget* PanelWykres;     // where the panel goes when no room is beside
    StatusPanels* StatusBar;  // the readout of a chosen point
};

class PlotAnswers {
  public:
    // chooseX sets x as a click there does, the point named by its kind,
    // and gives the value of f shown there.
    PlotAnswers(const AnswerControls& controls, std::function<double(double x, const QString& what)> chooseX);

    // The zeros, extrema, intersections with the other curves drawn, or the
    // area of the function box's text over the visible x range, listed in
    // the panel and marked on the plot.
    void ask(PlotAnalysis analysis);

    // f(x), f′(x), f″(x) and the tangent at the x box's x (derivative_answer)
    // in the panel; the tangent over the plot and a ring at the point.
    void askDerivative();
    // The x box holds another x: while the panel shows the derivatives,
    // they and the tangent follow it.
    void xMoved();

    // None before the first question.
    AnalysisPanel* panel() const { return panel_; }

  private:
    // The panel made on the first question.
    void makePanel();
    // The panel shows the answer, beside the window the first time.
    void show(const QString& heading, const std::vector<AnalysisRow>& rows, const QString& note);

    AnswerControls c_;
    std::function<double(double, const QString&)> chooseX_;
    AnalysisPanel* panel_ = nullptr;
    // The panel shows the derivatives (the last question was askDerivative).
    bool derivativeShown_ = false;
};

} // namespace plotnik
