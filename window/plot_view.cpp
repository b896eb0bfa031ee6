// The plot view: bounds read through the engine, axes, curve, clear, the
// kept picture's rebuild, the coordinate readout, click and drag, and the
// square-plot rule.
#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <string>

#include "main_window.h"
#include "form_controls.h"
#include "error_display.h"
#include "engine/expression.h"
#include "engine/faults.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "engine/text_rules.h"
#include "plot_drawing.h"
#include "plot_mapping.h"
#include "text_codec.h"

using namespace plotnik;

namespace {

Przedzialy PrzedzialyOkna(const TFormWykresy& f) {
    return {f.Xmin, f.Xmax, f.Ymin, f.Ymax};
}

// One drawing into the plot's picture: meanwhile the picture is neither
// rebuilt nor reallocated and no error box opens (they wait until the
// drawing is over); the screen is redrawn from the picture when it ends,
// also when a fault ends it.
struct Rysowanie {
    explicit Rysowanie(PaintBox& wykres) : obraz(wykres) {}
    TrwaRysowanie bledy;
    PaintBox::Rysowanie obraz;
};

} // namespace

bool TFormWykresy::WykresWidoczny() const {
    return !PanelWykres->isHidden();
}

void TFormWykresy::AktualizujPrzedzialy() {
    struct Granica {
        QLineEdit* edycja;
        const char* nazwa;
        double* wartosc;
        double domyslna;
    };
    const Granica granice[] = {{Editxmin, "Xmin", &Xmin, -10},
                               {Editxmax, "Xmax", &Xmax, 10},
                               {Editymin, "Ymin", &Ymin, -10},
                               {Editymax, "Ymax", &Ymax, 10}};
    // Each bound is set as soon as it is read: a fault in a later box leaves
    // the earlier ones new and the rest old, and rewrites no box.
    for (const Granica& g : granice) {
        try {
            *g.wartosc = OdczytajGranice(DoCp1250(g.edycja->text()), g.domyslna);
        } catch (const ERangeError&) {
            // The engine's fault for an empty text says nothing; tell the
            // user which box it is and what it wants.
            throw Exception(DoCp1250(QStringLiteral("Pole %1 jest puste: wpisz w nie liczbę lub wyrażenie")
                                         .arg(QLatin1String(g.nazwa))));
        }
    }
    for (const Granica& g : granice)
        UstawTekst(g.edycja, QString::fromLatin1(FloatToStr(*g.wartosc)));
}

void TFormWykresy::EditminmaxExit() {
    AktualizujPrzedzialy();
}

void TFormWykresy::RysujOsie() {
    if (!WykresWidoczny()) return;
    QImage& obraz = Wykres->obraz();
    Rysowanie rysowanie(*Wykres);
    SzerWykresu = obraz.width();
    WysWykresu = obraz.height();
    RysujOsieNa(obraz, PrzedzialyOkna(*this), ColorBoxOsie->wybranyKolor());
}

void TFormWykresy::RysujWykres(const QString& F) {
    if (!WykresWidoczny()) return;
    QImage& obraz = Wykres->obraz();
    Rysowanie rysowanie(*Wykres);
    SzerWykresu = obraz.width();
    WysWykresu = obraz.height();
    RysujKrzywaNa(obraz, PrzedzialyOkna(*this), DoCp1250(F), ColorBoxWykres->wybranyKolor());
}

void TFormWykresy::ButtonczyscClick() {
    if (!WykresWidoczny()) return;
    QImage& obraz = Wykres->obraz();
    Rysowanie rysowanie(*Wykres);
    WypelnijTlo(obraz, palette().color(QPalette::Button));
    RysujOsie();
}

void TFormWykresy::WykresPaint() {
    // The rebuild is one drawing, its report included: the boxes wait until
    // it is over (it mostly runs inside a paint).
    Rysowanie rysowanie(*Wykres);
    QImage& obraz = Wykres->obraz();
    SzerWykresu = obraz.width();
    WysWykresu = obraz.height();
    WypelnijTlo(obraz, palette().color(QPalette::Button));
    const QString F = ComboBoxfx->currentText();
    try {
        RysujOsie();
        if (!F.isEmpty()) RysujWykres(F);
        ZgloszonyBladRysowania.clear();
    } catch (...) {
        // The picture keeps what was drawn. The same fault for the same text
        // and bounds is reported once, not on every repaint.
        const QString komunikat = KomunikatBiezacegoWyjatku();
        const QString klucz = F + QChar(0) + QString::number(Xmin, 'g', 17) + ' ' +
                              QString::number(Xmax, 'g', 17) + ' ' + QString::number(Ymin, 'g', 17) + ' ' +
                              QString::number(Ymax, 'g', 17) + QChar(0) + komunikat;
        if (klucz != ZgloszonyBladRysowania) {
            ZgloszonyBladRysowania = klucz;
            PokazBlad(komunikat);
        }
    }
}

void TFormWykresy::Przemaluj() {
    Wykres->uniewaznij();
    if (WykresWidoczny()) Wykres->obraz();
    update();
}

void TFormWykresy::WykresMouseMove(Qt::MouseButtons Shift, int X, int Y) {
    AktualizujPrzedzialy();
    if (SzerWykresu <= 0 || WysWykresu <= 0) return;
    const Przedzialy p = PrzedzialyOkna(*this);
    const double x = ToDouble(XKolumny(p, SzerWykresu, X));
    const double y = ToDouble(YWiersza(p, WysWykresu, Y));
    StatusBar->ustawTekst(1, QString::fromLatin1(FloatToStr(RoundTo(x, -9))));
    StatusBar->ustawTekst(2, QString::fromLatin1(FloatToStr(RoundTo(y, -9))));
    if (Shift & Qt::LeftButton) WykresMouseDown(Qt::LeftButton, Shift, X, Y);
}

void TFormWykresy::WykresMouseDown(Qt::MouseButton, Qt::MouseButtons Shift, int X, int) {
    // Whichever button caused the event, only a held left button acts.
    if (!(Shift & Qt::LeftButton) || SzerWykresu <= 0) return;
    const double x = ToDouble(XKolumny(PrzedzialyOkna(*this), SzerWykresu, X));
    UstawTekst(ComboBoxx, QString::fromLatin1(FloatToStr(x)));
    const std::string F = LowerAscii(DoCp1250(ComboBoxfx->currentText()));
    const std::string wpisaneX = LowerAscii(DoCp1250(ComboBoxx->currentText()));
    if (F.empty()) {
        UstawTekst(Editwynik, QStringLiteral("0"));
        return;
    }
    const std::string_view tekstX = wpisaneX.empty() ? std::string_view("0") : std::string_view(wpisaneX);
    const std::string wartoscX = FloatToStr(ObliczWyrazenie(tekstX));
    UstawTekst(Editwynik, QString::fromLatin1(FloatToStr(ObliczWyrazenie(PodstawX(F, wartoscX)))));
}

void TFormWykresy::FormResize() {
    if (!WykresWidoczny()) return;
    SzerWykresu = Wykres->width();
    WysWykresu = Wykres->height();
    // The nested resize measures anew into the same fields.
    if (WysWykresu < SzerWykresu) resize(width(), height() + SzerWykresu - WysWykresu);
    if (WysWykresu > SzerWykresu) resize(width() + WysWykresu - SzerWykresu, height());
}
