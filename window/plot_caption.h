// The words that go with a plot, built in one place for every medium: the
// page's caption under the plot, the SVG's title of each curve, the
// heading of the answers about a function.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "plot_mapping.h"
#include "plot_record.h"

namespace plotnik {

// The angle unit's name ("stopnie", "radiany", …), or its number when it is
// none of the four.
QString UnitName(int unit);

// "[a; b]".
QString IntervalText(double a, double b);

// The page's caption: "f(x) = text (unit)" for each curve of the record,
// then "x ∈ [Xmin; Xmax], y ∈ [Ymin; Ymax]", then "Plotnik, " and the date
// in Polish.
QStringList CaptionLines(const PlotRecord& record, const Bounds& bounds, const QDateTime& when);

// A curve's title in the SVG: "f(x)=text; x od Xmin do Xmax, y od Ymin do
// Ymax; unit", with the bounds it was drawn for.
QString CurveTitle(const CurveDrawn& curve);

// The answers' heading: "f(x) = text, x ∈ [Xmin; Xmax] (unit)", the text as
// the user typed it.
QString FunctionOverRange(const QString& function, const Bounds& bounds, int unit);

} // namespace plotnik
