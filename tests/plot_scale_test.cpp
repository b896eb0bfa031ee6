// The plot's scale: its numbers laid out beside the axes over ordinary and
// extreme bounds, its colours, its pixels against the curve's, the SVG's
// and the PDF's numbers at positions linear in their values, and the
// toggle in the main window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/extended.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "plot_document.h"
#include "plot_drawing.h"
#include "plot_export.h"
#include "plot_geometry.h"
#include "plot_scale.h"
#include "window_support.h"

using namespace plotnik;

namespace {

// The alpha byte is FF in each of these colours because QImage::pixel returns opaque values for an
// RGB32 picture. With another alpha the comparisons of pixels further down would fail on colours
// that look the same.
constexpr QRgb kBackground = 0xFFEFEFEF;
constexpr QRgb kAxes = 0xFF008000;
constexpr QRgb kCurve = 0xFFFF0000;

// Text that does not parse becomes NaN, which equals nothing, so a malformed number fails its
// EXPECT_EQ instead of passing on some default value.
double Read(const QString& text) {
    return ToDouble(StrToFloatDef(text.toStdString(), std::nan("")));
}

// What every layout must be: each number inside the plot, clear of both
// axes and of every other number, at most 10 characters, none twice on an
// axis, the origin's "0" once, each decimal number reading back to its
// tick's value, and each number at its tick.
void ExpectSoundLayout(const ScaleDrawn& scale, const Bounds& p, QSize size) {
    // The caller runs this over many bounds and sizes, so the trace puts the case at hand into
    // each failure's message.
    SCOPED_TRACE(testing::Message() << "x [" << p.Xmin << "; " << p.Xmax << "], y [" << p.Ymin << "; "
                                    << p.Ymax << "] on " << size.width() << "x" << size.height());
    const QRectF plot(QPointF(0, 0), QSizeF(size));
    // Either axis can have no pixel at all or one outside the picture. The checks below therefore
    // test both that there is a value and that it lies from 0 to the size less one before they
    // build the axis's strip, one pixel wide.
    const std::optional<int> column = YAxisColumn(p, size.width()), row = XAxisRow(p, size.height());
    std::set<QString> xs, ys;
    int zeros = 0;
    for (std::size_t i = 0; i < scale.texts.size(); ++i) {
        const ScaleText& t = scale.texts[i];
        SCOPED_TRACE(t.text.toStdString());
        EXPECT_TRUE(plot.contains(t.box));
        if (column && *column >= 0 && *column < size.width()) {
            EXPECT_FALSE(t.box.intersects(QRectF(*column, 0, 1, size.height())));
        }
        if (row && *row >= 0 && *row < size.height()) {
            EXPECT_FALSE(t.box.intersects(QRectF(0, *row, size.width(), 1)));
        }
        // Comparing only with the earlier texts takes each pair once and never a text with itself,
        // which would overlap.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(t.box.intersects(scale.texts[j].box))
                << "over " << scale.texts[j].text.toStdString();
        // The texts that give an offset's base have had their boxes checked by now. They are not
        // numbers at a tick, so the checks of length, repetition, value and position pass them by.
        if (t.role != ScaleText::Role::X && t.role != ScaleText::Role::Y) continue;
        EXPECT_LE(t.text.size(), kMaxLabelLength);
        // insert reports false in its second member when the text is in the set already. Each axis
        // has its own set, as the same number may stand on both x and y.
        EXPECT_TRUE((t.role == ScaleText::Role::X ? xs : ys).insert(t.text).second) << "twice";
        // Zeros are counted over both axes together, since the origin is one point and its number
        // is shared. Bounds that do not include 0 give none, hence the check for at most one.
        zeros += t.text == QStringLiteral("0");
        // Two kinds of text do not read back as their value: "+0.0004" holds only the distance
        // from the base, and "2π" is no decimal number. Both are left to the check of position.
        const bool offset = t.text.startsWith(QLatin1Char('+'));
        if (!offset && !t.text.contains(QString::fromUtf8("π"))) {
            EXPECT_EQ(Read(t.text), t.value);
        }
        // Under (or beside) its own tick: the tick's pixel is the one the
        // plot's mapping gives the value.
        if (t.role == ScaleText::Role::X && t.value != 0) {
            // The number's box has to span the centre of the tick's pixel, which is the column
            // plus 0.5. Zero is left out because it stands in the corner beside the y axis and not
            // centred under its tick.
            const std::optional<int> c = TickColumn(p, size.width(), t.value);
            ASSERT_TRUE(c.has_value());
            EXPECT_TRUE(t.box.left() <= *c + 0.5 && *c + 0.5 <= t.box.right());
        } else if (t.role == ScaleText::Role::Y && t.value != 0) {
            // The same for y with top and bottom: the row plus 0.5 must fall within the box's
            // height.
            const std::optional<int> r = TickRow(p, size.height(), t.value);
            ASSERT_TRUE(r.has_value());
            EXPECT_TRUE(t.box.top() <= *r + 0.5 && *r + 0.5 <= t.box.bottom());
        }
    }
    EXPECT_LE(zeros, 1);
}

ScaleDrawn Layout(const Bounds& p, QSize size, StepFamily family = StepFamily::Decimal) {
    return LayOutScale(p, size, family, kAxes, kBackground);
}

// Keeps the order of the layout, so the tests that compare with a list check the order of the
// numbers as well as their texts.
std::vector<QString> Texts(const ScaleDrawn& scale, ScaleText::Role role) {
    std::vector<QString> out;
    for (const ScaleText& t : scale.texts)
        if (t.role == role) out.push_back(t.text);
    return out;
}

TEST(ScaleLayout, IsSoundOverOrdinaryAndExtremeBounds) {
    test::QtApp();
    const double pi = 3.141592653589793;
    const struct {
        Bounds p;
        StepFamily family;
    } cases[] = {
        {{-10, 10, -10, 10}, StepFamily::Decimal},
        {{5, 10, 3, 7}, StepFamily::Decimal},                    // both axes out of sight, below and left
        {{-10, -2, -10, -3}, StepFamily::Decimal},               // above and right
        {{-0.5, 10, -0.5, 10}, StepFamily::Decimal},             // axes by the edges
        {{-10, 0.2, -0.2, 10}, StepFamily::Decimal},             // and by the others
        {{0, 1e-12, 0, 1e-12}, StepFamily::Decimal},             // tiny
        {{1e6, 1e6 + 1e-3, -1e-12, 2e-12}, StepFamily::Decimal}, // an offset and exponents
        {{-1e300, 1e300, 1e12, 2e12}, StepFamily::Decimal},      // huge
        {{-1.7e308, 1.7e308, -1.7e308, 1.7e308}, StepFamily::Decimal},
        {{1, 1, -10, 10}, StepFamily::Decimal},    // equal bounds
        {{10, -10, 10, -10}, StepFamily::Decimal}, // mirrored
        {{123456789.123, 123456789.125, 7, 7.000001}, StepFamily::Decimal},
        {{-2 * pi, 2 * pi, -2, 2}, StepFamily::Pi},
        {{-360, 360, -1, 1}, StepFamily::Degrees},
        {{0, 400, -1, 1}, StepFamily::Grads},
    };
    // Each case is laid out at four sizes, down to 40 x 30, where there is hardly room for text.
    // No least count of numbers is asked for here, so a small picture may hold few or none; the
    // tests below name the exact numbers of a few views.
    for (const auto& c : cases)
        for (const QSize size : {QSize(331, 331), QSize(662, 500), QSize(120, 90), QSize(40, 30)})
            ExpectSoundLayout(Layout(c.p, size, c.family), c.p, size);
}

TEST(ScaleLayout, TheStartViewReadsByTwosWithTheOriginsZeroOnce) {
    test::QtApp();
    const Bounds p;
    const ScaleDrawn s = Layout(p, {331, 331});
    // The bounds -10 and 10 have no number: one centred on the first or last column would reach
    // outside the picture.
    EXPECT_EQ(Texts(s, ScaleText::Role::X),
              (std::vector<QString>{"-8", "-6", "-4", "-2", "0", "2", "4", "6", "8"}));
    // There is no "0" among y's numbers, because the origin's single zero is listed with x's.
    EXPECT_EQ(Texts(s, ScaleText::Role::Y),
              (std::vector<QString>{"-8", "-6", "-4", "-2", "2", "4", "6", "8"}));
    EXPECT_EQ(s.xStep, "2");
    EXPECT_EQ(s.yStep, "2");
    // The axes at column 166 and row 165 (the mapping's worked values): x's
    // numbers under their axis, y's left of theirs, the "0" in the corner
    // they make.
    for (const ScaleText& t : s.texts) {
        SCOPED_TRACE(t.text.toStdString());
        if (t.role == ScaleText::Role::X) {
            // The ticks reach two pixels to each side of their axis, rows 163 to 167 for x, so a
            // number has to start below 167 to clear them. In the same way y's numbers end left of
            // 164.
            EXPECT_GT(t.box.top(), 165 + 2);
        }
        if (t.role == ScaleText::Role::Y) {
            EXPECT_LT(t.box.right(), 166 - 2);
        }
        if (t.text == QStringLiteral("0")) {
            // The zero has the role X, so the check above has put it below the x axis already.
            // Ending left of column 166 as well places it in the corner below and left of the
            // origin.
            EXPECT_LT(t.box.right(), 166);
        }
    }
    // The tick and the grid line of 2: column trunc((2 + 10) * 331 / 20 +
    // 0.5) = 199 (198.6 rounded), row trunc(330.5 - 12 * 331 / 20) = 131.
    auto has = [](const std::vector<PixelLine>& lines, QPoint from, QPoint to) {
        // Both ends must match exactly and in this order; a line recorded from the other end would
        // not be found.
        for (const PixelLine& l : lines)
            if (l.from == from && l.to == to) return true;
        return false;
    };
    // Grid lines run to 331, the picture's size, although its last pixel is 330.
    EXPECT_TRUE(has(s.grid, {199, 0}, {199, 331}));
    EXPECT_TRUE(has(s.grid, {0, 131}, {331, 131}));
    EXPECT_TRUE(has(s.ticks, {199, 163}, {199, 167}));
    // No grid line over an axis.
    EXPECT_FALSE(has(s.grid, {166, 0}, {166, 331}));
    EXPECT_FALSE(has(s.grid, {0, 165}, {331, 165}));
}

TEST(ScaleLayout, NumbersOfAnAxisOutOfSightStandAlongTheEdge) {
    test::QtApp();
    const struct {
        Bounds p;
        bool xAtBottom, yAtLeft;
    } cases[] = {
        {{5, 10, 3, 7}, true, true},
        {{-10, -2, -10, -3}, false, false},
    };
    // With x from 5 to 10 the y axis lies left of the plot, and with y from 3 to 7 the x axis lies
    // below it, so the numbers move to the left and bottom edges. The second case has both axes on
    // the opposite sides, which moves them to the right and the top.
    for (const auto& c : cases) {
        const ScaleDrawn s = Layout(c.p, {331, 331});
        ASSERT_GE(Texts(s, ScaleText::Role::X).size(), 4u);
        ASSERT_GE(Texts(s, ScaleText::Role::Y).size(), 4u);
        for (const ScaleText& t : s.texts) {
            SCOPED_TRACE(t.text.toStdString());
            if (t.role == ScaleText::Role::X) {
                // The limits are bands along the edges: x's numbers within 25 pixels of the bottom
                // or the top, y's starting or ending within 10 pixels of their side.
                EXPECT_TRUE(c.xAtBottom ? t.box.top() > 331 - 25 : t.box.bottom() < 25);
            }
            if (t.role == ScaleText::Role::Y) {
                EXPECT_TRUE(c.yAtLeft ? t.box.left() < 10 : t.box.right() > 331 - 10);
            }
        }
    }
}

TEST(ScaleLayout, OffsetsHaveTheirBaseOnceInACorner) {
    test::QtApp();
    const Bounds p{1e6, 1e6 + 1e-3, -10, 10};
    const ScaleDrawn s = Layout(p, {331, 331});
    // Written in full, the first number would be 1000000.0002, which is 12 characters and over the
    // limit of 10. The numbers therefore give the distance from 1000000, and the base is told
    // once, by a text of its own.
    EXPECT_EQ(Texts(s, ScaleText::Role::X),
              (std::vector<QString>{"+0.0002", "+0.0004", "+0.0006", "+0.0008"}));
    ASSERT_EQ(Texts(s, ScaleText::Role::XBase), std::vector<QString>{QStringLiteral("x: 1000000")});
    EXPECT_TRUE(Texts(s, ScaleText::Role::YBase).empty());
    for (const ScaleText& t : s.texts)
        if (t.role == ScaleText::Role::XBase) {
            // In a corner means in the outer quarter both ways: the centre is below 82.75 or above
            // 248.25 in x and in y.
            const QPointF c = t.box.center();
            EXPECT_TRUE((c.x() < 331 / 4.0 || c.x() > 331 * 0.75) &&
                        (c.y() < 331 / 4.0 || c.y() > 331 * 0.75));
        }
}

TEST(ScaleColours, ContrastRatioOfWorkedPairs) {
    // Relative luminance by the sRGB formula: black 0, white 1, so
    // (1 + 0.05) / (0 + 0.05) = 21; #777777 is 0.1845 (its channel
    // ((0x77 / 255 + 0.055) / 1.055)^2.4), 1.05 / 0.2345 = 4.4776.
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFF000000, 0xFFFFFFFF), 21);
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFF123456, 0xFF123456), 1);
    EXPECT_NEAR(ContrastRatio(0xFF777777, 0xFFFFFFFF), 4.4776, 1e-3);
}

TEST(ScaleColours, NumbersReadAndTheGridIsLight) {
    const struct {
        QRgb axes, background;
        bool kept; // the axes' own colour reads
    } cases[] = {
        {kAxes, kBackground, true},      {0xFF000000, 0xFFFFFFFF, true},  {0xFFFFFF00, kBackground, false},
        {0xFF80FF80, 0xFFFFFFFF, false}, {0xFF000080, 0xFF000000, false}, {kBackground, kBackground, false},
    };
    // Green on the usual background has a ratio of about 4.47 and is kept. Yellow there has about
    // 1.07, well under the 3 asked for, so the numbers need another colour than the axes.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.axes << " on " << c.background);
        const ScaleColours colours = ScaleColoursFor(c.axes, c.background);
        EXPECT_GE(ContrastRatio(colours.text, c.background), 3);
        EXPECT_EQ(colours.text == (c.axes | 0xFF000000u), c.kept);
        // The grid between the two, nearer the background.
        EXPECT_LE(ContrastRatio(colours.grid, c.background), ContrastRatio(c.axes, c.background));
        using Channel = int (*)(QRgb);
        // Checking channel by channel keeps the grid from taking a hue that neither colour has.
        // Where axes and background are equal, as in the last case, the least and the greatest
        // value coincide and the grid must be that very colour.
        for (const Channel channel : std::initializer_list<Channel>{qRed, qGreen, qBlue}) {
            EXPECT_GE(channel(colours.grid), std::min(channel(c.axes), channel(c.background)));
            EXPECT_LE(channel(colours.grid), std::max(channel(c.axes), channel(c.background)));
            EXPECT_LE(std::abs(channel(colours.grid) - channel(c.background)),
                      std::abs(channel(colours.grid) - channel(c.axes)));
        }
    }
    // On a light background a colour that does not read gets darker.
    const ScaleColours yellow = ScaleColoursFor(0xFFFFFF00, kBackground);
    // Red falls while blue stays at 0, so the yellow was made darker and not mixed with grey.
    EXPECT_LT(qRed(yellow.text), 255);
    EXPECT_EQ(qBlue(yellow.text), 0);
}

TEST(ScaleDescription, TellsTheRangesAndTheSteps) {
    test::QtApp();
    QImage picture(331, 331, QImage::Format_RGB32);
    PlotRecord record;
    // The same record is carried through the whole test. It has no description with the background
    // alone, nor with axes drawn without a scale; after that the description follows the axes
    // drawn last.
    FillBackground(picture, QColor(kBackground), &record);
    EXPECT_EQ(ScaleDescription(record), QString());
    DrawAxes(picture, {}, QColor(kAxes), &record);
    EXPECT_EQ(ScaleDescription(record), QString());
    DrawAxes(picture, {}, QColor(kAxes), &record, true);
    EXPECT_EQ(ScaleDescription(record), QStringLiteral("x od -10 do 10 co 2, y od -10 do 10 co 2"));
    DrawAxes(picture, {0.5, 0.5, -1, 4}, QColor(kAxes), &record, true);
    // Equal x bounds leave no range to divide, so the text for x ends without "co" and a step,
    // while y still tells its own.
    EXPECT_EQ(ScaleDescription(record), QStringLiteral("x od 0.5 do 0.5, y od -1 do 4 co 0.5"));
}

// A picture of the curves over the start view, with the scale or without.
QImage Picture(bool scale, double r, const std::vector<const char*>& curves, const Bounds& p = {}) {
    // The size is in logical pixels: at ratio 2 the picture has 662 device pixels each way, and
    // pixel() counts in those. The axes come before the curves, so that the curves are painted
    // over the grid.
    QImage picture = NewPicture({331, 331}, r);
    PlotRecord record;
    FillBackground(picture, QColor(kBackground), &record);
    DrawAxes(picture, p, QColor(kAxes), &record, scale);
    for (const char* f : curves)
        DrawCurve(picture, p, f, QColor(kCurve), &record);
    return picture;
}

TEST(ScalePixels, TheCurveKeepsEveryPixelWithTheScaleOn) {
    test::QtApp();
    // TrybKata is a global that the drawing of a sine depends on: 1 stands for radians, 0 for
    // degrees. The old value is kept here and put back at the end, because other tests share the
    // variable.
    const int unit = TrybKata;
    TrybKata = 1;
    for (const double r : {1.0, 2.0}) {
        const QImage off = Picture(false, r, {"x", "sin(x)*5", "1/x"});
        const QImage on = Picture(true, r, {"x", "sin(x)*5", "1/x"});
        ASSERT_EQ(off.size(), on.size());
        int curve = 0;
        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x)
                if (off.pixel(x, y) == kCurve) {
                    ++curve;
                    ASSERT_EQ(on.pixel(x, y), kCurve) << x << "," << y << " at ratio " << r;
                }
        // Without this count the loop would also pass on a picture with no curve. More than one
        // pixel for each device column shows that there was something to compare, and the line
        // after it shows that the scale did change the picture.
        EXPECT_GT(curve, 331 * r);
        EXPECT_NE(off, on);
    }
    TrybKata = unit;
}

TEST(ScalePixels, TheCurveOfXPassesWhereTheTicksOfTwoCross) {
    test::QtApp();
    const QImage picture = Picture(true, 1, {"x"});
    const ScaleColours colours = ScaleColoursFor(kAxes, kBackground);
    // Column 199 and row 131 (worked above): the grid lines there, and the
    // curve of x through their crossing.
    EXPECT_EQ(picture.pixel(199, 5), colours.grid);
    EXPECT_EQ(picture.pixel(5, 131), colours.grid);
    EXPECT_EQ(picture.pixel(199, 131), kCurve);
    // The ticks across the axes, in the axes' colour.
    for (int y = 163; y <= 167; ++y)
        EXPECT_EQ(picture.pixel(199, y), kAxes) << y;
}

TEST(ScalePixels, SharpAtRatioTwo) {
    test::QtApp();
    const QImage twice = Picture(true, 2, {});
    const ScaleColours colours = ScaleColoursFor(kAxes, kBackground);
    // A grid line one device pixel wide at its logical pixel's first one.
    EXPECT_GT(test::CountInColumn(twice, 2 * 199, colours.grid), 600);
    EXPECT_LT(test::CountInColumn(twice, 2 * 199 + 1, colours.grid), 40);
    EXPECT_LT(test::CountInColumn(twice, 2 * 199 - 1, colours.grid), 40);
    // The numbers drawn at the device's resolution, not a picture of
    // ratio 1 enlarged: many of their 2 x 2 device blocks are not one colour.
    QImage picture(331, 331, QImage::Format_RGB32);
    PlotRecord record;
    FillBackground(picture, QColor(kBackground), &record);
    DrawAxes(picture, {}, QColor(kAxes), &record, true);
    int blocks = 0, mixed = 0;
    // The picture of ratio 1 is drawn only for its record, which tells where the numbers stand in
    // logical pixels. The logical pixel (x, y) is the 2 x 2 block of device pixels that starts at
    // (2x, 2y) in the larger picture.
    for (const ScaleText& t : std::get<AxesDrawn>(record.layers[0]).scale->texts) {
        const QRect box = t.box.toAlignedRect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb a = twice.pixel(2 * x, 2 * y);
                // A block with background at both ends of its diagonal is taken for empty and not
                // counted, so the share below is one of blocks with ink in them.
                if (a == kBackground && twice.pixel(2 * x + 1, 2 * y + 1) == kBackground) continue;
                ++blocks;
                // In a picture enlarged from ratio 1 the four pixels of each block would be equal
                // and this count would stay 0.
                mixed += a != twice.pixel(2 * x + 1, 2 * y) || a != twice.pixel(2 * x, 2 * y + 1) ||
                         a != twice.pixel(2 * x + 1, 2 * y + 1);
            }
    }
    EXPECT_GT(blocks, 100);
    EXPECT_GT(mixed, blocks / 3);
}

TEST(ScalePixels, ASineInRadiansStepsInPi) {
    test::QtApp();
    const int unit = TrybKata;
    const Bounds p{-10, 10, -2, 2};
    QImage picture = NewPicture({331, 331}, 1);
    PlotRecord record;
    FillBackground(picture, QColor(kBackground), &record);
    // The axes are drawn while no curve is recorded, so nothing asks for steps in π yet. It is the
    // sine drawn next that makes the scale already in the record be laid out anew.
    DrawAxes(picture, p, QColor(kAxes), &record, true);
    TrybKata = 1;
    DrawCurve(picture, p, "sin(x)", QColor(kCurve), &record);
    const auto* axes = std::get_if<AxesDrawn>(&record.layers[0]);
    ASSERT_NE(axes, nullptr);
    ASSERT_TRUE(axes->scale.has_value());
    // 3π is about 9.42 and fits within 10, while 4π is about 12.57 and does not, so the numbers
    // end at 3π.
    EXPECT_EQ(Texts(*axes->scale, ScaleText::Role::X),
              (std::vector<QString>{"-3π", "-2π", "-π", "0", "π", "2π", "3π"}));
    // Painted anew from the record: the curve over the new grid.
    const QImage curveOnly = Picture(false, 1, {"sin(x)"}, p);
    for (int y = 0; y < 331; ++y)
        for (int x = 0; x < 331; ++x)
            if (curveOnly.pixel(x, y) == kCurve) {
                ASSERT_EQ(picture.pixel(x, y), kCurve) << x << "," << y;
            }
    // A curve of no angle keeps the steps; in degrees the same range is decimal.
    DrawCurve(picture, p, "x^2", QColor(kCurve), &record);
    EXPECT_EQ(std::get<AxesDrawn>(record.layers[0]).scale->xFamily, StepFamily::Pi);
    // The unit changes after the sine was recorded. The family of steps has to come from the unit
    // stored with the curve and not from the present value of the global.
    TrybKata = 0;
    EXPECT_EQ(XFamilyOf(record, p), StepFamily::Pi); // the sine was drawn in radians
    PlotRecord degrees;
    FillBackground(picture, QColor(kBackground), &degrees);
    DrawCurve(picture, p, "sin(x)", QColor(kCurve), &degrees);
    EXPECT_EQ(XFamilyOf(degrees, p), StepFamily::Decimal);
    TrybKata = unit;
}

// The numbers of one axis as (value, position) pairs lie on one line: a
// fit through the first and the last holds every other within tolerance,
// and the line rises with the value (or falls, for a y axis read downward).
void ExpectLinear(const std::vector<std::pair<double, double>>& points, double tolerance, bool rising) {
    // Two points lie on a line whatever they are, so at least four are needed for the fit to say
    // anything. The first and the last value must also differ, as the slope divides by their
    // difference.
    ASSERT_GE(points.size(), 4u);
    const auto& [v0, p0] = points.front();
    const auto& [v1, p1] = points.back();
    const double slope = (p1 - p0) / (v1 - v0);
    EXPECT_EQ(slope > 0, rising);
    for (const auto& [v, position] : points)
        EXPECT_NEAR(position, p0 + (v - v0) * slope, tolerance) << v;
}

// A number's value as written: "1.5", "-3π/2", "+0.0004" (the offset).
double ValueOf(const QString& text) {
    // For "-3π/2" the part before π gives -3 and the part after the slash 2, so the result is
    // about -4.712. A bare "π" has nothing before it and counts as 1, "-π" as -1. Text without π
    // is read as a decimal number after its plus sign is dropped.
    const qsizetype pi = text.indexOf(QString::fromUtf8("π"));
    if (pi < 0) return Read(text.startsWith(QLatin1Char('+')) ? text.mid(1) : text);
    const QString k = text.left(pi);
    const double numerator = k.isEmpty() ? 1 : k == QStringLiteral("-") ? -1 : k.toDouble();
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    return numerator * 3.141592653589793 / (slash < 0 ? 1 : text.mid(slash + 1).toDouble());
}

bool IsNumber(const QString& text) {
    // The pattern is anchored at both ends, so words such as "x:" fail. The base of an offset,
    // 1000000, is a word of its own and does pass; it is the choice of the largest group that
    // keeps it out of the fit.
    static const QRegularExpression number(
        QString::fromUtf8("^[-+]?([0-9.]+(E-?[0-9]+)?|[0-9]*π(/[0-9]+)?)$"));
    return number.match(text).hasMatch();
}

// One page to export: what to draw and in which angle unit, and in someLabel one number that must
// appear on the page as a word exactly so.
struct PageCase {
    const char* name;
    Bounds p;
    const char* f;
    int unit;
    bool scale; // the toggle: the page has its own scale either way
    const char* someLabel;
};

// The SVG test takes the second entry by its index and reads the scale from its record, so that
// entry has to stay in its place and keep the scale on.
const PageCase kPages[] = {
    {"the start view, the toggle off", {}, "x^2", 0, false, "-8"},
    {"a sine in radians", {-10, 10, -2, 2}, "sin(x)", 1, true, "2π"},
    {"offsets", {1e6, 1e6 + 1e-3, 0.5, 0.75}, "x", 0, true, "+0.0004"},
};

PlotRecord PageRecord(const PageCase& c) {
    QImage picture(331, 331, QImage::Format_RGB32);
    PlotRecord record;
    FillBackground(picture, QColor(kBackground), &record);
    DrawAxes(picture, c.p, QColor(kAxes), &record, c.scale);
    const int unit = TrybKata;
    // The unit holds only while the curve is drawn and is put back before the record is returned.
    // The export runs later under the old unit, so it can learn of radians only from the record.
    // The picture itself is dropped.
    TrybKata = c.unit;
    DrawCurve(picture, c.p, c.f, QColor(kCurve), &record);
    TrybKata = unit;
    return record;
}

TEST(ScaleOnThePage, PdfNumbersAreTextAtPositionsLinearInTheirValues) {
    test::QtApp();
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        const QString path = directory.filePath(QStringLiteral("strona.pdf"));
        test::WriteBytes(path, PdfOfPlot(PageRecord(c), c.p, QDateTime::currentDateTime()));
        QProcess text;
        // With -bbox pdftotext writes each word with the corners of its box in points, y counted
        // from the top of the page. A number drawn as shapes instead of text would not be listed
        // at all.
        text.start(QStringLiteral("pdftotext"), {"-bbox", "-enc", "UTF-8", path, "-"});
        ASSERT_TRUE(text.waitForFinished(30000)) << text.errorString().toStdString();
        const QString html = QString::fromUtf8(text.readAllStandardOutput());
        // Words grouped by their top (the x numbers share one) and by their
        // right end (the y numbers, right-aligned, share one).
        std::map<long, std::vector<std::pair<double, double>>> byTop, byRight;
        std::set<QString> words;
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        for (const auto& m : word.globalMatch(html)) {
            const QString w = m.captured(5);
            words.insert(w);
            if (!IsNumber(w)) continue;
            const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
            const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
            // The key is the edge in tenths of a point, rounded, so that tiny differences between
            // numbers of one row do not split them. The position kept is the middle of the word,
            // as the x numbers are centred on their ticks.
            byTop[std::lround(y0 * 10)].push_back({ValueOf(w), (x0 + x1) / 2});
            byRight[std::lround(x1 * 10)].push_back({ValueOf(w), (y0 + y1) / 2});
        }
        // Numbers elsewhere on the page, in the caption for instance, form small groups of their
        // own, so the largest group is taken for the axis. Among groups of equal size the one with
        // the lowest key wins, since the map is ordered and the comparison strict.
        auto largest = [](const auto& groups) {
            const std::vector<std::pair<double, double>>* best = nullptr;
            for (const auto& [key, group] : groups)
                if (!best || group.size() > best->size()) best = &group;
            return best ? *best : std::vector<std::pair<double, double>>{};
        };
        EXPECT_TRUE(words.count(QString::fromUtf8(c.someLabel))) << c.someLabel;
        // A plot pixel is about 1.5 points on the page: half of it either way.
        ExpectLinear(largest(byTop), 1, true);
        ExpectLinear(largest(byRight), 1, false);
        // Only the page with offsets has a label that starts with a plus sign, and there the base
        // must be on the page too, or the numbers could not be read.
        if (QString::fromUtf8(c.someLabel).startsWith(QLatin1Char('+'))) {
            EXPECT_TRUE(words.count(QStringLiteral("1000000")));
        }
        // The caption is still there.
        EXPECT_TRUE(words.count(QStringLiteral("Plotnik,")));
    }
}

TEST(ScaleInSvg, GridLinesAreElementsAndNumbersAreTextAtTheirTicks) {
    test::QtApp();
    const PlotRecord record = PageRecord(kPages[1]);
    const QByteArray svg = SvgOfRecord(record);
    QXmlStreamReader xml(svg);
    std::vector<std::pair<double, double>> xs, ys;
    int gridLines = 0;
    bool inGrid = false;
    std::vector<QString> texts;
    while (!xml.atEnd()) {
        xml.readNext();
        // The end of whichever group comes first ends the grid, so the count relies on the grid's
        // element holding no group inside it.
        if (xml.isEndElement() && xml.name() == QStringLiteral("g")) inGrid = false;
        if (!xml.isStartElement()) continue;
        const QString cls = xml.attributes().value(QStringLiteral("class")).toString();
        if (xml.name() == QStringLiteral("g") && cls == QStringLiteral("siatka")) inGrid = true;
        if (xml.name() == QStringLiteral("line") && inGrid) ++gridLines;
        if (xml.name() != QStringLiteral("text")) continue;
        // The attributes have to be read before the text, because readElementText moves the reader
        // on to the closing tag, where they are gone.
        const double x = xml.attributes().value(QStringLiteral("x")).toDouble();
        const double y = xml.attributes().value(QStringLiteral("y")).toDouble();
        const QString t = xml.readElementText();
        // Each text is kept here before the zero is skipped, so the comparison with the record
        // covers all of them, in document order, and only the fit of the line leaves the zero out.
        texts.push_back(t);
        if (t == QStringLiteral("0")) continue; // beside the y axis, not under its tick
        if (cls == QStringLiteral("opis-x")) xs.push_back({ValueOf(t), x});
        if (cls == QStringLiteral("opis-y")) ys.push_back({ValueOf(t), y});
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    const ScaleDrawn& scale = *std::get<AxesDrawn>(record.layers[0]).scale;
    EXPECT_EQ(gridLines, static_cast<int>(scale.grid.size()));
    std::vector<QString> expected;
    for (const ScaleText& t : scale.texts)
        expected.push_back(t.text);
    EXPECT_EQ(texts, expected);
    ExpectLinear(xs, 0.5, true);
    ExpectLinear(ys, 0.5, false);
}

// --- The toggle in the main window ---

class ScaleToggle : public test::WindowTest {
  protected:
    void Compute(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    // The key goes to the function box, so this also shows that the shortcut works from a text
    // box.
    void Toggle() { QTest::keyClick(window->ComboBoxfx(), Qt::Key_G, Qt::ControlModifier); }
    // The pointer leads into the plot's own record and holds only until that changes, so the tests
    // ask again after each step. It is null when no axes in the record carry a scale.
    const ScaleDrawn* Shown() const {
        const PlotRecord& record = window->Wykres()->record();
        for (const auto& drawn : record.layers)
            if (const auto* axes = std::get_if<AxesDrawn>(&drawn); axes && axes->scale) return &*axes->scale;
        return nullptr;
    }
    QString Description() const { return window->Wykres()->accessibleDescription(); }
};

TEST_F(ScaleToggle, CtrlGTurnsItOnAndOffAndOffIsThePlotAsBefore) {
    EXPECT_FALSE(window->ScaleShown());
    Compute(QStringLiteral("x^2/4-6"));
    // copy() makes an image of its own, so what is painted on the plot afterwards cannot reach the
    // one kept for the comparison.
    const QImage before = window->Wykres()->picture().copy();
    EXPECT_EQ(Shown(), nullptr);
    Toggle();
    EXPECT_TRUE(window->ScaleShown());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(window->Wykres()->picture(), before);
    EXPECT_EQ(Description(), QStringLiteral("x od -10 do 10 co 2, y od -10 do 10 co 2"));
    Toggle();
    EXPECT_FALSE(window->ScaleShown());
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(window->Wykres()->picture(), before);
    EXPECT_EQ(Description(), QString());
    EXPECT_TRUE(test::Errors().empty());
}

// Turning the scale on and off paints over every curve drawn since the
// last clear, not only the function box's.
TEST_F(ScaleToggle, EveryCurveStaysThroughTheToggle) {
    // By the second compute the function box no longer holds x. A repaint that went by the box
    // alone would lose the first curve, and the points checked below would differ.
    Compute(QStringLiteral("x"));
    Compute(QStringLiteral("x^2/4-6"));
    const QImage before = window->Wykres()->picture().copy();
    Toggle();
    const QImage shown = window->Wykres()->picture().copy();
    // The line y = x still crosses the middle of the plot, under the scale.
    const QPoint centre(shown.width() / 2, shown.height() / 2);
    // Rows count downward, so a point d to the right on y = x is d pixels higher, hence (d, -d).
    for (int d = -40; d <= 40; d += 20)
        EXPECT_EQ(shown.pixel(centre + QPoint(d, -d)), before.pixel(centre + QPoint(d, -d))) << d;
    Toggle();
    EXPECT_EQ(window->Wykres()->picture(), before);
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(ScaleToggle, TheMenuEntryIsChecked) {
    QAction* entry = nullptr;
    // The entry is looked up by its text and not by its place, so the menu's order may change
    // without touching this test.
    for (QAction* a : window->Wykres()->contextMenu()->actions())
        if (a->text() == QString::fromUtf8("Podziałka i siatka")) entry = a;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    // The scale is turned on through the entry and off through the key, which shows that the check
    // mark follows the state whichever way it changes.
    entry->trigger();
    EXPECT_TRUE(window->ScaleShown());
    EXPECT_TRUE(entry->isChecked());
    Toggle();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_TRUE(window->Wykres()->toolTip().contains(QStringLiteral("[Ctrl+G]")));
}

TEST_F(ScaleToggle, ItHoldsThroughComputeClearZoomBoundsAndCompactMode) {
    Toggle();
    // The steps run in this order on one window, and each starts from what the last one left. The
    // scale was turned on once, before them, so none of them may drop it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"compute", [&] { Compute(QStringLiteral("x")); }},
        {"clear", [&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_Escape); }},
        {"zoom", [&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_F11); }},
        {"bounds",
         [&] {
             window->Editxmin()->setText(QStringLiteral("5"));
             Compute(QStringLiteral("x"));
         }},
        {"compact",
         [&] {
             // The key is pressed twice, into compact mode and out again, so that the plot is on
             // view when the scale is looked up.
             QTest::keyClick(window->ComboBoxfx(), Qt::Key_Enter, Qt::AltModifier);
             QTest::keyClick(window->ComboBoxfx(), Qt::Key_Enter, Qt::AltModifier);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        window->Wykres()->picture();
        ASSERT_NE(Shown(), nullptr);
        EXPECT_FALSE(Shown()->texts.empty());
    }
    // The numbers add up over the steps: the zoom took both ranges from -10 to 10 out to -20 to
    // 20, and the bounds step then set the lower end of x to 5.
    EXPECT_EQ(Description(), QStringLiteral("x od 5 do 20 co 2, y od -20 do 20 co 5"));
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(ScaleToggle, ASineInRadiansReadsInPiAndTwentyZoomsEachWayStaySound) {
    Toggle();
    window->ButtonKatyClick();
    ASSERT_EQ(TrybKata, 1);
    Compute(QStringLiteral("sin(x)"));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->xStep, "π");
    EXPECT_TRUE(Description().startsWith(QString::fromUtf8("x od -10 do 10 co π, ")));
    // The layout is checked against the size the plot itself measured, since the pixels of axes
    // and ticks are worked out anew from bounds and size. Another size would put the ticks
    // elsewhere.
    const QSize size(window->Wykres()->measuredWidth(), window->Wykres()->measuredHeight());
    // The 40 presses of F11 first take back the 20 of F12 and then go 20 further out than the
    // start. In the test above one press doubled 10 to 20; twenty doublings make it 10485760, so
    // the numbers pass through very different lengths.
    for (const auto& [key, times] : {std::pair{Qt::Key_F12, 20}, std::pair{Qt::Key_F11, 40}})
        for (int k = 0; k < times; ++k) {
            QTest::keyClick(window->ComboBoxfx(), key);
            window->Wykres()->picture();
            ASSERT_NE(Shown(), nullptr);
            ExpectSoundLayout(*Shown(), window->Wykres()->bounds(), size);
        }
    EXPECT_TRUE(test::Errors().empty());
}

} // namespace
