// The main window's controls: kind, place, anchors, texts, hints, tab order.
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main_window.h"
#include "form_controls.h"
#include "error_display.h"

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
    Panel1 = new AnchorPanel(this);
    // The design size: the client area of 339 x 508 less the status bar.
    Panel1->setGeometry(0, 0, 355 - RamkaSzer, 546 - RamkaWys - WysPaskaStanu);

    auto poloz = [this](QWidget* w, int x, int y, int szer, int wys, unsigned kotwice) {
        w->setGeometry(x, y, szer, wys);
        Panel1->zakotwicz(w, kotwice);
    };
    auto etykieta = [&](const char* tekst, Qt::Alignment poziomo) {
        auto* l = new QLabel(QString::fromUtf8(tekst), Panel1);
        l->setAlignment(poziomo | Qt::AlignVCenter);
        return l;
    };
    auto combo = [&](const char* podpowiedz) {
        auto* c = new QComboBox(Panel1);
        c->setEditable(true);
        // Only the compute action adds to the lists.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        c->lineEdit()->setMaxLength(kMaksTekst);
        // The text stays as typed: no completion from the list, and no
        // swapping it for an entry that differs only in letter case when
        // the field is left or Enter is pressed.
        c->setCompleter(nullptr);
        QObject::disconnect(c->lineEdit(), SIGNAL(editingFinished()), c, SLOT(_q_editingFinished()));
        QObject::disconnect(c->lineEdit(), SIGNAL(returnPressed()), c, SLOT(_q_returnPressed()));
        c->setToolTip(QString::fromUtf8(podpowiedz));
        return c;
    };
    auto edycja = [&](const char* tekst, const char* podpowiedz) {
        auto* e = new QLineEdit(QString::fromUtf8(tekst), Panel1);
        e->setMaxLength(kMaksTekst);
        e->setToolTip(QString::fromUtf8(podpowiedz));
        return e;
    };
    auto przycisk = [&](const char* tekst, const char* podpowiedz) {
        auto* b = new QPushButton(QString::fromUtf8(tekst), Panel1);
        b->setToolTip(QString::fromUtf8(podpowiedz));
        // Enter on a focused button clicks it.
        b->setAutoDefault(true);
        return b;
    };

    Label1 = etykieta("f(x)=", Qt::AlignHCenter);
    Label1->setFont(Czcionka(this, 15, true));
    poloz(Label1, 4, 4, 31, 17, L | T);

    ComboBoxfx = combo("Tutaj wprowadź funkcję lub wyrażenie do obliczenia i narysowania wykresu");
    poloz(ComboBoxfx, 36, 3, 301, 21, L | T | R);

    Label2 = etykieta("x =", Qt::AlignHCenter);
    poloz(Label2, 11, 28, 26, 17, L | T);

    ComboBoxx =
        combo("Tutaj wpisz wyrażenie lub konkretną wartość, która zostanie podstawiona do funkcji pod "
              "zmieną x");
    ComboBoxx->setEditText(QStringLiteral("0"));
    poloz(ComboBoxx, 36, 27, 301, 21, L | T | R);

    Label3 = etykieta("f (x) =", Qt::AlignHCenter);
    poloz(Label3, 3, 51, 31, 17, L | T);

    Editwynik = edycja("0", "Wartość obliczonej funkcji f(x)");
    Editwynik->setReadOnly(true);
    Editwynik->setFont(Czcionka(this, 11, true));
    Editwynik->setFocusPolicy(Qt::ClickFocus);
    poloz(Editwynik, 36, 51, 301, 21, L | T | R);

    Wylicz = przycisk("Wylicz i rysuj", "Wylicza wyrażenie i rysuje wykres [Enter]");
    Wylicz->setDefault(true);
    poloz(Wylicz, 3, 76, 182, 24, L | T | R);

    ButtonKaty = przycisk("Stopnie", "Decyduje czy funkcje trygonometryczne mają być wyrażone w stopniach, "
                                     "radianach, gradusach czy w cyklach [F2]");
    poloz(ButtonKaty, 189, 76, 44, 24, T | R);
    // The substitute font is wider than the one the button was sized for;
    // every unit's name must fit it with a margin.
    DopasujCzcionke(ButtonKaty,
                    {QStringLiteral("Stopnie"), QStringLiteral("Radiany"), QStringLiteral("Gradusy"),
                     QStringLiteral("Cykle")},
                    kMarginesNapisu);

    ButtonHyp =
        przycisk("Hyp", "Decyduje czy funkcje trygonometryczne mają być normalne czy hyperboliczne [F3]");
    QFont przekreslona = ButtonHyp->font();
    przekreslona.setStrikeOut(true);
    ButtonHyp->setFont(przekreslona);
    poloz(ButtonHyp, 237, 76, 28, 24, T | R);

    Buttonczysc = przycisk("Czyść", "Czyści okno wykresu [Esc]");
    poloz(Buttonczysc, 268, 76, 40, 24, T | R);

    ButtonPokazUkryj = przycisk("+", "Ukrywa lub przywraca okno wykresu [Alt+Enter]");
    ButtonPokazUkryj->setFont(TimesNewRoman(36, false));
    poloz(ButtonPokazUkryj, 312, 76, 23, 24, T | R);

    Button1 = przycisk("?", "Otwiera okno pomocy [F1]");
    Button1->setFont(TimesNewRoman(24, true));
    Button1->hide();
    poloz(Button1, 217, 36, 23, 24, T | R);

    PanelWykres = new BevelPanel(Panel1);
    poloz(PanelWykres, 3, 104, 333, 333, L | T | R | B);
    Wykres = new PaintBox(PanelWykres);
    // F11 zooms out, F12 in.
    Wykres->setToolTip(
        QString::fromUtf8("Kliknij lewym przyciskiem myszy aby wprowadzić wartość x. [F11]/[F12] "
                          "oddala/przybliża widok wykresu"));
    PanelWykres->ustawWnetrze(Wykres);

    Labelxmin = etykieta("Xmin=", Qt::AlignLeft);
    poloz(Labelxmin, 3, 444, 33, 15, L | B);
    Editxmin = edycja("-10", "Przedziały widoczności wykresu funkcji [F5]");
    poloz(Editxmin, 34, 442, 64, 21, L | B);

    Labelxmax = etykieta("Xmax=", Qt::AlignLeft);
    poloz(Labelxmax, 101, 444, 33, 15, L | B);
    Editxmax = edycja("10", "Przedziały widoczności wykresu funkcji [F6]");
    poloz(Editxmax, 135, 442, 64, 21, L | B);

    Labelymin = etykieta("Ymin=", Qt::AlignLeft);
    poloz(Labelymin, 3, 468, 33, 15, L | B);
    Editymin = edycja("-10", "Przedziały widoczności wykresu funkcji [F7]");
    poloz(Editymin, 34, 466, 64, 21, L | B);

    Labelymax = etykieta("Ymax=", Qt::AlignLeft);
    poloz(Labelymax, 101, 468, 33, 15, L | B);
    Editymax = edycja("10", "Przedziały widoczności wykresu funkcji [F8]");
    poloz(Editymax, 135, 466, 64, 21, L | B);

    ColorBoxWykres = new ColorBox(Panel1);
    ColorBoxWykres->wybierz(0x000000);
    ColorBoxWykres->setToolTip(QStringLiteral("Kolor wykresu [F9]"));
    poloz(ColorBoxWykres, 203, 442, 134, 22, L | R | B);

    ColorBoxOsie = new ColorBox(Panel1);
    ColorBoxOsie->wybierz(0x008000);
    ColorBoxOsie->setToolTip(QString::fromUtf8("Kolor osi układu współrzędnych"));
    poloz(ColorBoxOsie, 203, 465, 134, 22, L | R | B);

    StatusBar = new StatusPanels(this);
    StatusBar->dodajPanel(QStringLiteral("XY"), Qt::AlignHCenter, 20);
    StatusBar->dodajPanel(QStringLiteral("0"), Qt::AlignRight, 102);
    StatusBar->dodajPanel(QStringLiteral("0"), Qt::AlignRight, 102);
    StatusBar->dodajPanel(QStringLiteral("plotnik@example.org"), Qt::AlignLeft, 50);
}

void TFormWykresy::PolaczZdarzenia() {
    // Every handler catches its failures at its edge and shows them; none
    // unwinds into Qt.
    auto klik = [this](QPushButton* przycisk, void (TFormWykresy::*akcja)()) {
        connect(przycisk, &QPushButton::clicked, this,
                [this, akcja] { NaKrawedzi([&] { (this->*akcja)(); }); });
    };
    klik(Wylicz, &TFormWykresy::WyliczClick);
    klik(ButtonKaty, &TFormWykresy::ButtonKatyClick);
    klik(ButtonHyp, &TFormWykresy::ButtonHypClick);
    klik(Buttonczysc, &TFormWykresy::ButtonczyscClick);
    klik(ButtonPokazUkryj, &TFormWykresy::ButtonPokazUkryjClick);
    klik(Button1, &TFormWykresy::Button1Click);
    // EditminmaxExit runs from the focus leaving a bound box (eventFilter).
    Wykres->przebuduj = [this] { NaKrawedzi([this] { WykresPaint(); }); };
    Wykres->ruchMyszy = [this](Qt::MouseButtons b, int x, int y) {
        NaKrawedzi([&] { WykresMouseMove(b, x, y); });
    };
    Wykres->wcisniecieMyszy = [this](Qt::MouseButton b, Qt::MouseButtons s, int x, int y) {
        NaKrawedzi([&] { WykresMouseDown(b, s, x, y); });
    };
}

void TFormWykresy::UstawKolejnoscTab() {
    // Lowest tab index first; Editwynik is no tab stop, Button1 is hidden.
    QWidget* const kolejnosc[] = {Wylicz,     Editymin,   Editymax,       Editxmin,     Editxmax,
                                  ComboBoxx,  ComboBoxfx, ColorBoxWykres, ColorBoxOsie, ButtonPokazUkryj,
                                  ButtonKaty, ButtonHyp,  Buttonczysc,    Button1};
    for (std::size_t i = 0; i + 1 < std::size(kolejnosc); ++i)
        setTabOrder(kolejnosc[i], kolejnosc[i + 1]);
    for (QWidget* w : kolejnosc)
        w->setFocusPolicy(Qt::StrongFocus);
    Editwynik->setFocusPolicy(Qt::ClickFocus);
}

void TFormWykresy::Rozmiesc() {
    const bool pasek = !StatusBar->isHidden();
    const int wysPanelu = height() - (pasek ? WysPaskaStanu : 0);
    Panel1->setGeometry(0, 0, width(), std::max(0, wysPanelu));
    Panel1->rozmiesc();
    if (pasek) StatusBar->setGeometry(0, wysPanelu, width(), WysPaskaStanu);
    PanelWykres->rozmiesc();
}
