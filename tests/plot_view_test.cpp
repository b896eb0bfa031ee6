// The plot view: the coordinate mapping, the picture read back as pixels
// (axes, curves, gaps, clamps, poles, mirroring, colours, redraws), the bound
// boxes, the readout, click and drag, and the square rule.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/functions.h"
#include "plot_mapping.h"
#include "window_support.h"

using plotnik::Bounds;
using test::Errors;
using test::WindowTest;

namespace {

using test::CountInColumn;
using test::CountPixels;
using test::kBlack;
using test::kGreen;

// A mouse event at any point, (0, 0) included, through the application's
// notify as the platform would deliver it.
void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Move(QWidget* w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
    Mouse(w, QEvent::MouseMove, p, Qt::NoButton, buttons);
}
void Click(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, p, button, button);
    Mouse(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

TEST(PlotMapping, AxesOfTheStartViewAndTheirEdges) {
    const Bounds start;
    EXPECT_EQ(plotnik::YAxisColumn(start, 331), 166);
    EXPECT_EQ(plotnik::XAxisRow(start, 331), 165);
    // W * -Xmin / (Xmax - Xmin) for W = 100: -1.4 gives column 0, -1.5 gives
    // -1 (not drawn), 99.4 gives 99, 99.5 gives 100 (not drawn).
    const std::pair<Bounds, std::int32_t> columns[] = {
        {{1.4, 101.4, -1, 1}, 0},
        {{1.5, 101.5, -1, 1}, -1},
        {{-0.4, 99.6, -1, 1}, 0},
        {{-99.4, 0.6, -1, 1}, 99},
        {{-99.5, 0.5, -1, 1}, 100},
        // Mirrored.
        {{10, -10, -1, 1}, 50},
    };
    for (const auto& [p, column] : columns)
        EXPECT_EQ(plotnik::YAxisColumn(p, 100), column) << p.Xmin;
    EXPECT_FALSE(plotnik::YAxisColumn({3, 3, -1, 1}, 100).has_value());
    EXPECT_FALSE(plotnik::XAxisRow({-1, 1, 2, 2}, 100).has_value());
}

TEST(PlotMapping, ColumnsRowsAndValues) {
    const Bounds start;
    EXPECT_EQ(plotnik::XOfColumn(start, 331, 0), -10);
    EXPECT_NEAR(static_cast<double>(plotnik::XOfColumn(start, 331, 330)), 9.939577039274924, 1e-15);
    EXPECT_NEAR(static_cast<double>(plotnik::YOfRow(start, 331, 0)), 3290.0 / 331, 1e-15);
    EXPECT_EQ(plotnik::YOfRow(start, 331, 330), -10);
    const double scale = 331 / 20.0;
    // The clamp band's edges, +-20, land half a height outside the view.
    EXPECT_EQ(plotnik::RowOfValue(20, -10, scale, 331), -166);
    EXPECT_EQ(plotnik::RowOfValue(-20, -10, scale, 331), 496);
    EXPECT_EQ(plotnik::RowOfValue(10, -10, scale, 331), 0);
    EXPECT_EQ(plotnik::RowOfValue(-10, -10, scale, 331), 330);
    // The scale is the double nearest 16.55, a hair above it: the value 0
    // lands one row above the horizontal axis (row 165).
    EXPECT_EQ(plotnik::RowOfValue(0, -10, scale, 331), 164);
}

TEST(PlotMapping, ColumnOfXInvertsXOfColumn) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        Bounds bounds;
        int W;
        double x;
        std::optional<double> column;
    } cases[] = {
        {{}, 331, -10, 0},
        {{}, 331, 10, 331},
        {{}, 331, 0, 165.5},
        {{}, 100, 2.5, 62.5},
        // Outside the view: columns beyond its edges, unclamped.
        {{}, 100, -15, -25},
        {{}, 100, 30, 200},
        // Mirrored: x grows to the left.
        {{10, -10, -1, 1}, 100, 5, 25},
        {{10, -10, -1, 1}, 100, -10, 100},
        // Equal bounds, and results beyond the double range: none.
        {{3, 3, -1, 1}, 100, 3, std::nullopt},
        {{}, 100, inf, std::nullopt},
        {{}, 100, -inf, std::nullopt},
        {{-1e308, 1e308, -1, 1}, 100, 1.7e308, std::nullopt},
    };
    for (const auto& k : cases)
        EXPECT_EQ(plotnik::ColumnOfX(k.bounds, k.W, k.x), k.column) << k.bounds.Xmin << " " << k.x;
    // Each column's x maps back to the column.
    const Bounds odd{-3.7, 12.1, -1, 1};
    for (int c : {0, 1, 57, 330}) {
        const std::optional<double> back =
            plotnik::ColumnOfX(odd, 331, plotnik::ToDouble(plotnik::XOfColumn(odd, 331, c)));
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(*back, c, 1e-9) << c;
    }
}

TEST(PlotMapping, BoundsAreEqualWhenAllFourAre) {
    const Bounds start;
    EXPECT_EQ(start, Bounds({-10, 10, -10, 10}));
    for (double Bounds::*bound : {&Bounds::Xmin, &Bounds::Xmax, &Bounds::Ymin, &Bounds::Ymax}) {
        Bounds other = start;
        other.*bound = 0.5;
        EXPECT_NE(other, start);
    }
    // As doubles compare: -0 is 0.
    EXPECT_EQ(Bounds({-0.0, 10, -10, 10}), Bounds({0.0, 10, -10, 10}));
}

class PlotViewTest : public WindowTest {
  protected:
    void Compute(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    QRgb Background() const { return window->palette().color(QPalette::Button).rgb(); }
};

TEST_F(PlotViewTest, StartViewShowsTheTwoAxesOnly) {
    const QImage picture = Screen();
    ASSERT_EQ(picture.size(), QSize(331, 331));
    for (int i = 0; i < 331; ++i) {
        EXPECT_EQ(picture.pixel(166, i), kGreen) << "row " << i;
        EXPECT_EQ(picture.pixel(i, 165), kGreen) << "column " << i;
    }
    EXPECT_EQ(CountPixels(picture, kGreen), 331 + 330);
    EXPECT_EQ(CountPixels(picture, Background()), 331 * 331 - 661);
}

TEST_F(PlotViewTest, CurveOfXRunsAlongTheDiagonal) {
    Compute(QStringLiteral("x"));
    const QImage picture = Screen();
    for (int c = 0; c < 331; ++c)
        EXPECT_EQ(picture.pixel(c, 330 - c), kBlack) << "column " << c;
    EXPECT_EQ(CountPixels(picture, kBlack), 331);
}

TEST_F(PlotViewTest, UndefinedPartStaysEmpty) {
    // The square root is undefined left of 0: columns 0 to 165.
    Compute(QStringLiteral("sqr(x)"));
    const QImage picture = Screen();
    for (int c = 0; c <= 165; ++c)
        EXPECT_EQ(CountInColumn(picture, c, kBlack), 0) << "column " << c;
    for (int c = 166; c < 331; ++c)
        EXPECT_GT(CountInColumn(picture, c, kBlack), 0) << "column " << c;
}

TEST_F(PlotViewTest, GapStartsAfreshWithAMove) {
    // Defined on both sides of a NaN stretch: no line bridges it.
    Compute(QStringLiteral("sqr(x*x-25)"));
    const QImage picture = Screen();
    int empty = 0;
    for (int c = 0; c < 331; ++c)
        empty += CountInColumn(picture, c, kBlack) == 0;
    // |x| < 5 is about half the columns.
    EXPECT_GT(empty, 160);
    EXPECT_LT(empty, 168);
    EXPECT_EQ(CountInColumn(picture, 165, kBlack), 0);
}

TEST_F(PlotViewTest, InfinitiesAreClampedOutsideTheView) {
    // An unknown word is +infinity to the engine; acot(0) too.
    for (const char* f : {"m", "0-acot(0)", "x*0+1e300", "0-1e300", "-acot(x-x)"}) {
        Compute(QString::fromLatin1(f));
        EXPECT_EQ(CountPixels(Screen(), kBlack), 0) << f;
    }
    // 1/int(x) is +infinity for |x| < 1 (columns 149 to 182) and 1/k beside
    // it: the curve climbs out of the view at the top and comes back down.
    Compute(QStringLiteral("1/int(x)"));
    const QImage picture = Screen();
    EXPECT_TRUE(picture.pixel(148, 0) == kBlack || picture.pixel(149, 0) == kBlack);
    EXPECT_TRUE(picture.pixel(182, 0) == kBlack || picture.pixel(183, 0) == kBlack);
    for (int c = 150; c <= 181; ++c)
        EXPECT_EQ(CountInColumn(picture, c, kBlack), 0) << "column " << c;
    // Column 100: int(x) = -3, so the value is -1/3, in row 170.
    EXPECT_EQ(picture.pixel(100, 170), kBlack);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotViewTest, LineCrossesAPoleFromBandToBand) {
    Compute(QStringLiteral("1/x"));
    const QImage picture = Screen();
    // Column 165 is just left of 0 (large negative), 166 just right.
    for (int r = 0; r < 331; ++r)
        EXPECT_TRUE(picture.pixel(165, r) == kBlack || picture.pixel(166, r) == kBlack) << "row " << r;
}

TEST_F(PlotViewTest, MinimumAboveMaximumMirrorsThePlot) {
    window->Editxmin()->setText(QStringLiteral("10"));
    window->Editxmax()->setText(QStringLiteral("-10"));
    Compute(QStringLiteral("x"));
    EXPECT_EQ(window->Xmin(), 10);
    EXPECT_EQ(window->Xmax(), -10);
    const QImage picture = Screen();
    EXPECT_EQ(picture.pixel(0, 0), kBlack);
    for (int c = 1; c < 331; ++c)
        EXPECT_EQ(picture.pixel(c, c - 1), kBlack) << "column " << c;
    EXPECT_EQ(picture.pixel(166, 300), kGreen);
}

TEST_F(PlotViewTest, YMinimumAboveMaximumShowsNoCurveButTheAxes) {
    window->Editymin()->setText(QStringLiteral("10"));
    window->Editymax()->setText(QStringLiteral("-10"));
    Compute(QStringLiteral("x"));
    window->Buttonczysc()->click();
    Compute(QStringLiteral("x"));
    const QImage picture = Screen();
    EXPECT_EQ(CountPixels(picture, kBlack), 0);
    EXPECT_EQ(CountInColumn(picture, 166, kGreen), 331);
}

TEST_F(PlotViewTest, ComputesDrawOverEachOtherUntilARepaint) {
    Compute(QStringLiteral("x"));
    window->ColorBoxWykres()->setCurrentIndex(9); // Red
    Compute(QStringLiteral("-x"));
    QImage picture = Screen();
    EXPECT_EQ(picture.pixel(10, 320), kBlack);
    EXPECT_EQ(picture.pixel(10, 9), 0xFFFF0000u);
    // A resize rebuilds the picture with the current curve only.
    window->resize(window->width() + 40, window->height() + 40);
    picture = Screen();
    ASSERT_EQ(picture.size(), QSize(371, 371));
    EXPECT_EQ(CountPixels(picture, kBlack), 0);
    EXPECT_GT(CountPixels(picture, 0xFFFF0000u), 360);
}

TEST_F(PlotViewTest, ClearLeavesTheAxesInTheirColour) {
    Compute(QStringLiteral("x"));
    window->ColorBoxOsie()->setCurrentIndex(12); // Blue
    // Changing a colour redraws nothing.
    EXPECT_EQ(Screen().pixel(166, 10), kGreen);
    QTest::mouseClick(window->Buttonczysc(), Qt::LeftButton);
    const QImage picture = Screen();
    EXPECT_EQ(CountPixels(picture, kBlack), 0);
    EXPECT_EQ(CountPixels(picture, kGreen), 0);
    EXPECT_EQ(CountInColumn(picture, 166, 0xFF0000FFu), 331);
    // The clear does not change the texts.
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("x"));
}

TEST_F(PlotViewTest, RepaintDrawsTheBoxTextAsItStands) {
    // Not lower-cased: the capital X is not replaced and is +infinity.
    window->ComboBoxfx()->setEditText(QStringLiteral("x/2"));
    window->Repaint();
    QImage picture = Screen();
    EXPECT_EQ(picture.pixel(0, 247), kBlack);
    window->ComboBoxfx()->setEditText(QStringLiteral("X"));
    window->Repaint();
    EXPECT_EQ(CountPixels(Screen(), kBlack), 0);
}

TEST_F(PlotViewTest, BoundBoxIsReadThroughTheEngineOnLeaving) {
    window->Editxmax()->setFocus();
    window->Editxmax()->selectAll();
    QTest::keyClicks(window->Editxmax(), QStringLiteral("2*pi"));
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("2*pi"));
    QTest::keyClick(window->Editxmax(), Qt::Key_Tab);
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("6.28318530717959"));
    EXPECT_EQ(window->Xmax(), 6.28318530717959);
    // Leaving a box reads all four, also when its own text did not change.
    window->Editymin()->setText(QStringLiteral("1/3"));
    window->Editymax()->setFocus();
    window->Editxmin()->setFocus();
    EXPECT_EQ(window->Editymin()->text(), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(window->Ymin(), 0.333333333333333);
    // Shift+Enter in a box is no leaving.
    window->Editymax()->setText(QStringLiteral("2+2"));
    QTest::keyClick(window->Editxmin(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->Editymax()->text(), QStringLiteral("2+2"));
    // The focus taken away is.
    window->Editxmin()->clearFocus();
    EXPECT_EQ(window->Editymax()->text(), QStringLiteral("4"));
}

TEST_F(PlotViewTest, BoundTextsWithoutAFiniteValueFallBack) {
    const struct {
        const char* xmin;
        const char* xmax;
        const char* ymin;
        const char* ymax;
        Bounds result;
        const char* texts[4];
    } cases[] = {
        {"1/3",
         "m",
         "sqr(-1)",
         "-m",
         {0.333333333333333, 10, -10, 10},
         {"0.333333333333333", "10", "-10", "10"}},
        // A run that begins with a space is no number but an unknown word.
        {" 2", "1e300*1", "-5", "(1", {-10, 1e300, -5, 0}, {"-10", "1E300", "-5", "0"}},
    };
    for (const auto& p : cases) {
        window->Editxmin()->setText(QString::fromLatin1(p.xmin));
        window->Editxmax()->setText(QString::fromLatin1(p.xmax));
        window->Editymin()->setText(QString::fromLatin1(p.ymin));
        window->Editymax()->setText(QString::fromLatin1(p.ymax));
        window->AktualizujPrzedzialy();
        EXPECT_EQ(window->Xmin(), p.result.Xmin);
        EXPECT_EQ(window->Xmax(), p.result.Xmax);
        EXPECT_EQ(window->Ymin(), p.result.Ymin);
        EXPECT_EQ(window->Ymax(), p.result.Ymax);
        const QLineEdit* fields[] = {window->Editxmin(), window->Editxmax(), window->Editymin(),
                                     window->Editymax()};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(fields[i]->text(), QString::fromLatin1(p.texts[i]));
    }
}

TEST_F(PlotViewTest, EmptyBoundBoxStopsTheReadingAndIsReportedOnEveryMove) {
    window->Editxmin()->setText(QStringLiteral("2/2"));
    window->Editxmax()->setText(QStringLiteral("5"));
    window->Editymin()->setText(QString());
    window->Editymax()->setText(QStringLiteral("7"));
    Move(window->Wykres(), QPoint(10, 10));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].title, QStringLiteral("Plotnik"));
    EXPECT_EQ(window->Xmin(), 1);
    EXPECT_EQ(window->Xmax(), 5);
    EXPECT_EQ(window->Ymin(), -10);
    EXPECT_EQ(window->Ymax(), 10);
    EXPECT_EQ(window->Editxmin()->text(), QStringLiteral("2/2"));
    QTest::mouseMove(window->Wykres(), QPoint(20, 20));
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1].text, Errors()[0].text);
    // The program goes on: with a text in the box the readout works again.
    window->Editymin()->setText(QStringLiteral("-10"));
    Move(window->Wykres(), QPoint(0, 330));
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(window->StatusBar()->text(1), QStringLiteral("1"));
    EXPECT_EQ(window->StatusBar()->text(2), QStringLiteral("-10"));
}

TEST_F(PlotViewTest, EmptyBoundBoxIsNamedInItsMessageWhenMovingAndWhenLeaving) {
    QLineEdit* const fields[] = {window->Editxmin(), window->Editxmax(), window->Editymin(),
                                 window->Editymax()};
    const char* const names[] = {"Xmin", "Xmax", "Ymin", "Ymax"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        window->ComboBoxfx()->setFocus();
        Errors().clear();
        const QString before = fields[i]->text();
        fields[i]->clear();
        const QString text = QString::fromUtf8("Pole %1 jest puste: wpisz w nie liczbę lub wyrażenie.")
                                 .arg(QLatin1String(names[i]));
        Move(window->Wykres(), QPoint(5, 5));
        Move(window->Wykres(), QPoint(6, 5));
        // Leaving the empty box itself, and leaving another box.
        fields[i]->setFocus();
        fields[(i + 1) % 4]->setFocus();
        fields[(i + 2) % 4]->setFocus();
        ASSERT_EQ(Errors().size(), 4u);
        for (const test::CollectedError& b : Errors()) {
            EXPECT_EQ(b.title, QStringLiteral("Plotnik"));
            EXPECT_EQ(b.text, text);
        }
        fields[i]->setText(before);
    }
}

TEST_F(PlotViewTest, OnlyTheFocusedBoxShowsACaretAfterTheEmptyBoundBox) {
    // A steady caret, so that the picture of a box tells whether it shows one.
    const int blinking = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    window->Editymin()->clear();
    window->ComboBoxfx()->setFocus();
    const QImage withoutCursor = window->Editxmin()->grab().toImage();
    window->Editxmin()->setFocus();
    ASSERT_NE(window->Editxmin()->grab().toImage(), withoutCursor) << "a focused box shows its caret";
    window->Editxmax()->setFocus();
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(window->Editxmax()->hasFocus());
    EXPECT_EQ(window->Editxmin()->grab().toImage(), withoutCursor);
    QApplication::setCursorFlashTime(blinking);
}

TEST_F(PlotViewTest, BoxesWrittenByTheProgramShowTheirBeginning) {
    // Long numbers: each box is left with its cursor at the start.
    window->Editxmin()->setText(QStringLiteral("1/3"));
    window->Editxmax()->setText(QStringLiteral("2*pi"));
    window->Editymax()->setFocus();
    window->ComboBoxfx()->setFocus();
    EXPECT_EQ(window->Editxmin()->text(), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("6.28318530717959"));
    window->ComboBoxx()->setEditText(QStringLiteral("1/7"));
    window->ComboBoxfx()->setEditText(QStringLiteral("x/3"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return);
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("0.142857142857143"));
    for (QLineEdit* pole : {window->Editxmin(), window->Editxmax(), window->ComboBoxfx()->lineEdit(),
                            window->ComboBoxx()->lineEdit(), window->Editwynik()})
        EXPECT_EQ(pole->cursorPosition(), 0) << pole->text().toStdString();
    // The leading digits are what the narrow box shows.
    EXPECT_LT(window->Editxmin()->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8);

    // Zoom and click write boxes too.
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_F12);
    EXPECT_EQ(window->Editxmin()->text().size(), 17);
    Click(window->Wykres(), QPoint(100, 100));
    for (QLineEdit* pole : {window->Editxmin(), window->Editxmax(), window->Editymin(), window->Editymax(),
                            window->ComboBoxx()->lineEdit(), window->Editwynik()})
        EXPECT_EQ(pole->cursorPosition(), 0) << pole->text().toStdString();
}

TEST_F(PlotViewTest, ReadoutShowsTheCoordinatesUnderThePointer) {
    const struct {
        QPoint point;
        const char* x;
        const char* y;
    } cases[] = {
        {{0, 0}, "-10", "9.939577039"},
        {{330, 330}, "9.939577039", "-10"},
        {{166, 165}, "0.03021148", "-0.03021148"},
        {{165, 164}, "-0.03021148", "0.03021148"},
    };
    for (const auto& p : cases) {
        Move(window->Wykres(), p.point);
        EXPECT_EQ(window->StatusBar()->text(1), QString::fromLatin1(p.x)) << p.point.x();
        EXPECT_EQ(window->StatusBar()->text(2), QString::fromLatin1(p.y)) << p.point.y();
    }
    // Far out, the readout is shown unrounded rather than wrong.
    window->Editxmin()->setText(QStringLiteral("-1e12"));
    Move(window->Wykres(), QPoint(0, 0));
    EXPECT_EQ(window->StatusBar()->text(1), QStringLiteral("-1000000000000"));
}

TEST_F(PlotViewTest, ClickSetsXAndShowsTheValue) {
    window->ComboBoxfx()->setEditText(QStringLiteral("X*2"));
    window->ComboBoxfx()->setFocus();
    const QImage before = window->Wykres()->picture().copy();
    QTest::mouseClick(window->Wykres(), Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("-3.95770392749245"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("-7.9154078549849"));
    // No history and no drawing; the focus goes to the plot alone, for the
    // keyboard trace (its marker is painted over the picture, not into it).
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    EXPECT_EQ(window->ComboBoxx()->count(), 0);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("X*2"));
    EXPECT_TRUE(window->Wykres()->hasFocus());
    EXPECT_EQ(window->Wykres()->picture(), before);

    // The right button alone does nothing.
    QTest::mouseClick(window->Wykres(), Qt::RightButton, {}, QPoint(0, 50));
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("-3.95770392749245"));
    // Pressed while the left one is held, it acts as the left one would.
    Mouse(window->Wykres(), QEvent::MouseButtonPress, QPoint(0, 50), Qt::RightButton,
          Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("-10"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("-20"));
}

TEST_F(PlotViewTest, ClickShowsSpecialValuesAsTheyAre) {
    const std::pair<const char*, const char*> cases[] = {
        {"sqr(x)", "NAN"}, {"m", "INF"}, {"0-acot(x-x)", "-INF"}, {"", "0"}, {"x+10", "0"}};
    for (const auto& [f, result] : cases) {
        window->ComboBoxfx()->setEditText(QString::fromLatin1(f));
        Click(window->Wykres(), QPoint(0, 0));
        EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("-10")) << f;
        EXPECT_EQ(window->Editwynik()->text(), QString::fromLatin1(result)) << f;
    }
}

TEST_F(PlotViewTest, DragWithTheLeftButtonFollowsThePointer) {
    window->ComboBoxfx()->setEditText(QStringLiteral("x*x"));
    QTest::mousePress(window->Wykres(), Qt::LeftButton, {}, QPoint(0, 100));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("100"));
    for (int c : {10, 200, 331}) {
        QTest::mouseMove(window->Wykres(), QPoint(c, 100));
        const double x = -10 + c * 20.0 / 331;
        EXPECT_EQ(window->ComboBoxx()->currentText().toDouble(),
                  std::stod(QString::number(x, 'g', 15).toStdString()));
        EXPECT_NEAR(window->Editwynik()->text().toDouble(), x * x, 1e-9);
    }
    QTest::mouseRelease(window->Wykres(), Qt::LeftButton, {}, QPoint(331, 100));
    const QString afterRelease = window->ComboBoxx()->currentText();
    QTest::mouseMove(window->Wykres(), QPoint(50, 100));
    EXPECT_EQ(window->ComboBoxx()->currentText(), afterRelease);
}

TEST_F(PlotViewTest, SquareRuleEnlargesTheOtherSide) {
    const std::pair<QSize, QSize> cases[] = {
        // Wider than high: taller; higher than wide: wider.
        {{339 + 161, 508}, {500, 669}},
        {{339, 508 + 92}, {431, 600}},
    };
    for (const auto& [asked, result] : cases) {
        window->resize(339, 508);
        ASSERT_EQ(window->Wykres()->size(), QSize(331, 331));
        window->resize(asked);
        EXPECT_EQ(window->size(), result);
        EXPECT_EQ(window->Wykres()->width(), window->Wykres()->height());
        EXPECT_EQ(window->SzerWykresu(), window->Wykres()->width());
    }
    // Shrinking both sides together is allowed.
    window->resize(339, 508);
    EXPECT_EQ(window->size(), QSize(339, 508));
    // Hidden plot: no square rule.
    window->PanelWykres()->hide();
    window->resize(400, 508);
    EXPECT_EQ(window->size(), QSize(400, 508));
}

TEST_F(PlotViewTest, EqualBoundsDrawTheOtherAxisAndReportOnce) {
    window->Editymin()->setText(QStringLiteral("5"));
    window->Editymax()->setText(QStringLiteral("5"));
    Compute(QStringLiteral("x"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(Errors()[0].title, QStringLiteral("Plotnik"));
    // The rebuilt picture: background and the vertical axis only.
    window->Repaint();
    QApplication::processEvents();
    window->Repaint();
    window->resize(window->width() + 10, window->height() + 10);
    QApplication::processEvents();
    const QImage picture = Screen();
    EXPECT_EQ(CountPixels(picture, kBlack), 0);
    // W = 341: the axis lies in column trunc(341 * 10 / 20 + 0.5).
    EXPECT_EQ(CountInColumn(picture, 171, kGreen), picture.height());
    EXPECT_EQ(CountPixels(picture, kGreen), picture.height());
    // The repaints reported it once between them.
    EXPECT_EQ(Errors().size(), 2u);
}

// Collects Qt's warnings, such as a second painter opened on the picture.
class QtWarnings {
  public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::Save); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& List() {
        static QStringList list;
        return list;
    }

  private:
    static void Save(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg) List().append(text);
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(PlotViewTest, RangeErrorBoxThatResizesTheWindowWaitsUntilTheDrawingIsOver) {
    // F2 once (radians) and hsin(x*100): most columns overflow. The first
    // box shown resizes the window and repaints the plot at once.
    QtWarnings::List().clear();
    QtWarnings warnings;
    int inDrawing = 0;
    test::OtherErrorDisplay replacements([&](const QString& title, const QString& text) {
        inDrawing += window->Wykres()->isDrawing();
        Errors().push_back({title, text});
        if (Errors().size() == 1) {
            window->resize(window->width() + 30, window->height() + 30);
            window->Wykres()->repaint();
        }
    });
    window->ComboBoxfx()->setFocus();
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_F2);
    ASSERT_EQ(plotnik::TrybKata, 1);
    QTest::keyClicks(window->ComboBoxfx(), QStringLiteral("hsin(x*100)"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return);
    EXPECT_TRUE(Errors().empty()) << "no box while the action draws";
    QApplication::processEvents();
    QApplication::processEvents();

    EXPECT_EQ(inDrawing, 0);
    EXPECT_TRUE(QtWarnings::List().isEmpty()) << QtWarnings::List().join('\n').toStdString();
    // One box for the compute action's drawing, one for the rebuild the
    // resize asked for, however many columns overflowed.
    ASSERT_EQ(Errors().size(), 2u);
    for (const test::CollectedError& b : Errors()) {
        EXPECT_EQ(b.text, QStringLiteral("sinh: OVERFLOW error"));
        EXPECT_EQ(b.title, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }
    // The program goes on with the resized picture: axes and curve.
    EXPECT_EQ(window->Wykres()->size(), QSize(361, 361));
    const QImage picture = Screen();
    ASSERT_EQ(picture.size(), QSize(361, 361));
    // The axes cross at column 181 and row 180, each drawn along the whole
    // picture; the curve climbs through the view beside the vertical axis,
    // over columns 179 to 181, from the bottom row to the top row.
    auto axisOrCurve = [](QRgb p) { return p == kGreen || p == kBlack; };
    for (int i = 0; i < 361; ++i) {
        EXPECT_TRUE(axisOrCurve(picture.pixel(181, i))) << "row " << i;
        EXPECT_TRUE(axisOrCurve(picture.pixel(i, 180))) << "column " << i;
    }
    EXPECT_GT(CountInColumn(picture, 181, kGreen), 300);
    EXPECT_EQ(CountPixels(picture, kBlack), 361);
    for (int r : {0, 360}) {
        int blacks = 0;
        for (int c = 179; c <= 181; ++c)
            blacks += picture.pixel(c, r) == kBlack;
        EXPECT_EQ(blacks, 1) << "row " << r;
    }
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
}

TEST(PlotPicture, PictureIsNeitherRebuiltNorReallocatedWhileBeingDrawn) {
    test::App();
    plotnik::PlotView box;
    int rebuilds = 0;
    QObject::connect(&box, &plotnik::PlotView::rebuildRequested, [&] {
        ++rebuilds;
        box.picture().fill(Qt::white);
    });
    box.resize(40, 30);
    ASSERT_EQ(box.picture().size(), QSize(40, 30));
    ASSERT_EQ(rebuilds, 1);
    {
        plotnik::PlotView::Drawing drawing(box);
        QImage& picture = box.picture();
        const uchar* pixels = picture.constBits();
        EXPECT_TRUE(box.isDrawing());
        // Resized and asked to repaint in the middle of the drawing.
        box.resize(60, 50);
        box.invalidate();
        box.repaint();
        EXPECT_EQ(&box.picture(), &picture);
        EXPECT_EQ(box.picture().size(), QSize(40, 30));
        EXPECT_EQ(box.picture().constBits(), pixels);
        EXPECT_EQ(rebuilds, 1);
        EXPECT_TRUE(box.isStale());
    }
    // The resize takes effect once the drawing is over.
    EXPECT_FALSE(box.isDrawing());
    EXPECT_EQ(box.picture().size(), QSize(60, 50));
    EXPECT_EQ(rebuilds, 2);
}

TEST_F(PlotViewTest, FaultWhileRepaintingIsReportedOnceAndKeepsWhatWasDrawn) {
    // Overflow from x = 0 on: the columns left of it stay drawn.
    window->ComboBoxfx()->setEditText(QStringLiteral("x+1e300*nad(x/100)*1e300"));
    window->Repaint();
    QApplication::processEvents();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("Floating point overflow."));
    const QImage picture = Screen();
    EXPECT_GT(CountPixels(picture, kBlack), 100);
    for (int c = 0; c < 166; ++c)
        EXPECT_EQ(picture.pixel(c, 330 - c), kBlack) << c;
    for (int c = 167; c < 331; ++c)
        EXPECT_EQ(CountInColumn(picture, c, kBlack), 0) << c;
    window->Repaint();
    window->resize(window->width() + 20, window->height() + 20);
    QApplication::processEvents();
    EXPECT_EQ(Errors().size(), 1u);
}

} // namespace
