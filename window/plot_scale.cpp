#include "plot_scale.h"

#include <QColor>
#include <QFontMetricsF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/expression.h"
#include "number_texts.h"

namespace plotnik {

namespace {

// A tick crosses its axis by two pixels each side; at the plot's edge it
// reaches four pixels in. A number keeps two pixels from its tick, and
// numbers along one axis keep these gaps between them.
constexpr int kTickHalf = 2;
constexpr int kEdgeTick = 4;
constexpr double kLabelGap = 2;
constexpr double kXGap = 8;
constexpr double kYGap = 4;
constexpr int kWindowFontPixels = 11;

// sRGB channel to linear light.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb c) {
    return 0.2126 * Linear(qRed(c)) + 0.7152 * Linear(qGreen(c)) + 0.0722 * Linear(qBlue(c));
}

// a with the part t of b mixed in.
QRgb Mix(QRgb a, QRgb b, double t) {
    auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

// The ticks of a chosen scale at the pixels `at` gives; none when two fall
// on one pixel or their order is not the values'.
AxisTicks Placed(const AxisScale& scale, const std::function<std::optional<int>(double)>& at) {
    AxisTicks placed;
    placed.base = QString::fromUtf8(scale.base);
    placed.step = scale.step;
    int direction = 0;
    for (const AxisTick& t : scale.ticks) {
        const std::optional<int> pixel = at(t.value);
        if (!pixel) continue;
        if (!placed.ticks.empty()) {
            const int d = *pixel > placed.ticks.back().pixel   ? 1
                          : *pixel < placed.ticks.back().pixel ? -1
                                                               : 0;
            if (d == 0 || (direction != 0 && d != direction)) return {};
            direction = d;
        }
        placed.ticks.push_back({t.value, QString::fromUtf8(t.label), *pixel});
    }
    return placed;
}

// The numbers placed so far and what they must keep clear of: the axes'
// lines and the plot's edges.
class Placement {
  public:
    Placement(QSize size, std::optional<int> column, std::optional<int> row) : plot_(QPointF(0, 0), size) {
        if (column) lines_.emplace_back(*column, 0, 1, size.height());
        if (row) lines_.emplace_back(0, *row, size.width(), 1);
    }
    bool free(const QRectF& box) const {
        if (!plot_.contains(box)) return false;
        for (const QRectF& line : lines_)
            if (line.intersects(box)) return false;
        // A pixel between two numbers at least.
        const QRectF margin = box.adjusted(-1, -1, 1, 1);
        for (const QRectF& taken : taken_)
            if (taken.intersects(margin)) return false;
        return true;
    }
    // True when it was free and is now taken.
    bool take(const QRectF& box) {
        if (!free(box)) return false;
        taken_.push_back(box);
        return true;
    }

  private:
    QRectF plot_;
    std::vector<QRectF> lines_;
    std::vector<QRectF> taken_;
};

} // namespace

QFont ScaleFont(int pixels) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setPixelSize(pixels > 0 ? pixels : kWindowFontPixels);
    return font;
}

double ContrastRatio(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ScaleColours ScaleColoursFor(QRgb axes, QRgb background) {
    ScaleColours colours{Mix(background, axes, 0.25), qRgb(qRed(axes), qGreen(axes), qBlue(axes))};
    // 3:1, what a line or a bold figure needs to stand out; past it the
    // axes' own colour stays.
    constexpr double kReadable = 3;
    const QRgb towards = Luminance(background) > 0.18 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    for (int k = 1; k <= 10 && ContrastRatio(colours.text, background) < kReadable; ++k)
        colours.text = Mix(axes, towards, k / 10.0);
    return colours;
}

StepFamily XFamilyOf(const PlotRecord& record, const Bounds& bounds) {
    for (auto drawn = record.layers.rbegin(); drawn != record.layers.rend(); ++drawn) {
        const auto* curve = std::get_if<CurveDrawn>(&*drawn);
        if (curve && TakesAnAngle(curve->function))
            return XStepFamily(true, curve->angleUnit, std::min(bounds.Xmin, bounds.Xmax),
                               std::max(bounds.Xmin, bounds.Xmax));
    }
    return StepFamily::Decimal;
}

std::optional<int> TickColumn(const Bounds& p, int W, double x) {
    std::optional<double> column = ColumnOfX(p, W, x);
    if (!column && p.Xmax != p.Xmin) {
        // Where the doubles overflow: the same quotient in the wider type.
        const Extended c = (static_cast<Extended>(x) - p.Xmin) * W / (static_cast<Extended>(p.Xmax) - p.Xmin);
        if (Fabs(c) < kDoubleOverflowBound) column = ToDouble(c);
    }
    if (!column || !(*column > -1 && *column < W)) return std::nullopt;
    const int c = static_cast<int>(std::lround(*column));
    if (c < 0 || c >= W) return std::nullopt;
    return c;
}

std::optional<int> TickRow(const Bounds& p, int H, double y) {
    if (p.Ymax == p.Ymin || H <= 0) return std::nullopt;
    try {
        const std::int32_t row = ValueRows(p, H).row(y);
        if (row < 0 || row >= H) return std::nullopt;
        return row;
    } catch (...) {
        // A band beyond the doubles: the curve has no rows there either.
        return std::nullopt;
    }
}

AxisTicks XTicks(const Bounds& p, int W, StepFamily family, const LabelExtent& extent, double gap) {
    const AxisScale scale =
        ChooseAxisScale(std::min(p.Xmin, p.Xmax), std::max(p.Xmin, p.Xmax), W, family, extent, gap);
    return Placed(scale, [&](double x) { return TickColumn(p, W, x); });
}

AxisTicks YTicks(const Bounds& p, int H, const LabelExtent& extent, double gap) {
    const AxisScale scale = ChooseAxisScale(std::min(p.Ymin, p.Ymax), std::max(p.Ymin, p.Ymax), H,
                                            StepFamily::Decimal, extent, gap);
    return Placed(scale, [&](double y) { return TickRow(p, H, y); });
}

ScaleDrawn LayOutScale(const Bounds& p, QSize size, StepFamily xFamily, QRgb axes, QRgb background) {
    ScaleDrawn scale;
    const ScaleColours colours = ScaleColoursFor(axes, background);
    scale.xFamily = xFamily;
    scale.gridColour = colours.grid;
    scale.textColour = colours.text;
    const QFont font = ScaleFont();
    scale.fontPixels = font.pixelSize();
    const int W = size.width(), H = size.height();
    if (W <= 0 || H <= 0) return scale;

    const QFontMetricsF metrics(font);
    const double h = metrics.height();
    auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const AxisTicks xs = XTicks(
        p, W, xFamily, [&](const std::string& t) { return width(QString::fromUtf8(t)); }, kXGap);
    const AxisTicks ys = YTicks(
        p, H, [h](const std::string&) { return h; }, kYGap);
    scale.xStep = xs.step;
    scale.yStep = ys.step;

    // The axes' places; an axis out of sight leaves its numbers along the
    // edge on its side.
    const std::optional<int> column = YAxisColumn(p, W), row = XAxisRow(p, H);
    const bool columnIn = column && *column >= 0 && *column < W;
    const bool rowIn = row && *row >= 0 && *row < H;

    // The x numbers' band: below their axis where there is room, else above.
    int xTickFrom, xTickTo;
    double xTop;
    bool xBelow = true;
    if (rowIn) {
        xTickFrom = std::max(*row - kTickHalf, 0);
        xTickTo = std::min(*row + kTickHalf, H - 1);
        xTop = *row + kTickHalf + 1 + kLabelGap;
        if (xTop + h > H) {
            xTop = *row - kTickHalf - kLabelGap - h;
            xBelow = false;
        }
    } else if (row && *row < 0) {
        xTickFrom = 0;
        xTickTo = std::min(kEdgeTick, H) - 1;
        xTop = kEdgeTick + kLabelGap;
    } else {
        xTickFrom = std::max(H - kEdgeTick, 0);
        xTickTo = H - 1;
        xTop = H - kEdgeTick - kLabelGap - h;
        xBelow = false;
    }

    // The y numbers' side: left of their axis where the widest fits, else
    // right.
    double yWidest = 0;
    for (const PlacedTick& t : ys.ticks)
        yWidest = std::max(yWidest, width(t.label));
    int yTickFrom, yTickTo;
    double yEdge; // the numbers' right edge (on the left) or left edge
    bool yLeft = true;
    if (columnIn) {
        yTickFrom = std::max(*column - kTickHalf, 0);
        yTickTo = std::min(*column + kTickHalf, W - 1);
        yEdge = *column - kTickHalf - kLabelGap;
        if (yEdge - yWidest < 0) {
            yEdge = *column + kTickHalf + 1 + kLabelGap;
            yLeft = false;
        }
    } else if (column && *column >= W) {
        yTickFrom = std::max(W - kEdgeTick, 0);
        yTickTo = W - 1;
        yEdge = W - kEdgeTick - kLabelGap;
    } else {
        yTickFrom = 0;
        yTickTo = std::min(kEdgeTick, W) - 1;
        yEdge = kEdgeTick + kLabelGap;
        yLeft = false;
    }

    // Lines: the grid and the ticks, none where an axis already runs.
    for (const PlacedTick& t : xs.ticks) {
        if (columnIn && t.pixel == *column) continue;
        scale.grid.push_back({{t.pixel, 0}, {t.pixel, H}});
        scale.ticks.push_back({{t.pixel, xTickFrom}, {t.pixel, xTickTo}});
    }
    for (const PlacedTick& t : ys.ticks) {
        if (rowIn && t.pixel == *row) continue;
        scale.grid.push_back({{0, t.pixel}, {W, t.pixel}});
        scale.ticks.push_back({{yTickFrom, t.pixel}, {yTickTo, t.pixel}});
    }

    // The numbers, each where it goes; the origin's "0" is the x axis' and
    // stands beside the y axis, on the y numbers' side.
    const double ascent = metrics.ascent();
    auto text = [&](ScaleText::Role role, const QString& label, double value, double left, double top,
                    Qt::AlignmentFlag anchor) {
        return ScaleText{role, label, value, QRectF(left, top, width(label), h), anchor, top + ascent};
    };
    std::vector<ScaleText> numbers;
    bool origin = false;
    for (const PlacedTick& t : xs.ticks) {
        const double w = width(t.label);
        if (t.value == 0 && columnIn) {
            origin = true;
            numbers.push_back(
                yLeft ? text(ScaleText::Role::X, t.label, 0, *column - kLabelGap - w, xTop, Qt::AlignRight)
                      : text(ScaleText::Role::X, t.label, 0, *column + 1 + kLabelGap, xTop, Qt::AlignLeft));
            continue;
        }
        numbers.push_back(text(ScaleText::Role::X, t.label, t.value, LabelStart(t.pixel + 0.5, w, W), xTop,
                               Qt::AlignHCenter));
    }
    for (const PlacedTick& t : ys.ticks) {
        const double w = width(t.label);
        double top = LabelStart(t.pixel + 0.5, h, H);
        if (t.value == 0 && rowIn) {
            if (origin) continue;
            top = xBelow ? *row + 1 + kLabelGap : *row - kLabelGap - h;
        }
        numbers.push_back(yLeft ? text(ScaleText::Role::Y, t.label, t.value, yEdge - w, top, Qt::AlignRight)
                                : text(ScaleText::Role::Y, t.label, t.value, yEdge, top, Qt::AlignLeft));
    }

    // The bases first, each in the first corner clear of the numbers; then
    // the numbers that stay clear of them and of each other.
    Placement placement(size, columnIn ? column : std::nullopt, rowIn ? row : std::nullopt);
    auto base = [&](ScaleText::Role role, const QString& number, std::initializer_list<Qt::Corner> corners) {
        if (number.isEmpty()) return;
        const QString label =
            (role == ScaleText::Role::XBase ? QStringLiteral("x: ") : QStringLiteral("y: ")) + number;
        const double w = width(label);
        std::optional<ScaleText> chosen;
        for (const Qt::Corner corner : corners) {
            const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
            const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
            const ScaleText candidate =
                text(role, label, 0, right ? W - kLabelGap - w : kLabelGap,
                     bottom ? H - kLabelGap - h : kLabelGap, right ? Qt::AlignRight : Qt::AlignLeft);
            bool clear = placement.free(candidate.box);
            for (const ScaleText& n : numbers)
                clear = clear && !n.box.intersects(candidate.box.adjusted(-1, -1, 1, 1));
            if (clear || !chosen) chosen = candidate;
            if (clear) break;
        }
        if (chosen && placement.take(chosen->box)) scale.texts.push_back(*chosen);
    };
    base(ScaleText::Role::XBase, xs.base,
         {Qt::BottomRightCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::TopLeftCorner});
    base(ScaleText::Role::YBase, ys.base,
         {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::BottomRightCorner});
    for (const ScaleText& n : numbers)
        if (placement.take(n.box)) scale.texts.push_back(n);
    return scale;
}

QString ScaleDescription(const PlotRecord& record) {
    for (auto drawn = record.layers.rbegin(); drawn != record.layers.rend(); ++drawn) {
        const auto* axes = std::get_if<AxesDrawn>(&*drawn);
        if (!axes || !axes->scale) continue;
        auto range = [](const char* name, double lo, double hi, const std::string& step) {
            QString words = QString::fromLatin1(name) + QStringLiteral(" od ") + NumberText(lo) +
                            QStringLiteral(" do ") + NumberText(hi);
            if (!step.empty()) words += QStringLiteral(" co ") + QString::fromUtf8(step);
            return words;
        };
        const Bounds& b = axes->bounds;
        return range("x", b.Xmin, b.Xmax, axes->scale->xStep) + QStringLiteral(", ") +
               range("y", b.Ymin, b.Ymax, axes->scale->yStep);
    }
    return {};
}

} // namespace plotnik
