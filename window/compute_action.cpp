// The compute action: evaluate the function at x, show the result, keep both
// histories, read the bounds again and draw the curve over the plot.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "main_window.h"
#include "form_controls.h"
#include "engine/expression.h"
#include "history_file.h"
#include "engine/number_text.h"
#include "engine/text_rules.h"
#include "text_codec.h"

using namespace plotnik;

namespace {

// The result's number text, with words for the special values.
QString TekstWyniku(const std::string& liczba) {
    if (liczba == "NAN") return QString::fromUtf8("Wynik jest nieokreślony");
    if (liczba == "INF") return QString::fromUtf8("nieskończoność");
    if (liczba == "-INF") return QString::fromUtf8("-nieskończoność");
    return QString::fromLatin1(liczba);
}

bool MaFokus(const QWidget* w) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// The list's current item becomes the entry of tekst (equal ignoring letter
// case), so that the drop-down marks it and Down goes on from it; the box
// keeps its text, shown from the beginning.
void UstawBiezacyWpis(QComboBox* lista, const QString& tekst) {
    const QString edytowany = lista->currentText();
    if (const int i = lista->findText(tekst, Qt::MatchFixedString); i >= 0) lista->setCurrentIndex(i);
    UstawTekst(lista, edytowany);
}

} // namespace

void TFormWykresy::WyliczClick() {
    // Spaces go from the function text and from the box itself.
    const QString F0 = ComboBoxfx->currentText().remove(QLatin1Char(' '));
    UstawTekst(ComboBoxfx, F0);
    const QString X0 = ComboBoxx->currentText();

    if (F0.isEmpty()) {
        UstawTekst(Editwynik, QStringLiteral("0"));
        return;
    }
    if (!MaFokus(ComboBoxfx) && !MaFokus(ComboBoxx)) ComboBoxfx->setFocus();

    // Saved at once, so that nothing typed is lost should the program not
    // reach its close.
    if (DodajDoHistorii(ComboBoxfx, F0)) ZapiszHistorie();
    UstawBiezacyWpis(ComboBoxfx, F0);

    const std::string F = LowerAscii(DoCp1250(F0));
    // An empty x computes with 0 and adds nothing to the x history.
    const std::string Xwpisane = LowerAscii(DoCp1250(X0));
    if (!Xwpisane.empty()) {
        DodajDoHistorii(ComboBoxx, ZCp1250(Xwpisane));
        UstawBiezacyWpis(ComboBoxx, ZCp1250(Xwpisane));
    }
    const std::string_view X = Xwpisane.empty() ? std::string_view("0") : std::string_view(Xwpisane);

    UstawTekst(ComboBoxx, QString::fromLatin1(FloatToStr(ObliczWyrazenie(X))));
    const std::string E = PodstawX(F, DoCp1250(ComboBoxx->currentText()));
    UstawTekst(Editwynik, TekstWyniku(FloatToStr(ObliczWyrazenie(E))));

    AktualizujPrzedzialy();
    if (WykresWidoczny()) RysujWykres(ZCp1250(F));
}
