// What is painted over the plot's picture, painted into a plain image: the
// rings of the points found, a tangent and the traced point's cross. No
// widget.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "plot_drawing.h"
#include "plot_overlay.h"

namespace {

using plotnik::Bounds;
using plotnik::PlotMark;
using plotnik::PlotOverlay;
using plotnik::PlotTangent;

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlackPixel = 0xFF000000;
constexpr QSize kSize{100, 100};
const Bounds kStart; // -10..10 both ways: 5 pixels a unit

QImage Painted(const PlotOverlay& overlay, const Bounds& bounds, QSize size, std::optional<int> column) {
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter p(&image);
    overlay.paint(p, bounds, size, column);
    p.end();
    return image;
}

std::vector<QPoint> Changed(const QImage& image) {
    std::vector<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite) points.emplace_back(x, y);
    return points;
}

TEST(PlotOverlay, RingAroundThePointInItsColour) {
    PlotOverlay overlay;
    overlay.setMarks({{0, 0, 0xFFFF0000}});
    const QImage image = Painted(overlay, kStart, kSize, std::nullopt);
    // x = 0 is column 50, y = 0 row trunc(99.5 - 10 * 5) = 49: the ring
    // about their centre (50.5, 49.5), 4.5 pixels out, its middle left alone.
    const std::vector<QPoint> changed = Changed(image);
    EXPECT_GT(changed.size(), 20u);
    for (const QPoint& q : changed) {
        const double distance = std::hypot(q.x() + 0.5 - 50.5, q.y() + 0.5 - 49.5);
        EXPECT_GT(distance, 2.5) << q.x() << "," << q.y();
        EXPECT_LT(distance, 6.5) << q.x() << "," << q.y();
        const QColor c(image.pixel(q));
        EXPECT_EQ(c.red(), 255) << q.x() << "," << q.y();
        EXPECT_LT(c.green(), 255) << q.x() << "," << q.y();
        EXPECT_EQ(c.green(), c.blue()) << q.x() << "," << q.y();
    }
    EXPECT_EQ(image.pixel(50, 49), kWhite);
    // The strongest pixels of the ring lie on its four sides.
    for (const QPoint q : {QPoint(55, 49), QPoint(45, 49), QPoint(50, 54), QPoint(50, 44)})
        EXPECT_LT(QColor(image.pixel(q)).green(), 160) << q.x() << "," << q.y();
}

// A proven answer's mark is filled: its middle takes the colour too, and
// nothing lies beyond the ring's outer edge.
TEST(PlotOverlay, FilledMarkForAProvenAnswer) {
    PlotOverlay overlay;
    PlotMark mark{0, 0, 0xFFFF0000};
    mark.filled = true;
    overlay.setMarks({mark});
    const QImage image = Painted(overlay, kStart, kSize, std::nullopt);
    EXPECT_EQ(image.pixel(50, 49), 0xFFFF0000u);
    for (const QPoint& q : Changed(image))
        EXPECT_LT(std::hypot(q.x() + 0.5 - 50.5, q.y() + 0.5 - 49.5), 6.5) << q.x() << "," << q.y();
}

// An undecided stretch lies on the x axis; one narrower than a pixel still
// shows a few.
TEST(PlotOverlay, UndecidedStretchesOnTheAxis) {
    PlotOverlay overlay;
    overlay.setMarks({}, std::nullopt, {{-2, 2}, {6, 6}});
    const QImage image = Painted(overlay, kStart, kSize, std::nullopt);
    // x = -2 .. 2 is columns 40 .. 60, the axis row 49.
    for (int column : {41, 50, 59})
        EXPECT_GT(QColor(image.pixel(column, 49)).red(), 150) << column;
    EXPECT_EQ(image.pixel(50, 40), kWhite);
    int narrow = 0;
    for (int column = 75; column <= 85; ++column)
        narrow += image.pixel(column, 49) != kWhite;
    EXPECT_GE(narrow, 3);
    EXPECT_LE(narrow, 6);
    EXPECT_TRUE(overlay.clearMarks());
    EXPECT_TRUE(overlay.stretches().empty());
}

TEST(PlotOverlay, MarksThatCannotBePlacedPaintNothing) {
    const struct {
        const char* what;
        PlotMark mark;
        Bounds bounds;
    } cases[] = {
        {"x beyond the right edge", {30, 0, 0xFF0000FF}, kStart},
        {"x beyond the left edge", {-12, 0, 0xFF0000FF}, kStart},
        {"no value", {0, std::numeric_limits<double>::quiet_NaN(), 0xFF0000FF}, kStart},
        {"an infinite value", {0, std::numeric_limits<double>::infinity(), 0xFF0000FF}, kStart},
        {"an infinite x", {std::numeric_limits<double>::infinity(), 0, 0xFF0000FF}, kStart},
        {"equal x bounds", {0, 0, 0xFF0000FF}, {1, 1, -10, 10}},
        {"equal y bounds", {0, 0, 0xFF0000FF}, {-10, 10, 3, 3}},
        // The scale leaves the double range: the curve cannot map it either.
        {"y range beyond the doubles", {0, 0, 0xFF0000FF}, {-10, 10, -1.5e308, 1.5e308}},
    };
    for (const auto& k : cases) {
        PlotOverlay overlay;
        overlay.setMarks({k.mark});
        EXPECT_TRUE(Changed(Painted(overlay, k.bounds, kSize, std::nullopt)).empty()) << k.what;
    }
    // A ring just past the edge still shows its inner half.
    PlotOverlay overlay;
    overlay.setMarks({{10.2, 0, 0xFF0000FF}});
    EXPECT_FALSE(Changed(Painted(overlay, kStart, kSize, std::nullopt)).empty());
    EXPECT_TRUE(overlay.clearMarks());
    EXPECT_FALSE(overlay.clearMarks());
    EXPECT_TRUE(Changed(Painted(overlay, kStart, kSize, std::nullopt)).empty());
}

// The cross inverts five pixels on each side of its centre, which it leaves.
void ExpectCross(const QImage& image, int column, int row, const char* what) {
    std::vector<QPoint> expected;
    for (int d = 1; d <= 5; ++d)
        for (const QPoint q : {QPoint(column - d, row), QPoint(column + d, row), QPoint(column, row - d),
                               QPoint(column, row + d)})
            if (image.rect().contains(q)) expected.push_back(q);
    const std::vector<QPoint> changed = Changed(image);
    EXPECT_EQ(changed.size(), expected.size()) << what;
    for (const QPoint& q : expected)
        EXPECT_EQ(image.pixel(q), kBlackPixel) << what << " " << q.x() << "," << q.y();
    EXPECT_EQ(image.pixel(column, row), kWhite) << what;
}

TEST(PlotOverlay, CrossAtTheTracedColumnAndTheToldValuesRow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        double value;
        int column;
        int crossColumn, crossRow;
    } cases[] = {
        // y = 5: row trunc(99.5 - 15 * 5) = 24.
        {"a value", 5, 20, 20, 24},
        // No value: the horizontal axis, row trunc(99.5 - 100 * 10 / 20) = 49.
        {"no value", nan, 70, 70, 49},
        // Far out the row is kept inside the plot, and so is the column.
        {"a value far above", 1e6, 30, 30, 0},
        {"a value far below", -std::numeric_limits<double>::infinity(), 30, 30, 99},
        {"a column past the edge", 0, 150, 99, 49},
    };
    for (const auto& k : cases) {
        PlotOverlay overlay;
        overlay.tellPoint(k.value, kStart, kSize);
        ExpectCross(Painted(overlay, kStart, kSize, k.column), k.crossColumn, k.crossRow, k.what);
    }
}

TEST(PlotOverlay, CrossOnlyForTheBoundsAndSizeItWasToldFor) {
    PlotOverlay overlay;
    EXPECT_TRUE(Changed(Painted(overlay, kStart, kSize, 20)).empty()) << "nothing told yet";
    overlay.tellPoint(5, kStart, kSize);
    ASSERT_FALSE(Changed(Painted(overlay, kStart, kSize, 20)).empty());
    EXPECT_TRUE(Changed(Painted(overlay, kStart, kSize, std::nullopt)).empty()) << "no column";
    EXPECT_TRUE(Changed(Painted(overlay, {-10, 10, -10, 11}, kSize, 20)).empty()) << "other bounds";
    EXPECT_TRUE(Changed(Painted(overlay, kStart, {100, 90}, 20)).empty()) << "another size";
    EXPECT_TRUE(Changed(Painted(overlay, kStart, {0, 0}, 20)).empty()) << "no plot";
    EXPECT_EQ(overlay.pointValue(), 5);
    overlay.forgetPoint();
    EXPECT_FALSE(overlay.pointKnown());
    EXPECT_TRUE(std::isnan(overlay.pointValue()));
    EXPECT_TRUE(Changed(Painted(overlay, kStart, kSize, 20)).empty()) << "forgotten";
}

// The tangent's pixels lie along its line as the curve maps values (5
// pixels a unit both ways, y = 0 at row 49.5 and x = 0 at column 50.5), in
// its colour, dashed: lit over a good part of its length, not all of it.
TEST(PlotOverlay, TangentAlongItsSlopeDashedInItsColour) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        PlotTangent tangent;
        bool shown;
    } cases[] = {
        {"rising", {1, 1, 2, 0xFFFF0000}, true},
        {"flat", {0, 0, 0, 0xFFFF0000}, true},
        {"falling gently", {-4, 3, -0.25, 0xFFFF0000}, true},
        {"steep", {2, -1, 7, 0xFFFF0000}, true},
        {"its point outside, its line across", {20, 20, 1, 0xFFFF0000}, true},
        {"flat above the plot", {0, 50, 0, 0xFFFF0000}, false},
        {"passing beside the plot", {30, 0, 1, 0xFFFF0000}, false},
        {"no slope", {0, 0, nan, 0xFFFF0000}, false},
        {"no point", {nan, 0, 1, 0xFFFF0000}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        PlotOverlay overlay;
        overlay.setMarks({}, k.tangent);
        const std::vector<QPoint> changed = Changed(Painted(overlay, kStart, kSize, std::nullopt));
        if (!k.shown) {
            EXPECT_TRUE(changed.empty());
            EXPECT_FALSE(plotnik::TangentSegment(k.tangent, kStart, kSize));
            continue;
        }
        // The line through the point's place with the slope in pixels (rows
        // grow downwards): a x + b y = c, normalised.
        const double px = 50.5 + 5 * k.tangent.x, py = 49.5 - 5 * k.tangent.y;
        const double norm = std::hypot(k.tangent.slope, 1.0);
        auto distance = [&](QPoint q) {
            const double dx = q.x() + 0.5 - px, dy = q.y() + 0.5 - py;
            return std::fabs(k.tangent.slope * dx + dy) / norm;
        };
        int left = 100, right = -1, top = 100, bottom = -1;
        for (const QPoint& q : changed) {
            EXPECT_LE(distance(q), 1.0) << q.x() << "," << q.y();
            EXPECT_EQ(QColor(Painted(overlay, kStart, kSize, std::nullopt).pixel(q)).rgb(), 0xFFFF0000u);
            left = std::min(left, q.x()), right = std::max(right, q.x());
            top = std::min(top, q.y()), bottom = std::max(bottom, q.y());
        }
        // Across the plot, one way or the other, with gaps.
        const int length = std::max(right - left, bottom - top) + 1;
        EXPECT_GE(length, 90);
        EXPECT_GT(changed.size(), static_cast<std::size_t>(length * 4 / 10));
        EXPECT_LT(changed.size(), static_cast<std::size_t>(length * 9 / 10));
    }
}

// At the point of tangency the line runs through the curve's own pixels:
// the curve of x^2 drawn, its tangent at x = 1 laid over it.
TEST(PlotOverlay, TangentTouchesTheCurveAtItsPoint) {
    QImage picture = plotnik::NewPicture(kSize, 1);
    picture.fill(kWhite);
    plotnik::PlotRecord record;
    plotnik::DrawCurve(picture, kStart, "x^2", Qt::black, &record);
    const auto& curve = std::get<plotnik::CurveDrawn>(record.layers.back());
    ASSERT_EQ(curve.runs.size(), 1u);
    const std::optional<QLineF> line = plotnik::TangentSegment({1, 1, 2, 0xFFFF0000}, kStart, kSize);
    ASSERT_TRUE(line);
    // Column 55 is x = 1; its neighbours stay within a pixel of the line too.
    for (int column = 54; column <= 56; ++column) {
        const double t = (column + 0.5 - line->x1()) / (line->x2() - line->x1());
        const double lineRow = line->y1() + t * (line->y2() - line->y1());
        const int curveRow = curve.runs[0].rows[static_cast<std::size_t>(column - curve.runs[0].column)];
        EXPECT_LE(std::fabs(curveRow + 0.5 - lineRow), 1.0) << column;
    }
}

// A tangent goes with the rings: replaced by the next answer, removed by a
// clear of the marks.
TEST(PlotOverlay, TangentGoesWithTheMarks) {
    PlotOverlay overlay;
    overlay.setMarks({{0, 0, 0xFFFF0000}}, PlotTangent{0, 0, 1, 0xFFFF0000});
    ASSERT_TRUE(overlay.tangent());
    EXPECT_TRUE(overlay.clearMarks());
    EXPECT_FALSE(overlay.tangent());
    EXPECT_FALSE(overlay.clearMarks());
    overlay.setMarks({}, PlotTangent{0, 0, 1, 0xFFFF0000});
    EXPECT_TRUE(overlay.clearMarks()) << "a tangent alone is something to clear";
    overlay.setMarks({}, PlotTangent{0, 0, 1, 0xFFFF0000});
    overlay.setMarks({{1, 1, 0xFF000000}});
    EXPECT_FALSE(overlay.tangent());
}

} // namespace
