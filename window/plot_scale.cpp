#include "plot_scale.h"

#include <QColor>
#include <QFontMetricsF>
#include <QRectF>

#include <algorithm>
#include <array>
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

// The font's measures and the texts laid out in it.
class Layout {
  public:
    Layout(const QFont& font, QSize size) : metrics_(font), size_(size) {}
    double width(const QString& text) const { return metrics_.horizontalAdvance(text); }
    double height() const { return metrics_.height(); }
    ScaleText text(ScaleText::Role role, const QString& label, double value, double left, double top,
                   Qt::AlignmentFlag anchor) const {
        return ScaleText{
            role, label, value, QRectF(left, top, width(label), height()), anchor, top + metrics_.ascent()};
    }
    QSize size() const { return size_; }

  private:
    QFontMetricsF metrics_;
    QSize size_;
};

// The axes' places where they are in view; an axis out of sight leaves
// its numbers along the edge on its side (`before`: the top or left one).
struct AxesInView {
    AxesInView(const Bounds& p, QSize size) {
        const std::optional<int> c = YAxisColumn(p, size.width()), r = XAxisRow(p, size.height());
        if (c && *c >= 0 && *c < size.width()) column = c;
        if (r && *r >= 0 && *r < size.height()) row = r;
        columnBefore = c && *c < 0;
        rowBefore = r && *r < 0;
    }
    std::optional<int> column, row;
    bool columnBefore, rowBefore;
};

// The rows the x ticks span and the x numbers' band: under their axis
// where there is room, else over it; along the edge out of sight.
struct XBand {
    int tickFrom, tickTo;
    double top;
    bool below;
};

XBand XBandFor(const AxesInView& axes, QSize size, double h) {
    const int H = size.height();
    if (axes.row) {
        const int r = *axes.row;
        XBand band{std::max(r - kTickHalf, 0), std::min(r + kTickHalf, H - 1), r + kTickHalf + 1 + kLabelGap,
                   true};
        if (band.top + h > H) band = {band.tickFrom, band.tickTo, r - kTickHalf - kLabelGap - h, false};
        return band;
    }
    if (axes.rowBefore) return {0, std::min(kEdgeTick, H) - 1, kEdgeTick + kLabelGap, true};
    return {std::max(H - kEdgeTick, 0), H - 1, H - kEdgeTick - kLabelGap - h, false};
}

// The columns the y ticks span and the y numbers' side: left of their axis
// where the widest fits (their right edge), else right (their left edge).
struct YSide {
    int tickFrom, tickTo;
    double edge;
    bool left;
};

YSide YSideFor(const AxesInView& axes, QSize size, double widest) {
    const int W = size.width();
    if (axes.column) {
        const int c = *axes.column;
        YSide side{std::max(c - kTickHalf, 0), std::min(c + kTickHalf, W - 1), c - kTickHalf - kLabelGap,
                   true};
        if (side.edge - widest < 0) side = {side.tickFrom, side.tickTo, c + kTickHalf + 1 + kLabelGap, false};
        return side;
    }
    if (axes.columnBefore) return {0, std::min(kEdgeTick, W) - 1, kEdgeTick + kLabelGap, false};
    return {std::max(W - kEdgeTick, 0), W - 1, W - kEdgeTick - kLabelGap, true};
}

// The grid and the ticks, none where an axis already runs.
void AddLines(ScaleDrawn& scale, const AxisTicks& xs, const AxisTicks& ys, const AxesInView& axes,
              const XBand& xBand, const YSide& ySide, QSize size) {
    for (const PlacedTick& t : xs.ticks) {
        if (t.pixel == axes.column) continue;
        scale.grid.push_back({{t.pixel, 0}, {t.pixel, size.height()}});
        scale.ticks.push_back({{t.pixel, xBand.tickFrom}, {t.pixel, xBand.tickTo}});
    }
    for (const PlacedTick& t : ys.ticks) {
        if (t.pixel == axes.row) continue;
        scale.grid.push_back({{0, t.pixel}, {size.width(), t.pixel}});
        scale.ticks.push_back({{ySide.tickFrom, t.pixel}, {ySide.tickTo, t.pixel}});
    }
}

// Each number where it goes: x's centred under their ticks, y's beside
// theirs. A "0" would cover the other axis: it stands beside it instead,
// and the origin's is written once, as x's, on the y numbers' side.
std::vector<ScaleText> Numbers(const Layout& layout, const AxisTicks& xs, const AxisTicks& ys,
                               const AxesInView& axes, const XBand& xBand, const YSide& ySide) {
    using Role = ScaleText::Role;
    const double h = layout.height();
    std::vector<ScaleText> numbers;
    bool origin = false;
    for (const PlacedTick& t : xs.ticks) {
        const double w = layout.width(t.label);
        if (t.value == 0 && axes.column) {
            origin = true;
            const int c = *axes.column;
            numbers.push_back(
                ySide.left ? layout.text(Role::X, t.label, 0, c - kLabelGap - w, xBand.top, Qt::AlignRight)
                           : layout.text(Role::X, t.label, 0, c + 1 + kLabelGap, xBand.top, Qt::AlignLeft));
            continue;
        }
        numbers.push_back(layout.text(Role::X, t.label, t.value,
                                      LabelStart(t.pixel + 0.5, w, layout.size().width()), xBand.top,
                                      Qt::AlignHCenter));
    }
    for (const PlacedTick& t : ys.ticks) {
        double top = LabelStart(t.pixel + 0.5, h, layout.size().height());
        if (t.value == 0 && axes.row) {
            if (origin) continue;
            top = xBand.below ? *axes.row + 1 + kLabelGap : *axes.row - kLabelGap - h;
        }
        numbers.push_back(ySide.left
                              ? layout.text(Role::Y, t.label, t.value, ySide.edge - layout.width(t.label),
                                            top, Qt::AlignRight)
                              : layout.text(Role::Y, t.label, t.value, ySide.edge, top, Qt::AlignLeft));
    }
    return numbers;
}

// "x: 1000000" in the first corner clear of the numbers and the axes (x's
// from the bottom right, y's from the top left), else in the first.
ScaleText BaseText(const Layout& layout, ScaleText::Role role, const QString& base,
                   const std::vector<ScaleText>& numbers, const Placement& placement) {
    const bool x = role == ScaleText::Role::XBase;
    const QString label = (x ? QStringLiteral("x: ") : QStringLiteral("y: ")) + base;
    const double w = layout.width(label), h = layout.height();
    const QSize size = layout.size();
    const std::array xCorners{Qt::BottomRightCorner, Qt::TopRightCorner, Qt::BottomLeftCorner,
                              Qt::TopLeftCorner};
    const std::array yCorners{Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner,
                              Qt::BottomRightCorner};
    std::optional<ScaleText> first;
    for (const Qt::Corner corner : x ? xCorners : yCorners) {
        const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
        const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
        const ScaleText candidate = layout.text(
            role, label, 0, right ? size.width() - kLabelGap - w : kLabelGap,
            bottom ? size.height() - kLabelGap - h : kLabelGap, right ? Qt::AlignRight : Qt::AlignLeft);
        bool clear = placement.free(candidate.box);
        for (const ScaleText& n : numbers)
            clear = clear && !n.box.intersects(candidate.box.adjusted(-1, -1, 1, 1));
        if (clear) return candidate;
        if (!first) first = candidate;
    }
    return *first;
}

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
    if (size.width() <= 0 || size.height() <= 0) return scale;

    const Layout layout(font, size);
    const AxisTicks xs = XTicks(
        p, size.width(), xFamily, [&](const std::string& t) { return layout.width(QString::fromUtf8(t)); },
        kXGap);
    const AxisTicks ys = YTicks(
        p, size.height(), [&](const std::string&) { return layout.height(); }, kYGap);
    scale.xStep = xs.step;
    scale.yStep = ys.step;

    const AxesInView inView{p, size};
    double yWidest = 0;
    for (const PlacedTick& t : ys.ticks)
        yWidest = std::max(yWidest, layout.width(t.label));
    const XBand xBand = XBandFor(inView, size, layout.height());
    const YSide ySide = YSideFor(inView, size, yWidest);
    AddLines(scale, xs, ys, inView, xBand, ySide, size);

    // The bases first, each in the first corner clear of the numbers; then
    // the numbers that stay clear of them and of each other.
    const std::vector<ScaleText> numbers = Numbers(layout, xs, ys, inView, xBand, ySide);
    Placement placement(size, inView.column, inView.row);
    for (const auto& [role, base] :
         {std::pair{ScaleText::Role::XBase, xs.base}, std::pair{ScaleText::Role::YBase, ys.base}})
        if (!base.isEmpty())
            if (const ScaleText t = BaseText(layout, role, base, numbers, placement); placement.take(t.box))
                scale.texts.push_back(t);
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
