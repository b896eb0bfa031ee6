/*
 * Fills the text templates that go with a plot: caption lines, a curve's title and the heading of
 * an answer. Small formatters for the unit and the interval serve the longer texts, so the caption
 * and the heading write a range alike. Function texts from a record are converted from code page
 * 1250, while the heading takes text that is already a QString.
 */
#include "plot_caption.h"

#include <QLocale>

#include <string_view>
#include <variant>

#include "engine/functions.h"
#include "number_texts.h"
#include "text_codec.h"

namespace plotnik {

QString UnitName(int unit) {
    // The unit indexes the table directly, so the range test has to come first.
    if (unit < 0 || unit >= static_cast<int>(kAngleUnits.size())) return QString::number(unit);
    const std::string_view name = kAngleUnits[static_cast<std::size_t>(unit)].name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString IntervalText(double a, double b) {
    return QStringLiteral("[%1; %2]").arg(NumberText(a), NumberText(b));
}

QStringList CaptionLines(const PlotRecord& record, const Bounds& bounds, const QDateTime& when) {
    QStringList lines;
    // The curves' lines come first, in layer order: PaintPlotPage matches colours to lines by
    // position.
    for (const auto& layer : record.layers)
        if (const auto* curve = std::get_if<CurveDrawn>(&layer))
            lines << QStringLiteral("f(x) = %1 (%2)")
                         .arg(FromCp1250(curve->function), UnitName(curve->angleUnit));
    lines << QString::fromUtf8("x ∈ %1, y ∈ %2")
                 .arg(IntervalText(bounds.Xmin, bounds.Xmax), IntervalText(bounds.Ymin, bounds.Ymax));
    lines << QStringLiteral("Plotnik, ") + QLocale(QLocale::Polish, QLocale::Poland)
                                               .toString(when, QStringLiteral("d MMMM yyyy, HH:mm"));
    return lines;
}

QString CurveTitle(const CurveDrawn& curve) {
    const Bounds& g = curve.bounds;
    return QStringLiteral("f(x)=%1; x od %2 do %3, y od %4 do %5; %6")
        .arg(FromCp1250(curve.function), NumberText(g.Xmin), NumberText(g.Xmax), NumberText(g.Ymin),
             NumberText(g.Ymax), UnitName(curve.angleUnit));
}

QString FunctionOverRange(const QString& function, const Bounds& bounds, int unit) {
    // One arg call fills the three places together, so a %2 typed in the function is not taken for
    // a placeholder.
    return QString::fromUtf8("f(x) = %1, x ∈ %2 (%3)")
        .arg(function, IntervalText(bounds.Xmin, bounds.Xmax), UnitName(unit));
}

} // namespace plotnik
