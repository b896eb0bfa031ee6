#include "plot_view.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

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
}

PlotView::PictureHold::~PictureHold() {
    if (--view_.drawings_ == 0) view_.update();
}

QImage& PlotView::picture() {
    if (stale_ && drawings_ == 0) {
        // Cleared first, so that drawing inside the rebuild uses this picture.
        stale_ = false;
        if (picture_.size() != size()) picture_ = QImage(size(), QImage::Format_RGB32);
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
        double domyslna;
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
            *g.wartosc = OdczytajGranice(DoCp1250(boxes_[i]->text()), g.domyslna);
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
    WypelnijTlo(obraz, tlo);
    drawAxes(osie);
}

void PlotView::drawAxes(const QColor& osie) {
    QImage& obraz = picture();
    Drawing rysowanie(*this);
    width_ = obraz.width();
    height_ = obraz.height();
    RysujOsieNa(obraz, bounds_, osie);
}

void PlotView::drawCurve(std::string_view F, const QColor& krzywa) {
    QImage& obraz = picture();
    Drawing rysowanie(*this);
    width_ = obraz.width();
    height_ = obraz.height();
    RysujKrzywaNa(obraz, bounds_, F, krzywa);
}

void PlotView::rebuild(const QString& F, const KoloryWykresu& kolory, bool zZawartoscia) {
    // The rebuild is one drawing, its report included: the boxes wait until
    // it is over (it mostly runs inside a paint).
    Drawing rysowanie(*this);
    QImage& obraz = picture();
    width_ = obraz.width();
    height_ = obraz.height();
    WypelnijTlo(obraz, kolory.tlo);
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
    emit xChosen(ToDouble(XKolumny(bounds_, width_, X)));
}

void PlotView::paintEvent(QPaintEvent*) {
    const QImage& obraz = picture();
    QPainter p(this);
    p.drawImage(0, 0, obraz);
}

void PlotView::resizeEvent(QResizeEvent*) {
    invalidate();
}

void PlotView::showEvent(QShowEvent*) {
    invalidate();
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    mouseMovedTo(event->buttons(), p.x(), p.y());
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    mousePressedAt(event->button(), event->buttons(), p.x(), p.y());
}

} // namespace plotnik
