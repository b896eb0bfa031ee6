#include "form_controls.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace plotnik {
namespace {

// The width a caption may take on the button with margin pixels free at
// either side of it: the style's room for the label, less the margins.
int MiejsceNaNapis(const QPushButton* button, int margin) {
    QStyleOptionButton opcje;
    opcje.initFrom(button);
    if (button->autoDefault()) opcje.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect wnetrze = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opcje, button);
    return wnetrze.width() - 2 * margin;
}

} // namespace

void UstawTekst(QLineEdit* pole, const QString& text) {
    pole->setText(text);
    pole->setCursorPosition(0);
}

void UstawTekst(QComboBox* pole, const QString& text) {
    pole->setEditText(text);
    if (QLineEdit* e = pole->lineEdit()) e->setCursorPosition(0);
}

void DopasujCzcionke(QPushButton* button, const QStringList& napisy, int margin) {
    const int place = MiejsceNaNapis(button, margin);
    auto miesciSie = [&](const QFont& font) {
        const QFontMetrics miara(font);
        for (const QString& napis : napisy)
            if (miara.horizontalAdvance(napis) > place) return false;
        return true;
    };
    QFont font = button->font();
    if (miesciSie(font)) return;
    // A narrow cut keeps the height of the other captions; only without one
    // does the size go down.
    for (const char* waska : {"Liberation Sans Narrow", "Arial Narrow", "DejaVu Sans Condensed"}) {
        if (!QFontDatabase::hasFamily(QLatin1String(waska))) continue;
        font.setFamilies({QLatin1String(waska)});
        break;
    }
    while (!miesciSie(font) && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
}

void AnchorPanel::zakotwicz(QWidget* child, unsigned kotwice) {
    wpisy_.push_back({child, kotwice, child->geometry(), size()});
}

void AnchorPanel::rozmiesc() {
    for (const Wpis& w : wpisy_) {
        const int dx = width() - w.panelStart.width();
        const int dy = height() - w.panelStart.height();
        QRect r = w.start;
        const bool lewa = w.kotwice & KotwicaLewa, prawa = w.kotwice & KotwicaPrawa;
        const bool gorna = w.kotwice & KotwicaGorna, dolna = w.kotwice & KotwicaDolna;
        if (lewa && prawa)
            r.setWidth(std::max(0, w.start.width() + dx));
        else if (prawa)
            r.moveLeft(w.start.left() + dx);
        if (gorna && dolna)
            r.setHeight(std::max(0, w.start.height() + dy));
        else if (dolna)
            r.moveTop(w.start.top() + dy);
        if (r != w.widget->geometry()) w.widget->setGeometry(r);
    }
}

void AnchorPanel::resizeEvent(QResizeEvent*) {
    rozmiesc();
}

BevelPanel::BevelPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
}

void BevelPanel::ustawWnetrze(QWidget* child) {
    wnetrze_ = child;
    rozmiesc();
}

void BevelPanel::rozmiesc() {
    if (wnetrze_ && wnetrze_->geometry() != contentsRect()) wnetrze_->setGeometry(contentsRect());
}

void BevelPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    rozmiesc();
}

const std::vector<NazwanyKolor>& KoloryStandardowe() {
    static const std::vector<NazwanyKolor> colours = {
        {"Black", 0x000000},       {"Maroon", 0x800000},   {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080},        {"Purple", 0x800080},   {"Teal", 0x008080},  {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},      {"Red", 0xFF0000},      {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},        {"Fuchsia", 0xFF00FF},  {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
        {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xA6CAF0}, {"Cream", 0xFFFBF0}, {"Med Gray", 0xA0A0A4},
    };
    return colours;
}

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    for (const NazwanyKolor& k : KoloryStandardowe()) {
        QPixmap probka(14, 10);
        probka.fill(QColor::fromRgb(k.rgb));
        QPainter p(&probka);
        p.setPen(Qt::black);
        p.drawRect(0, 0, probka.width() - 1, probka.height() - 1);
        p.end();
        addItem(QIcon(probka), QString::fromLatin1(k.name), QColor::fromRgb(k.rgb));
    }
    setMaxVisibleItems(20);
}

QColor ColorBox::wybranyKolor() const {
    return currentData().value<QColor>();
}

void ColorBox::wybierz(QRgb rgb) {
    const int i = findData(QColor::fromRgb(rgb));
    if (i >= 0) setCurrentIndex(i);
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {}

void StatusPanels::dodajPanel(const QString& text, Qt::Alignment wyrownanie, int width) {
    auto* label = new QLabel(text, this);
    label->setAlignment(wyrownanie | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setIndent(2);
    panele_.push_back({label, width});
    rozmiesc();
}

QString StatusPanels::text(int panel) const {
    return panele_.at(static_cast<std::size_t>(panel)).label->text();
}

void StatusPanels::ustawTekst(int panel, const QString& text) {
    panele_.at(static_cast<std::size_t>(panel)).label->setText(text);
}

void StatusPanels::resizeEvent(QResizeEvent*) {
    rozmiesc();
}

void StatusPanels::rozmiesc() {
    int x = 0;
    for (std::size_t i = 0; i < panele_.size(); ++i) {
        const bool ostatni = i + 1 == panele_.size();
        const int w = ostatni ? std::max(panele_[i].width, width() - x) : panele_[i].width;
        panele_[i].label->setGeometry(x, 2, w, std::max(0, height() - 2));
        x += w + 2;
    }
}

} // namespace plotnik
