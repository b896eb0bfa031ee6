// The answer "Pochodna w punkcie x": f(x), f′(x) and f″(x) at the x the x
// box holds, read as the compute action reads it, and the tangent there in
// words and as a line over the plot. A derivative that does not exist, a
// fault of f or an x text that cannot be read is told in words.
#pragma once

#include <QRgb>
#include <QString>

#include <optional>
#include <vector>

#include "analysis_panel.h"
#include "plot_overlay.h"

namespace plotnik {

struct DerivativeAnswer {
    QString heading;
    std::vector<AnalysisRow> rows;      // f(x), f′(x), f″(x), the tangent
    QString note;                       // why there is no answer; may be empty
    std::optional<PlotMark> point;      // (x, f(x)), where f(x) is finite
    std::optional<PlotTangent> tangent; // where f′(x) exists
};

// The words for a derivative that does not exist.
QString NoDerivativeText();

// typedF and typedX: the function box's and the x box's texts as typed; the
// point and the tangent in colour (the curve's), in the current angle unit.
DerivativeAnswer AnswerDerivative(const QString& typedF, const QString& typedX, QRgb colour);

} // namespace plotnik
