// The main window's controls: kind, place, anchors, texts, hints, names, tab
// order; the histories that the two combo boxes show.
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <utility>

#include "form_controls.h"
#include "function_history.h"
#include "main_window.h"
#include "plot_view.h"

using namespace plotnik;

namespace {

constexpr unsigned L = KotwicaLewa, T = KotwicaGorna, R = KotwicaPrawa, B = KotwicaDolna;
// Texts hold at most this many characters.
constexpr int kMaksTekst = 990;
// Free pixels at each side of a button's caption.
constexpr int kMarginesNapisu = 3;

QFont Czcionka(const QWidget* w, int piksele, bool pogrubiona) {
    QFont f = w->font();
    f.setPixelSize(piksele);
    f.setBold(pogrubiona);
    return f;
}

QFont TimesNewRoman(int piksele, bool pogrubiona) {
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                   QStringLiteral("DejaVu Serif")});
    f.setPixelSize(piksele);
    f.setBold(pogrubiona);
    return f;
}

} // namespace

void TFormWykresy::UtworzKontrolki() {
    Panel1_ = new AnchorPanel(this);
    // The design size: the client area of 339 x 508 less the status bar.
    Panel1_->setGeometry(0, 0, 355 - RamkaSzer, 546 - RamkaWys - WysPaskaStanu);

    auto poloz = [this](QWidget* w, int x, int y, int szer, int wys, unsigned kotwice) {
        w->setGeometry(x, y, szer, wys);
        Panel1_->zakotwicz(w, kotwice);
    };
    auto etykieta = [&](const char* text, Qt::Alignment poziomo) {
        auto* l = new QLabel(QString::fromUtf8(text), Panel1_);
        l->setAlignment(poziomo | Qt::AlignVCenter);
        return l;
    };
    auto combo = [&](const char* podpowiedz) {
        auto* c = new QComboBox(Panel1_);
        c->setEditable(true);
        // Only the compute action adds to the lists.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        c->lineEdit()->setMaxLength(kMaksTekst);
        // The text stays as typed: no completion from the list, and no
        // swapping it for an entry that differs only in letter case when
        // the field is left or Enter is pressed. Without a completer the
        // combo box matches its entries case-sensitively, so this one line
        // is what keeps the typed letter case.
        c->setCompleter(nullptr);
        c->setToolTip(QString::fromUtf8(podpowiedz));
        return c;
    };
    auto edycja = [&](const char* text, const char* podpowiedz) {
        auto* e = new QLineEdit(QString::fromUtf8(text), Panel1_);
        e->setMaxLength(kMaksTekst);
        e->setToolTip(QString::fromUtf8(podpowiedz));
        return e;
    };
    auto button = [&](const char* text, const char* podpowiedz) {
        auto* b = new QPushButton(QString::fromUtf8(text), Panel1_);
        b->setToolTip(QString::fromUtf8(podpowiedz));
        // Enter on a focused button clicks it.
        b->setAutoDefault(true);
        return b;
    };

    Label1_ = etykieta("f(x)=", Qt::AlignHCenter);
    Label1_->setFont(Czcionka(this, 15, true));
    poloz(Label1_, 4, 4, 31, 17, L | T);

    ComboBoxfx_ = combo("Tutaj wprowadź funkcję lub wyrażenie do obliczenia i narysowania wykresu");
    historiaF_ = std::make_unique<HistoryList>(ComboBoxfx_);
    poloz(ComboBoxfx_, 36, 3, 301, 21, L | T | R);

    Label2_ = etykieta("x =", Qt::AlignHCenter);
    poloz(Label2_, 11, 28, 26, 17, L | T);

    ComboBoxx_ =
        combo("Tutaj wpisz wyrażenie lub konkretną wartość, która zostanie podstawiona do funkcji pod "
              "zmieną x");
    historiaX_ = std::make_unique<HistoryList>(ComboBoxx_);
    ComboBoxx_->setEditText(QStringLiteral("0"));
    poloz(ComboBoxx_, 36, 27, 301, 21, L | T | R);

    Label3_ = etykieta("f (x) =", Qt::AlignHCenter);
    poloz(Label3_, 3, 51, 31, 17, L | T);

    Editwynik_ = edycja("0", "Wartość obliczonej funkcji f(x)");
    Editwynik_->setReadOnly(true);
    Editwynik_->setFont(Czcionka(this, 11, true));
    Editwynik_->setFocusPolicy(Qt::ClickFocus);
    poloz(Editwynik_, 36, 51, 301, 21, L | T | R);

    Wylicz_ = button("Wylicz i rysuj", "Wylicza wyrażenie i rysuje wykres [Enter]");
    Wylicz_->setDefault(true);
    poloz(Wylicz_, 3, 76, 182, 24, L | T | R);

    ButtonKaty_ = button("Stopnie", "Decyduje czy funkcje trygonometryczne mają być wyrażone w stopniach, "
                                      "radianach, gradusach czy w cyklach [F2]");
    poloz(ButtonKaty_, 189, 76, 44, 24, T | R);
    // The substitute font is wider than the one the button was sized for;
    // every unit's name must fit it with a margin.
    DopasujCzcionke(ButtonKaty_,
                    {QStringLiteral("Stopnie"), QStringLiteral("Radiany"), QStringLiteral("Gradusy"),
                     QStringLiteral("Cykle")},
                    kMarginesNapisu);

    ButtonHyp_ =
        button("Hyp", "Decyduje czy funkcje trygonometryczne mają być normalne czy hyperboliczne [F3]");
    QFont przekreslona = ButtonHyp_->font();
    przekreslona.setStrikeOut(true);
    ButtonHyp_->setFont(przekreslona);
    poloz(ButtonHyp_, 237, 76, 28, 24, T | R);

    Buttonczysc_ = button("Czyść", "Czyści okno wykresu [Esc]");
    poloz(Buttonczysc_, 268, 76, 40, 24, T | R);

    ButtonPokazUkryj_ = button("+", "Ukrywa lub przywraca okno wykresu [Alt+Enter]");
    ButtonPokazUkryj_->setFont(TimesNewRoman(36, false));
    poloz(ButtonPokazUkryj_, 312, 76, 23, 24, T | R);

    Button1_ = button("?", "Otwiera okno pomocy [F1]");
    Button1_->setFont(TimesNewRoman(24, true));
    Button1_->hide();
    poloz(Button1_, 217, 36, 23, 24, T | R);

    PanelWykres_ = new BevelPanel(Panel1_);
    poloz(PanelWykres_, 3, 104, 333, 333, L | T | R | B);
    Wykres_ = new PlotView(PanelWykres_);
    // F11 zooms out, F12 in.
    Wykres_->setToolTip(
        QString::fromUtf8("Kliknij lewym przyciskiem myszy aby wprowadzić wartość x. [F11]/[F12] "
                          "oddala/przybliża widok wykresu. Prawy przycisk: menu wykresu. "
                          "[Ctrl+S] zapisuje wykres (PNG, SVG, CSV), [Ctrl+Shift+C] kopiuje go"));
    PanelWykres_->ustawWnetrze(Wykres_);

    Labelxmin_ = etykieta("Xmin=", Qt::AlignLeft);
    poloz(Labelxmin_, 3, 444, 33, 15, L | B);
    Editxmin_ = edycja("-10", "Przedziały widoczności wykresu funkcji [F5]");
    poloz(Editxmin_, 34, 442, 64, 21, L | B);

    Labelxmax_ = etykieta("Xmax=", Qt::AlignLeft);
    poloz(Labelxmax_, 101, 444, 33, 15, L | B);
    Editxmax_ = edycja("10", "Przedziały widoczności wykresu funkcji [F6]");
    poloz(Editxmax_, 135, 442, 64, 21, L | B);

    Labelymin_ = etykieta("Ymin=", Qt::AlignLeft);
    poloz(Labelymin_, 3, 468, 33, 15, L | B);
    Editymin_ = edycja("-10", "Przedziały widoczności wykresu funkcji [F7]");
    poloz(Editymin_, 34, 466, 64, 21, L | B);

    Labelymax_ = etykieta("Ymax=", Qt::AlignLeft);
    poloz(Labelymax_, 101, 468, 33, 15, L | B);
    Editymax_ = edycja("10", "Przedziały widoczności wykresu funkcji [F8]");
    poloz(Editymax_, 135, 466, 64, 21, L | B);

    ColorBoxWykres_ = new ColorBox(Panel1_);
    ColorBoxWykres_->wybierz(0x000000);
    ColorBoxWykres_->setToolTip(QStringLiteral("Kolor wykresu [F9]"));
    poloz(ColorBoxWykres_, 203, 442, 134, 22, L | R | B);

    ColorBoxOsie_ = new ColorBox(Panel1_);
    ColorBoxOsie_->wybierz(0x008000);
    ColorBoxOsie_->setToolTip(QString::fromUtf8("Kolor osi układu współrzędnych"));
    poloz(ColorBoxOsie_, 203, 465, 134, 22, L | R | B);

    StatusBar_ = new StatusPanels(this);
    StatusBar_->dodajPanel(QStringLiteral("XY"), Qt::AlignHCenter, 20);
    StatusBar_->dodajPanel(QStringLiteral("0"), Qt::AlignRight, 102);
    StatusBar_->dodajPanel(QStringLiteral("0"), Qt::AlignRight, 102);
    StatusBar_->dodajPanel(QStringLiteral("plotnik@example.org"), Qt::AlignLeft, 50);

    const std::pair<QWidget*, const char*> names[] = {
        {Panel1_, "Panel1"},
        {Label1_, "Label1"},
        {ComboBoxfx_, "ComboBoxfx"},
        {Label2_, "Label2"},
        {ComboBoxx_, "ComboBoxx"},
        {Label3_, "Label3"},
        {Editwynik_, "Editwynik"},
        {Wylicz_, "Wylicz"},
        {ButtonKaty_, "ButtonKaty"},
        {ButtonHyp_, "ButtonHyp"},
        {Buttonczysc_, "Buttonczysc"},
        {ButtonPokazUkryj_, "ButtonPokazUkryj"},
        {Button1_, "Button1"},
        {PanelWykres_, "PanelWykres"},
        {Wykres_, "Wykres"},
        {Labelxmin_, "Labelxmin"},
        {Editxmin_, "Editxmin"},
        {Labelxmax_, "Labelxmax"},
        {Editxmax_, "Editxmax"},
        {Labelymin_, "Labelymin"},
        {Editymin_, "Editymin"},
        {Labelymax_, "Labelymax"},
        {Editymax_, "Editymax"},
        {ColorBoxWykres_, "ColorBoxWykres"},
        {ColorBoxOsie_, "ColorBoxOsie"},
        {StatusBar_, "StatusBar"},
    };
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    // What assistive tools call each control: the text of its label, a
    // button's caption (its own when the caption says it), otherwise what
    // its hint says. Their hints are their descriptions.
    const std::pair<QWidget*, const char*> dostepne[] = {
        {ComboBoxfx_, "f(x)="},
        {ComboBoxx_, "x ="},
        {Editwynik_, "f (x) ="},
        {ButtonPokazUkryj_, "Ukryj lub pokaż wykres"},
        {Button1_, "Pomoc"},
        {Editxmin_, "Xmin="},
        {Editxmax_, "Xmax="},
        {Editymin_, "Ymin="},
        {Editymax_, "Ymax="},
        {ColorBoxWykres_, "Kolor wykresu"},
        {ColorBoxOsie_, "Kolor osi układu współrzędnych"},
        {StatusBar_, "Pasek stanu"},
    };
    for (const auto& [w, name] : dostepne)
        w->setAccessibleName(QString::fromUtf8(name));
    // Each field's label points at it, as a screen reader expects.
    Label1_->setBuddy(ComboBoxfx_);
    Label2_->setBuddy(ComboBoxx_);
    Label3_->setBuddy(Editwynik_);
    Labelxmin_->setBuddy(Editxmin_);
    Labelxmax_->setBuddy(Editxmax_);
    Labelymin_->setBuddy(Editymin_);
    Labelymax_->setBuddy(Editymax_);
    // The readout panels read as their texts; what they show is their
    // description.
    const char* const panele[] = {"Współrzędne", "Współrzędna x punktu", "Współrzędna y punktu", "Kontakt"};
    for (int i = 0; i < StatusBar_->liczbaPaneli() && i < 4; ++i)
        StatusBar_->panel(i)->setAccessibleDescription(QString::fromUtf8(panele[i]));
}

void TFormWykresy::UstawKolejnoscTab() {
    // Lowest tab index first; Editwynik is no tab stop, Button1 is hidden.
    QWidget* const kolejnosc[] = {Wylicz_,     Editymin_,   Editymax_,       Editxmin_,     Editxmax_,
                                  ComboBoxx_,  ComboBoxfx_, ColorBoxWykres_, ColorBoxOsie_, ButtonPokazUkryj_,
                                  ButtonKaty_, ButtonHyp_,  Buttonczysc_,    Button1_};
    for (std::size_t i = 0; i + 1 < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i], kolejnosc[i + 1]);
    for (QWidget* w : kolejnosc)
        w->setFocusPolicy(Qt::StrongFocus);
    Editwynik_->setFocusPolicy(Qt::ClickFocus);
}

void TFormWykresy::Rozmiesc() {
    const bool pasek = !StatusBar_->isHidden();
    const int wysPanelu = height() - (pasek ? WysPaskaStanu : 0);
    Panel1_->setGeometry(0, 0, width(), std::max(0, wysPanelu));
    Panel1_->rozmiesc();
    if (pasek) StatusBar_->setGeometry(0, wysPanelu, width(), WysPaskaStanu);
    PanelWykres_->rozmiesc();
}
