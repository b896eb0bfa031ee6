// The answers about the plotted function: the plot's menu and Ctrl+1 to
// Ctrl+4 ask, the engine's analyses find, the panel "Punkty szczególne"
// lists, the plot marks. Over the visible x range, in the current angle
// unit, as a click at each x would show it.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis_panel.h"
#include "engine/analysis.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "error_display.h"
#include "form_controls.h"
#include "main_window.h"
#include "plot_document.h"
#include "plot_view.h"
#include "text_codec.h"

using namespace plotnik;

namespace {

// The digits and signs of a number text are plain ASCII, so the Latin-1 conversion loses nothing.
QString Number(double v) {
    return QString::fromLatin1(FloatToStr(v));
}

// Only the x bounds go into the text, since the searches run over x alone; the start-up bounds -10
// and 10 read "[-10; 10]".
QString Interval(const Bounds& b) {
    return QStringLiteral("[%1; %2]").arg(Number(b.Xmin), Number(b.Xmax));
}

// What a search that stopped at its limit adds to its answer.
const char* const kIncomplete = "Uwaga: wynik może być niepełny (wyczerpany limit obliczeń).";

} // namespace

// Each case fills rows for the panel, marks for the plot and notes for what was not found. All
// three are handed over after the switch, so an exception thrown during a search leaves the
// previous marks and list in place.
void TFormWykresy::AnalyzePlot(PlotAnalysis analysis) {
    if (!PlotVisible()) return;
    // The panel is made on first use and kept, so the connection below is made once; connecting on
    // every call would run the handler several times for one chosen point.
    if (!analysisPanel_) {
        analysisPanel_ = new AnalysisPanel(this);
        connect(analysisPanel_, &AnalysisPanel::pointChosen, this, [this](double x, const QString& kind) {
            CatchAtEdge([&] {
                // As a click there: the x box, the f(x) box, the readout, and
                // the plot's description naming the point.
                Wykres_->traceTo(x);
                // This must come before the readout below, which takes the value of f from the
                // result box that this call fills.
                PlotXChosen(x, kind);
                // The readout is rounded to nine decimal places: 0.12345678949 shows as
                // 0.123456789.
                StatusBar_->setPanelText(1, Number(RoundTo(x, -9)));
                // A result text that is not a number reads as 0 here instead of raising an error.
                StatusBar_->setPanelText(2,
                                         Number(RoundTo(StrToFloatDef(ToCp1250(Editwynik_->text()), 0), -9)));
            });
        });
    }
    Wykres_->picture(); // the record of the curves drawn, brought up to date
    const Bounds bounds = Wykres_->bounds();
    const QString typed = ComboBoxfx_->currentText();
    // The engine takes 8-bit text, while the heading keeps the text as typed.
    const std::string F = ToCp1250(typed);
    const QString interval = Interval(bounds);
    const QString unit = UnitName(TrybKata);
    // Four samples per column of the plot, as the curve has one.
    AnalysisLimits limits;
    // A plot 300 columns wide gives 1200 samples. A width of 0 counts as one column and gives 4,
    // and a very wide plot stops at kMaxAnalysisSamples.
    limits.samples = std::clamp(4 * std::max(Wykres_->measuredWidth(), 1), 2, kMaxAnalysisSamples);
    const QRgb curveColour = ColorBoxWykres_->chosenColour().rgb();

    std::vector<AnalysisRow> rows;
    std::vector<PlotMark> marks;
    QStringList notes;
    // The three-argument arg replaces all places in one pass, so a "%1" typed into the function
    // box is not taken for a place to fill.
    QString heading = QStringLiteral("f(x) = %1, x ∈ %2 (%3)").arg(typed, interval, unit);
    // Adds the row and its mark together, so every listed point is also marked. The row carries x
    // as a number as well as text, which leaves the exact value for when the point is chosen.
    auto point = [&](const QString& kind, double x, double fx, QRgb colour) {
        rows.push_back({kind, x, Number(x), Number(fx)});
        marks.push_back({x, fx, colour});
    };

    // With no function the heading stays without an analysis name, and the panel still opens to
    // show this note.
    if (PrepareFunction(F).empty()) {
        notes << QString::fromUtf8("Wpisz funkcję w polu f(x)=, aby ją zbadać.");
    } else {
        // The analyses evaluate as the curve does: a range error raised at
        // many points is one box, after them.
        DrawingInProgress asDrawn;
        switch (analysis) {
        case PlotAnalysis::Zeros: {
            heading = QString::fromUtf8("Miejsca zerowe: ") + heading;
            const ZerosResult r = FindZeros(F, bounds.Xmin, bounds.Xmax, limits);
            for (const ZeroFound& z : r.zeros)
                point(z.kind == ZeroKind::Touching ? QString::fromUtf8("miejsce zerowe (styczne)")
                                                   : QStringLiteral("miejsce zerowe"),
                      z.x, z.fx, curveColour);
            if (r.zeros.empty()) notes << QString::fromUtf8("Brak miejsc zerowych w przedziale ") + interval;
            if (r.incomplete) notes << QString::fromUtf8(kIncomplete);
            break;
        }
        // A local extremum that is also the smallest or largest value is listed and marked twice,
        // once under each name; nothing here removes the repeat.
        case PlotAnalysis::Extrema: {
            heading = QStringLiteral("Ekstrema: ") + heading;
            const ExtremaResult r = FindExtrema(F, bounds.Xmin, bounds.Xmax, limits);
            for (const ExtremumFound& e : r.local)
                point(e.kind == ExtremumKind::Minimum ? QStringLiteral("minimum lokalne")
                                                      : QStringLiteral("maksimum lokalne"),
                      e.x, e.fx, curveColour);
            if (r.globalMinimum)
                point(QString::fromUtf8("najmniejsza wartość"), r.globalMinimum->x, r.globalMinimum->fx,
                      curveColour);
            if (r.globalMaximum)
                point(QString::fromUtf8("największa wartość"), r.globalMaximum->x, r.globalMaximum->fx,
                      curveColour);
            if (r.local.empty())
                notes << QString::fromUtf8("Brak ekstremów lokalnych w przedziale ") + interval;
            if (!r.globalMinimum)
                notes << QString::fromUtf8("Funkcja nie ma najmniejszej wartości w przedziale ") + interval;
            if (!r.globalMaximum)
                notes << QString::fromUtf8("Funkcja nie ma największej wartości w przedziale ") + interval;
            if (r.incomplete) notes << QString::fromUtf8(kIncomplete);
            break;
        }
        case PlotAnalysis::Intersections: {
            heading = QString::fromUtf8("Punkty przecięcia: ") + heading;
            // Each other curve drawn since the last clear, once.
            std::vector<std::pair<std::string, QRgb>> others;
            // Layers that are not curves give a null pointer and are skipped.
            for (const auto& layer : Wykres_->record().layers) {
                const auto* curve = std::get_if<CurveDrawn>(&layer);
                // Prepared texts are compared, so another spelling of F that prepares to the same
                // text is left out too; a curve would meet itself at every x.
                if (!curve || PrepareFunction(curve->function) == PrepareFunction(F)) continue;
                // The first drawing of a function wins: drawn in red and later in blue, its
                // intersections are marked red.
                if (std::none_of(others.begin(), others.end(), [&](const auto& o) {
                        return PrepareFunction(o.first) == PrepareFunction(curve->function);
                    }))
                    others.emplace_back(curve->function, curve->colour);
            }
            if (others.empty())
                notes << QString::fromUtf8(
                    "Na wykresie nie ma innej krzywej: narysuj drugą funkcję, aby znaleźć "
                    "punkty przecięcia.");
            bool incomplete = false;
            std::size_t found = 0;
            for (const auto& [g, colour] : others) {
                const ZerosResult r = FindIntersections(F, g, bounds.Xmin, bounds.Xmax, limits);
                const QString with = QString::fromUtf8("przecięcie z ") + FromCp1250(g);
                for (const ZeroFound& z : r.zeros)
                    point(z.kind == ZeroKind::Touching ? with + QString::fromUtf8(" (styczne)") : with, z.x,
                          z.fx, colour);
                // Summed over all the other curves, so the note on finding none appears only if no
                // curve meets F: counts of 0 and 3 give no note.
                found += r.zeros.size();
                incomplete = incomplete || r.incomplete;
            }
            if (!others.empty() && found == 0)
                notes << QString::fromUtf8("Brak punktów przecięcia w przedziale ") + interval;
            if (incomplete) notes << QString::fromUtf8(kIncomplete);
            break;
        }
        case PlotAnalysis::Area: {
            heading = QStringLiteral("Pole pod wykresem: ") + heading;
            const AreaResult r = FindArea(F, bounds.Xmin, bounds.Xmax, limits);
            // Checked first: after a search cut short, neither a number nor an obstacle is
            // reported.
            if (r.incomplete) {
                notes << QString::fromUtf8(kIncomplete);
            } else if (r.obstacle == AreaObstacle::Pole) {
                notes << QString::fromUtf8("Całka nie istnieje (rozbieżna): funkcja ma biegun w x = ") +
                             Number(r.obstacleX) + QLatin1Char('.');
            } else if (r.obstacle == AreaObstacle::Undefined) {
                notes << QString::fromUtf8(
                             "Całka nie istnieje: funkcja jest nieokreślona w części przedziału "
                             "(x = ") +
                             Number(r.obstacleX) + QStringLiteral(").");
            } else {
                // These rows have no x and bypass point, so the area puts no marks on the plot.
                // The integral is signed and the area is not: for f(x) = x over [-10; 10] the
                // halves -50 and 50 cancel to 0, while the area is 100.
                rows.push_back({QString::fromUtf8("całka"), std::nullopt, QString(), Number(r.integral)});
                rows.push_back({QString::fromUtf8("błąd oszacowania całki"), std::nullopt, QString(),
                                Number(r.errorEstimate)});
                rows.push_back({QString::fromUtf8("pole między wykresem a osią x"), std::nullopt, QString(),
                                Number(r.area)});
            }
            break;
        }
        }
    }
    // Called even with an empty list, as after the area or an empty function box.
    Wykres_->setMarks(std::move(marks));
    analysisPanel_->present(heading, rows, notes.join(QLatin1Char('\n')));
    // An open panel is not moved, so it stays where the user has put it.
    if (!analysisPanel_->isVisible()) {
        // Beside the window where the screen has room, over its plot where
        // it has not.
        const QRect frame = frameGeometry();
        // A frame from x = 100, 355 wide, has its right edge at 454, so the panel starts at 462.
        // If it is 300 wide it reaches 762, and moves over the plot only when that passes the
        // screen's right edge.
        QPoint place = frame.topRight() + QPoint(8, 0);
        if (const QScreen* s = screen();
            s && place.x() + analysisPanel_->width() > s->availableGeometry().right())
            place = mapToGlobal(PanelWykres_->geometry().topLeft());
        analysisPanel_->move(place);
        analysisPanel_->show();
    }
    // Done for an open panel too, which may lie behind another window.
    analysisPanel_->raise();
}
