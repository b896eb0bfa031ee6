// The plot view: the widget `Wykres` that shows the plot of the main window.
//
// It owns
//   - the picture: a QImage of the view's size that every drawing goes into
//     and that painting only copies (picture());
//   - the bounds Xmin..Xmax, Ymin..Ymax (bounds()), a value the owner sets
//     (setBounds) and the zoom scales; the boxes that show them are the
//     owner's, who reads them before each mouse move (setBoundsReader);
//   - the plot size cached by the last drawing, which the mouse maps with
//     (measuredWidth, measuredHeight);
//   - the drawings (clear, drawAxes, drawCurve, rebuild) through plot_drawing,
//     with the pure mapping of plot_mapping;
//   - the mouse: a move reads the bounds, then shows the readout, then acts
//     as a click while the left button is held; a click chooses an x; the
//     wheel asks for a zoom about the point under the pointer;
//   - the keyboard trace: after a click the view holds the focus, and Left,
//     Right (with Shift ten columns), Home and End act as a click at the
//     next column; a small cross over the picture shows the traced point
//     while the view has the focus, and the view's accessible description
//     tells it;
//   - the picture's device pixels: as many as the screen has under the
//     view (its device pixel ratio), while every mapping stays in logical
//     pixels;
//   - the record of what was drawn since the picture was last filled
//     (record()), for the SVG export;
//   - its context menu (right button): "Zapisz wykres…" and "Kopiuj wykres",
//     and "Drukuj…", and the four answers about the curve ("Miejsca zerowe",
//     "Ekstrema", "Punkty przecięcia", "Pole pod wykresem"), which it only
//     announces (saveRequested, copyRequested, printRequested,
//     analysisRequested);
//   - the marks of the points found: rings over the picture;
//   - the error boxes raised while it draws: none opens during a drawing,
//     they are shown after it (error_display), and a failed rebuild is
//     reported once for the same text, bounds and message.
//
// It knows nothing of the window around it: what to draw and what follows a
// click are the owner's, told by the signals below.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "error_display.h"
#include "plot_mapping.h"
#include "plot_navigation.h"
#include "plot_record.h"

class QAction;
class QPainter;
class QMenu;

namespace plotnik {

// The answers the plot's menu asks for about the function box's curve.
enum class PlotAnalysis { Zeros, Extrema, Intersections, Area };

// A point found on a curve, marked by a small ring in the curve's colour.
struct PlotMark {
    double x;
    double y;
    QRgb colour;
};

// The colours of a rebuild: background, axes, curve.
struct PlotColours {
    QColor background;
    QColor axes;
    QColor curve;
};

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
    // Runs before every mouse move over the view, so that the readout maps
    // with the bounds the owner's boxes hold; a fault it raises ends the move.
    void setBoundsReader(std::function<void()> reader) { readBounds_ = std::move(reader); }
    // The zoom about the origin: each bound times factor, stored as a double
    // (a bound beyond the double range is the overflow fault, which ends the
    // zoom there, the bounds before it scaled).
    void scaleBounds(double factor);

    // The plot size cached by the last drawing (or measure()); the mouse maps
    // with it. 0 before the first drawing.
    std::int32_t measuredWidth() const { return width_; }
    std::int32_t measuredHeight() const { return height_; }
    // Caches the view's present size.
    void measure();

    // --- Drawings (each one drawing of the picture) ---

    // Background, then the axes.
    void clear(const QColor& background, const QColor& axes);
    void drawAxes(const QColor& axes);
    // The curve of F (8-bit text, taken as it stands) over what is there.
    void drawCurve(std::string_view F, const QColor& curve);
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
    // marker's height; NaN when there is none) and the point's words for
    // assistive tools, which become the accessible description and are
    // announced.
    void tellPoint(double value, const QString& description);
    // --- Marks of the points found, over the picture ---

    // Rings at the points, painted over the picture (never into it) where
    // the bounds place them; a clear or new bounds remove them.
    void setMarks(std::vector<PlotMark> marks);
    void clearMarks();
    const std::vector<PlotMark>& marks() const { return marks_; }
    // The keyboard trace goes on from the column nearest to x.
    void traceTo(double x);

    // --- The context menu ---

    QMenu* contextMenu() const { return menu_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* copyAction() const { return copyAction_; }
    QAction* printAction() const { return printAction_; }
    QAction* analysisAction(PlotAnalysis analysis) const {
        return analysisActions_[static_cast<std::size_t>(analysis)];
    }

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
    // The menu's entries were chosen.
    void saveRequested();
    void copyRequested();
    void printRequested();
    void analysisRequested(PlotAnalysis analysis);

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
    QAction* saveAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* printAction_ = nullptr;
    std::array<QAction*, 4> analysisActions_{};
    std::vector<PlotMark> marks_;
    void paintMarks(QPainter& p) const;
    // The buttons held after the last mouse event over the view.
    Qt::MouseButtons buttons_ = Qt::NoButton;

    Bounds bounds_;
    std::function<void()> readBounds_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;

    // The last rebuild failure reported, so a repaint does not report it again.
    QString reported_;

    // Where the marker goes, for a column, the value there and the view's
    // bounds and size it was found for; a zoom or a resize hides it until
    // the next point.
    void paintMarker(QPainter& p) const;
    TraceCursor trace_;
    double pointValue_ = 0;
    bool pointKnown_ = false;
    Bounds pointBounds_;
    std::int32_t pointWidth_ = 0, pointHeight_ = 0;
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
