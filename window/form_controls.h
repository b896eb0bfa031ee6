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

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace plotnik {

// A text the program writes into a box is shown from its beginning, as
// desktop edit boxes do (a long number shows its leading digits).
void UstawTekst(QLineEdit* pole, const QString& text);
void UstawTekst(QComboBox* pole, const QString& text);

// Makes each of the captions fit inside the button's frame with margin
// pixels free at either side: a narrow face of the same size if there is
// one, then smaller sizes (down to 8 pixels).
void DopasujCzcionke(QPushButton* button, const QStringList& napisy, int margin);

enum Kotwica : unsigned {
    KotwicaLewa = 1,
    KotwicaGorna = 2,
    KotwicaPrawa = 4,
    KotwicaDolna = 8,
};

// Children placed at absolute positions; each keeps its distance to the
// anchored edges of the panel, measured when it is anchored.
class AnchorPanel : public QWidget {
  public:
    explicit AnchorPanel(QWidget* parent = nullptr) : QWidget(parent) {}

    // Records the child's distances to the panel's edges at the panel's
    // current size.
    void zakotwicz(QWidget* child, unsigned kotwice);
    // Places every anchored child for the panel's current size.
    void rozmiesc();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Wpis {
        QWidget* widget;
        unsigned kotwice;
        QRect start;
        QSize panelStart;
    };
    std::vector<Wpis> wpisy_;
};

// A panel with a lowered one-pixel bevel; its one child fills the inside.
class BevelPanel : public QFrame {
  public:
    explicit BevelPanel(QWidget* parent = nullptr);
    void ustawWnetrze(QWidget* child);
    void rozmiesc();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* wnetrze_ = nullptr;
};

// The 20 colours of the colour boxes, in their order.
struct NazwanyKolor {
    const char* name;
    QRgb rgb;
};
const std::vector<NazwanyKolor>& KoloryStandardowe();

// A drop-down list of the standard colours, each with a swatch and its name.
class ColorBox : public QComboBox {
  public:
    explicit ColorBox(QWidget* parent = nullptr);
    QColor wybranyKolor() const;
    void wybierz(QRgb rgb);
};

// A status bar of panels with fixed widths; the last one reaches the right end.
class StatusPanels : public QWidget {
  public:
    explicit StatusPanels(QWidget* parent = nullptr);

    void dodajPanel(const QString& text, Qt::Alignment wyrownanie, int width);
    int liczbaPaneli() const { return static_cast<int>(panele_.size()); }
    QString text(int panel) const;
    void ustawTekst(int panel, const QString& text);
    QLabel* panel(int panel) const { return panele_.at(static_cast<std::size_t>(panel)).label; }
    int panelWidth(int panel) const { return panele_.at(static_cast<std::size_t>(panel)).width; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rozmiesc();
    struct Panel {
        QLabel* label;
        int width;
    };
    std::vector<Panel> panele_;
};

} // namespace plotnik
