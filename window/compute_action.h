// The compute action, a part of the main window: evaluate the function at x,
// show the result, keep both histories, read the bounds again and draw the
// curve over the plot. And its sibling, the value shown for the x a click
// on the plot (or a point chosen from the answers) set. Both take the value
// of f at an x text from the engine's sampling, as plotnik-eval does. It
// knows the window only through the controls and actions handed to it.
#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QComboBox;
class QLineEdit;

namespace plotnik {

class HistoryList;
class PlotView;

struct ComputeControls {
    QComboBox* ComboBoxfx;
    QComboBox* ComboBoxx;
    QLineEdit* Editwynik;
    HistoryList* functionHistory;
    HistoryList* xHistory;
    PlotView* Wykres;
};

// What the window does for the action: the bounds read again from their
// boxes, the curve drawn (where the plot is shown).
struct ComputeSteps {
    std::function<void()> readBounds;
    std::function<void(std::string_view F)> drawCurve;
};

class ComputeAction {
  public:
    ComputeAction(const ComputeControls& controls, ComputeSteps steps);

    // Enter and "Wylicz i rysuj".
    void compute();
    // x chosen on the plot (or from the answers): the x box shows it, the
    // f(x) box the value there, the plot the point; what, when given, names
    // the point for assistive tools. Returns the value shown.
    double xChosen(double x, const QString& what = {});

  private:
    ComputeControls c_;
    ComputeSteps steps_;
};

} // namespace plotnik
