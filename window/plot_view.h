// The plot view: the widget `Wykres` that shows the plot of the main window.
//
// It owns the picture (a QImage of the view's device pixels that every
// drawing goes into through plot_drawing and that painting only copies),
// the bounds (a value the owner sets and the zoom scales; the owner brings
// them up to date from its boxes before a mouse move reaches the view), the
// plot size the mouse maps with, the record of what was drawn, the mouse
// (readout, click and drag, wheel), the keyboard trace (after a click, Left,
// Right, Home and End act as a click at the next column) and the overlay
// painted over the picture (plot_overlay: the rings of the points found and
// the traced point's cross). The right button pops up the menu the owner
// gave it. Error boxes raised while it draws wait until the drawing is over
// (error_display); a failed rebuild is reported once for the same text,
// bounds and message. It knows nothing of the window around it: what to draw
// and what follows a click are the owner's, told by the signals below.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "error_display.h"
#include "plot_drawing.h"
#include "plot_mapping.h"
#include "plot_navigation.h"
#include "plot_overlay.h"
#include "plot_record.h"

class QMenu;

namespace plotnik {

class PlotView : public QWidget {
    Q_OBJECT

  public:
    explicit PlotView(QWidget* parent = nullptr);

    // --- The picture ---

    // Held while something draws into the picture (below).
    class Drawing;

    // The picture, rebuilt first (rebuildRequested) when it is out of date
    // and not being drawn.
    QImage& picture();
    // Marks the picture out of date and schedules a repaint.
    void invalidate();
    bool isStale() const { return stale_; }
    bool isDrawing() const { return drawings_ > 0; }
    // What the picture holds since its last fill, drawing by drawing.
    const PlotRecord& record() const { return record_; }

    // --- Bounds ---

    const Bounds& bounds() const { return bounds_; }
    // New bounds remove the marks, which belonged to the old ones.
    void setBounds(const Bounds& bounds);
    // The zoom about the origin: each bound times factor, as a double (one
    // beyond the doubles is the overflow fault; the bounds before it stay scaled).
    void scaleBounds(double factor);

    // The plot size cached by the last drawing (or measure()); the mouse maps
    // with it. 0 before the first drawing.
    std::int32_t measuredWidth() const { return width_; }
    std::int32_t measuredHeight() const { return height_; }
    // Caches the view's present size.
    void measure();

    // --- Drawings (each one drawing of the picture) ---

    // Background, then the axes (with the scale: plot_scale.h).
    void clear(const QColor& background, const QColor& axes, bool scale = false);
    void drawAxes(const QColor& axes, bool scale = false);
    bool showScale(bool shown); // ShowScale on the picture; false: draw it anew
    // The curve of F (8-bit text, taken as it stands), or of its f′, over what is there.
    void drawCurve(std::string_view F, const QColor& curve, CurveKind kind = CurveKind::Function);
    // The whole picture anew: background, and with withContent the axes and
    // the curve of F (none for an empty F; taken as it stands). A fault ends it where it stands
    // and is shown once for the same F, bounds and message, not on every
    // repaint.
    void rebuild(const QString& F, const PlotColours& colours, bool withContent);

    // --- Mouse, as Qt's events call it (a fault is shown and ends there) ---

    void mouseMovedTo(Qt::MouseButtons buttons, int X, int Y);
    void mousePressedAt(Qt::MouseButton button, Qt::MouseButtons buttons, int X, int Y);
    // The same without the edge: a fault travels to the caller.
    void moveOver(Qt::MouseButtons buttons, int X, int Y);
    void press(Qt::MouseButton button, Qt::MouseButtons buttons, int X, int Y);

    // --- Keyboard trace, wheel, the point told ---

    // A trace key (TraceCursor) acts as a click at its column, then shows the
    // point in the readout: x to 9 places and the value the owner told. True
    // when the key was the trace's. A fault travels to the caller.
    bool step(int key, Qt::KeyboardModifiers modifiers);
    // The traced column, if a click or a key chose one.
    std::optional<int> tracedColumn() const { return trace_.column(); }

    // The zoom of one wheel notch: each bound scaled by factor about the x
    // of column X and the y of row Y (BoundAbout, stored in turn: the
    // overflow fault ends it there, as with scaleBounds).
    void scaleBoundsAbout(double factor, int X, int Y);

    // What the owner found at the chosen x: the function's value (the
    // cross's height; NaN when there is none) and the point's words for
    // assistive tools, which become the accessible description and are
    // announced.
    void tellPoint(double value, const QString& description);
    // The keyboard trace goes on from the column nearest to x.
    void traceTo(double x);

    // --- Over the picture ---

    // The overlay's rings, tangent and undecided stretches; a clear or new bounds remove them.
    void setMarks(std::vector<PlotMark> marks, std::optional<PlotTangent> tangent = std::nullopt,
                  std::vector<AxisStretch> stretches = {});
    void clearMarks();
    const std::vector<PlotMark>& marks() const { return overlay_.marks(); }
    const std::optional<PlotTangent>& tangent() const { return overlay_.tangent(); }
    const std::vector<AxisStretch>& undecidedStretches() const { return overlay_.stretches(); }

    // The menu the right button pops up (the owner's; none: no menu).
    void setContextMenu(QMenu* menu) { menu_ = menu; }
    QMenu* contextMenu() const { return menu_; }

  signals:
    // The picture is out of date and about to be used: the receiver draws it
    // anew now (rebuild), inside a hold.
    void rebuildRequested();
    // The coordinates under the pointer, as number texts rounded to 9 places.
    void readoutChanged(const QString& x, const QString& y);
    // A left click or drag chose the x of a column (rounded to double).
    void xChosen(double x);
    // Whole wheel notches over (X, Y): positive away from the user (zoom
    // in), negative towards (zoom out).
    void wheelTurned(int notches, int X, int Y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The menu opens unless the left button is held: a right press during a
    // drag acts as the click it is, nothing more.
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // Holds the picture alone: no rebuild, no reallocation; the screen is
    // refreshed from the picture when the last hold ends.
    class PictureHold {
      public:
        explicit PictureHold(PlotView& view) : view_(view) { ++view_.drawings_; }
        ~PictureHold();
        PictureHold(const PictureHold&) = delete;
        PictureHold& operator=(const PictureHold&) = delete;

      private:
        PlotView& view_;
    };

    QImage picture_;
    bool stale_ = true;
    int drawings_ = 0;
    PlotRecord record_;

    QMenu* menu_ = nullptr;
    PlotOverlay overlay_;
    // The buttons held after the last mouse event over the view.
    Qt::MouseButtons buttons_ = Qt::NoButton;

    Bounds bounds_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;

    // The last rebuild failure reported, so a repaint does not report it again.
    QString reported_;

    TraceCursor trace_;
    WheelNotches wheel_;
};

// One drawing into the view's picture: meanwhile the picture is neither
// rebuilt nor reallocated (a resize takes effect after the drawing) and no
// error box opens (boxes wait until the last drawing ends). The screen is
// refreshed from the picture when it ends, also when a fault ends it.
class PlotView::Drawing {
  public:
    explicit Drawing(PlotView& view) : picture_(view) {}

  private:
    // Destroyed in reverse: the screen is refreshed, then the boxes shown.
    DrawingInProgress boxes_;
    PictureHold picture_;
};

} // namespace plotnik
