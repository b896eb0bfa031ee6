/*
 * Builds the answer as one value and touches no widget: prepare f, read x, evaluate, then fill the
 * rows and the optional overlay parts. An empty function or an unreadable x returns early with a
 * heading and a note but no rows. A fault of f does not return early: its words stand in the f(x)
 * row, and the empty derivatives give the other rows their text.
 */
#include "derivative_answer.h"

#include <cmath>
#include <string>

#include "engine/derivative.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"
#include "engine/text_rules.h"
#include "number_texts.h"
#include "plot_caption.h"
#include "text_codec.h"

namespace plotnik {
namespace {

// A fault's words where a number would stand.
QString FaultText(const Exception& e) {
    const QString message = FromCp1250(WithPeriod(e.message()));
    return message.isEmpty() ? QString::fromUtf8("błąd") : message;
}

QString DerivativeText(const std::optional<double>& d) {
    return d ? NumberText(*d) : NoDerivativeText();
}

// f and its derivatives at x, or the words of f's fault there (then no
// value and no derivatives).
struct AtX {
    PointDerivatives derivatives;
    QString valueText;
    bool evaluated = false;
};

// Only Exception becomes text here; anything else, such as a failed allocation, goes on to the
// caller.
AtX Evaluate(const std::string& F, double x) {
    try {
        const PointDerivatives d = DerivativesAt(F, x);
        return {d, ResultText(d.value), true};
    } catch (const Exception& e) {
        return {{}, FaultText(e), false};
    }
}

} // namespace

QString NoDerivativeText() {
    return QStringLiteral("nie istnieje");
}

DerivativeAnswer AnswerDerivative(const QString& typedF, const QString& typedX, QRgb colour) {
    DerivativeAnswer a;
    const QString unit = UnitName(TrybKata);
    const std::string F = PrepareFunction(ToCp1250(typedF));
    if (F.empty()) {
        a.heading = QStringLiteral("Pochodna w punkcie x (%1)").arg(unit);
        a.note = QString::fromUtf8("Wpisz funkcję w polu f(x)=, aby ją zbadać.");
        return a;
    }
    double x = 0;
    try {
        x = XOfText(LowerAscii(ToCp1250(typedX)));
    } catch (const Exception& e) {
        a.heading = QString::fromUtf8("Pochodna w punkcie x: f(x) = %1 (%2)").arg(typedF, unit);
        a.note = QString::fromUtf8("Nie można odczytać x: ") + FaultText(e);
        return a;
    }
    const QString xText = NumberText(x);
    // One arg() call with several texts fills the places in a single pass, so a "%2" inside typedF
    // stays as typed. Chained calls would substitute into it.
    a.heading = QString::fromUtf8("Pochodna w punkcie x: f(x) = %1, x = %2 (%3)").arg(typedF, xText, unit);

    const AtX at = Evaluate(F, x);
    const PointDerivatives& d = at.derivatives;
    const QString& value = at.valueText;
    a.rows.push_back({QStringLiteral("f(x)"), std::nullopt, xText, value});
    a.rows.push_back({QString::fromUtf8("f′(x)"), std::nullopt, xText, DerivativeText(d.first)});
    a.rows.push_back({QString::fromUtf8("f″(x)"), std::nullopt, xText, DerivativeText(d.second)});
    if (d.first && std::isfinite(d.value)) {
        // b = f(x) - a·x, rounded once.
        const double b = std::fma(-*d.first, x, d.value);
        // For x² at x = 3 the slope 6 and the value 9 give b = -6·3 + 9 = -9.
        a.rows.push_back({QStringLiteral("styczna"), std::nullopt, xText, LineText(*d.first, b)});
        a.tangent = PlotTangent{x, d.value, *d.first, colour};
    } else {
        a.rows.push_back({QStringLiteral("styczna"), std::nullopt, xText, NoDerivativeText()});
    }
    // Testing evaluated matters because after a fault d.value is only a default, not a value of f.
    if (at.evaluated && std::isfinite(d.value)) a.point = PlotMark{x, d.value, colour};
    return a;
}

} // namespace plotnik
