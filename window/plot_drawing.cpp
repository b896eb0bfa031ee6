#include "plot_drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"
#include "plot_geometry.h"

namespace plotnik {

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
    PaintLayer(painter, AxesLayer(axes, size), Medium::Raster);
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

    CurveDrawn curve;
    curve.function = F;
    curve.bounds = p;
    curve.angleUnit = TrybKata;
    curve.colour = colour.rgb();
    // What was sampled is painted and noted also when a fault ends the
    // sampling at its column.
    auto finish = [&] {
        QPainter painter(&picture);
        PaintLayer(painter, CurveLayer(curve), Medium::Raster);
        if (record) record->layers.emplace_back(std::move(curve));
    };
    try {
        bool penDown = false;
        for (int c = 0; c < W; ++c) {
            const double y = static_cast<double>(columns.Value(F, c));
            if (std::isnan(y)) {
                // Pen up: the next value starts afresh.
                penDown = false;
                continue;
            }
            if (!penDown) {
                // Room for the rest of the columns: one allocation per run.
                curve.runs.push_back({c, {}});
                curve.runs.back().rows.reserve(static_cast<std::size_t>(W - c));
                penDown = true;
            }
            curve.runs.back().rows.push_back(rows.row(y));
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace plotnik
