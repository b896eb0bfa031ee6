// The plot's one geometry: the record's runs and axes as strokes through
// pixel centres, the whole record in drawing order, and the same strokes
// painted by the raster and by a vector medium.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/faults.h"
#include "engine/functions.h"
#include "plot_drawing.h"
#include "plot_geometry.h"
#include "test_support.h"

using namespace plotnik;

namespace {

using Pixels = std::vector<QPoint>;

std::vector<Pixels> PixelsOf(const PlotLayer& layer) {
    std::vector<Pixels> strokes;
    for (const Stroke& s : layer.strokes)
        strokes.push_back(s.pixels);
    return strokes;
}

TEST(CurveLayer, RunsBecomeStrokesOneColumnApartAndALonePointNone) {
    const struct {
        const char* description;
        std::vector<CurveRun> runs;
        std::vector<Pixels> strokes;
    } cases[] = {
        {"nothing drawn", {}, {}},
        {"a lone point", {{5, {7}}}, {}},
        {"two points", {{0, {3, 4}}}, {{{0, 3}, {1, 4}}}},
        {"a lone point, a gap, a run", {{2, {1}}, {4, {9, 8, 7}}}, {{{4, 9}, {5, 8}, {6, 7}}}},
        {"rows clamped outside the view stay",
         {{0, {-160, 5}}, {3, {2}}, {5, {479, 479}}},
         {{{0, -160}, {1, 5}}, {{5, 479}, {6, 479}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        CurveDrawn curve;
        curve.colour = 0xFF123456;
        curve.runs = c.runs;
        const PlotLayer layer = CurveLayer(curve);
        EXPECT_EQ(layer.kind, LayerKind::Curve);
        EXPECT_FALSE(layer.lines);
        EXPECT_EQ(layer.pen.colour, 0xFF123456u);
        EXPECT_EQ(PixelsOf(layer), c.strokes);
    }
}

TEST(AxesLayer, EachAxisIsALineFromTheFirstPixelToOnePastTheLast) {
    const QSize size(40, 30);
    const struct {
        const char* description;
        std::optional<std::int32_t> column, row;
        std::vector<Pixels> strokes;
    } cases[] = {
        {"both, the vertical first", 20, 15, {{{20, 0}, {20, 30}}, {{0, 15}, {40, 15}}}},
        {"only the vertical", 0, std::nullopt, {{{0, 0}, {0, 30}}}},
        {"only the horizontal", std::nullopt, 29, {{{0, 29}, {40, 29}}}},
        {"neither in view", std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const PlotLayer layer = AxesLayer({0xFF008000, c.column, c.row}, size);
        EXPECT_EQ(layer.kind, LayerKind::Axes);
        EXPECT_TRUE(layer.lines);
        EXPECT_EQ(layer.pen.colour, 0xFF008000u);
        EXPECT_EQ(PixelsOf(layer), c.strokes);
        EXPECT_TRUE(layer.title.isEmpty());
    }
}

TEST(PixelCentre, HalfAPixelRightAndDownExactly) {
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const struct {
        QPoint pixel;
        double x, y;
    } cases[] = {
        {{0, 0}, 0.5, 0.5},
        {{330, 316}, 330.5, 316.5},
        {{-1, -160}, -0.5, -159.5},
        {{most, least}, 2147483647.5, -2147483647.5},
    };
    for (const auto& c : cases) {
        const QPointF centre = PixelCentre(c.pixel);
        EXPECT_EQ(centre.x(), c.x) << c.pixel.x();
        EXPECT_EQ(centre.y(), c.y) << c.pixel.y();
    }
}

// The sampling's gaps, faults and poles as the strokes show them, with
// bounds whose columns land on exact x; rows are trunc(H - 0.5 - (y - Ymin)
// * H / (Ymax - Ymin)), y clamped to the band half a height outside.
TEST(DrawCurve, GapsBreakAStrokeAFaultEndsTheCurveAPoleIsCrossed) {
    const struct {
        const char* description;
        const char* f;
        Bounds p;
        int width;
        bool faults;
        std::size_t runs;
        std::vector<Pixels> strokes; // the first and last pixel of each
        std::vector<QPoint> through; // and pixels between
    } cases[] = {
        // x = -10 + c: the root is NaN left of 0; rows 19.5 - (y + 10).
        {"no value left of 0",
         "sqr(x)",
         {-10, 10, -10, 10},
         20,
         false,
         1,
         {{{10, 9}, {19, 6}}},
         {{11, 8}, {14, 7}}},
        // 0 to a negative power is the division fault, at column 11.
        {"a fault ends the curve",
         "0^(-x)*5",
         {-10, 10, -10, 10},
         20,
         true,
         1,
         {{{0, 9}, {10, 4}}},
         {{9, 9}}},
        // 1/0 is infinite: clamped to the band's top (row -10) and joined.
        {"a division by zero joins at the top",
         "1/x",
         {-10, 10, -10, 10},
         20,
         false,
         1,
         {{{0, 9}, {19, 9}}},
         {{9, 10}, {10, -10}, {11, 8}}},
        // x = -10.5 + c is never 0: -2 at column 10, 2 at 11, each clamped
        // to the band's edge (rows 29 and -10) and joined.
        {"a pole crossed band to band",
         "1/x",
         {-10.5, 10.5, -0.5, 0.5},
         21,
         false,
         1,
         {{{0, 11}, {20, 7}}},
         {{10, 29}, {11, -10}}},
        // A value at x = -9 alone, then none up to 0: that run draws nothing.
        {"a lone value before a gap",
         "sqr(x*(x+9)^2)",
         {-10, 10, -10, 10},
         20,
         false,
         2,
         {{{10, 9}, {19, -10}}},
         {{11, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        QImage picture(c.width, 20, QImage::Format_RGB32);
        PlotRecord record;
        FillBackground(picture, Qt::white, &record);
        bool faulted = false;
        try {
            DrawCurve(picture, c.p, c.f, Qt::black, &record);
        } catch (const EZeroDivide&) {
            faulted = true;
        }
        EXPECT_EQ(faulted, c.faults);
        ASSERT_EQ(record.layers.size(), 1u);
        const auto& curve = std::get<CurveDrawn>(record.layers[0]);
        EXPECT_EQ(curve.runs.size(), c.runs);
        const PlotLayer layer = CurveLayer(curve);
        ASSERT_EQ(layer.strokes.size(), c.strokes.size());
        for (std::size_t i = 0; i < c.strokes.size(); ++i) {
            const Pixels& pixels = layer.strokes[i].pixels;
            EXPECT_EQ(pixels.front(), c.strokes[i].front()) << "stroke " << i;
            EXPECT_EQ(pixels.back(), c.strokes[i].back()) << "stroke " << i;
            EXPECT_EQ(pixels.size(), static_cast<std::size_t>(pixels.back().x() - pixels.front().x() + 1));
        }
        for (const QPoint p : c.through) {
            bool found = false;
            for (const Stroke& s : layer.strokes)
                for (const QPoint q : s.pixels)
                    found = found || q == p;
            EXPECT_TRUE(found) << p.x() << "," << p.y();
        }
        // What the raster shows is what the geometry holds: each stroke's
        // end pixels inside the picture are lit.
        for (const Stroke& s : layer.strokes) {
            for (const QPoint p : {s.pixels.front(), s.pixels.back()}) {
                if (picture.rect().contains(p)) {
                    EXPECT_EQ(picture.pixel(p), test::kBlack) << p.x() << "," << p.y();
                }
            }
        }
    }
}

TEST(GeometryOf, TheRecordInDrawingOrderEachCurveTitled) {
    QImage picture(50, 40, QImage::Format_RGB32);
    PlotRecord record;
    const Bounds p{-1, 2.5, -10, 10};
    FillBackground(picture, QColor(0xFFFFE0), &record);
    DrawAxes(picture, p, QColor(0x008000), &record);
    TrybKata = 1;
    DrawCurve(picture, p, "sin(x)", QColor(0xFF0000), &record);
    TrybKata = 3;
    DrawCurve(picture, p, "x", QColor(0x0000FF), &record);
    TrybKata = 0;

    const PlotGeometry geometry = GeometryOf(record);
    EXPECT_EQ(geometry.size, QSize(50, 40));
    ASSERT_TRUE(geometry.background.has_value());
    EXPECT_EQ(*geometry.background, 0xFFFFFFE0u);
    ASSERT_EQ(geometry.layers.size(), 3u);
    EXPECT_EQ(geometry.layers[0].kind, LayerKind::Axes);
    EXPECT_EQ(geometry.layers[0].pen.colour, 0xFF008000u);
    EXPECT_TRUE(geometry.layers[0].title.isEmpty());
    const struct {
        QRgb colour;
        const char* title;
    } curves[] = {{0xFFFF0000, "f(x)=sin(x); x od -1 do 2.5, y od -10 do 10; radiany"},
                  {0xFF0000FF, "f(x)=x; x od -1 do 2.5, y od -10 do 10; cykle"}};
    for (std::size_t i = 0; i < std::size(curves); ++i) {
        const PlotLayer& layer = geometry.layers[i + 1];
        EXPECT_EQ(layer.kind, LayerKind::Curve);
        EXPECT_EQ(layer.pen.colour, curves[i].colour);
        EXPECT_EQ(layer.title, QString::fromUtf8(curves[i].title));
        EXPECT_FALSE(layer.strokes.empty());
    }

    // A record never filled has no background to paint.
    EXPECT_FALSE(GeometryOf(PlotRecord{}).background.has_value());
}

// At one device pixel per plot pixel, the raster's hairline through pixels
// and the vector pen through their centres light the same pixels along rows
// and columns, end pixels included. (Slanted steps may differ by a pixel:
// the raster's line is not a filled band.)
TEST(PaintLayer, RasterAndVectorLightTheSamePixels) {
    test::QtApp();
    const QSize size(24, 18);
    const std::vector<PlotLayer> layers = {
        AxesLayer({0xFF008000, 7, 11}, size),
        AxesLayer({0xFF008000, 0, 17}, size),
        CurveLayer({"", {}, 0, 0xFF000000, {{2, {4, 4, 4, 4}}, {10, {3, 3}}}}),
    };
    for (std::size_t i = 0; i < layers.size(); ++i) {
        QImage raster(size, QImage::Format_RGB32), vector(size, QImage::Format_RGB32);
        raster.fill(Qt::white);
        vector.fill(Qt::white);
        {
            QPainter painter(&raster);
            PaintLayer(painter, layers[i], Medium::Raster);
        }
        {
            QPainter painter(&vector);
            PaintLayer(painter, layers[i], Medium::Vector);
        }
        EXPECT_GT(test::CountPixels(raster, layers[i].pen.colour), 0) << i;
        EXPECT_TRUE(raster == vector) << "layer " << i;
    }
}

} // namespace
