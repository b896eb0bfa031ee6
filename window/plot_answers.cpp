#include "plot_answers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysis_panel.h"
#include "derivative_answer.h"
#include "engine/analysis.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "error_display.h"
#include "form_controls.h"
#include "plot_document.h"
#include "plot_view.h"
#include "text_codec.h"
#include "window_placement.h"

namespace plotnik {
namespace {

QString Number(double v) {
    return QString::fromLatin1(FloatToStr(v));
}

QString Interval(const Bounds& b) {
    return QStringLiteral("[%1; %2]").arg(Number(b.Xmin), Number(b.Xmax));
}

// What a search that stopped at its limit adds to its answer.
const char* const kIncomplete = "Uwaga: wynik może być niepełny (wyczerpany limit obliczeń).";

} // namespace

PlotAnswers::PlotAnswers(const AnswerControls& controls, std::function<void(double, const QString&)> chooseX)
    : c_(controls), chooseX_(std::move(chooseX)) {}

void PlotAnswers::makePanel() {
    if (!panel_) {
        panel_ = new AnalysisPanel(c_.window);
        QObject::connect(panel_, &AnalysisPanel::pointChosen, panel_, [this](double x, const QString& kind) {
            CatchAtEdge([&] {
                // As a click there: the x box, the f(x) box, the readout, and
                // the plot's description naming the point.
                c_.Wykres->traceTo(x);
                chooseX_(x, kind);
                c_.StatusBar->setPanelText(1, Number(RoundTo(x, -9)));
                c_.StatusBar->setPanelText(
                    2, Number(RoundTo(static_cast<double>(StrToFloatDef(ToCp1250(c_.Editwynik->text()), 0)),
                                      -9)));
            });
        });
    }
}

void PlotAnswers::ask(PlotAnalysis analysis) {
    makePanel();
    derivativeShown_ = false;
    c_.Wykres->picture(); // the record of the curves drawn, brought up to date
    const Bounds bounds = c_.Wykres->bounds();
    const QString typed = c_.ComboBoxfx->currentText();
    const std::string F = ToCp1250(typed);
    const QString interval = Interval(bounds);
    const QString unit = UnitName(TrybKata);
    // Four samples per column of the plot, as the curve has one.
    AnalysisLimits limits;
    limits.samples = std::clamp(4 * std::max(c_.Wykres->measuredWidth(), 1), 2, kMaxAnalysisSamples);
    const QRgb curveColour = c_.ColorBoxWykres->chosenColour().rgb();

    std::vector<AnalysisRow> rows;
    std::vector<PlotMark> marks;
    QStringList notes;
    QString heading = QStringLiteral("f(x) = %1, x ∈ %2 (%3)").arg(typed, interval, unit);
    auto point = [&](const QString& kind, double x, double fx, QRgb colour) {
        rows.push_back({kind, x, Number(x), Number(fx)});
        marks.push_back({x, fx, colour});
    };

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
            for (const auto& layer : c_.Wykres->record().layers) {
                const auto* curve = std::get_if<CurveDrawn>(&layer);
                if (!curve || PrepareFunction(curve->function) == PrepareFunction(F)) continue;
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
                found += r.zeros.size();
                incomplete = incomplete || r.incomplete;
            }
            if (!others.empty() && found == 0)
                notes << QString::fromUtf8("Brak punktów przecięcia w przedziale ") + interval;
            if (incomplete) notes << QString::fromUtf8(kIncomplete);
            break;
        }
        case PlotAnalysis::Inflections: {
            heading = QString::fromUtf8("Punkty przegięcia: ") + heading;
            const InflectionsResult r = FindInflections(F, bounds.Xmin, bounds.Xmax, limits);
            for (const InflectionFound& p : r.points)
                point(QString::fromUtf8("punkt przegięcia"), p.x, p.fx, curveColour);
            if (r.points.empty())
                notes << QString::fromUtf8("Brak punktów przegięcia w przedziale ") + interval;
            if (r.incomplete) notes << QString::fromUtf8(kIncomplete);
            break;
        }
        case PlotAnalysis::Area: {
            heading = QStringLiteral("Pole pod wykresem: ") + heading;
            const AreaResult r = FindArea(F, bounds.Xmin, bounds.Xmax, limits);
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
    c_.Wykres->setMarks(std::move(marks));
    show(heading, rows, notes.join(QLatin1Char('\n')));
}

void PlotAnswers::askDerivative() {
    makePanel();
    derivativeShown_ = true;
    DerivativeAnswer a;
    {
        // Evaluated as the curve is: a range error is one box, after it.
        DrawingInProgress asDrawn;
        a = AnswerDerivative(c_.ComboBoxfx->currentText(), c_.ComboBoxx->currentText(),
                             c_.ColorBoxWykres->chosenColour().rgb());
    }
    std::vector<PlotMark> marks;
    if (a.point) marks.push_back(*a.point);
    c_.Wykres->setMarks(std::move(marks), a.tangent);
    show(a.heading, a.rows, a.note);
}

void PlotAnswers::xMoved() {
    if (panel_ && derivativeShown_ && panel_->isVisible()) askDerivative();
}

void PlotAnswers::show(const QString& heading, const std::vector<AnalysisRow>& rows, const QString& note) {
    panel_->present(heading, rows, note);
    if (!panel_->isVisible()) {
        // Beside the window where the screen has room, over its plot where
        // it has not; either way on the screen.
        const QRect frame = c_.window->frameGeometry();
        QPoint place = frame.topRight() + QPoint(8, 0);
        if (const QScreen* screen = c_.window->screen()) {
            const QRect available = screen->availableGeometry();
            if (place.x() + panel_->width() > available.right())
                place = c_.PanelWykres->mapToGlobal(QPoint(0, 0));
            place = KeepInside({place, panel_->frameGeometry().size()}, available).topLeft();
        }
        panel_->move(place);
        panel_->show();
    }
    panel_->raise();
}

} // namespace plotnik
