/*
 * Paints the plot into a QImage layer by layer and, when given a record, notes each layer there as
 * data. FillBackground starts a record afresh and sets the size and background that later repaints
 * rely on, so it comes before axes and curves. Because painted pixels cannot be taken back,
 * showing, hiding or refitting a scale changes the record and paints the picture anew from it.
 * Both kinds of curve go through DrawSampled, which differs for them only in the sampling function
 * and the kind noted.
 */
#include "plot_drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/derivative.h"
#include "engine/faults.h"
#include "engine/functions.h"
#include "engine/sampling.h"
#include "plot_geometry.h"
#include "plot_scale.h"

namespace plotnik {
namespace {
// Marks a column without a value; DrawSampled lifts the pen there.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
} // namespace

QImage NewPicture(QSize logical, double r) {
    r = std::max(r, 1.0);
    // Rounded up so that the device pixels cover the logical size: 101 wide at ratio 1.5 needs
    // 151.5, so 152. LogicalSize gets 101 back from 152 / 1.5 = 101.33. The pixels are
    // uninitialised until the picture is filled.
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
        // The fill has covered whatever was painted, so the earlier layers no longer describe the
        // picture.
        record->layers.clear();
    }
}

void DrawAxes(QImage& picture, const Bounds& p, const QColor& colour, PlotRecord* record, bool withScale) {
    const QSize size = LogicalSize(picture);
    const int W = size.width(), H = size.height();
    if (W <= 0 || H <= 0) return;
    AxesDrawn axes;
    axes.colour = colour.rgb();
    axes.bounds = p;
    // An axis outside the picture is not noted, so its column or row keeps the default.
    if (const auto column = YAxisColumn(p, W); column && *column >= 0 && *column < W) axes.column = *column;
    if (const auto row = XAxisRow(p, H); row && *row >= 0 && *row < H) axes.row = *row;
    if (withScale) {
        // Without a filled record the corner pixel stands for the background, read before anything
        // is painted here.
        const QRgb background = record && record->filled ? record->background : picture.pixel(0, 0);
        axes.scale = LayOutScale(p, size, record ? XFamilyOf(*record, p) : StepFamily::Decimal, axes.colour,
                                 background);
    }
    QPainter painter(&picture);
    // The grid goes under the axes, the ticks and numbers over them.
    if (axes.scale) PaintLayer(painter, GridLayer(*axes.scale), Medium::Raster);
    PaintLayer(painter, AxesLayer(axes, size), Medium::Raster);
    if (axes.scale) {
        PaintLayer(painter, TicksLayer(*axes.scale, axes.colour), Medium::Raster);
        PaintLayer(painter, LabelsLayer(*axes.scale), Medium::Raster);
    }
    // Moved from only now, since the layers above are built from axes.
    if (record) record->layers.emplace_back(std::move(axes));
}

namespace {

// The picture painted anew from the record, when the record holds it whole.
bool RepaintFromRecord(QImage& picture, const PlotRecord& record) {
    if (!record.filled || LogicalSize(picture) != record.size) return false;
    picture.fill(QColor::fromRgb(record.background));
    QPainter painter(&picture);
    // Layers overlap, so they are painted in the order GeometryOf gives.
    for (const PlotLayer& layer : GeometryOf(record).layers)
        PaintLayer(painter, layer, Medium::Raster);
    return true;
}

} // namespace

bool ShowScale(QImage& picture, PlotRecord& record, bool shown) {
    // Only a picture the record holds whole can be painted from it.
    if (!record.filled || LogicalSize(picture) != record.size) return false;
    // The size was checked before this loop, so a refusal leaves the record as it was.
    for (auto& drawn : record.layers) {
        auto* axes = std::get_if<AxesDrawn>(&drawn);
        if (!axes) continue;
        if (shown)
            axes->scale = LayOutScale(axes->bounds, record.size, XFamilyOf(record, axes->bounds),
                                      axes->colour, record.background);
        else
            axes->scale.reset();
    }
    return RepaintFromRecord(picture, record);
}

bool RefitScale(QImage& picture, PlotRecord& record) {
    bool changed = false;
    for (auto& drawn : record.layers) {
        auto* axes = std::get_if<AxesDrawn>(&drawn);
        if (!axes || !axes->scale) continue;
        const StepFamily family = XFamilyOf(record, axes->bounds);
        // Most curves leave the step family as it was; then nothing is laid out or painted again.
        if (family == axes->scale->xFamily) continue;
        axes->scale = LayOutScale(axes->bounds, record.size, family, axes->colour, record.background);
        changed = true;
    }
    return changed && RepaintFromRecord(picture, record);
}

namespace {

// One curve, one sample a column: sample(c) gives the value at column c
// (NaN for none) and may throw, which ends the curve there.
template <class Sample>
void DrawSampled(QImage& picture, const Bounds& p, std::string_view F, const QColor& colour, CurveKind kind,
                 PlotRecord* record, Sample&& sample) {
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
    curve.kind = kind;
    // What was sampled is painted and noted also when a fault ends the
    // sampling at its column.
    auto finish = [&] {
        {
            // This painter must end before RefitScale opens its own, as an image takes one painter
            // at a time.
            QPainter painter(&picture);
            PaintLayer(painter, CurveLayer(curve), Medium::Raster);
        }
        if (record) {
            // Noted before the refit, which derives the step family from the recorded curves and
            // repaints from the record; otherwise the new curve would count for neither.
            record->layers.emplace_back(std::move(curve));
            RefitScale(picture, *record);
        }
    };
    try {
        bool penDown = false;
        for (int c = 0; c < W; ++c) {
            const double y = sample(columns, c);
            if (std::isnan(y)) {
                // Pen up: the next value starts afresh.
                penDown = false;
                continue;
            }
            // A run is a first column and the rows of the unbroken columns after it. Values 1, 2,
            // NaN, 4 give a run at column 0 with two rows and one at column 3 with a single row.
            if (!penDown) {
                // Room for the rest of the columns: one allocation per run.
                curve.runs.push_back({c, {}});
                curve.runs.back().rows.reserve(static_cast<std::size_t>(W - c));
                penDown = true;
            }
            curve.runs.back().rows.push_back(rows.row(y));
        }
    } catch (...) {
        // The part sampled so far is kept, and the fault still reaches the caller.
        finish();
        throw;
    }
    finish();
}

} // namespace

void DrawCurve(QImage& picture, const Bounds& p, std::string_view F, const QColor& colour,
               PlotRecord* record) {
    // A fault in evaluating F is not caught here, so it ends the curve at that column.
    DrawSampled(picture, p, F, colour, CurveKind::Function, record,
                [F](PlotColumns& columns, int c) { return static_cast<double>(columns.Value(F, c)); });
}

void DrawDerivativeCurve(QImage& picture, const Bounds& p, std::string_view F, const QColor& colour,
                         PlotRecord* record) {
    // One sampler serves the whole curve, captured by reference in the sampling function.
    DerivativeSampler derivatives;
    DrawSampled(picture, p, F, colour, CurveKind::Derivative, record, [&](PlotColumns& columns, int c) {
        const double x = columns.X(c);
        try {
            // Unlike in DrawCurve, a missing derivative or an engine Exception only leaves a gap,
            // and sampling goes on at the next column. Exceptions of other types still end the
            // curve.
            return derivatives.At(F, x).first.value_or(kNoValue);
        } catch (const Exception&) {
            return kNoValue;
        }
    });
}

} // namespace plotnik
