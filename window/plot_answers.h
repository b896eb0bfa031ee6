// The answers about the plotted function, a part of the main window: the
// plot's menu and Ctrl+1 to Ctrl+4 ask, the engine's analyses find, the
// panel "Punkty szczególne" lists, the plot marks. Over the visible x range,
// in the current angle unit, as a click at each x would show it. It knows
// the window only through the controls and the action handed to it.
#pragma once

#include <QString>

#include <functional>

#include "keys.h"
#include "plot_view.h"

class QComboBox;

namespace plotnik {

class AnalysisPanel;
class ColorBox;
class StatusPanels;

struct AnswerControls {
    QWidget* window;          // the main window, which owns the panel
    QComboBox* ComboBoxfx;    // the function asked about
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

    // None before the first question.
    AnalysisPanel* panel() const { return panel_; }

  private:
    AnswerControls c_;
    std::function<double(double, const QString&)> chooseX_;
    AnalysisPanel* panel_ = nullptr;
};

} // namespace plotnik
