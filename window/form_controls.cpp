/*
 * Fits captions and child widgets into given rectangles by hand, without Qt layouts. The panels
 * compute their children's geometry in layOut, which runs on each resize and, in BevelPanel and
 * StatusPanels, also when a child is handed over. AnchorPanel works from the geometry recorded by
 * anchor(), so a child needs its starting position before that call. One colour table serves both
 * ColorBox and NextCurveColour, so its order sets the list and the choice of the second curve's
 * colour.
 */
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
int CaptionRoom(const QPushButton* button, int margin) {
    QStyleOptionButton option;
    option.initFrom(button);
    // initFrom fills in only what every widget has. A style may reserve space around an
    // auto-default button, which leaves less for the label, so the flag has to be added by hand.
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect interior = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return interior.width() - 2 * margin;
}

} // namespace

void SetText(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

void SetText(QComboBox* box, const QString& text) {
    box->setEditText(text);
    // A combo box that is not editable has no line edit.
    if (QLineEdit* e = box->lineEdit()) e->setCursorPosition(0);
}

namespace {

// font, or where a text would be wider than its room, the font's narrow cut
// at the same height (only without one does the size go down).
QFont FittingFont(QFont font, const std::vector<std::pair<QString, int>>& textsAndRooms) {
    auto fits = [&](const QFont& f) {
        const QFontMetrics metrics(f);
        for (const auto& [text, room] : textsAndRooms)
            if (metrics.horizontalAdvance(text) > room) return false;
        return true;
    };
    if (fits(font)) return font;
    // The first installed family wins, even if the text is still too wide in it; the loop below
    // then shrinks that face.
    for (const char* narrow : {"Liberation Sans Narrow", "Arial Narrow", "DejaVu Sans Condensed"}) {
        if (!QFontDatabase::hasFamily(QLatin1String(narrow))) continue;
        font.setFamilies({QLatin1String(narrow)});
        break;
    }
    // Works in pixel sizes: a font set in points reports -1 and is not shrunk. At 8 pixels the
    // font is returned whether or not the texts fit.
    while (!fits(font) && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

void FitFont(QPushButton* button, const QStringList& captions, int margin) {
    const int room = CaptionRoom(button, margin);
    std::vector<std::pair<QString, int>> texts;
    for (const QString& caption : captions)
        texts.emplace_back(caption, room);
    const QFont font = FittingFont(button->font(), texts);
    // A font that already fits is not set again, so the button goes on following the font it
    // inherits.
    if (font != button->font()) button->setFont(font);
}

// The list must not be empty, since the first label supplies the starting font. Each text is
// measured against its own label's present width, so the labels need their final geometry first.
void FitFont(const std::vector<QLabel*>& labels) {
    std::vector<std::pair<QString, int>> texts;
    for (const QLabel* l : labels)
        texts.emplace_back(l->text(), l->contentsRect().width());
    const QFont font = FittingFont(labels.front()->font(), texts);
    for (QLabel* l : labels)
        if (font != l->font()) l->setFont(font);
}

// The child is kept as a bare pointer and is used at every later layout, so it must outlive them.
void AnchorPanel::anchor(QWidget* child, unsigned anchors) {
    entries_.push_back({child, anchors, child->geometry(), size()});
}

void AnchorPanel::layOut() {
    for (const Entry& w : entries_) {
        // Differences are taken from the recorded start, not from the last layout, so a width once
        // cut to 0 comes back when the panel grows. From 400 to 500 pixels dx is 100: a child
        // anchored left and right grows from 380 to 480, one anchored right only moves from 300 to
        // 400.
        const int dx = width() - w.panelStart.width();
        const int dy = height() - w.panelStart.height();
        QRect r = w.start;
        const bool left = w.anchors & AnchorLeft, right = w.anchors & AnchorRight;
        const bool top = w.anchors & AnchorTop, bottom = w.anchors & AnchorBottom;
        if (left && right)
            r.setWidth(std::max(0, w.start.width() + dx));
        else if (right)
            r.moveLeft(w.start.left() + dx);
        if (top && bottom)
            r.setHeight(std::max(0, w.start.height() + dy));
        else if (bottom)
            r.moveTop(w.start.top() + dy);
        if (r != w.widget->geometry()) w.widget->setGeometry(r);
    }
}

void AnchorPanel::resizeEvent(QResizeEvent*) {
    layOut();
}

BevelPanel::BevelPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
}

void BevelPanel::setInterior(QWidget* child) {
    interior_ = child;
    layOut();
}

// A resize may come before setInterior, hence the null test. With the one-pixel frame a 100 by 50
// panel gives its child 98 by 48.
void BevelPanel::layOut() {
    if (interior_ && interior_->geometry() != contentsRect()) interior_->setGeometry(contentsRect());
}

void BevelPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layOut();
}

// The values carry no alpha, so comparisons mask it off and QColor::fromRgb makes the colours
// opaque.
const std::vector<NamedColour>& StandardColours() {
    static const std::vector<NamedColour> colours = {
        {"Black", 0x000000},       {"Maroon", 0x800000},   {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080},        {"Purple", 0x800080},   {"Teal", 0x008080},  {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},      {"Red", 0xFF0000},      {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},        {"Fuchsia", 0xFF00FF},  {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
        {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xA6CAF0}, {"Cream", 0xFFFBF0}, {"Med Gray", 0xA0A0A4},
    };
    return colours;
}

QRgb NextCurveColour(QRgb curve, QRgb axes) {
    const std::vector<NamedColour>& colours = StandardColours();
    auto same = [](QRgb a, QRgb b) { return (a & RGB_MASK) == (b & RGB_MASK); };
    // A curve colour outside the table leaves start at 0, and the search then begins with Maroon.
    std::size_t start = 0;
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (same(colours[i].rgb, curve)) start = i;
    // With a Med Gray curve (index 19) and Black axes, k = 1 wraps round to Black, which is
    // refused, and k = 2 gives Maroon.
    for (std::size_t k = 1; k <= colours.size(); ++k) {
        const QRgb next = colours[(start + k) % colours.size()].rgb;
        if (!same(next, curve) && !same(next, axes)) return QColor::fromRgb(next).rgb();
    }
    return QColor::fromRgb(curve).rgb();
}

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    for (const NamedColour& k : StandardColours()) {
        QPixmap swatch(14, 10);
        swatch.fill(QColor::fromRgb(k.rgb));
        QPainter p(&swatch);
        p.setPen(Qt::black);
        p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
        // Painting must end before the pixmap is copied into the icon.
        p.end();
        addItem(QIcon(swatch), QString::fromLatin1(k.name), QColor::fromRgb(k.rgb));
    }
    setMaxVisibleItems(20);
}

QColor ColorBox::chosenColour() const {
    return currentData().value<QColor>();
}

// A colour that is not in the list leaves the present choice as it is.
void ColorBox::choose(QRgb rgb) {
    const int i = findData(QColor::fromRgb(rgb));
    if (i >= 0) setCurrentIndex(i);
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {}

void StatusPanels::addPanel(const QString& text, Qt::Alignment alignment, int width) {
    auto* label = new QLabel(text, this);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setIndent(2);
    panels_.push_back({label, width});
    layOut();
}

// at() throws for an index out of range; a negative one turns into a huge unsigned number and
// throws too.
QString StatusPanels::text(int panel) const {
    return panels_.at(static_cast<std::size_t>(panel)).label->text();
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    panels_.at(static_cast<std::size_t>(panel)).label->setText(text);
}

void StatusPanels::resizeEvent(QResizeEvent*) {
    layOut();
}

void StatusPanels::layOut() {
    int x = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const bool last = i + 1 == panels_.size();
        // Panels of 100 and 50 in a bar 300 wide: the second starts at 102 and takes 198. In a bar
        // too narrow the last keeps its own width and is cut off at the edge.
        const int w = last ? std::max(panels_[i].width, width() - x) : panels_[i].width;
        panels_[i].label->setGeometry(x, 2, w, std::max(0, height() - 2));
        x += w + 2;
    }
}

} // namespace plotnik
