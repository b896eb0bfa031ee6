#include "plot_answers.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "analysis_panel.h"
#include "derivative_answer.h"
#include "engine/analysis.h"
#include "engine/findings.h"
#include "engine/functions.h"
#include "engine/sampling.h"
#include "error_display.h"
#include "form_controls.h"
#include "number_texts.h"
#include "plot_caption.h"
#include "plot_record.h"
#include "plot_view.h"
#include "text_codec.h"
#include "window_placement.h"

namespace plotnik {
namespace {

// What a search that stopped at its limit adds to its answer.
const char* const kIncomplete = "Uwaga: wynik może być niepełny (wyczerpany limit obliczeń).";

// The verdict on a list of zeros or intersections, and the word after an
// answer that is not proven.
const char* const kComplete = "Lista pełna: udowodnione";
const char* const kUndecided = "Nie rozstrzygnięto: ";
const char* const kUnproven = "nieudowodnione";
// Before the tolerance of the proven least and greatest value: no value in
// the range lies beyond them by more.
const char* const kTolerance = "Tolerancja dowodu: ";

// "Lista pełna: udowodnione", or "Nie rozstrzygnięto: [a; b], …".
QString VerdictText(const Findings& found) {
    if (found.complete) return QString::fromUtf8(kComplete);
    QStringList stretches;
    for (const UndecidedStretch& u : found.undecided)
        stretches << IntervalText(u.lo, u.hi);
    return QString::fromUtf8(kUndecided) + stretches.join(QStringLiteral(", "));
}

// Each question: the engine's analysis and what its heading begins with.
struct Question {
    PlotAnalysis analysis;
    AnalysisKind kind;
    const char* heading;
};
constexpr Question kQuestions[] = {
    {PlotAnalysis::Zeros, AnalysisKind::Zeros, "Miejsca zerowe: "},
    {PlotAnalysis::Extrema, AnalysisKind::Extrema, "Ekstrema: "},
    {PlotAnalysis::Intersections, AnalysisKind::Intersections, "Punkty przecięcia: "},
    {PlotAnalysis::Area, AnalysisKind::Area, "Pole pod wykresem: "},
    {PlotAnalysis::Inflections, AnalysisKind::Inflections, "Punkty przegięcia: "}};

// The words of a point's row (other: the curve an intersection is with);
// where there is no integral, the note, with %1 for x.
QString Words(FindingKind kind, const QString& other) {
    switch (kind) {
    case FindingKind::Zero:
        return QStringLiteral("miejsce zerowe");
    case FindingKind::TouchingZero:
        return QString::fromUtf8("miejsce zerowe (styczne)");
    case FindingKind::Intersection:
        return QString::fromUtf8("przecięcie z ") + other;
    case FindingKind::TouchingIntersection:
        return QString::fromUtf8("przecięcie z ") + other + QString::fromUtf8(" (styczne)");
    case FindingKind::LocalMinimum:
        return QStringLiteral("minimum lokalne");
    case FindingKind::LocalMaximum:
        return QStringLiteral("maksimum lokalne");
    case FindingKind::LeastValue:
        return QString::fromUtf8("najmniejsza wartość");
    case FindingKind::GreatestValue:
        return QString::fromUtf8("największa wartość");
    case FindingKind::Pole:
        return QString::fromUtf8("Całka nie istnieje (rozbieżna): funkcja ma biegun w x = %1.");
    case FindingKind::Undefined:
        return QString::fromUtf8(
            "Całka nie istnieje: funkcja jest nieokreślona w części przedziału (x = %1).");
    case FindingKind::Inflection:
        return QString::fromUtf8("punkt przegięcia");
    case FindingKind::Integral:
        break;
    }
    return {};
}

bool IsGlobal(FindingKind kind) {
    return kind == FindingKind::LeastValue || kind == FindingKind::GreatestValue;
}

// How far beyond the proven least and greatest value a value may lie:
// "Tolerancja dowodu: 1E-11", or each value's own when they differ; empty
// when neither is proven.
QString ToleranceText(const Findings& found) {
    std::vector<const Finding*> proven;
    for (const Finding& f : found.list)
        if (IsGlobal(f.kind) && f.proven) proven.push_back(&f);
    if (proven.empty()) return {};
    QString text = QString::fromUtf8(kTolerance);
    if (proven.size() == 2 && proven[0]->tolerance != proven[1]->tolerance) {
        for (const Finding* f : proven)
            text += (f == proven[0] ? QString() : QStringLiteral(", ")) + Words(f->kind, QString()) +
                    QStringLiteral(" ") + NumberText(f->tolerance);
        return text;
    }
    return text + NumberText(proven[0]->tolerance);
}

// The integral's rows.
// The error's row says what the error is: a bound for both numbers, or an
// estimate (or a bound wider than asked for), not proven.
const char* const kIntegralRows[] = {"całka", "ograniczenie błędu całki", "pole między wykresem a osią x"};
const char* const kEstimatedError = "błąd oszacowania całki";

// A set of kinds, one bit each.
constexpr unsigned KindSet(std::initializer_list<FindingKind> kinds) {
    unsigned set = 0;
    for (const FindingKind k : kinds)
        set |= 1u << static_cast<unsigned>(k);
    return set;
}

// The notes for what was not found: for a question, when the list holds
// none of the kinds.
struct NoneFound {
    PlotAnalysis analysis;
    unsigned kinds;
    const char* note; // the interval follows
};
constexpr NoneFound kNoneFound[] = {
    {PlotAnalysis::Zeros, KindSet({FindingKind::Zero, FindingKind::TouchingZero}),
     "Brak miejsc zerowych w przedziale "},
    {PlotAnalysis::Extrema, KindSet({FindingKind::LocalMinimum, FindingKind::LocalMaximum}),
     "Brak ekstremów lokalnych w przedziale "},
    {PlotAnalysis::Extrema, KindSet({FindingKind::LeastValue}),
     "Funkcja nie ma najmniejszej wartości w przedziale "},
    {PlotAnalysis::Extrema, KindSet({FindingKind::GreatestValue}),
     "Funkcja nie ma największej wartości w przedziale "},
    {PlotAnalysis::Intersections, KindSet({FindingKind::Intersection, FindingKind::TouchingIntersection}),
     "Brak punktów przecięcia w przedziale "},
    {PlotAnalysis::Inflections, KindSet({FindingKind::Inflection}), "Brak punktów przegięcia w przedziale "},
};

// The curves other than F's own drawn since the last clear, each once: its
// text, its colour, and whether it is the curve of the text's f′ (F's own
// f′ included).
struct OtherCurveList {
    std::vector<std::string> texts;
    std::vector<QRgb> colours;
    std::vector<SecondCurve> kinds;
};

OtherCurveList OtherCurves(const PlotRecord& record, const std::string& F) {
    OtherCurveList out;
    for (const auto& layer : record.layers) {
        const auto* curve = std::get_if<CurveDrawn>(&layer);
        if (!curve) continue;
        const SecondCurve kind =
            curve->kind == CurveKind::Derivative ? SecondCurve::Derivative : SecondCurve::Value;
        const std::string text = PrepareFunction(curve->function);
        if (kind == SecondCurve::Value && text == PrepareFunction(F)) continue;
        bool seen = false;
        for (std::size_t i = 0; i < out.texts.size(); ++i)
            seen = seen || (out.kinds[i] == kind && PrepareFunction(out.texts[i]) == text);
        if (seen) continue;
        out.texts.push_back(curve->function);
        out.colours.push_back(curve->colour);
        out.kinds.push_back(kind);
    }
    return out;
}

// How an intersection's row names the other curve: its text, or "(text)′".
QString OtherName(const OtherCurveList& others, std::size_t i) {
    const QString text = FromCp1250(others.texts[i]);
    return others.kinds[i] == SecondCurve::Derivative ? QStringLiteral("(") + text + QString::fromUtf8(")′")
                                                      : text;
}

} // namespace

PlotAnswers::PlotAnswers(const AnswerControls& controls,
                         std::function<double(double, const QString&)> chooseX)
    : c_(controls), chooseX_(std::move(chooseX)) {}

void PlotAnswers::makePanel() {
    if (!panel_) {
        panel_ = new AnalysisPanel(c_.window);
        QObject::connect(panel_, &AnalysisPanel::pointChosen, panel_, [this](double x, const QString& kind) {
            CatchAtEdge([&] {
                // As a click there: the x box, the f(x) box, the readout, and
                // the plot's description naming the point.
                c_.Wykres->traceTo(x);
                const double value = chooseX_(x, kind);
                c_.StatusBar->setPanelText(1, ReadoutText(x));
                c_.StatusBar->setPanelText(2, ReadoutText(value));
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
    const QString interval = IntervalText(bounds.Xmin, bounds.Xmax);
    // Four samples per column of the plot, as the curve has one.
    AnalysisLimits limits;
    limits.samples = std::clamp(4 * std::max(c_.Wykres->measuredWidth(), 1), 2, kMaxAnalysisSamples);
    const QRgb curveColour = c_.ColorBoxWykres->chosenColour().rgb();

    std::vector<AnalysisRow> rows;
    std::vector<PlotMark> marks;
    std::vector<AxisStretch> stretches; // the zeros' undecided stretches
    QStringList notes;
    QString heading = FunctionOverRange(typed, bounds, TrybKata);

    if (PrepareFunction(F).empty()) {
        notes << QString::fromUtf8("Wpisz funkcję w polu f(x)=, aby ją zbadać.");
    } else {
        // The analyses evaluate as the curve does: a range error raised at
        // many points is one box, after them.
        DrawingInProgress asDrawn;
        const Question& question = *std::find_if(std::begin(kQuestions), std::end(kQuestions),
                                                 [&](const Question& q) { return q.analysis == analysis; });
        heading = QString::fromUtf8(question.heading) + heading;
        OtherCurveList others;
        if (analysis == PlotAnalysis::Intersections) {
            others = OtherCurves(c_.Wykres->record(), F);
            if (others.texts.empty())
                notes << QString::fromUtf8(
                    "Na wykresie nie ma innej krzywej: narysuj drugą funkcję, aby znaleźć "
                    "punkty przecięcia.");
        }

        const Findings found =
            Analyse(question.kind, F, bounds.Xmin, bounds.Xmax, limits, others.texts, others.kinds);
        for (const Finding& f : found.list) {
            if (IsPoint(f.kind)) {
                const bool with =
                    f.kind == FindingKind::Intersection || f.kind == FindingKind::TouchingIntersection;
                // Zeros, intersections, inflection points and the least and
                // greatest value say whether each is proven.
                const bool zero = with || f.kind == FindingKind::Zero || f.kind == FindingKind::TouchingZero;
                const bool proves = zero || IsGlobal(f.kind) || f.kind == FindingKind::Inflection;
                QString words = Words(f.kind, with ? OtherName(others, f.other) : QString());
                if (proves && !f.proven) {
                    // Inside the kind's own parenthesis when it has one.
                    if (words.endsWith(QLatin1Char(')'))) {
                        words.chop(1);
                        words += QStringLiteral(", ") + QString::fromUtf8(kUnproven) + QLatin1Char(')');
                    } else {
                        words += QStringLiteral(" (") + QString::fromUtf8(kUnproven) + QLatin1Char(')');
                    }
                }
                rows.push_back({words, f.x, NumberText(f.x), NumberText(f.fx)});
                // A proven answer is a filled mark, the rest rings.
                marks.push_back(
                    {f.x, f.fx, with ? others.colours[f.other] : curveColour, proves && f.proven});
            } else if (f.kind == FindingKind::Integral) {
                const double values[] = {f.integral, f.error, f.area};
                for (int i = 0; i < 3; ++i) {
                    QString words = QString::fromUtf8(kIntegralRows[i]);
                    if (i == 1 && !f.proven)
                        words = QString::fromUtf8(kEstimatedError) + QStringLiteral(" (") +
                                QString::fromUtf8(kUnproven) + QLatin1Char(')');
                    rows.push_back({words, std::nullopt, QString(), NumberText(values[i])});
                }
            } else {
                notes << Words(f.kind, QString()).arg(NumberText(f.x));
            }
        }
        const bool asked = analysis != PlotAnalysis::Intersections || !others.texts.empty();
        for (const NoneFound& none : kNoneFound) {
            if (none.analysis != analysis || !asked) continue;
            if (std::none_of(found.list.begin(), found.list.end(),
                             [&](const Finding& f) { return (KindSet({f.kind}) & none.kinds) != 0; }))
                notes << QString::fromUtf8(none.note) + interval;
        }
        if (analysis == PlotAnalysis::Extrema) {
            const QString tolerances = ToleranceText(found);
            if (!tolerances.isEmpty()) notes << tolerances;
        }
        if (found.incomplete) notes << QString::fromUtf8(kIncomplete);
        if (asked && (analysis == PlotAnalysis::Zeros || analysis == PlotAnalysis::Intersections ||
                      analysis == PlotAnalysis::Inflections)) {
            notes << VerdictText(found);
            for (const UndecidedStretch& u : found.undecided)
                stretches.push_back({u.lo, u.hi});
        }
    }
    c_.Wykres->setMarks(std::move(marks), std::nullopt, std::move(stretches));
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
