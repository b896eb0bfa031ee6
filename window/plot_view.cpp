#include "plot_view.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/faults.h"
#include "number_texts.h"
#include "plot_drawing.h"
#include "text_codec.h"

namespace plotnik {

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // The picture covers every pixel: nothing underneath needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the keyboard trace the focus; Tab passes the view by.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QString::fromLatin1(kPlotName));
}

PlotView::PictureHold::~PictureHold() {
    if (--view_.drawings_ == 0) view_.update();
}

QImage& PlotView::picture() {
    if (stale_ && drawings_ == 0) {
        // Cleared first, so that drawing inside the rebuild uses this picture.
        stale_ = false;
        // As many device pixels as the screen has under the view.
        const double r = std::max(devicePixelRatioF(), 1.0);
        if (LogicalSize(picture_) != size() || picture_.devicePixelRatio() != r)
            picture_ = NewPicture(size(), r);
        PictureHold hold(*this);
        emit rebuildRequested();
    }
    return picture_;
}

void PlotView::invalidate() {
    stale_ = true;
    update();
}

void PlotView::scaleBounds(double factor) {
    clearMarks();
    double* const bounds[] = {&bounds_.Xmin, &bounds_.Xmax, &bounds_.Ymin, &bounds_.Ymax};
    // Each product is rounded to double as it is stored: a bound beyond the
    // double range is the overflow fault, which ends the zoom there.
    for (double* bound : bounds)
        *bound = ToDouble(static_cast<Extended>(*bound) * factor);
}

void PlotView::measure() {
    width_ = width();
    height_ = height();
}

void PlotView::setBounds(const Bounds& bounds) {
    if (bounds != bounds_) clearMarks();
    bounds_ = bounds;
}

void PlotView::setMarks(std::vector<PlotMark> marks, std::optional<PlotTangent> tangent,
                        std::vector<AxisStretch> stretches) {
    overlay_.setMarks(std::move(marks), tangent, std::move(stretches));
    update();
}

void PlotView::clearMarks() {
    if (overlay_.clearMarks()) update();
}

void PlotView::traceTo(double x) {
    if (width_ <= 0) return;
    const std::optional<double> column = ColumnOfX(bounds_, width_, x);
    if (!column) return;
    trace_.set(static_cast<int>(std::lround(std::clamp(*column, 0.0, static_cast<double>(width_ - 1)))),
               width_);
    update();
}

void PlotView::clear(const QColor& background, const QColor& axes, bool scale) {
    clearMarks();
    QImage& image = picture();
    Drawing drawing(*this);
    FillBackground(image, background, &record_);
    drawAxes(axes, scale);
}

void PlotView::drawAxes(const QColor& axes, bool scale) {
    QImage& image = picture();
    Drawing drawing(*this);
    width_ = LogicalSize(image).width();
    height_ = LogicalSize(image).height();
    DrawAxes(image, bounds_, axes, &record_, scale);
}

bool PlotView::showScale(bool shown) {
    const bool painted = ShowScale(picture_, record_, shown);
    if (painted) update();
    return painted;
}

void PlotView::drawCurve(std::string_view F, const QColor& curve, CurveKind kind) {
    QImage& image = picture();
    Drawing drawing(*this);
    width_ = LogicalSize(image).width();
    height_ = LogicalSize(image).height();
    (kind == CurveKind::Derivative ? DrawDerivativeCurve : DrawCurve)(image, bounds_, F, curve, &record_);
}

void PlotView::rebuild(const QString& F, const PlotColours& colours, bool withContent) {
    // The rebuild is one drawing, its report included: the boxes wait until
    // it is over (it mostly runs inside a paint).
    Drawing drawing(*this);
    QImage& image = picture();
    width_ = LogicalSize(image).width();
    height_ = LogicalSize(image).height();
    FillBackground(image, colours.background, &record_);
    try {
        if (withContent) {
            drawAxes(colours.axes, colours.scale);
            if (!F.isEmpty()) drawCurve(ToCp1250(F), colours.curve);
        }
        reported_.clear();
    } catch (...) {
        // The picture keeps what was drawn. The same fault for the same text
        // and bounds is reported once, not on every repaint.
        const QString message = CurrentExceptionMessage();
        const QString key = F + QChar(0) + QString::number(bounds_.Xmin, 'g', 17) + ' ' +
                            QString::number(bounds_.Xmax, 'g', 17) + ' ' +
                            QString::number(bounds_.Ymin, 'g', 17) + ' ' +
                            QString::number(bounds_.Ymax, 'g', 17) + QChar(0) + message;
        if (key != reported_) {
            reported_ = key;
            ShowError(message);
        }
    }
}

void PlotView::mouseMovedTo(Qt::MouseButtons buttons, int X, int Y) {
    CatchAtEdge([&] { moveOver(buttons, X, Y); });
}

void PlotView::mousePressedAt(Qt::MouseButton button, Qt::MouseButtons buttons, int X, int Y) {
    CatchAtEdge([&] { press(button, buttons, X, Y); });
}

void PlotView::moveOver(Qt::MouseButtons buttons, int X, int Y) {
    if (width_ <= 0 || height_ <= 0) return;
    const double x = ToDouble(XOfColumn(bounds_, width_, X));
    const double y = ToDouble(YOfRow(bounds_, height_, Y));
    emit readoutChanged(ReadoutText(x), ReadoutText(y));
    if (buttons & Qt::LeftButton) press(Qt::LeftButton, buttons, X, Y);
}

void PlotView::press(Qt::MouseButton, Qt::MouseButtons buttons, int X, int) {
    // Whichever button caused the event, only a held left button acts.
    if (!(buttons & Qt::LeftButton) || width_ <= 0) return;
    // The keyboard trace goes on from here.
    trace_.set(X, width_);
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    // Unknown until the owner tells it (a fault in the owner's action
    // leaves it so).
    overlay_.forgetPoint();
    update();
    emit xChosen(ToDouble(XOfColumn(bounds_, width_, X)));
}

bool PlotView::step(int key, Qt::KeyboardModifiers modifiers) {
    const std::optional<int> column = trace_.step(key, modifiers, width_);
    if (!column) return false;
    // Exactly a click at that column, then the readout of the point.
    press(Qt::LeftButton, Qt::LeftButton, *column, 0);
    const double x = ToDouble(XOfColumn(bounds_, width_, *column));
    const double y = overlay_.pointValue();
    emit readoutChanged(ReadoutText(x), ReadoutText(y));
    return true;
}

void PlotView::scaleBoundsAbout(double factor, int X, int Y) {
    if (width_ <= 0 || height_ <= 0) return;
    clearMarks();
    const double x = ToDouble(XOfColumn(bounds_, width_, X));
    const double y = ToDouble(YOfRow(bounds_, height_, Y));
    const struct {
        double* bound;
        double centre;
    } bounds[] = {{&bounds_.Xmin, x}, {&bounds_.Xmax, x}, {&bounds_.Ymin, y}, {&bounds_.Ymax, y}};
    for (const auto& g : bounds)
        *g.bound = BoundAbout(*g.bound, g.centre, factor);
}

void PlotView::tellPoint(double value, const QString& description) {
    overlay_.tellPoint(value, bounds_, {width_, height_});
    update();
    // Told anew at every step, also when the words are the same.
    if (accessibleDescription() == description) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        setAccessibleDescription(description);
    }
}

void PlotView::paintEvent(QPaintEvent*) {
    // Moved to a screen of another ratio: the picture is made anew for it.
    if (picture_.devicePixelRatio() != std::max(devicePixelRatioF(), 1.0)) stale_ = true;
    const QImage& image = picture();
    QPainter p(this);
    p.drawImage(0, 0, image);
    // Over the picture, never into it; the cross only while the keys trace.
    overlay_.paint(p, bounds_, {width_, height_}, hasFocus() ? trace_.column() : std::nullopt);
}

void PlotView::keyPressEvent(QKeyEvent* event) {
    bool stepped = false;
    // A fault ends the step and is shown; the key goes no further.
    if (!CatchAtEdge([&] { stepped = step(event->key(), event->modifiers()); }) || stepped) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlotView::wheelEvent(QWheelEvent* event) {
    const int notches = wheel_.add(event->angleDelta().y());
    event->accept();
    if (notches == 0) return;
    const QPointF p = event->position();
    emit wheelTurned(notches, static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

void PlotView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PlotView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PlotView::resizeEvent(QResizeEvent*) {
    invalidate();
}

void PlotView::showEvent(QShowEvent*) {
    invalidate();
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    buttons_ = event->buttons();
    const QPoint p = event->position().toPoint();
    mouseMovedTo(event->buttons(), p.x(), p.y());
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    buttons_ = event->buttons();
    const QPoint p = event->position().toPoint();
    mousePressedAt(event->button(), event->buttons(), p.x(), p.y());
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    buttons_ = event->buttons();
}

void PlotView::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_ || (event->reason() == QContextMenuEvent::Mouse && (buttons_ & Qt::LeftButton))) return;
    menu_->popup(event->globalPos());
}

} // namespace plotnik
