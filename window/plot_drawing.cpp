#include "plot_drawing.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"

namespace plotnik {
namespace {

QPen Pen(const QColor& colour) {
    // One device pixel whatever the picture's ratio, both ends drawn.
    QPen pen(colour, 0, Qt::SolidLine, Qt::SquareCap);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

QImage NewPicture(QSize logical, double r) {
    r = std::max(r, 1.0);
    const QSize device(static_cast<int>(std::ceil(logical.width() * r)),
                       static_cast<int>(std::ceil(logical.height() * r)));
    QImage picture(device, QImage::Format_RGB32);
    picture.setDevicePixelRatio(r);
    return picture;
}

QSize LogicalSize(const QImage& picture) {
    const double r = picture.devicePixelRatio();
    if (r == 1) return picture.size();
    // ceil(r * W) / r lies in [W, W + 1/r); the small margin absorbs the
    // division's rounding when r * W is whole.
    auto logical = [r](int device) { return static_cast<int>(std::floor(device / r + 1e-9)); };
    return {logical(picture.width()), logical(picture.height())};
}

void FillBackground(QImage& picture, const QColor& background, PlotRecord* record) {
    picture.fill(background);
    if (record) {
        record->size = LogicalSize(picture);
        record->background = background.rgb();
        record->filled = true;
        record->layers.clear();
    }
}

void DrawAxes(QImage& picture, const Bounds& p, const QColor& colour, PlotRecord* record) {
    const QSize size = LogicalSize(picture);
    const int W = size.width(), H = size.height();
    if (W <= 0 || H <= 0) return;
    AxesDrawn axes;
    axes.colour = colour.rgb();
    if (const auto column = YAxisColumn(p, W); column && *column >= 0 && *column < W) axes.column = *column;
    if (const auto row = XAxisRow(p, H); row && *row >= 0 && *row < H) axes.row = *row;
    QPainter painter(&picture);
    painter.setPen(Pen(colour));
    if (axes.column) painter.drawLine(*axes.column, 0, *axes.column, H);
    if (axes.row) painter.drawLine(0, *axes.row, W, *axes.row);
    if (record) record->layers.emplace_back(axes);
}

void DrawCurve(QImage& picture, const Bounds& p, std::string_view F, const QColor& colour,
               PlotRecord* record) {
    const QSize size = LogicalSize(picture);
    const int W = size.width(), H = size.height();
    if (W <= 0 || H <= 0) return;
    // The mappings divide by both ranges.
    if (p.Xmax == p.Xmin || p.Ymax == p.Ymin) throw EZeroDivide();

    const ValueRows rows(p, H);
    PlotColumns columns(p.Xmin, p.Xmax, W);

    QPainter painter(&picture);
    painter.setPen(Pen(colour));
    // The points of the current pen-down run, drawn as one polyline when the
    // pen goes up, at the end, or when a fault ends the drawing.
    std::vector<QPoint> run;
    run.reserve(static_cast<std::size_t>(W));
    auto flush = [&] {
        if (run.size() >= 2) painter.drawPolyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    struct AtEnd {
        decltype(flush)& f;
        ~AtEnd() { f(); }
    } atEnd{flush};

    std::vector<CurveRun>* runs = nullptr;
    if (record) {
        CurveDrawn curve;
        curve.function = F;
        curve.bounds = p;
        curve.angleUnit = TrybKata;
        curve.colour = colour.rgb();
        runs = &std::get<CurveDrawn>(record->layers.emplace_back(std::move(curve))).runs;
    }

    for (int c = 0; c < W; ++c) {
        const double y = static_cast<double>(columns.Value(F, c));
        if (std::isnan(y)) {
            // Pen up: the next value starts afresh.
            flush();
            continue;
        }
        const std::int32_t row = rows.row(y);
        if (runs) {
            if (run.empty()) {
                // Room for the rest of the columns: one allocation per run.
                runs->push_back({c, {}});
                runs->back().rows.reserve(static_cast<std::size_t>(W - c));
            }
            runs->back().rows.push_back(row);
        }
        run.emplace_back(c, row);
    }
}

} // namespace plotnik
