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

using test::WindowTest;

using plotnik::TraceCursor;

TEST(TraceCursor, KeysMoveTheColumnInsideThePlot) {
    constexpr int W = 331;
    const struct {
        int start; // -1: no column yet
        int key;
        Qt::KeyboardModifiers mod;
        std::optional<int> result;
    } cases[] = {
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
    for (const auto& p : cases) {
        TraceCursor trace;
        if (p.start >= 0) trace.set(p.start, W);
        EXPECT_EQ(trace.step(p.key, p.mod, W), p.result) << p.start << " key " << p.key;
        const std::optional<int> expected =
            p.result ? p.result : (p.start >= 0 ? std::optional<int>(p.start) : std::nullopt);
        EXPECT_EQ(trace.column(), expected) << p.start << " key " << p.key;
    }
    // A click outside the plot is kept at its edge; a plot without columns
    // takes no steps.
    TraceCursor trace;
    trace.set(400, W);
    EXPECT_EQ(trace.column(), 330);
    trace.set(-3, W);
    EXPECT_EQ(trace.column(), 0);
    EXPECT_EQ(trace.step(Qt::Key_Right, Qt::NoModifier, 0), std::nullopt);
}

TEST(WheelNotches, PartialDeltasAddUpToWholeNotches) {
    plotnik::WheelNotches wheel;
    EXPECT_EQ(wheel.add(40), 0);
    EXPECT_EQ(wheel.add(40), 0);
    EXPECT_EQ(wheel.add(50), 1); // 130: one notch, 10 left
    EXPECT_EQ(wheel.add(110), 1);
    EXPECT_EQ(wheel.add(360), 3);
    EXPECT_EQ(wheel.add(-60), 0);
    EXPECT_EQ(wheel.add(-60), -1);
    EXPECT_EQ(wheel.add(-250), -2); // -10 left
    EXPECT_EQ(wheel.add(130), 1);
    EXPECT_EQ(wheel.add(std::numeric_limits<int>::max()), std::numeric_limits<int>::max() / 120);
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
class WindowTrace : public WindowTest {
  protected:
    QWidget* plot() const { return window->Wykres(); }
    void Compute(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), plot()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(plot(), &e);
    }
    void Click(QPoint p) {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void Key(int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mod);
    }
    void Wheel(QPoint p, int delta) {
        QWheelEvent e(QPointF(p), plot()->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plot(), &e);
    }

    // What the window shows of the point: the x box, the f(x) box, the
    // readout's two panels.
    struct Point {
        QString x, fx, panelX, panelY;
        bool operator==(const Point&) const = default;
    };
    Point Shown() const {
        return {window->ComboBoxx()->currentText(), window->Editwynik()->text(), window->StatusBar()->text(1),
                window->StatusBar()->text(2)};
    }
    // What a click at column c shows: the x box and the f(x) box from the
    // click, the x panel from the pointer over that column, and the value
    // of the f(x) box to nine places in the y panel.
    Point AfterClick(int c) {
        Mouse(QEvent::MouseMove, QPoint(c, 7), Qt::NoButton, Qt::NoButton);
        Click(QPoint(c, 7));
        const std::string fx = window->Editwynik()->text().toStdString();
        double y = static_cast<double>(plotnik::StrToFloatDef(fx, 0));
        if (fx == "NAN") y = std::numeric_limits<double>::quiet_NaN();
        if (fx == "INF" || fx == "-INF") y = fx[0] == '-' ? -plotnik::kInf : plotnik::kInf;
        return {window->ComboBoxx()->currentText(), window->Editwynik()->text(), window->StatusBar()->text(1),
                QString::fromStdString(plotnik::FloatToStr(plotnik::RoundTo(y, -9)))};
    }
};

TEST_F(WindowTrace, StepsActAsClicksAtTheSameColumns) {
    Compute(QStringLiteral("sqr(x)*3"));
    Click(QPoint(150, 40));
    ASSERT_EQ(QApplication::focusWidget(), plot());
    // Column by column: the left half is undefined (NAN), 166 is 0.
    const struct {
        int key;
        Qt::KeyboardModifiers mod;
        int column;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 151},     {Qt::Key_Right, Qt::ShiftModifier, 161},
        {Qt::Key_Right, Qt::KeypadModifier, 162}, {Qt::Key_Right, Qt::ShiftModifier, 172},
        {Qt::Key_Left, Qt::NoModifier, 171},      {Qt::Key_Left, Qt::ShiftModifier, 161},
        {Qt::Key_Right, Qt::ShiftModifier, 171},  {Qt::Key_End, Qt::NoModifier, 330},
        {Qt::Key_Right, Qt::NoModifier, 330},     {Qt::Key_Left, Qt::ShiftModifier, 320},
        {Qt::Key_Home, Qt::NoModifier, 0},        {Qt::Key_Left, Qt::NoModifier, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 10},
    };
    std::vector<Point> afterSteps;
    for (const auto& k : steps) {
        Key(k.key, k.mod);
        EXPECT_EQ(QApplication::focusWidget(), plot()) << k.column;
        afterSteps.push_back(Shown());
    }
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Point click = AfterClick(steps[i].column);
        EXPECT_EQ(afterSteps[i].x, click.x) << "column " << steps[i].column;
        EXPECT_EQ(afterSteps[i].fx, click.fx) << "column " << steps[i].column;
        EXPECT_EQ(afterSteps[i].panelX, click.panelX) << "column " << steps[i].column;
        EXPECT_EQ(afterSteps[i].panelY, click.panelY) << "column " << steps[i].column;
    }
    // The ends, as the mapping places them.
    EXPECT_EQ(afterSteps[7].x, QStringLiteral("9.93957703927492"));
    EXPECT_EQ(afterSteps[10].x, QStringLiteral("-10"));
    EXPECT_EQ(afterSteps[10].fx, QStringLiteral("NAN"));
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(WindowTrace, KeysOfTheWindowStillWorkWhileThePlotHasTheFocus) {
    Compute(QStringLiteral("x"));
    Click(QPoint(100, 100));
    ASSERT_EQ(QApplication::focusWidget(), plot());
    Key(Qt::Key_F11);
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("20"));
    Key(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), window->Editxmax());
    Click(QPoint(100, 100));
    Key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), plot());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget()->focusPolicy() & Qt::TabFocus);
    // Without the focus the arrows are not the plot's.
    const QString x = window->ComboBoxx()->currentText();
    window->Wylicz()->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(window->ComboBoxx()->currentText(), x);
}

TEST_F(WindowTrace, MarkerIsDrawnOverThePictureWhileThePlotHasTheFocus) {
    Compute(QStringLiteral("x"));
    const QImage picture = window->Wykres()->picture().copy();
    auto screen = [this] { return plot()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(screen(), picture);
    Click(QPoint(100, 230));
    // The screen differs from the picture only near the traced point (100,
    // 230: the value of x there lands on the curve's row).
    const QImage withMarker = screen();
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (withMarker.pixel(x, y) != picture.pixel(x, y)) {
                ++differing;
                EXPECT_LE(std::abs(x - 100), 6) << x << "," << y;
                EXPECT_LE(std::abs(y - 230), 6) << x << "," << y;
            }
    EXPECT_GT(differing, 4);
    EXPECT_EQ(window->Wykres()->picture(), picture);
    Key(Qt::Key_F5);
    EXPECT_EQ(screen(), picture);
}

TEST_F(WindowTrace, CrossSitsOnTheCurvesPixel) {
    // The cross's centre is the one pixel its two strokes leave alone, on
    // the row and the column where they change the most pixels; the curve's
    // pixel at that column is the curve's colour in the picture.
    const struct {
        const char* f;
        const char* ymin;
        const char* ymax;
        int column;
    } cases[] = {
        {"x-x", "-10", "10", 200}, {"x", "-10", "10", 100},         {"sin(x)*5", "-10", "10", 60},
        {"x*x/7", "-3", "7", 140}, {"0.3*x+1", "-1.5", "2.5", 200}, {"1/x", "-10", "10", 170},
    };
    for (const auto& k : cases) {
        window->Editymin()->setText(QString::fromLatin1(k.ymin));
        window->Editymax()->setText(QString::fromLatin1(k.ymax));
        Compute(QString::fromLatin1(k.f));
        const QImage picture = window->Wykres()->picture().copy();
        Click(QPoint(k.column, 7));
        const QImage screen = plot()->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(WindowTrace, WheelZoomsAboutThePointUnderThePointer) {
    Compute(QStringLiteral("2*x"));
    // The bottom-left pixel is x = -10, y = -10: it stays where it is.
    Wheel(QPoint(0, 330), 120);
    const QString zaWheel[] = {window->Editxmin()->text(), window->Editxmax()->text(),
                               window->Editymin()->text(), window->Editymax()->text()};
    EXPECT_EQ(zaWheel[0], QStringLiteral("-10"));
    EXPECT_EQ(zaWheel[1], QStringLiteral("0"));
    EXPECT_EQ(zaWheel[2], QStringLiteral("-10"));
    EXPECT_EQ(zaWheel[3], QStringLiteral("0"));
    EXPECT_EQ(window->Xmax(), 0);
    EXPECT_EQ(window->Ymax(), 0);
    // Cleared and computed as the zoom keys do: the picture holds the axes
    // and the one curve of the new view.
    QImage expected = plotnik::NewPicture({331, 331}, 1);
    plotnik::FillBackground(expected, window->palette().color(QPalette::Button));
    plotnik::DrawAxes(expected, {-10, 0, -10, 0}, QColor(0x008000));
    plotnik::DrawCurve(expected, {-10, 0, -10, 0}, "2*x", Qt::black);
    EXPECT_EQ(window->Wykres()->picture(), expected);

    Wheel(QPoint(0, 330), -120);
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("10"));
    EXPECT_EQ(window->Editymax()->text(), QStringLiteral("10"));

    // Half a notch does nothing yet; the second half makes the notch. The
    // point under the pointer keeps its x and y, the ranges halve.
    const plotnik::Bounds before{window->Xmin(), window->Xmax(), window->Ymin(), window->Ymax()};
    Wheel(QPoint(100, 50), 60);
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("10"));
    Wheel(QPoint(100, 50), 60);
    const plotnik::Bounds after{window->Xmin(), window->Xmax(), window->Ymin(), window->Ymax()};
    EXPECT_NEAR(static_cast<double>(plotnik::XOfColumn(after, 331, 100)),
                static_cast<double>(plotnik::XOfColumn(before, 331, 100)), 1e-12);
    EXPECT_NEAR(static_cast<double>(plotnik::YOfRow(after, 331, 50)),
                static_cast<double>(plotnik::YOfRow(before, 331, 50)), 1e-12);
    EXPECT_NEAR(after.Xmax - after.Xmin, 10, 1e-12);
    EXPECT_NEAR(after.Ymax - after.Ymin, 10, 1e-12);
    EXPECT_EQ(window->Editxmin()->text(), QString::fromStdString(plotnik::FloatToStr(after.Xmin)));
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(WindowTrace, WheelBeyondTheDoubleRangeIsTheZoomKeysOverflow) {
    window->Editxmax()->setText(QStringLiteral("1e308"));
    Compute(QStringLiteral("x"));
    Wheel(QPoint(0, 330), -120);
    ASSERT_EQ(test::Errors().size(), 1u);
    EXPECT_EQ(test::Errors()[0].text, QStringLiteral("Floating point overflow."));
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

QString Text(QObject* o, QAccessible::Text t) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(t) : QStringLiteral("(none)");
}

TEST_F(WindowTrace, AssistiveToolsReadTheNamesAndThePoint) {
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
    EXPECT_EQ(Text(window->ColorBoxWykres(), QAccessible::Description), QStringLiteral("Kolor wykresu [F9]"));
    EXPECT_EQ(Text(window->ColorBoxOsie(), QAccessible::Description),
              QString::fromUtf8("Kolor osi układu współrzędnych"));

    // The readout panels read as their texts, and tell what they show.
    Compute(QStringLiteral("x*x"));
    Mouse(QEvent::MouseMove, QPoint(0, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(BaseName(window->StatusBar()->panel(1)), QStringLiteral("-10"));
    EXPECT_EQ(BaseName(window->StatusBar()->panel(2)), QStringLiteral("9.939577039"));
    EXPECT_EQ(Text(window->StatusBar()->panel(2), QAccessible::Description),
              QString::fromUtf8("Współrzędna y punktu"));

    // The point, after a click and after each step, in the boxes' words.
    Click(QPoint(0, 0));
    EXPECT_EQ(Text(window->Wykres(), QAccessible::Description), QStringLiteral("x = -10, f(x) = 100"));
    Key(Qt::Key_Right);
    EXPECT_EQ(Text(window->Wykres(), QAccessible::Description),
              QStringLiteral("x = -9.93957703927492, f(x) = 98.7951917196812"));
    Key(Qt::Key_End);
    EXPECT_EQ(Text(window->Wykres(), QAccessible::Description),
              QStringLiteral("x = 9.93957703927492, f(x) = 98.7951917196812"));
    QAccessible::setActive(false);
}

} // namespace
