// The plot on a scaled screen: the picture holds r x r device pixels per
// logical one, the samples stay one per logical column at the same points,
// and the lines through them are one device pixel wide.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>

#include "engine/number_text.h"
#include "plot_drawing.h"
#include "plot_mapping.h"
#include "window_support.h"

namespace {

// The whole binary runs on a screen scaled by 2, set before the application
// object exists.
const bool kScale = qputenv("QT_SCALE_FACTOR", "2");

using test::CountInColumn;
using test::CountInRow;
using test::kBlack;
using test::kGreen;
using test::kWhite;

TEST(HiDpiPicture, SizeForARatioAndBack) {
    const struct {
        QSize logical;
        double r;
        QSize device;
    } cases[] = {
        {{331, 331}, 1, {331, 331}},    {{331, 331}, 2, {662, 662}}, {{331, 200}, 1.5, {497, 300}},
        {{331, 331}, 1.25, {414, 414}}, {{100, 7}, 3, {300, 21}},    {{331, 331}, 0.5, {331, 331}},
    };
    for (const auto& p : cases) {
        const QImage picture = plotnik::NewPicture(p.logical, p.r);
        EXPECT_EQ(picture.size(), p.device) << p.r;
        EXPECT_EQ(plotnik::LogicalSize(picture), p.logical) << p.r;
    }
}

TEST(HiDpiPicture, RatioTwoKeepsEverySampleAndDrawsOneDevicePixelLines) {
    QImage picture = plotnik::NewPicture({331, 331}, 2);
    ASSERT_EQ(picture.size(), QSize(662, 662));
    plotnik::FillBackground(picture, Qt::white);
    const plotnik::Bounds start;
    plotnik::DrawAxes(picture, start, QColor(kGreen));

    // The axes of the 331-pixel view, column 166 and row 165, each one
    // device pixel wide at the logical pixel's first device pixel.
    EXPECT_EQ(CountInColumn(picture, 332, kGreen), 662);
    EXPECT_EQ(CountInRow(picture, 330, kGreen), 662);
    for (int beside : {331, 333})
        EXPECT_EQ(CountInColumn(picture, beside, kGreen), 1) << beside;
    for (int beside : {329, 331})
        EXPECT_EQ(CountInRow(picture, beside, kGreen), 1) << beside;

    plotnik::DrawCurve(picture, start, "x", QColor(kBlack));
    // The curve of x: the sample of column c is row 330 - c, as on a plain
    // screen, and the line between samples is a diagonal one device pixel
    // wide, not steps of 2 x 2 blocks.
    for (int c = 0; c < 331; ++c)
        EXPECT_EQ(picture.pixel(2 * c, 2 * (330 - c)), kBlack) << "column " << c;
    for (int x = 0; x <= 660; ++x)
        EXPECT_EQ(CountInColumn(picture, x, kBlack), 1) << "device column " << x;
    EXPECT_EQ(CountInColumn(picture, 661, kBlack), 0);
    EXPECT_EQ(picture.pixel(1, 659), kBlack);
    EXPECT_EQ(picture.pixel(1, 660), kWhite);
}

class HiDpiWindow : public test::WindowTest {};

TEST_F(HiDpiWindow, PictureHasTheScreensPixelsWhileClicksAndReadoutStayLogical) {
    ASSERT_TRUE(kScale);
    ASSERT_EQ(window->Wykres()->devicePixelRatioF(), 2);
    window->ComboBoxfx()->setEditText(QStringLiteral("x"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    const QImage& picture = window->Wykres()->picture();
    const QSize logical = window->Wykres()->size();
    ASSERT_GT(logical.width(), 100);
    EXPECT_EQ(picture.devicePixelRatio(), 2);
    EXPECT_EQ(picture.size(), 2 * logical);
    EXPECT_EQ(plotnik::LogicalSize(picture), logical);
    const int W = logical.width(), H = logical.height();
    const plotnik::Bounds start;
    // The vertical axis: one device column at its logical column's first.
    const int os = 2 * *plotnik::YAxisColumn(start, W);
    EXPECT_GT(CountInColumn(picture, os, kGreen), H);
    EXPECT_LE(CountInColumn(picture, os - 1, kGreen), 1);
    EXPECT_LE(CountInColumn(picture, os + 1, kGreen), 1);
    // The screen shows the picture pixel for pixel.
    EXPECT_EQ(window->Wykres()->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);

    // The pointer and the click at the top-left logical pixel.
    const QPoint p(0, 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), window->Wykres()->mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->Wykres(), &move);
    EXPECT_EQ(window->StatusBar()->text(1), QStringLiteral("-10"));
    EXPECT_EQ(window->StatusBar()->text(2), QString::fromStdString(plotnik::FloatToStr(plotnik::RoundTo(
                                                static_cast<double>(plotnik::YOfRow(start, H, 0)), -9))));
    // The value table has a row per plot column, not per device column.
    ASSERT_TRUE(window->SavePlotAs(FilePath(QStringLiteral("tabela.tsv"))));
    EXPECT_EQ(test::ReadBytes(FilePath(QStringLiteral("tabela.tsv"))).count('\n'), W);

    QTest::mouseClick(window->Wykres(), Qt::LeftButton, Qt::NoModifier, QPoint(W - 1, 3));
    EXPECT_EQ(window->ComboBoxx()->currentText(),
              QString::fromStdString(
                  plotnik::FloatToStr(static_cast<double>(plotnik::XOfColumn(start, W, W - 1)))));
}

} // namespace
