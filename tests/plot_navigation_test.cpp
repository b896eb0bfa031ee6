// The plot's keyboard trace, the wheel's notches, the zoom about a point,
// and the words an assistive tool reads for the point.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

#include "engine/faults.h"
#include "engine/number_text.h"
#include "plot_drawing.h"
#include "plot_mapping.h"
#include "plot_navigation.h"
#include "window_support.h"

namespace {

using testy::OknoTest;

using plotnik::TraceCursor;

TEST(TraceCursor, KeysMoveTheColumnInsideThePlot) {
    constexpr int W = 331;
    const struct {
        int start; // -1: no column yet
        int key;
        Qt::KeyboardModifiers mod;
        std::optional<int> result;
    } przypadki[] = {
        {100, Qt::Key_Left, Qt::NoModifier, 99},
        {100, Qt::Key_Right, Qt::NoModifier, 101},
        {100, Qt::Key_Left, Qt::ShiftModifier, 90},
        {100, Qt::Key_Right, Qt::ShiftModifier, 110},
        {100, Qt::Key_Right, Qt::KeypadModifier, 101},
        {100, Qt::Key_Home, Qt::NoModifier, 0},
        {100, Qt::Key_End, Qt::NoModifier, 330},
        {0, Qt::Key_Left, Qt::NoModifier, 0},
        {5, Qt::Key_Left, Qt::ShiftModifier, 0},
        {330, Qt::Key_Right, Qt::NoModifier, 330},
        {325, Qt::Key_Right, Qt::ShiftModifier, 330},
        {-1, Qt::Key_Right, Qt::NoModifier, 166},
        {-1, Qt::Key_End, Qt::NoModifier, 330},
        // Not the trace's: the column stays.
        {100, Qt::Key_Left, Qt::ControlModifier, std::nullopt},
        {100, Qt::Key_Right, Qt::AltModifier, std::nullopt},
        {100, Qt::Key_Up, Qt::NoModifier, std::nullopt},
        {100, Qt::Key_Tab, Qt::NoModifier, std::nullopt},
        {100, Qt::Key_F11, Qt::NoModifier, std::nullopt},
    };
    for (const auto& p : przypadki) {
        TraceCursor slad;
        if (p.start >= 0) slad.set(p.start, W);
        EXPECT_EQ(slad.step(p.key, p.mod, W), p.result) << p.start << " key " << p.key;
        const std::optional<int> po =
            p.result ? p.result : (p.start >= 0 ? std::optional<int>(p.start) : std::nullopt);
        EXPECT_EQ(slad.column(), po) << p.start << " key " << p.key;
    }
    // A click outside the plot is kept at its edge; a plot without columns
    // takes no steps.
    TraceCursor slad;
    slad.set(400, W);
    EXPECT_EQ(slad.column(), 330);
    slad.set(-3, W);
    EXPECT_EQ(slad.column(), 0);
    EXPECT_EQ(slad.step(Qt::Key_Right, Qt::NoModifier, 0), std::nullopt);
}

TEST(WheelNotches, PartialDeltasAddUpToWholeNotches) {
    plotnik::WheelNotches kolko;
    EXPECT_EQ(kolko.add(40), 0);
    EXPECT_EQ(kolko.add(40), 0);
    EXPECT_EQ(kolko.add(50), 1); // 130: one notch, 10 left
    EXPECT_EQ(kolko.add(110), 1);
    EXPECT_EQ(kolko.add(360), 3);
    EXPECT_EQ(kolko.add(-60), 0);
    EXPECT_EQ(kolko.add(-60), -1);
    EXPECT_EQ(kolko.add(-250), -2); // -10 left
    EXPECT_EQ(kolko.add(130), 1);
    EXPECT_EQ(kolko.add(std::numeric_limits<int>::max()), std::numeric_limits<int>::max() / 120);
}

TEST(BoundAbout, ScalesAboutThePointAndOverflowsAsTheZoomKeys) {
    EXPECT_EQ(plotnik::BoundAbout(10, 2, 0.5), 6);
    EXPECT_EQ(plotnik::BoundAbout(-10, 2, 0.5), -4);
    EXPECT_EQ(plotnik::BoundAbout(-10, 2, 2), -22);
    EXPECT_EQ(plotnik::BoundAbout(7, 7, 2), 7);
    // Computed in extended: the difference of two large doubles does not
    // overflow on the way, only a result beyond the double range does.
    EXPECT_EQ(plotnik::BoundAbout(1e308, -1e308, 0.5), 0);
    EXPECT_THROW(plotnik::BoundAbout(1e308, -1e308, 2), plotnik::EOverflow);
}

// The plot of the window, driven as the platform drives it: through the
// application's notify, so the window's key preview sees every key first.
class SladOkna : public OknoTest {
  protected:
    QWidget* wykres() const { return window->Wykres(); }
    void Wylicz(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    void Mysz(QEvent::Type typ, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(typ, QPointF(p), wykres()->mapToGlobal(QPointF(p)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(wykres(), &e);
    }
    void Klik(QPoint p) {
        Mysz(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mysz(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void Klawisz(int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mod);
    }
    void Kolko(QPoint p, int delta) {
        QWheelEvent e(QPointF(p), wykres()->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wykres(), &e);
    }

    // What the window shows of the point: the x box, the f(x) box, the
    // readout's two panels.
    struct Point {
        QString x, fx, panelX, panelY;
        bool operator==(const Point&) const = default;
    };
    Point Pokazany() const {
        return {window->ComboBoxx()->currentText(), window->Editwynik()->text(), window->StatusBar()->text(1),
                window->StatusBar()->text(2)};
    }
    // What a click at column c shows: the x box and the f(x) box from the
    // click, the x panel from the pointer over that column, and the value
    // of the f(x) box to nine places in the y panel.
    Point PoKliknieciu(int c) {
        Mysz(QEvent::MouseMove, QPoint(c, 7), Qt::NoButton, Qt::NoButton);
        Klik(QPoint(c, 7));
        const std::string fx = window->Editwynik()->text().toStdString();
        double y = static_cast<double>(plotnik::StrToFloatDef(fx, 0));
        if (fx == "NAN") y = std::numeric_limits<double>::quiet_NaN();
        if (fx == "INF" || fx == "-INF") y = fx[0] == '-' ? -plotnik::kInf : plotnik::kInf;
        return {window->ComboBoxx()->currentText(), window->Editwynik()->text(), window->StatusBar()->text(1),
                QString::fromStdString(plotnik::FloatToStr(plotnik::RoundTo(y, -9)))};
    }
};

TEST_F(SladOkna, StepsActAsClicksAtTheSameColumns) {
    Wylicz(QStringLiteral("sqr(x)*3"));
    Klik(QPoint(150, 40));
    ASSERT_EQ(QApplication::focusWidget(), wykres());
    // Column by column: the left half is undefined (NAN), 166 is 0.
    const struct {
        int key;
        Qt::KeyboardModifiers mod;
        int column;
    } kroki[] = {
        {Qt::Key_Right, Qt::NoModifier, 151},     {Qt::Key_Right, Qt::ShiftModifier, 161},
        {Qt::Key_Right, Qt::KeypadModifier, 162}, {Qt::Key_Right, Qt::ShiftModifier, 172},
        {Qt::Key_Left, Qt::NoModifier, 171},      {Qt::Key_Left, Qt::ShiftModifier, 161},
        {Qt::Key_Right, Qt::ShiftModifier, 171},  {Qt::Key_End, Qt::NoModifier, 330},
        {Qt::Key_Right, Qt::NoModifier, 330},     {Qt::Key_Left, Qt::ShiftModifier, 320},
        {Qt::Key_Home, Qt::NoModifier, 0},        {Qt::Key_Left, Qt::NoModifier, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 10},
    };
    std::vector<Point> poKrokach;
    for (const auto& k : kroki) {
        Klawisz(k.key, k.mod);
        EXPECT_EQ(QApplication::focusWidget(), wykres()) << k.column;
        poKrokach.push_back(Pokazany());
    }
    for (std::size_t i = 0; i < std::size(kroki); ++i) {
        const Point click = PoKliknieciu(kroki[i].column);
        EXPECT_EQ(poKrokach[i].x, click.x) << "column " << kroki[i].column;
        EXPECT_EQ(poKrokach[i].fx, click.fx) << "column " << kroki[i].column;
        EXPECT_EQ(poKrokach[i].panelX, click.panelX) << "column " << kroki[i].column;
        EXPECT_EQ(poKrokach[i].panelY, click.panelY) << "column " << kroki[i].column;
    }
    // The ends, as the mapping places them.
    EXPECT_EQ(poKrokach[7].x, QStringLiteral("9.93957703927492"));
    EXPECT_EQ(poKrokach[10].x, QStringLiteral("-10"));
    EXPECT_EQ(poKrokach[10].fx, QStringLiteral("NAN"));
    EXPECT_TRUE(testy::Bledy().empty());
}

TEST_F(SladOkna, KeysOfTheWindowStillWorkWhileThePlotHasTheFocus) {
    Wylicz(QStringLiteral("x"));
    Klik(QPoint(100, 100));
    ASSERT_EQ(QApplication::focusWidget(), wykres());
    Klawisz(Qt::Key_F11);
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("20"));
    Klawisz(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window->Editxmax());
    Klik(QPoint(100, 100));
    Klawisz(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), wykres());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget()->focusPolicy() & Qt::TabFocus);
    // Without the focus the arrows are not the plot's.
    const QString x = window->ComboBoxx()->currentText();
    window->Wylicz()->setFocus();
    Klawisz(Qt::Key_Right);
    EXPECT_EQ(window->ComboBoxx()->currentText(), x);
}

TEST_F(SladOkna, MarkerIsDrawnOverThePictureWhileThePlotHasTheFocus) {
    Wylicz(QStringLiteral("x"));
    const QImage picture = window->Wykres()->picture().copy();
    auto screen = [this] { return wykres()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(screen(), picture);
    Klik(QPoint(100, 230));
    // The screen differs from the picture only near the traced point (100,
    // 230: the value of x there lands on the curve's row).
    const QImage zZnacznikiem = screen();
    int rozne = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (zZnacznikiem.pixel(x, y) != picture.pixel(x, y)) {
                ++rozne;
                EXPECT_LE(std::abs(x - 100), 6) << x << "," << y;
                EXPECT_LE(std::abs(y - 230), 6) << x << "," << y;
            }
    EXPECT_GT(rozne, 4);
    EXPECT_EQ(window->Wykres()->picture(), picture);
    Klawisz(Qt::Key_F5);
    EXPECT_EQ(screen(), picture);
}

TEST_F(SladOkna, CrossSitsOnTheCurvesPixel) {
    // The cross's centre is the one pixel its two strokes leave alone, on
    // the row and the column where they change the most pixels; the curve's
    // pixel at that column is the curve's colour in the picture.
    const struct {
        const char* f;
        const char* ymin;
        const char* ymax;
        int column;
    } cases[] = {
        {"x-x", "-10", "10", 200},    {"x", "-10", "10", 100},     {"sin(x)*5", "-10", "10", 60},
        {"x*x/7", "-3", "7", 140},    {"0.3*x+1", "-1.5", "2.5", 200}, {"1/x", "-10", "10", 170},
    };
    for (const auto& k : cases) {
        window->Editymin()->setText(QString::fromLatin1(k.ymin));
        window->Editymax()->setText(QString::fromLatin1(k.ymax));
        Wylicz(QString::fromLatin1(k.f));
        const QImage picture = window->Wykres()->picture().copy();
        Klik(QPoint(k.column, 7));
        const QImage screen = wykres()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<int> perRow(static_cast<std::size_t>(picture.height())),
            perColumn(static_cast<std::size_t>(picture.width()));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (screen.pixel(x, y) != picture.pixel(x, y)) {
                    ++perRow[static_cast<std::size_t>(y)];
                    ++perColumn[static_cast<std::size_t>(x)];
                }
        const int row = static_cast<int>(std::max_element(perRow.begin(), perRow.end()) - perRow.begin());
        const int column =
            static_cast<int>(std::max_element(perColumn.begin(), perColumn.end()) - perColumn.begin());
        ASSERT_GE(perRow[static_cast<std::size_t>(row)], 5) << k.f;
        EXPECT_EQ(column, k.column) << k.f;
        EXPECT_EQ(screen.pixel(column, row), picture.pixel(column, row)) << k.f;
        EXPECT_EQ(QColor(picture.pixel(column, row)), QColor(Qt::black)) << k.f << " row " << row;
    }
    EXPECT_TRUE(testy::Bledy().empty());
}

TEST_F(SladOkna, WheelZoomsAboutThePointUnderThePointer) {
    Wylicz(QStringLiteral("2*x"));
    // The bottom-left pixel is x = -10, y = -10: it stays where it is.
    Kolko(QPoint(0, 330), 120);
    const QString zaWheel[] = {window->Editxmin()->text(), window->Editxmax()->text(), window->Editymin()->text(),
                               window->Editymax()->text()};
    EXPECT_EQ(zaWheel[0], QStringLiteral("-10"));
    EXPECT_EQ(zaWheel[1], QStringLiteral("0"));
    EXPECT_EQ(zaWheel[2], QStringLiteral("-10"));
    EXPECT_EQ(zaWheel[3], QStringLiteral("0"));
    EXPECT_EQ(window->Xmax(), 0);
    EXPECT_EQ(window->Ymax(), 0);
    // Cleared and computed as the zoom keys do: the picture holds the axes
    // and the one curve of the new view.
    QImage oczekiwany = plotnik::NewPicture({331, 331}, 1);
    plotnik::FillBackground(oczekiwany, window->palette().color(QPalette::Button));
    plotnik::DrawAxes(oczekiwany, {-10, 0, -10, 0}, QColor(0x008000));
    plotnik::DrawCurve(oczekiwany, {-10, 0, -10, 0}, "2*x", Qt::black);
    EXPECT_EQ(window->Wykres()->picture(), oczekiwany);

    Kolko(QPoint(0, 330), -120);
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("10"));
    EXPECT_EQ(window->Editymax()->text(), QStringLiteral("10"));

    // Half a notch does nothing yet; the second half makes the notch. The
    // point under the pointer keeps its x and y, the ranges halve.
    const plotnik::Bounds przed{window->Xmin(), window->Xmax(), window->Ymin(), window->Ymax()};
    Kolko(QPoint(100, 50), 60);
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("10"));
    Kolko(QPoint(100, 50), 60);
    const plotnik::Bounds po{window->Xmin(), window->Xmax(), window->Ymin(), window->Ymax()};
    EXPECT_NEAR(static_cast<double>(plotnik::XOfColumn(po, 331, 100)),
                static_cast<double>(plotnik::XOfColumn(przed, 331, 100)), 1e-12);
    EXPECT_NEAR(static_cast<double>(plotnik::YOfRow(po, 331, 50)),
                static_cast<double>(plotnik::YOfRow(przed, 331, 50)), 1e-12);
    EXPECT_NEAR(po.Xmax - po.Xmin, 10, 1e-12);
    EXPECT_NEAR(po.Ymax - po.Ymin, 10, 1e-12);
    EXPECT_EQ(window->Editxmin()->text(), QString::fromStdString(plotnik::FloatToStr(po.Xmin)));
    EXPECT_TRUE(testy::Bledy().empty());
}

TEST_F(SladOkna, WheelBeyondTheDoubleRangeIsTheZoomKeysOverflow) {
    window->Editxmax()->setText(QStringLiteral("1e308"));
    Wylicz(QStringLiteral("x"));
    Kolko(QPoint(0, 330), -120);
    ASSERT_EQ(testy::Bledy().size(), 1u);
    EXPECT_EQ(testy::Bledy()[0].text, QStringLiteral("Floating point overflow."));
}

// What a screen reader reads for a control: its accessible name, or where
// a field's label names it (as Qt tells a combo box's label on Linux, its
// name being its text), the label's.
QString BaseName(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    if (!i) return QStringLiteral("(none)");
    const auto labels = i->relations(QAccessible::Label);
    if (!labels.isEmpty()) return labels.first().first->text(QAccessible::Name);
    return i->text(QAccessible::Name);
}

QString Tekst(QObject* o, QAccessible::Text t) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(t) : QStringLiteral("(none)");
}

TEST_F(SladOkna, AssistiveToolsReadTheNamesAndThePoint) {
    QAccessible::setActive(true);
    const std::pair<QWidget*, const char*> names[] = {
        {window->ComboBoxfx(), "f(x)="},      {window->ComboBoxx(), "x ="},
        {window->Editwynik(), "f (x) ="},     {window->Wylicz(), "Wylicz i rysuj"},
        {window->ButtonKaty(), "Stopnie"},    {window->ButtonHyp(), "Hyp"},
        {window->Buttonczysc(), "Czyść"},     {window->ButtonPokazUkryj(), "Ukryj lub pokaż wykres"},
        {window->Button1(), "Pomoc"},         {window->Wykres(), "Wykres"},
        {window->Editxmin(), "Xmin="},        {window->Editxmax(), "Xmax="},
        {window->Editymin(), "Ymin="},        {window->Editymax(), "Ymax="},
        {window->StatusBar(), "Pasek stanu"},
    };
    for (const auto& [w, name] : names)
        EXPECT_EQ(BaseName(w), QString::fromUtf8(name)) << name;
    // The colour boxes read as the colour chosen, and tell what they colour.
    EXPECT_EQ(BaseName(window->ColorBoxWykres()), QStringLiteral("Black"));
    EXPECT_EQ(Tekst(window->ColorBoxWykres(), QAccessible::Description), QStringLiteral("Kolor wykresu [F9]"));
    EXPECT_EQ(Tekst(window->ColorBoxOsie(), QAccessible::Description),
              QString::fromUtf8("Kolor osi układu współrzędnych"));

    // The readout panels read as their texts, and tell what they show.
    Wylicz(QStringLiteral("x*x"));
    Mysz(QEvent::MouseMove, QPoint(0, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(BaseName(window->StatusBar()->panel(1)), QStringLiteral("-10"));
    EXPECT_EQ(BaseName(window->StatusBar()->panel(2)), QStringLiteral("9.939577039"));
    EXPECT_EQ(Tekst(window->StatusBar()->panel(2), QAccessible::Description),
              QString::fromUtf8("Współrzędna y punktu"));

    // The point, after a click and after each step, in the boxes' words.
    Klik(QPoint(0, 0));
    EXPECT_EQ(Tekst(window->Wykres(), QAccessible::Description), QStringLiteral("x = -10, f(x) = 100"));
    Klawisz(Qt::Key_Right);
    EXPECT_EQ(Tekst(window->Wykres(), QAccessible::Description),
              QStringLiteral("x = -9.93957703927492, f(x) = 98.7951917196812"));
    Klawisz(Qt::Key_End);
    EXPECT_EQ(Tekst(window->Wykres(), QAccessible::Description),
              QStringLiteral("x = 9.93957703927492, f(x) = 98.7951917196812"));
    QAccessible::setActive(false);
}

} // namespace
