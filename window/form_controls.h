// A thin layer of controls the main window needs and Qt lacks as such: a
// panel whose children keep their distances to chosen edges, a panel with a
// lowered bevel, a colour box and a status bar made of fixed panels. (The
// plot's own widget is PlotView.)
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace plotnik {

// A text the program writes into a box is shown from its beginning, as
// desktop edit boxes do (a long number shows its leading digits).
void SetText(QLineEdit* box, const QString& text);
void SetText(QComboBox* box, const QString& text);

// Makes each of the captions fit inside the button's frame with margin
// pixels free at either side: a narrow face of the same size if there is
// one, then smaller sizes (down to 8 pixels).
void FitFont(QPushButton* button, const QStringList& captions, int margin);
// The same for labels of one font, each too narrow for its text: all take
// the font that fits every one of them.
void FitFont(const std::vector<QLabel*>& labels);

enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
};

// Children placed at absolute positions; each keeps its distance to the
// anchored edges of the panel, measured when it is anchored.
class AnchorPanel : public QWidget {
  public:
    explicit AnchorPanel(QWidget* parent = nullptr) : QWidget(parent) {}

    // Records the child's distances to the panel's edges at the panel's
    // current size.
    void anchor(QWidget* child, unsigned anchors);
    // Places every anchored child for the panel's current size.
    void layOut();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Entry {
        QWidget* widget;
        unsigned anchors;
        QRect start;
        QSize panelStart;
    };
    std::vector<Entry> entries_;
};

// A panel with a lowered one-pixel bevel; its one child fills the inside.
class BevelPanel : public QFrame {
  public:
    explicit BevelPanel(QWidget* parent = nullptr);
    void setInterior(QWidget* child);
    void layOut();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* interior_ = nullptr;
};

// The 20 colours of the colour boxes, in their order.
struct NamedColour {
    const char* name;
    QRgb rgb;
};
const std::vector<NamedColour>& StandardColours();

// The colour of a curve drawn beside the current one (the derivative's):
// the first colour after curve in that order, round from the end, that is
// neither curve nor axes.
QRgb NextCurveColour(QRgb curve, QRgb axes);

// A drop-down list of the standard colours, each with a swatch and its name.
class ColorBox : public QComboBox {
  public:
    explicit ColorBox(QWidget* parent = nullptr);
    QColor chosenColour() const;
    void choose(QRgb rgb);
};

// A status bar of panels with fixed widths; the last one reaches the right end.
class StatusPanels : public QWidget {
  public:
    explicit StatusPanels(QWidget* parent = nullptr);

    void addPanel(const QString& text, Qt::Alignment alignment, int width);
    int panelCount() const { return static_cast<int>(panels_.size()); }
    QString text(int panel) const;
    void setPanelText(int panel, const QString& text);
    QLabel* panel(int panel) const { return panels_.at(static_cast<std::size_t>(panel)).label; }
    int panelWidth(int panel) const { return panels_.at(static_cast<std::size_t>(panel)).width; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layOut();
    struct Panel {
        QLabel* label;
        int width;
    };
    std::vector<Panel> panels_;
};

} // namespace plotnik
