// The main window's plot: its bounds boxes read and shown, the compute, the
// axes and curves, the scale, the analyses and the derivative, saving,
// copying and printing the plot, and zooming. Each hands its work to the
// plot view, the compute action or the answers and keeps the window's state
// (the scale toggle, the bounds boxes) in step. Nothing here calls back into
// main_window.cpp.
#include "main_window.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

#include <optional>
#include <string>

#include "compute_action.h"
#include "engine/expression.h"
#include "engine/faults.h"
#include "error_display.h"
#include "form_controls.h"
#include "number_texts.h"
#include "plot_answers.h"
#include "plot_document.h"
#include "plot_export.h"
#include "plot_record.h"
#include "plot_scale.h"
#include "plot_view.h"
#include "text_codec.h"

using namespace plotnik;

namespace {
// Runs its action when the scope ends, also when a fault ends it.
template <class Action> struct AtScopeEnd {
    Action action;
    ~AtScopeEnd() { action(); }
};
} // namespace

double TFormWykresy::Xmin() const {
    return Wykres_->bounds().Xmin;
}
double TFormWykresy::Xmax() const {
    return Wykres_->bounds().Xmax;
}
double TFormWykresy::Ymin() const {
    return Wykres_->bounds().Ymin;
}
double TFormWykresy::Ymax() const {
    return Wykres_->bounds().Ymax;
}
std::int32_t TFormWykresy::SzerWykresu() const {
    return Wykres_->measuredWidth();
}
std::int32_t TFormWykresy::WysWykresu() const {
    return Wykres_->measuredHeight();
}

bool TFormWykresy::PlotVisible() const {
    return !PanelWykres_->isHidden();
}

void TFormWykresy::AktualizujPrzedzialy() {
    struct BoundBox {
        const char* name;
        QLineEdit* box;
        double Bounds::*bound;
        double fallback;
    };
    const BoundBox boxes[] = {{"Xmin", Editxmin_, &Bounds::Xmin, -10},
                              {"Xmax", Editxmax_, &Bounds::Xmax, 10},
                              {"Ymin", Editymin_, &Bounds::Ymin, -10},
                              {"Ymax", Editymax_, &Bounds::Ymax, 10}};
    // Each bound reaches the plot as soon as it is read: a fault in a later
    // box leaves the earlier ones new and the rest old, and rewrites no box.
    for (const BoundBox& b : boxes) {
        Bounds bounds = Wykres_->bounds();
        try {
            bounds.*b.bound = ReadBound(ToCp1250(b.box->text()), b.fallback);
        } catch (const ERangeError&) {
            // The engine's fault for an empty text says nothing; tell the
            // user which box it is and what it wants.
            throw Exception(ToCp1250(QStringLiteral("Pole %1 jest puste: wpisz w nie liczbę lub wyrażenie")
                                         .arg(QLatin1String(b.name))));
        }
        Wykres_->setBounds(bounds);
    }
    ShowBounds();
}

void TFormWykresy::ShowBounds() {
    const Bounds& b = Wykres_->bounds();
    const std::pair<QLineEdit*, double> boxes[] = {
        {Editxmin_, b.Xmin}, {Editxmax_, b.Xmax}, {Editymin_, b.Ymin}, {Editymax_, b.Ymax}};
    for (const auto& [box, bound] : boxes)
        SetText(box, NumberText(bound));
}

void TFormWykresy::EditminmaxExit() {
    AktualizujPrzedzialy();
}

void TFormWykresy::WyliczClick() {
    compute_->compute();
}

double TFormWykresy::PlotXChosen(double x, const QString& what) {
    const double value = compute_->xChosen(x, what);
    // The derivatives and the tangent follow the new x while they are shown.
    answers_->xMoved();
    return value;
}

void TFormWykresy::AnalyzePlot(PlotAnalysis analysis) {
    if (PlotVisible()) answers_->ask(analysis);
}

void TFormWykresy::DerivativeAtX() {
    if (PlotVisible()) answers_->askDerivative();
}

void TFormWykresy::PlotDerivative() {
    if (!PlotVisible()) return;
    // The function box's text as the compute action takes it, over the
    // bounds the boxes hold.
    const std::string F = PrepareFunction(ToCp1250(ComboBoxfx_->currentText()));
    if (F.empty()) return;
    AktualizujPrzedzialy();
    const QRgb colour =
        NextCurveColour(ColorBoxWykres_->chosenColour().rgb(), ColorBoxOsie_->chosenColour().rgb());
    Wykres_->drawCurve(F, QColor::fromRgb(colour), CurveKind::Derivative);
}

plotnik::AnalysisPanel* TFormWykresy::Panel() const {
    return answers_->panel();
}

void TFormWykresy::RysujOsie() {
    if (!PlotVisible()) return;
    Wykres_->drawAxes(ColorBoxOsie_->chosenColour(), scaleShown_);
    DescribeScale();
}

void TFormWykresy::RysujWykres(std::string_view F) {
    if (!PlotVisible()) return;
    // A curve may change the scale's x steps (a sine's in the angle unit),
    // also one a fault ends.
    const AtScopeEnd described{[this] { DescribeScale(); }};
    Wykres_->drawCurve(F, ColorBoxWykres_->chosenColour());
}

void TFormWykresy::ButtonczyscClick() {
    if (!PlotVisible()) return;
    Wykres_->clear(palette().color(QPalette::Button), ColorBoxOsie_->chosenColour(), scaleShown_);
    DescribeScale();
}

void TFormWykresy::WykresPaint() {
    Wykres_->rebuild(ComboBoxfx_->currentText(),
                     {palette().color(QPalette::Button), ColorBoxOsie_->chosenColour(),
                      ColorBoxWykres_->chosenColour(), scaleShown_},
                     PlotVisible());
    DescribeScale();
}

void TFormWykresy::ToggleScale() {
    scaleShown_ = !scaleShown_;
    if (scaleAction_) scaleAction_->setChecked(scaleShown_);
    // Painted again from the record, every curve kept; a picture the record
    // does not hold whole is drawn anew as a resize draws it, and a hidden
    // plot when it is shown.
    if (!PlotVisible() || !Wykres_->showScale(scaleShown_)) Repaint();
    DescribeScale();
    if (!scaleShown_) Wykres_->setAccessibleDescription({});
}

void TFormWykresy::DescribeScale() {
    if (!scaleShown_) return;
    const QString words = ScaleDescription(Wykres_->record());
    if (Wykres_->accessibleDescription() != words) Wykres_->setAccessibleDescription(words);
}

void TFormWykresy::Repaint() {
    Wykres_->invalidate();
    if (PlotVisible()) Wykres_->picture();
    update();
}

void TFormWykresy::WykresMouseMove(Qt::MouseButtons Shift, int X, int Y) {
    AktualizujPrzedzialy();
    Wykres_->moveOver(Shift, X, Y);
}

void TFormWykresy::WykresMouseDown(Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y) {
    Wykres_->press(Button, Shift, X, Y);
}

void TFormWykresy::FormResize() {
    if (!PlotVisible()) return;
    Wykres_->measure();
    // The nested resize measures anew.
    if (WysWykresu() < SzerWykresu()) resize(width(), height() + SzerWykresu() - WysWykresu());
    if (WysWykresu() > SzerWykresu()) resize(width() + WysWykresu() - SzerWykresu(), height());
}

void TFormWykresy::SavePlot() {
    if (!PlotVisible()) return;
    if (const std::optional<QString> name = ChoosePlotFile(this)) SavePlotAs(*name);
}

bool TFormWykresy::SavePlotAs(const QString& name) {
    if (!PlotVisible()) return false;
    const QImage& picture = Wykres_->picture();
    return plotnik::SavePlot(name, {picture, Wykres_->record(), Wykres_->bounds(), ComboBoxfx_->currentText(),
                                    Wykres_->tangent()});
}

void TFormWykresy::PrintPlot() {
    if (!PlotVisible()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Plotnik"));
    printer.setPageOrientation(QPageLayout::Portrait);
    plotnik::PlacedOverOwner<QPrintDialog> dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Drukuj wykres"));
    if (dialog.exec() != QDialog::Accepted) return;
    Wykres_->picture(); // brings the picture, and with it the record, up to date
    if (!PrintPlotOn(printer, Wykres_->record(), Wykres_->bounds(), QDateTime::currentDateTime(),
                     Wykres_->tangent()))
        ShowError(QString::fromUtf8("Nie można wydrukować wykresu."));
}

void TFormWykresy::CopyPlot() {
    if (!PlotVisible()) return;
    const QImage& picture = Wykres_->picture();
    plotnik::CopyPlot(
        {picture, Wykres_->record(), Wykres_->bounds(), ComboBoxfx_->currentText(), Wykres_->tangent()});
}

void TFormWykresy::Zoom(double factor) {
    Wykres_->scaleBounds(factor);
    AfterZoom();
}

void TFormWykresy::ZoomAbout(double factor, int X, int Y) {
    Wykres_->scaleBoundsAbout(factor, X, Y);
    AfterZoom();
}

void TFormWykresy::AfterZoom() {
    ShowBounds();
    Repaint();
    ButtonczyscClick();
    WyliczClick();
}
