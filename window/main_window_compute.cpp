// The compute action: evaluate the function at x, show the result, keep both
// histories, read the bounds again and draw the curve over the plot. And its
// sibling, the value shown for the x a click on the plot chose. Both take
// the value of f at an x text from the engine's sampling, as plotnik-eval
// does.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "engine/number_text.h"
#include "engine/sampling.h"
#include "engine/text_rules.h"
#include "form_controls.h"
#include "function_history.h"
#include "main_window.h"
#include "plot_navigation.h"
#include "plot_view.h"
#include "text_codec.h"

using namespace plotnik;

namespace {

// The result's number text, with words for the special values.
QString ResultText(const std::string& number) {
    if (number == "NAN") return QString::fromUtf8("Wynik jest nieokreślony");
    if (number == "INF") return QString::fromUtf8("nieskończoność");
    if (number == "-INF") return QString::fromUtf8("-nieskończoność");
    return QString::fromLatin1(number);
}

bool HasFocus(const QWidget* w) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

} // namespace

void TFormWykresy::WyliczClick() {
    // Spaces go from the function text and from the box itself.
    const QString F0 = ComboBoxfx_->currentText().remove(QLatin1Char(' '));
    SetText(ComboBoxfx_, F0);
    const QString X0 = ComboBoxx_->currentText();

    if (F0.isEmpty()) {
        SetText(Editwynik_, QStringLiteral("0"));
        return;
    }
    if (!HasFocus(ComboBoxfx_) && !HasFocus(ComboBoxx_)) ComboBoxfx_->setFocus();

    // Saved at once, so that nothing typed is lost should the program not
    // reach its close.
    if (functionHistory_->add(F0)) functionHistory_->save();
    functionHistory_->select(F0);

    const std::string F = LowerAscii(ToCp1250(F0));
    // An empty x computes with 0 and adds nothing to the x history.
    const std::string xTyped = LowerAscii(ToCp1250(X0));
    if (!xTyped.empty()) {
        xHistory_->add(FromCp1250(xTyped));
        xHistory_->select(FromCp1250(xTyped));
    }
    // The x box shows x's number text before f is evaluated there, also
    // when that evaluation fails.
    const double x = XOfText(xTyped);
    SetText(ComboBoxx_, QString::fromLatin1(FloatToStr(x)));
    Sampler sampler;
    SetText(Editwynik_, ResultText(FloatToStr(sampler.Value(F, x))));

    AktualizujPrzedzialy();
    // The points found belong to the curve as it was.
    Wykres_->clearMarks();
    // The lower-cased 8-bit text goes to the plot as it is.
    if (PlotVisible()) RysujWykres(F);
}

void TFormWykresy::PlotXChosen(double x, const QString& what) {
    SetText(ComboBoxx_, QString::fromLatin1(FloatToStr(x)));
    // Unlike the compute action: spaces stay, nothing enters a history, and
    // the special results stay as their number texts.
    const std::string F = LowerAscii(ToCp1250(ComboBoxfx_->currentText()));
    const std::string typedX = LowerAscii(ToCp1250(ComboBoxx_->currentText()));
    Extended value = 0;
    if (!F.empty()) value = Sampler().ValueAtText(F, typedX);
    SetText(Editwynik_, QString::fromLatin1(FloatToStr(value)));
    // The plot marks the point and tells it to assistive tools in the
    // boxes' words.
    const QString description = PointDescription(ComboBoxx_->currentText(), Editwynik_->text());
    Wykres_->tellPoint(static_cast<double>(value),
                       what.isEmpty() ? description : what + QStringLiteral(": ") + description);
}
