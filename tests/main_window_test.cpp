// The main window as it starts: every control's place, texts, hints and
// settings, the tab order, the colour boxes, the status bar; the angle and
// hyperbolic buttons; anchors on resize; Enter as the default button.
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/functions.h"
#include "keys.h"
#include "program_icon.h"
#include "window_placement.h"
#include "window_support.h"

using testy::OknoTest;

namespace {

QWidget* Widzet(TFormWykresy& f, const char* nazwa) {
    const std::pair<const char*, QWidget*> allOk[] = {
        {"Label1", f.Label1()},
        {"ComboBoxfx", f.ComboBoxfx()},
        {"Label2", f.Label2()},
        {"ComboBoxx", f.ComboBoxx()},
        {"Label3", f.Label3()},
        {"Editwynik", f.Editwynik()},
        {"Wylicz", f.Wylicz()},
        {"ButtonKaty", f.ButtonKaty()},
        {"ButtonHyp", f.ButtonHyp()},
        {"Buttonczysc", f.Buttonczysc()},
        {"ButtonPokazUkryj", f.ButtonPokazUkryj()},
        {"Button1", f.Button1()},
        {"PanelWykres", f.PanelWykres()},
        {"Labelxmin", f.Labelxmin()},
        {"Editxmin", f.Editxmin()},
        {"Labelxmax", f.Labelxmax()},
        {"Editxmax", f.Editxmax()},
        {"Labelymin", f.Labelymin()},
        {"Editymin", f.Editymin()},
        {"Labelymax", f.Labelymax()},
        {"Editymax", f.Editymax()},
        {"ColorBoxWykres", f.ColorBoxWykres()},
        {"ColorBoxOsie", f.ColorBoxOsie()},
    };
    for (const auto& [n, w] : allOk)
        if (QByteArray(n) == nazwa) return w;
    return nullptr;
}

QString Tekst(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    return {};
}

struct Miejsce {
    const char* nazwa;
    QRect miejsce;
    const char* text;
    const char* podpowiedz;
};

const Miejsce kMiejsca[] = {
    {"Label1", {4, 4, 31, 17}, "f(x)=", ""},
    {"ComboBoxfx",
     {36, 3, 301, 21},
     "",
     "Tutaj wprowadź funkcję lub wyrażenie do obliczenia i narysowania wykresu"},
    {"Label2", {11, 28, 26, 17}, "x =", ""},
    {"ComboBoxx",
     {36, 27, 301, 21},
     "0",
     "Tutaj wpisz wyrażenie lub konkretną wartość, która zostanie podstawiona do funkcji pod zmieną x"},
    {"Label3", {3, 51, 31, 17}, "f (x) =", ""},
    {"Editwynik", {36, 51, 301, 21}, "0", "Wartość obliczonej funkcji f(x)"},
    {"Wylicz", {3, 76, 182, 24}, "Wylicz i rysuj", "Wylicza wyrażenie i rysuje wykres [Enter]"},
    {"ButtonKaty",
     {189, 76, 44, 24},
     "Stopnie",
     "Decyduje czy funkcje trygonometryczne mają być wyrażone w stopniach, radianach, gradusach czy w "
     "cyklach "
     "[F2]"},
    {"ButtonHyp",
     {237, 76, 28, 24},
     "Hyp",
     "Decyduje czy funkcje trygonometryczne mają być normalne czy hyperboliczne [F3]"},
    {"Buttonczysc", {268, 76, 40, 24}, "Czyść", "Czyści okno wykresu [Esc]"},
    {"ButtonPokazUkryj", {312, 76, 23, 24}, "+", "Ukrywa lub przywraca okno wykresu [Alt+Enter]"},
    {"Button1", {217, 36, 23, 24}, "?", "Otwiera okno pomocy [F1]"},
    {"PanelWykres", {3, 104, 333, 333}, "", ""},
    {"Labelxmin", {3, 444, 33, 15}, "Xmin=", ""},
    {"Editxmin", {34, 442, 64, 21}, "-10", "Przedziały widoczności wykresu funkcji [F5]"},
    {"Labelxmax", {101, 444, 33, 15}, "Xmax=", ""},
    {"Editxmax", {135, 442, 64, 21}, "10", "Przedziały widoczności wykresu funkcji [F6]"},
    {"Labelymin", {3, 468, 33, 15}, "Ymin=", ""},
    {"Editymin", {34, 466, 64, 21}, "-10", "Przedziały widoczności wykresu funkcji [F7]"},
    {"Labelymax", {101, 468, 33, 15}, "Ymax=", ""},
    {"Editymax", {135, 466, 64, 21}, "10", "Przedziały widoczności wykresu funkcji [F8]"},
    {"ColorBoxWykres", {203, 442, 134, 22}, "", "Kolor wykresu [F9]"},
    {"ColorBoxOsie", {203, 465, 134, 22}, "", "Kolor osi układu współrzędnych"},
};

class OknoGlowne : public OknoTest {};

TEST_F(OknoGlowne, EveryControlIsFoundByItsName) {
    TFormWykresy& f = *okno;
    const std::pair<const char*, QWidget*> kontrolki[] = {
        {"Panel1", f.Panel1()},           {"Label1", f.Label1()},
        {"ComboBoxfx", f.ComboBoxfx()},   {"Label2", f.Label2()},
        {"ComboBoxx", f.ComboBoxx()},     {"Label3", f.Label3()},
        {"Editwynik", f.Editwynik()},     {"Wylicz", f.Wylicz()},
        {"ButtonKaty", f.ButtonKaty()},   {"ButtonHyp", f.ButtonHyp()},
        {"Buttonczysc", f.Buttonczysc()}, {"ButtonPokazUkryj", f.ButtonPokazUkryj()},
        {"Button1", f.Button1()},         {"PanelWykres", f.PanelWykres()},
        {"Wykres", f.Wykres()},           {"Labelxmin", f.Labelxmin()},
        {"Editxmin", f.Editxmin()},       {"Labelxmax", f.Labelxmax()},
        {"Editxmax", f.Editxmax()},       {"Labelymin", f.Labelymin()},
        {"Editymin", f.Editymin()},       {"Labelymax", f.Labelymax()},
        {"Editymax", f.Editymax()},       {"ColorBoxWykres", f.ColorBoxWykres()},
        {"ColorBoxOsie", f.ColorBoxOsie()}, {"StatusBar", f.StatusBar()},
    };
    for (const auto& [nazwa, w] : kontrolki) {
        ASSERT_NE(w, nullptr) << nazwa;
        EXPECT_EQ(f.findChild<QWidget*>(QLatin1String(nazwa)), w) << nazwa;
    }
}

TEST_F(OknoGlowne, EveryControlHasItsPlaceTextAndHint) {
    for (const Miejsce& m : kMiejsca) {
        SCOPED_TRACE(m.nazwa);
        QWidget* w = Widzet(*okno, m.nazwa);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), okno->Panel1());
        EXPECT_EQ(w->geometry(), m.miejsce);
        if (*m.text) {
            EXPECT_EQ(Tekst(w), QString::fromUtf8(m.text));
        }
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(m.podpowiedz));
    }
    // F11 zooms out (oddala), F12 in (przybliża).
    EXPECT_EQ(okno->Wykres()->toolTip(),
              QString::fromUtf8("Kliknij lewym przyciskiem myszy aby wprowadzić wartość x. [F11]/[F12] "
                                "oddala/przybliża widok wykresu. Prawy przycisk: menu wykresu. "
                                "[Ctrl+S] zapisuje wykres (PNG, SVG, CSV), [Ctrl+Shift+C] kopiuje go"));
}

TEST_F(OknoGlowne, HintsAreShownInTheWindowsFont) {
    QToolTip::showText(okno->Wykres()->mapToGlobal(QPoint(10, 10)), okno->Wykres()->toolTip(), okno->Wykres());
    QWidget* podpowiedz = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel")) podpowiedz = w;
    ASSERT_NE(podpowiedz, nullptr);
    EXPECT_EQ(podpowiedz->font().family(), okno->font().family());
    EXPECT_EQ(podpowiedz->font().pixelSize(), okno->font().pixelSize());
    EXPECT_EQ(QFontInfo(podpowiedz->font()).family(), QFontInfo(okno->font()).family());
    QToolTip::hideText();
}

// Where the ink of the button's caption lies: its first and last column.
std::pair<int, int> KolumnyNapisu(QPushButton* przycisk) {
    const QImage obraz = przycisk->grab().toImage();
    int lewa = obraz.width(), prawa = -1;
    // The rows clear of the frame; the caption is drawn much darker than
    // the frame's outline.
    for (int y = 3; y < obraz.height() - 3; ++y)
        for (int x = 0; x < obraz.width(); ++x)
            if (qGray(obraz.pixel(x, y)) < 110) {
                lewa = std::min(lewa, x);
                prawa = std::max(prawa, x);
            }
    return {lewa, prawa};
}

TEST_F(OknoGlowne, EveryAngleUnitFitsItsButtonWithAMargin) {
    for (int i = 0; i < 4; ++i) {
        const auto [lewa, prawa] = KolumnyNapisu(okno->ButtonKaty());
        SCOPED_TRACE(okno->ButtonKaty()->text().toStdString());
        ASSERT_LE(lewa, prawa) << "no caption drawn";
        // The frame takes 2 pixels at each side; 3 more stay free.
        EXPECT_GE(lewa, 2 + 3);
        EXPECT_LE(prawa, okno->ButtonKaty()->width() - 1 - 2 - 3);
        okno->ButtonKatyClick();
    }
    EXPECT_EQ(okno->ButtonKaty()->text(), QStringLiteral("Stopnie"));
    // A narrow face, not a smaller size: as tall as the other captions.
    EXPECT_EQ(okno->ButtonKaty()->font().pixelSize(), okno->font().pixelSize());
}

TEST_F(OknoGlowne, HandlersStopTheirFaultsAtTheirEdge) {
    // Each handler is called as Qt calls it; a fault must end there, shown
    // in the error box, and not travel on into Qt's frames.
    const QString przepelnienie = QStringLiteral("Floating point overflow.");
    const QString pustaGranica = QString::fromUtf8("Pole Ymin jest puste: wpisz w nie liczbę lub wyrażenie.");
    QObject* filtr = okno.get();
    const struct {
        const char* nazwa;
        std::function<void()> przygotuj;
        std::function<bool()> wywolaj; // the handler's result, where it has one
        bool wynik;
        QString text;
    } krawedzie[] = {
        {"click of Wylicz",
         [&] {
             okno->ComboBoxfx()->setEditText(QStringLiteral("x"));
             okno->ComboBoxx()->setEditText(QStringLiteral("1e400"));
         },
         [&] {
             emit okno->Wylicz()->clicked();
             return true;
         },
         true, przepelnienie},
        {"F11 in the key preview", [&] { okno->Editxmax()->setText(QStringLiteral("1e308")); },
         [&] {
             okno->AktualizujPrzedzialy();
             QKeyEvent klawisz(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
             // A key whose handling failed goes no further.
             return okno->Klawisze()->eventFilter(okno->ComboBoxfx()->lineEdit(), &klawisz);
         },
         true, przepelnienie},
        {"leaving a bound box", [&] { okno->Editymin()->clear(); },
         [&] {
             QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
             // The box still gets its focus-out.
             return filtr->eventFilter(okno->Editxmin(), &wyjscie);
         },
         false, pustaGranica},
        {"mouse move over the plot", [&] { okno->Editymin()->clear(); },
         [&] {
             okno->Wykres()->mouseMovedTo(Qt::NoButton, 5, 5);
             return true;
         },
         true, pustaGranica},
        {"click on the plot", [&] { okno->ComboBoxfx()->setEditText(QStringLiteral("x*1e300*1e300")); },
         [&] {
             okno->Wykres()->mousePressedAt(Qt::LeftButton, Qt::LeftButton, 5, 5);
             return true;
         },
         true, przepelnienie},
    };
    for (const auto& k : krawedzie) {
        SCOPED_TRACE(k.nazwa);
        okno->ComboBoxfx()->setEditText(QString());
        okno->ComboBoxx()->setEditText(QStringLiteral("0"));
        for (QLineEdit* e : {okno->Editxmin(), okno->Editxmax(), okno->Editymin(), okno->Editymax()})
            e->setText(e == okno->Editxmin() || e == okno->Editymin() ? QStringLiteral("-10")
                                                                  : QStringLiteral("10"));
        okno->AktualizujPrzedzialy();
        k.przygotuj();
        testy::Bledy().clear();
        bool wynik = !k.wynik;
        EXPECT_NO_THROW(wynik = k.wywolaj());
        EXPECT_EQ(wynik, k.wynik);
        ASSERT_EQ(testy::Bledy().size(), 1u);
        EXPECT_EQ(testy::Bledy()[0].text, k.text);
    }
}

TEST(MiejsceOkna, CentredWhenItFitsOtherwiseSmallerAndInside) {
    const QSize minimum(248, 443);
    const struct {
        QRect ekran;
        QSize okno;
        QRect wynik;
    } przypadki[] = {
        // Fits: centred as before.
        {{0, 0, 800, 600}, {355, 546}, {222, 26, 355, 546}},
        {{0, 0, 1920, 1040}, {355, 546}, {782, 246, 355, 546}},
        {{100, 50, 800, 600}, {355, 546}, {322, 76, 355, 546}},
        // Exactly as high as the area: inside, not a pixel above it.
        {{0, 0, 356, 546}, {355, 546}, {0, 0, 355, 546}},
        // 1280 x 1024 at scale 2 with a panel: 34 pixels too high, so both
        // sides lose 34 and the plot stays square.
        {{0, 0, 640, 512}, {355, 546}, {159, 0, 321, 512}},
        {{0, 24, 640, 488}, {355, 546}, {171, 24, 297, 488}},
        // Too narrow and too low even at the minimum: left and top edges.
        {{10, 20, 200, 300}, {355, 546}, {10, 20, 252, 443}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.ekran.width() << "x" << p.ekran.height());
        EXPECT_EQ(plotnik::MiejsceOkna(p.ekran, p.okno, minimum), p.wynik);
    }
}

TEST_F(OknoGlowne, WindowStartsAtItsSizeWithThePlotSquare) {
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Plotnik"));
    EXPECT_EQ(okno->size(), QSize(339, 508));
    EXPECT_EQ(okno->RozmiarZewnetrzny(), QSize(355, 546));
    // Centred on the screen by its outer size.
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(okno->pos(), ekran.center() - QPoint(355 / 2, 546 / 2));
    EXPECT_EQ(okno->minimumSize(), QSize(248 - 16, 443 - 38));
    EXPECT_EQ(okno->Panel1()->geometry(), QRect(0, 0, 339, 489));
    EXPECT_EQ(okno->StatusBar()->geometry(), QRect(0, 489, 339, 19));
    EXPECT_EQ(okno->Wykres()->size(), QSize(331, 331));
    EXPECT_EQ(okno->Wykres()->parentWidget(), okno->PanelWykres());
    EXPECT_EQ(okno->Wykres()->geometry(), QRect(1, 1, 331, 331));
    EXPECT_EQ(okno->PanelWykres()->frameWidth(), 1);
    EXPECT_EQ(okno->PanelWykres()->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(okno->Wykres()->cursor().shape(), Qt::CrossCursor);
    const Qt::WindowFlags flagi = okno->windowFlags();
    EXPECT_FALSE(flagi & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flagi & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flagi & Qt::WindowSystemMenuHint);
    EXPECT_EQ(okno->Xmin(), -10);
    EXPECT_EQ(okno->Xmax(), 10);
    EXPECT_EQ(okno->Ymin(), -10);
    EXPECT_EQ(okno->Ymax(), 10);
    EXPECT_EQ(plotnik::TrybKata, 0);
    EXPECT_FALSE(TrybHyp);
    EXPECT_EQ(FormWykresy, okno.get());
}

TEST_F(OknoGlowne, ControlSettings) {
    EXPECT_TRUE(okno->Label1()->font().bold());
    EXPECT_EQ(okno->Label1()->font().pixelSize(), 15);
    EXPECT_EQ(okno->font().pixelSize(), 11);
    for (QLabel* l : {okno->Label1(), okno->Label2(), okno->Label3()})
        EXPECT_EQ(l->alignment(), Qt::AlignHCenter | Qt::AlignVCenter) << l->text().toStdString();
    for (QComboBox* c : {okno->ComboBoxfx(), okno->ComboBoxx()}) {
        EXPECT_TRUE(c->isEditable());
        EXPECT_EQ(c->maxVisibleItems(), 20);
        EXPECT_EQ(c->lineEdit()->maxLength(), 990);
        EXPECT_EQ(c->insertPolicy(), QComboBox::NoInsert);
    }
    EXPECT_EQ(okno->ComboBoxfx()->count(), 0);
    EXPECT_EQ(okno->ComboBoxx()->count(), 0);
    for (QLineEdit* e : {okno->Editxmin(), okno->Editxmax(), okno->Editymin(), okno->Editymax()})
        EXPECT_EQ(e->maxLength(), 990);
    EXPECT_TRUE(okno->Editwynik()->isReadOnly());
    EXPECT_TRUE(okno->Editwynik()->font().bold());
    EXPECT_FALSE(okno->Editwynik()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(okno->Wylicz()->isDefault());
    EXPECT_TRUE(okno->Button1()->isHidden());
    EXPECT_TRUE(okno->Button1()->font().bold());
    EXPECT_EQ(okno->Button1()->font().pixelSize(), 24);
    EXPECT_EQ(okno->ButtonPokazUkryj()->font().pixelSize(), 36);
    EXPECT_TRUE(okno->ButtonHyp()->font().strikeOut());
    // The program's own 32 x 32 icon.
    EXPECT_EQ(okno->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(okno->windowIcon().cacheKey(), plotnik::IkonaProgramu().cacheKey());
    EXPECT_FALSE(okno->ButtonKaty()->font().strikeOut());
}

TEST_F(OknoGlowne, StatusBarHasFourPanels) {
    ASSERT_EQ(okno->StatusBar()->liczbaPaneli(), 4);
    const struct {
        const char* text;
        Qt::Alignment wyrownanie;
        int width;
    } panele[] = {{"XY", Qt::AlignHCenter, 20}, {"0", Qt::AlignRight, 102}, {"0", Qt::AlignRight, 102}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(okno->StatusBar()->text(i), QString::fromLatin1(panele[i].text));
        EXPECT_EQ(okno->StatusBar()->panel(i)->alignment() & Qt::AlignHorizontal_Mask, panele[i].wyrownanie);
        EXPECT_EQ(okno->StatusBar()->panel(i)->width(), panele[i].width);
    }
    EXPECT_FALSE(okno->StatusBar()->text(3).isEmpty());
    EXPECT_EQ(okno->StatusBar()->panel(3)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_GE(okno->StatusBar()->panel(3)->width(), 50);
}

TEST_F(OknoGlowne, TabVisitsTheControlsInTheirOrder) {
    const std::vector<QWidget*> oczekiwane = {
        okno->Wylicz(),     okno->Editymin(),   okno->Editymax(),       okno->Editxmin(),     okno->Editxmax(),
        okno->ComboBoxx(),  okno->ComboBoxfx(), okno->ColorBoxWykres(), okno->ColorBoxOsie(), okno->ButtonPokazUkryj(),
        okno->ButtonKaty(), okno->ButtonHyp(),  okno->Buttonczysc()};
    okno->Wylicz()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), okno->Wylicz());
    for (std::size_t i = 1; i <= oczekiwane.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // The combo boxes take the focus in their edit fields.
        while (f && f->parentWidget() != okno->Panel1())
            f = f->parentWidget();
        EXPECT_EQ(f, oczekiwane[i % oczekiwane.size()]) << "after tab " << i;
    }
}

TEST_F(OknoGlowne, ColourBoxesOfferTheTwentyColours) {
    const std::pair<const char*, QRgb> kolory[] = {
        {"Black", 0x000000},       {"Maroon", 0x800000},   {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080},        {"Purple", 0x800080},   {"Teal", 0x008080},  {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},      {"Red", 0xFF0000},      {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},        {"Fuchsia", 0xFF00FF},  {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
        {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xA6CAF0}, {"Cream", 0xFFFBF0}, {"Med Gray", 0xA0A0A4}};
    for (plotnik::ColorBox* box : {okno->ColorBoxWykres(), okno->ColorBoxOsie()}) {
        ASSERT_EQ(box->count(), 20);
        EXPECT_EQ(box->maxVisibleItems(), 20);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(box->itemText(i), QString::fromLatin1(kolory[i].first));
            EXPECT_EQ(box->itemData(i).value<QColor>().rgb() & 0xFFFFFF, kolory[i].second);
            EXPECT_FALSE(box->itemIcon(i).isNull());
        }
    }
    EXPECT_EQ(okno->ColorBoxWykres()->currentText(), QStringLiteral("Black"));
    EXPECT_EQ(okno->ColorBoxOsie()->currentText(), QStringLiteral("Green"));
}

TEST_F(OknoGlowne, AngleButtonCyclesThroughFourUnits) {
    const std::pair<const char*, int> kolejne[] = {
        {"Radiany", 1}, {"Gradusy", 2}, {"Cykle", 3}, {"Stopnie", 0}};
    for (const auto& [napis, tryb] : kolejne) {
        QTest::mouseClick(okno->ButtonKaty(), Qt::LeftButton);
        EXPECT_EQ(okno->ButtonKaty()->text(), QString::fromLatin1(napis));
        EXPECT_EQ(plotnik::TrybKata, tryb);
    }
}

TEST_F(OknoGlowne, AngleUnitAppliesFromTheNextEvaluation) {
    okno->ComboBoxfx()->setEditText(QStringLiteral("sin(x)"));
    okno->ComboBoxx()->setEditText(QStringLiteral("90"));
    QTest::mouseClick(okno->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("1"));
    QTest::mouseClick(okno->ButtonKaty(), Qt::LeftButton);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("1"));
    okno->ComboBoxx()->setEditText(QStringLiteral("pi/2"));
    QTest::mouseClick(okno->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("1"));
}

TEST_F(OknoGlowne, HyperbolicButtonStrikesItsCaptionWhenOff) {
    for (bool wlaczony : {true, false, true}) {
        QTest::mouseClick(okno->ButtonHyp(), Qt::LeftButton);
        EXPECT_EQ(TrybHyp, wlaczony);
        EXPECT_EQ(okno->ButtonHyp()->font().strikeOut(), !wlaczony);
        EXPECT_EQ(okno->ButtonHyp()->text(), QStringLiteral("Hyp"));
    }
}

TEST_F(OknoGlowne, AnchorsKeepDistancesOnResize) {
    // 100 wider and 50 higher: the plot would be 431 x 381, so the square
    // rule then makes the window 50 higher still.
    okno->resize(okno->width() + 100, okno->height() + 50);
    EXPECT_EQ(okno->size(), QSize(439, 608));
    EXPECT_EQ(okno->Wykres()->size(), QSize(431, 431));
    const std::pair<const char*, QRect> miejsca[] = {
        {"Label1", {4, 4, 31, 17}},
        {"ComboBoxfx", {36, 3, 401, 21}},
        {"Wylicz", {3, 76, 282, 24}},
        {"ButtonKaty", {289, 76, 44, 24}},
        {"ButtonPokazUkryj", {412, 76, 23, 24}},
        {"PanelWykres", {3, 104, 433, 433}},
        {"Editxmin", {34, 542, 64, 21}},
        {"Labelymax", {101, 568, 33, 15}},
        {"ColorBoxWykres", {203, 542, 234, 22}},
        {"ColorBoxOsie", {203, 565, 234, 22}},
    };
    for (const auto& [nazwa, miejsce] : miejsca)
        EXPECT_EQ(Widzet(*okno, nazwa)->geometry(), miejsce) << nazwa;
    EXPECT_EQ(okno->StatusBar()->geometry(), QRect(0, 589, 439, 19));
}

TEST_F(OknoGlowne, EnterComputesUnlessAnotherButtonHasTheFocus) {
    okno->ComboBoxfx()->setFocus();
    QTest::keyClicks(okno->ComboBoxfx(), QStringLiteral("2+3"));
    QTest::keyClick(okno->ComboBoxfx(), Qt::Key_Return);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("5"));
    // The typed text entered the history through the compute action only.
    EXPECT_EQ(okno->ComboBoxfx()->count(), 1);

    okno->ComboBoxfx()->setEditText(QStringLiteral("7"));
    QTest::keyClick(okno->ComboBoxfx(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("7"));

    // Enter with a modifier is no default-button Enter.
    okno->ComboBoxfx()->setEditText(QStringLiteral("8"));
    QTest::keyClick(okno->ComboBoxfx(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("7"));
    QTest::keyClick(okno->ComboBoxfx(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("7"));

    // A focused button takes Enter as its own click.
    okno->ButtonKaty()->setFocus();
    QTest::keyClick(okno->ButtonKaty(), Qt::Key_Return);
    EXPECT_EQ(okno->ButtonKaty()->text(), QStringLiteral("Radiany"));
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("7"));

    // On Wylicz itself, and in a bound box, Enter computes.
    okno->Wylicz()->setFocus();
    QTest::keyClick(okno->Wylicz(), Qt::Key_Return);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("8"));
    okno->ComboBoxfx()->setEditText(QStringLiteral("9"));
    okno->Editxmin()->setFocus();
    QTest::keyClick(okno->Editxmin(), Qt::Key_Return);
    EXPECT_EQ(okno->Editwynik()->text(), QStringLiteral("9"));
    EXPECT_EQ(okno->ComboBoxfx()->count(), 4);
}

} // namespace
