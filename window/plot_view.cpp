#include "plot_view.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/faults.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "form_controls.h"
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
    setAccessibleName(QString::fromLatin1(kNazwaWykresu));

    // The keys are the main window's; the menu shows them, and takes them
    // itself only while it is open.
    menu_ = new QMenu(this);
    saveAction_ = menu_->addAction(QString::fromUtf8("Zapisz wykres…"));
    saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    copyAction_ = menu_->addAction(QStringLiteral("Kopiuj wykres"));
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    for (QAction* a : {saveAction_, copyAction_})
        a->setShortcutContext(Qt::WidgetShortcut);
    connect(saveAction_, &QAction::triggered, this, [this] { emit saveRequested(); });
    connect(copyAction_, &QAction::triggered, this, [this] { emit copyRequested(); });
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
        if (RozmiarLogiczny(picture_) != size() || picture_.devicePixelRatio() != r)
            picture_ = NowyObraz(size(), r);
        PictureHold hold(*this);
        emit rebuildRequested();
    }
    return picture_;
}

void PlotView::invalidate() {
    stale_ = true;
    update();
}

void PlotView::setBoundBoxes(QLineEdit* xmin, QLineEdit* xmax, QLineEdit* ymin, QLineEdit* ymax) {
    boxes_ = {xmin, xmax, ymin, ymax};
}

void PlotView::readBounds() {
    struct Granica {
        const char* nazwa;
        double* wartosc;
        double fallback;
    };
    const Granica granice[] = {{"Xmin", &bounds_.Xmin, -10},
                               {"Xmax", &bounds_.Xmax, 10},
                               {"Ymin", &bounds_.Ymin, -10},
                               {"Ymax", &bounds_.Ymax, 10}};
    // Each bound is set as soon as it is read: a fault in a later box leaves
    // the earlier ones new and the rest old, and rewrites no box.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const Granica& g = granice[i];
        try {
            *g.wartosc = ReadBound(DoCp1250(boxes_[i]->text()), g.fallback);
        } catch (const ERangeError&) {
            // The engine's fault for an empty text says nothing; tell the
            // user which box it is and what it wants.
            throw Exception(DoCp1250(QStringLiteral("Pole %1 jest puste: wpisz w nie liczbę lub wyrażenie")
                                         .arg(QLatin1String(g.nazwa))));
        }
    }
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        UstawTekst(boxes_[i], QString::fromLatin1(FloatToStr(*granice[i].wartosc)));
}

void PlotView::scaleBounds(double czynnik) {
    double* const granice[] = {&bounds_.Xmin, &bounds_.Xmax, &bounds_.Ymin, &bounds_.Ymax};
    // Each product is rounded to double as it is stored: a bound beyond the
    // double range is the overflow fault, which ends the zoom there.
    for (double* granica : granice)
        *granica = ToDouble(static_cast<Extended>(*granica) * czynnik);
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        UstawTekst(boxes_[i], QString::fromStdString(FloatToStr(*granice[i])));
}

void PlotView::measure() {
    width_ = width();
    height_ = height();
}

void PlotView::clear(const QColor& tlo, const QColor& osie) {
    QImage& obraz = picture();
    Drawing rysowanie(*this);
    WypelnijTlo(obraz, tlo, &record_);
    drawAxes(osie);
}

void PlotView::drawAxes(const QColor& osie) {
    QImage& obraz = picture();
    Drawing rysowanie(*this);
    width_ = RozmiarLogiczny(obraz).width();
    height_ = RozmiarLogiczny(obraz).height();
    RysujOsieNa(obraz, bounds_, osie, &record_);
}

void PlotView::drawCurve(std::string_view F, const QColor& krzywa) {
    QImage& obraz = picture();
    Drawing rysowanie(*this);
    width_ = RozmiarLogiczny(obraz).width();
    height_ = RozmiarLogiczny(obraz).height();
    RysujKrzywaNa(obraz, bounds_, F, krzywa, &record_);
}

void PlotView::rebuild(const QString& F, const KoloryWykresu& kolory, bool zZawartoscia) {
    // The rebuild is one drawing, its report included: the boxes wait until
    // it is over (it mostly runs inside a paint).
    Drawing rysowanie(*this);
    QImage& obraz = picture();
    width_ = RozmiarLogiczny(obraz).width();
    height_ = RozmiarLogiczny(obraz).height();
    WypelnijTlo(obraz, kolory.tlo, &record_);
    try {
        if (zZawartoscia) {
            drawAxes(kolory.osie);
            if (!F.isEmpty()) drawCurve(DoCp1250(F), kolory.krzywa);
        }
        reported_.clear();
    } catch (...) {
        // The picture keeps what was drawn. The same fault for the same text
        // and bounds is reported once, not on every repaint.
        const QString komunikat = KomunikatBiezacegoWyjatku();
        const QString klucz = F + QChar(0) + QString::number(bounds_.Xmin, 'g', 17) + ' ' +
                              QString::number(bounds_.Xmax, 'g', 17) + ' ' +
                              QString::number(bounds_.Ymin, 'g', 17) + ' ' +
                              QString::number(bounds_.Ymax, 'g', 17) + QChar(0) + komunikat;
        if (klucz != reported_) {
            reported_ = klucz;
            PokazBlad(komunikat);
        }
    }
}

void PlotView::mouseMovedTo(Qt::MouseButtons przyciski, int X, int Y) {
    NaKrawedzi([&] { moveOver(przyciski, X, Y); });
}

void PlotView::mousePressedAt(Qt::MouseButton przycisk, Qt::MouseButtons przyciski, int X, int Y) {
    NaKrawedzi([&] { press(przycisk, przyciski, X, Y); });
}

void PlotView::moveOver(Qt::MouseButtons przyciski, int X, int Y) {
    readBounds();
    if (width_ <= 0 || height_ <= 0) return;
    const double x = ToDouble(XKolumny(bounds_, width_, X));
    const double y = ToDouble(YWiersza(bounds_, height_, Y));
    emit readoutChanged(QString::fromLatin1(FloatToStr(RoundTo(x, -9))),
                        QString::fromLatin1(FloatToStr(RoundTo(y, -9))));
    if (przyciski & Qt::LeftButton) press(Qt::LeftButton, przyciski, X, Y);
}

void PlotView::press(Qt::MouseButton, Qt::MouseButtons przyciski, int X, int) {
    // Whichever button caused the event, only a held left button acts.
    if (!(przyciski & Qt::LeftButton) || width_ <= 0) return;
    // The keyboard trace goes on from here.
    slad_.ustaw(X, width_);
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    // Unknown until the owner tells it (a fault in the owner's action
    // leaves it so).
    punktZnany_ = false;
    update();
    emit xChosen(ToDouble(XKolumny(bounds_, width_, X)));
}

bool PlotView::step(int klawisz, Qt::KeyboardModifiers modyfikatory) {
    const std::optional<int> kolumna = slad_.step(klawisz, modyfikatory, width_);
    if (!kolumna) return false;
    // Exactly a click at that column, then the readout of the point.
    press(Qt::LeftButton, Qt::LeftButton, *kolumna, 0);
    const double x = ToDouble(XKolumny(bounds_, width_, *kolumna));
    const double y = punktZnany_ ? wartoscPunktu_ : std::numeric_limits<double>::quiet_NaN();
    emit readoutChanged(QString::fromLatin1(FloatToStr(RoundTo(x, -9))),
                        QString::fromLatin1(FloatToStr(RoundTo(y, -9))));
    return true;
}

void PlotView::scaleBoundsAbout(double czynnik, int X, int Y) {
    if (width_ <= 0 || height_ <= 0) return;
    const double x = ToDouble(XKolumny(bounds_, width_, X));
    const double y = ToDouble(YWiersza(bounds_, height_, Y));
    const struct {
        double* granica;
        double srodek;
    } granice[] = {{&bounds_.Xmin, x}, {&bounds_.Xmax, x}, {&bounds_.Ymin, y}, {&bounds_.Ymax, y}};
    for (const auto& g : granice)
        *g.granica = GranicaWokol(*g.granica, g.srodek, czynnik);
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        UstawTekst(boxes_[i], QString::fromStdString(FloatToStr(*granice[i].granica)));
}

void PlotView::tellPoint(double wartosc, const QString& opis) {
    wartoscPunktu_ = wartosc;
    punktZnany_ = true;
    boundsPunktu_ = bounds_;
    widthPunktu_ = width_;
    heightPunktu_ = height_;
    update();
    // Told anew at every step, also when the words are the same.
    if (accessibleDescription() == opis) {
        QAccessibleEvent zdarzenie(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&zdarzenie);
    } else {
        setAccessibleDescription(opis);
    }
}

void PlotView::paintMarker(QPainter& p) const {
    const std::optional<int> kolumna = slad_.kolumna();
    if (!kolumna || !punktZnany_ || width_ <= 0 || height_ <= 0) return;
    const Przedzialy& b = bounds_;
    if (b.Xmin != boundsPunktu_.Xmin || b.Xmax != boundsPunktu_.Xmax || b.Ymin != boundsPunktu_.Ymin ||
        b.Ymax != boundsPunktu_.Ymax || width_ != widthPunktu_ || height_ != heightPunktu_)
        return;
    const int c = std::clamp(*kolumna, 0, width_ - 1);
    // The value's row as the curve places it (one mapping for both), kept
    // inside the view; without a value, or bounds the curve cannot map
    // (whose drawing faulted), the cross sits on the horizontal axis (or
    // mid-height).
    std::optional<int> r;
    if (!std::isnan(wartoscPunktu_) && b.Ymax != b.Ymin) {
        try {
            r = ValueRows(b, height_).row(wartoscPunktu_);
        } catch (const Exception&) {
        }
    }
    if (!r) r = WierszOsiX(b, height_).value_or(height_ / 2);
    const int row = std::clamp(*r, 0, height_ - 1);
    // Inverted pixels show on any colour; the centre is left as it is, so
    // that the two strokes do not cancel there.
    constexpr int ramie = 5;
    QPen pen(Qt::white, 0);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawLine(c - ramie, row, c - 1, row);
    p.drawLine(c + 1, row, c + ramie, row);
    p.drawLine(c, row - ramie, c, row - 1);
    p.drawLine(c, row + 1, c, row + ramie);
}

void PlotView::paintEvent(QPaintEvent*) {
    // Moved to a screen of another ratio: the picture is made anew for it.
    if (picture_.devicePixelRatio() != std::max(devicePixelRatioF(), 1.0)) stale_ = true;
    const QImage& obraz = picture();
    QPainter p(this);
    p.drawImage(0, 0, obraz);
    // Over the picture, never into it.
    if (hasFocus()) paintMarker(p);
}

void PlotView::keyPressEvent(QKeyEvent* event) {
    bool stepped = false;
    // A fault ends the step and is shown; the key goes no further.
    if (!NaKrawedzi([&] { stepped = step(event->key(), event->modifiers()); }) || stepped) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlotView::wheelEvent(QWheelEvent* event) {
    const int zapadki = kolko_.dodaj(event->angleDelta().y());
    event->accept();
    if (zapadki == 0) return;
    const QPointF p = event->position();
    emit wheelTurned(zapadki, static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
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
    if (event->reason() == QContextMenuEvent::Mouse && (buttons_ & Qt::LeftButton)) return;
    menu_->popup(event->globalPos());
}

} // namespace plotnik
