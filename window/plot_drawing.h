// Drawing the plot into its picture: background, axes, one curve. These take
// what they need and know no widgets, so the benchmark and tests use them too.
//
// A picture may hold more device pixels than the plot has logical ones (a
// screen scaled by r holds r x r of them per logical pixel). The plot keeps
// one sample per logical column and its points stay where they are; only
// the lines through them are one device pixel wide, so the picture is sharp.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <string_view>

#include "plot_mapping.h"
#include "plot_record.h"

namespace plotnik {

// The colours of a rebuild: background, axes, curve; and the scale or not.
struct PlotColours {
    QColor background;
    QColor axes;
    QColor curve;
    bool scale = false;
};

// A picture for a plot of `logical` pixels on a screen of device pixel
// ratio r: ceil(r * W) x ceil(r * H) device pixels, marked with r. Ratios
// below 1 give a picture of ratio 1 (the screen scales it down).
QImage NewPicture(QSize logical, double r);

// The plot's size in logical pixels: the picture's device pixels divided by
// its ratio, whole pixels (for a picture from NewPicture, the size it was
// made for).
QSize LogicalSize(const QImage& picture);

// Each drawing also notes itself in record, when given: the fill starts the
// record afresh, the axes and the curve add to it.

// Fills the whole picture with the background colour.
void FillBackground(QImage& picture, const QColor& background, PlotRecord* record = nullptr);

// The two axes, each where the bounds place it inside the picture. Equal
// bounds give no place for their axis, which is then left out. With the
// scale (plot_scale.h), its grid goes under them and its ticks and numbers
// over them, on the background the record was filled with (the picture's
// top left pixel without a record); its x steps follow the record's
// curves (XFamilyOf).
void DrawAxes(QImage& picture, const Bounds& p, const QColor& colour, PlotRecord* record = nullptr,
              bool withScale = false);

// The curve of F (a lower-case function text in Windows-1250): one
// substitution and one evaluation per pixel column; NaN leaves a gap, values
// beyond the band half a height outside the view are clamped to it. An
// engine fault ends the drawing at its column; what was drawn stays. Equal
// bounds draw nothing and raise the division-by-zero fault of their mapping.
// The record gets the runs as they are drawn, so a fault leaves in it what
// it leaves on the picture. A curve that changes the x steps of a scale in
// the record (a sine among decimal steps) has the picture painted anew
// from the record with the scale laid out again (RefitScale).
void DrawCurve(QImage& picture, const Bounds& p, std::string_view F, const QColor& colour,
               PlotRecord* record = nullptr);

// The curve of f′ for the same F, placed as DrawCurve places values: f′ at
// each column's x from the derivatives (DerivativeSampler), a gap where it
// does not exist (a fault of f at a column included, since f′ does not
// exist there either). A column whose x leaves the double range ends it as
// it ends DrawCurve. Noted in the record as a CurveKind::Derivative curve.
void DrawDerivativeCurve(QImage& picture, const Bounds& p, std::string_view F, const QColor& colour,
                         PlotRecord* record = nullptr);

// The scale shown or taken away on every axes drawing of the record, and
// the picture painted anew from it, every curve kept; false when the
// record does not hold the picture whole (nothing changed then).
bool ShowScale(QImage& picture, PlotRecord& record, bool shown);

// Lays out again each scale of the record whose x steps its curves now
// ask for otherwise, and then paints the picture anew from the record (the
// background, then every layer as it was drawn). True when it did.
bool RefitScale(QImage& picture, PlotRecord& record);

} // namespace plotnik
