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

using test::WindowTest;

namespace {

QWidget* WidgetNamed(TFormWykresy& f, const char* name) {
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
        if (QByteArray(n) == name) return w;
    return nullptr;
}

QString Text(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
    return {};
}

struct Place {
    const char* name;
    QRect place;
    const char* text;
    const char* hint;
};

const Place kPlaces[] = {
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

class MainWindowTest : public WindowTest {};

TEST_F(MainWindowTest, EveryControlIsFoundByItsName) {
    TFormWykresy& f = *window;
    const std::pair<const char*, QWidget*> controls[] = {
        {"Panel1", f.Panel1()},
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
        {"Wykres", f.Wykres()},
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
        {"StatusBar", f.StatusBar()},
    };
    for (const auto& [name, w] : controls) {
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(f.findChild<QWidget*>(QLatin1String(name)), w) << name;
    }
}

TEST_F(MainWindowTest, EveryControlHasItsPlaceTextAndHint) {
    for (const Place& m : kPlaces) {
        SCOPED_TRACE(m.name);
        QWidget* w = WidgetNamed(*window, m.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), window->Panel1());
        EXPECT_EQ(w->geometry(), m.place);
        if (*m.text) {
            EXPECT_EQ(Text(w), QString::fromUtf8(m.text));
        }
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(m.hint));
    }
    // F11 zooms out (oddala), F12 in (przybliża).
    EXPECT_EQ(window->Wykres()->toolTip(),
              QString::fromUtf8("Kliknij lewym przyciskiem myszy aby wprowadzić wartość x. [F11]/[F12] "
                                "oddala/przybliża widok wykresu. Prawy przycisk: menu wykresu. "
                                "[Ctrl+S] zapisuje wykres (PNG, SVG, CSV), [Ctrl+Shift+C] kopiuje go"));
}

TEST_F(MainWindowTest, HintsAreShownInTheWindowsFont) {
    QToolTip::showText(window->Wykres()->mapToGlobal(QPoint(10, 10)), window->Wykres()->toolTip(),
                       window->Wykres());
    QWidget* hint = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel")) hint = w;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->font().family(), window->font().family());
    EXPECT_EQ(hint->font().pixelSize(), window->font().pixelSize());
    EXPECT_EQ(QFontInfo(hint->font()).family(), QFontInfo(window->font()).family());
    QToolTip::hideText();
}

// Where the ink of the button's caption lies: its first and last column.
std::pair<int, int> CaptionColumns(QPushButton* button) {
    const QImage picture = button->grab().toImage();
    int left = picture.width(), right = -1;
    // The rows clear of the frame; the caption is drawn much darker than
    // the frame's outline.
    for (int y = 3; y < picture.height() - 3; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST_F(MainWindowTest, EveryAngleUnitFitsItsButtonWithAMargin) {
    for (int i = 0; i < 4; ++i) {
        const auto [left, right] = CaptionColumns(window->ButtonKaty());
        SCOPED_TRACE(window->ButtonKaty()->text().toStdString());
        ASSERT_LE(left, right) << "no caption drawn";
        // The frame takes 2 pixels at each side; 3 more stay free.
        EXPECT_GE(left, 2 + 3);
        EXPECT_LE(right, window->ButtonKaty()->width() - 1 - 2 - 3);
        window->ButtonKatyClick();
    }
    EXPECT_EQ(window->ButtonKaty()->text(), QStringLiteral("Stopnie"));
    // A narrow face, not a smaller size: as tall as the other captions.
    EXPECT_EQ(window->ButtonKaty()->font().pixelSize(), window->font().pixelSize());
}

TEST_F(MainWindowTest, HandlersStopTheirFaultsAtTheirEdge) {
    // Each handler is called as Qt calls it; a fault must end there, shown
    // in the error box, and not travel on into Qt's frames.
    const QString overflow = QStringLiteral("Floating point overflow.");
    const QString emptyBound = QString::fromUtf8("Pole Ymin jest puste: wpisz w nie liczbę lub wyrażenie.");
    QObject* filter = window.get();
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<bool()> call; // the handler's result, where it has one
        bool result;
        QString text;
    } edges[] = {
        {"click of Wylicz",
         [&] {
             window->ComboBoxfx()->setEditText(QStringLiteral("x"));
             window->ComboBoxx()->setEditText(QStringLiteral("1e400"));
         },
         [&] {
             emit window->Wylicz()->clicked();
             return true;
         },
         true, overflow},
        {"F11 in the key preview", [&] { window->Editxmax()->setText(QStringLiteral("1e308")); },
         [&] {
             window->AktualizujPrzedzialy();
             QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
             // A key whose handling failed goes no further.
             return window->Keys()->eventFilter(window->ComboBoxfx()->lineEdit(), &key);
         },
         true, overflow},
        {"leaving a bound box", [&] { window->Editymin()->clear(); },
         [&] {
             QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
             // The box still gets its focus-out.
             return filter->eventFilter(window->Editxmin(), &focusOut);
         },
         false, emptyBound},
        {"mouse move over the plot", [&] { window->Editymin()->clear(); },
         [&] {
             window->Wykres()->mouseMovedTo(Qt::NoButton, 5, 5);
             return true;
         },
         true, emptyBound},
        {"click on the plot", [&] { window->ComboBoxfx()->setEditText(QStringLiteral("x*1e300*1e300")); },
         [&] {
             window->Wykres()->mousePressedAt(Qt::LeftButton, Qt::LeftButton, 5, 5);
             return true;
         },
         true, overflow},
    };
    for (const auto& k : edges) {
        SCOPED_TRACE(k.name);
        window->ComboBoxfx()->setEditText(QString());
        window->ComboBoxx()->setEditText(QStringLiteral("0"));
        for (QLineEdit* e : {window->Editxmin(), window->Editxmax(), window->Editymin(), window->Editymax()})
            e->setText(e == window->Editxmin() || e == window->Editymin() ? QStringLiteral("-10")
                                                                          : QStringLiteral("10"));
        window->AktualizujPrzedzialy();
        k.prepare();
        test::Errors().clear();
        bool result = !k.result;
        EXPECT_NO_THROW(result = k.call());
        EXPECT_EQ(result, k.result);
        ASSERT_EQ(test::Errors().size(), 1u);
        EXPECT_EQ(test::Errors()[0].text, k.text);
    }
}

TEST(WindowPlace, CentredWhenItFitsOtherwiseSmallerAndInside) {
    const QSize minimum(248, 443);
    const struct {
        QRect screen;
        QSize window;
        QRect result;
    } cases[] = {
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
    for (const auto& p : cases) {
        SCOPED_TRACE(testing::Message() << p.screen.width() << "x" << p.screen.height());
        EXPECT_EQ(plotnik::WindowPlace(p.screen, p.window, minimum), p.result);
    }
}

TEST_F(MainWindowTest, WindowStartsAtItsSizeWithThePlotSquare) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Plotnik"));
    EXPECT_EQ(window->size(), QSize(339, 508));
    EXPECT_EQ(window->OuterSize(), QSize(355, 546));
    // Centred on the screen by its outer size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->pos(), screen.center() - QPoint(355 / 2, 546 / 2));
    EXPECT_EQ(window->minimumSize(), QSize(248 - 16, 443 - 38));
    EXPECT_EQ(window->Panel1()->geometry(), QRect(0, 0, 339, 489));
    EXPECT_EQ(window->StatusBar()->geometry(), QRect(0, 489, 339, 19));
    EXPECT_EQ(window->Wykres()->size(), QSize(331, 331));
    EXPECT_EQ(window->Wykres()->parentWidget(), window->PanelWykres());
    EXPECT_EQ(window->Wykres()->geometry(), QRect(1, 1, 331, 331));
    EXPECT_EQ(window->PanelWykres()->frameWidth(), 1);
    EXPECT_EQ(window->PanelWykres()->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(window->Wykres()->cursor().shape(), Qt::CrossCursor);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(window->Xmin(), -10);
    EXPECT_EQ(window->Xmax(), 10);
    EXPECT_EQ(window->Ymin(), -10);
    EXPECT_EQ(window->Ymax(), 10);
    EXPECT_EQ(plotnik::TrybKata, 0);
    EXPECT_FALSE(TrybHyp);
    EXPECT_EQ(FormWykresy, window.get());
}

TEST_F(MainWindowTest, ControlSettings) {
    EXPECT_TRUE(window->Label1()->font().bold());
    EXPECT_EQ(window->Label1()->font().pixelSize(), 15);
    EXPECT_EQ(window->font().pixelSize(), 11);
    for (QLabel* l : {window->Label1(), window->Label2(), window->Label3()})
        EXPECT_EQ(l->alignment(), Qt::AlignHCenter | Qt::AlignVCenter) << l->text().toStdString();
    for (QComboBox* c : {window->ComboBoxfx(), window->ComboBoxx()}) {
        EXPECT_TRUE(c->isEditable());
        EXPECT_EQ(c->maxVisibleItems(), 20);
        EXPECT_EQ(c->lineEdit()->maxLength(), 990);
        EXPECT_EQ(c->insertPolicy(), QComboBox::NoInsert);
    }
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    EXPECT_EQ(window->ComboBoxx()->count(), 0);
    for (QLineEdit* e : {window->Editxmin(), window->Editxmax(), window->Editymin(), window->Editymax()})
        EXPECT_EQ(e->maxLength(), 990);
    EXPECT_TRUE(window->Editwynik()->isReadOnly());
    EXPECT_TRUE(window->Editwynik()->font().bold());
    EXPECT_FALSE(window->Editwynik()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(window->Wylicz()->isDefault());
    EXPECT_TRUE(window->Button1()->isHidden());
    EXPECT_TRUE(window->Button1()->font().bold());
    EXPECT_EQ(window->Button1()->font().pixelSize(), 24);
    EXPECT_EQ(window->ButtonPokazUkryj()->font().pixelSize(), 36);
    EXPECT_TRUE(window->ButtonHyp()->font().strikeOut());
    // The program's own 32 x 32 icon.
    EXPECT_EQ(window->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(window->windowIcon().cacheKey(), plotnik::ProgramIcon().cacheKey());
    EXPECT_FALSE(window->ButtonKaty()->font().strikeOut());
}

TEST_F(MainWindowTest, StatusBarHasFourPanels) {
    ASSERT_EQ(window->StatusBar()->panelCount(), 4);
    const struct {
        const char* text;
        Qt::Alignment alignment;
        int width;
    } panels[] = {{"XY", Qt::AlignHCenter, 20}, {"0", Qt::AlignRight, 102}, {"0", Qt::AlignRight, 102}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window->StatusBar()->text(i), QString::fromLatin1(panels[i].text));
        EXPECT_EQ(window->StatusBar()->panel(i)->alignment() & Qt::AlignHorizontal_Mask, panels[i].alignment);
        EXPECT_EQ(window->StatusBar()->panel(i)->width(), panels[i].width);
    }
    EXPECT_FALSE(window->StatusBar()->text(3).isEmpty());
    EXPECT_EQ(window->StatusBar()->panel(3)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_GE(window->StatusBar()->panel(3)->width(), 50);
}

TEST_F(MainWindowTest, TabVisitsTheControlsInTheirOrder) {
    const std::vector<QWidget*> expected = {
        window->Wylicz(),       window->Editymin(),         window->Editymax(),   window->Editxmin(),
        window->Editxmax(),     window->ComboBoxx(),        window->ComboBoxfx(), window->ColorBoxWykres(),
        window->ColorBoxOsie(), window->ButtonPokazUkryj(), window->ButtonKaty(), window->ButtonHyp(),
        window->Buttonczysc()};
    window->Wylicz()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window->Wylicz());
    for (std::size_t i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // The combo boxes take the focus in their edit fields.
        while (f && f->parentWidget() != window->Panel1())
            f = f->parentWidget();
        EXPECT_EQ(f, expected[i % expected.size()]) << "after tab " << i;
    }
}

TEST_F(MainWindowTest, ColourBoxesOfferTheTwentyColours) {
    const std::pair<const char*, QRgb> colours[] = {
        {"Black", 0x000000},       {"Maroon", 0x800000},   {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080},        {"Purple", 0x800080},   {"Teal", 0x008080},  {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},      {"Red", 0xFF0000},      {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},        {"Fuchsia", 0xFF00FF},  {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
        {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xA6CAF0}, {"Cream", 0xFFFBF0}, {"Med Gray", 0xA0A0A4}};
    for (plotnik::ColorBox* box : {window->ColorBoxWykres(), window->ColorBoxOsie()}) {
        ASSERT_EQ(box->count(), 20);
        EXPECT_EQ(box->maxVisibleItems(), 20);
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(box->itemText(i), QString::fromLatin1(colours[i].first));
            EXPECT_EQ(box->itemData(i).value<QColor>().rgb() & 0xFFFFFF, colours[i].second);
            EXPECT_FALSE(box->itemIcon(i).isNull());
        }
    }
    EXPECT_EQ(window->ColorBoxWykres()->currentText(), QStringLiteral("Black"));
    EXPECT_EQ(window->ColorBoxOsie()->currentText(), QStringLiteral("Green"));
}

TEST_F(MainWindowTest, AngleButtonCyclesThroughFourUnits) {
    const std::pair<const char*, int> next[] = {{"Radiany", 1}, {"Gradusy", 2}, {"Cykle", 3}, {"Stopnie", 0}};
    for (const auto& [caption, mode] : next) {
        QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton);
        EXPECT_EQ(window->ButtonKaty()->text(), QString::fromLatin1(caption));
        EXPECT_EQ(plotnik::TrybKata, mode);
    }
}

TEST_F(MainWindowTest, AngleUnitAppliesFromTheNextEvaluation) {
    window->ComboBoxfx()->setEditText(QStringLiteral("sin(x)"));
    window->ComboBoxx()->setEditText(QStringLiteral("90"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("1"));
    QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("1"));
    window->ComboBoxx()->setEditText(QStringLiteral("pi/2"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("1"));
}

TEST_F(MainWindowTest, HyperbolicButtonStrikesItsCaptionWhenOff) {
    for (bool enabled : {true, false, true}) {
        QTest::mouseClick(window->ButtonHyp(), Qt::LeftButton);
        EXPECT_EQ(TrybHyp, enabled);
        EXPECT_EQ(window->ButtonHyp()->font().strikeOut(), !enabled);
        EXPECT_EQ(window->ButtonHyp()->text(), QStringLiteral("Hyp"));
    }
}

TEST_F(MainWindowTest, AnchorsKeepDistancesOnResize) {
    // 100 wider and 50 higher: the plot would be 431 x 381, so the square
    // rule then makes the window 50 higher still.
    window->resize(window->width() + 100, window->height() + 50);
    EXPECT_EQ(window->size(), QSize(439, 608));
    EXPECT_EQ(window->Wykres()->size(), QSize(431, 431));
    const std::pair<const char*, QRect> places[] = {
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
    for (const auto& [name, place] : places)
        EXPECT_EQ(WidgetNamed(*window, name)->geometry(), place) << name;
    EXPECT_EQ(window->StatusBar()->geometry(), QRect(0, 589, 439, 19));
}

TEST_F(MainWindowTest, EnterComputesUnlessAnotherButtonHasTheFocus) {
    window->ComboBoxfx()->setFocus();
    QTest::keyClicks(window->ComboBoxfx(), QStringLiteral("2+3"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("5"));
    // The typed text entered the history through the compute action only.
    EXPECT_EQ(window->ComboBoxfx()->count(), 1);

    window->ComboBoxfx()->setEditText(QStringLiteral("7"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));

    // Enter with a modifier is no default-button Enter.
    window->ComboBoxfx()->setEditText(QStringLiteral("8"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));

    // A focused button takes Enter as its own click.
    window->ButtonKaty()->setFocus();
    QTest::keyClick(window->ButtonKaty(), Qt::Key_Return);
    EXPECT_EQ(window->ButtonKaty()->text(), QStringLiteral("Radiany"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));

    // On Wylicz itself, and in a bound box, Enter computes.
    window->Wylicz()->setFocus();
    QTest::keyClick(window->Wylicz(), Qt::Key_Return);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("8"));
    window->ComboBoxfx()->setEditText(QStringLiteral("9"));
    window->Editxmin()->setFocus();
    QTest::keyClick(window->Editxmin(), Qt::Key_Return);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("9"));
    EXPECT_EQ(window->ComboBoxfx()->count(), 4);
}

} // namespace
