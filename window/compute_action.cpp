#include "compute_action.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "engine/sampling.h"
#include "engine/text_rules.h"
#include "form_controls.h"
#include "function_history.h"
#include "number_texts.h"
#include "plot_navigation.h"
#include "plot_view.h"
#include "text_codec.h"

namespace plotnik {
namespace {

bool HasFocus(const QWidget* w) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

} // namespace

ComputeAction::ComputeAction(const ComputeControls& controls, ComputeSteps steps)
    : c_(controls), steps_(std::move(steps)) {}

void ComputeAction::compute() {
    // Spaces go from the function text and from the box itself.
    const QString F0 = c_.ComboBoxfx->currentText().remove(QLatin1Char(' '));
    SetText(c_.ComboBoxfx, F0);
    const QString X0 = c_.ComboBoxx->currentText();

    if (F0.isEmpty()) {
        SetText(c_.Editwynik, QStringLiteral("0"));
        return;
    }
    if (!HasFocus(c_.ComboBoxfx) && !HasFocus(c_.ComboBoxx)) c_.ComboBoxfx->setFocus();

    // Saved at once, so that nothing typed is lost should the program not
    // reach its close.
    if (c_.functionHistory->add(F0)) c_.functionHistory->save();
    c_.functionHistory->select(F0);

    const std::string F = LowerAscii(ToCp1250(F0));
    // An empty x computes with 0 and adds nothing to the x history.
    const std::string xTyped = LowerAscii(ToCp1250(X0));
    if (!xTyped.empty()) {
        c_.xHistory->add(FromCp1250(xTyped));
        c_.xHistory->select(FromCp1250(xTyped));
    }
    // The x box shows x's number text before f is evaluated there, also
    // when that evaluation fails.
    const double x = XOfText(xTyped);
    SetText(c_.ComboBoxx, NumberText(x));
    Sampler sampler;
    SetText(c_.Editwynik, ResultText(sampler.Value(F, x)));

    steps_.readBounds();
    // The points found belong to the curve as it was.
    c_.Wykres->clearMarks();
    // The lower-cased 8-bit text goes to the plot as it is.
    steps_.drawCurve(F);
}

double ComputeAction::xChosen(double x, const QString& what) {
    SetText(c_.ComboBoxx, NumberText(x));
    // Unlike the compute action: spaces stay, nothing enters a history, and
    // the special results stay as their number texts.
    const std::string F = LowerAscii(ToCp1250(c_.ComboBoxfx->currentText()));
    const std::string typedX = LowerAscii(ToCp1250(c_.ComboBoxx->currentText()));
    Extended value = 0;
    if (!F.empty()) value = Sampler().ValueAtText(F, typedX);
    SetText(c_.Editwynik, NumberText(value));
    // The plot marks the point and tells it to assistive tools in the
    // boxes' words.
    const QString description = PointDescription(c_.ComboBoxx->currentText(), c_.Editwynik->text());
    c_.Wykres->tellPoint(static_cast<double>(value),
                         what.isEmpty() ? description : what + QStringLiteral(": ") + description);
    return static_cast<double>(value);
}

} // namespace plotnik
