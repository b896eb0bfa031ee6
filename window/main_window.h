// The main window: function and x inputs, the result, the plot and its bounds.
//
// Where each behaviour lives:
//   main_window.cpp           start-up, angle and hyperbolic buttons, close, key preview, Enter
//   main_window_controls.cpp  the controls, their places, anchors, hints and tab order
//   function_history.cpp      the two input histories and the file "funkcje.txt"
//   plot_view.cpp             the plot view: bounds, axes, curve, clear, readout, click, square rule
//   compute_action.cpp        the compute action (Enter, "Wylicz i rysuj")
//   keys.cpp                  the key map, zoom and compact mode
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plotnik {
class AnchorPanel;
class BevelPanel;
class ColorBox;
class PaintBox;
class StatusPanels;
} // namespace plotnik

// State of the hyperbolic toggle; only the button reads it.
extern bool TrybHyp;

class TFormWykresy;
// The one main window; set as soon as its constructor starts, null if it failed.
extern TFormWykresy* FormWykresy;

class TFormWykresy : public QWidget {
    Q_OBJECT

  public:
    // The platform's frame: the outer size is the client size plus this.
    static constexpr int RamkaSzer = 16;
    static constexpr int RamkaWys = 38;
    // Height of StatusBar.
    static constexpr int WysPaskaStanu = 19;

    explicit TFormWykresy(QWidget* parent = nullptr);
    ~TFormWykresy() override;

    // Controls. Panel1 fills the client area above StatusBar; everything else
    // lies on Panel1 at absolute places, kept by anchors on resize.
    plotnik::AnchorPanel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBoxfx = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBoxx = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Editwynik = nullptr;
    QPushButton* Wylicz = nullptr;
    QPushButton* ButtonKaty = nullptr;
    QPushButton* ButtonHyp = nullptr;
    QPushButton* Buttonczysc = nullptr;
    QPushButton* ButtonPokazUkryj = nullptr;
    QPushButton* Button1 = nullptr;
    plotnik::BevelPanel* PanelWykres = nullptr;
    plotnik::PaintBox* Wykres = nullptr;
    QLabel* Labelxmin = nullptr;
    QLineEdit* Editxmin = nullptr;
    QLabel* Labelxmax = nullptr;
    QLineEdit* Editxmax = nullptr;
    QLabel* Labelymin = nullptr;
    QLineEdit* Editymin = nullptr;
    QLabel* Labelymax = nullptr;
    QLineEdit* Editymax = nullptr;
    plotnik::ColorBox* ColorBoxWykres = nullptr;
    plotnik::ColorBox* ColorBoxOsie = nullptr;
    plotnik::StatusPanels* StatusBar = nullptr;

    // Plot bounds and the plot's size cached by the last drawing.
    double Xmin = -10;
    double Xmax = 10;
    double Ymin = -10;
    double Ymax = 10;
    std::int32_t SzerWykresu = 0;
    std::int32_t WysWykresu = 0;

    // Main window (main_window.cpp).
    void ButtonKatyClick();
    void ButtonHypClick();
    void FormClose();

    // Compute action (compute_action.cpp); it saves the function history
    // whenever it changes the list.
    void WyliczClick();

    // Plot view (plot_view.cpp).
    void AktualizujPrzedzialy();
    void EditminmaxExit();
    void RysujOsie();
    void RysujWykres(const QString& F);
    void ButtonczyscClick();
    // Rebuilds the kept picture: background, axes, the curve of ComboBoxfx as
    // it stands. Runs when the plot is resized or shown, and from Przemaluj.
    void WykresPaint();
    void WykresMouseMove(Qt::MouseButtons Shift, int X, int Y);
    void WykresMouseDown(Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y);
    void FormResize();
    // The window's explicit repaint: the plot picture is rebuilt and shown.
    void Przemaluj();
    // True when PanelWykres is not hidden (the window is not in compact mode).
    bool WykresWidoczny() const;

    // Keys, zoom and compact mode (keys.cpp); the help window (help_window.cpp).
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void ButtonPokazUkryjClick();
    void PokazPomoc();
    void Button1Click();
    void Skaluj(double Czynnik);

    // Outer size of the window (client plus the platform frame).
    QSize RozmiarZewnetrzny() const { return size() + QSize(RamkaSzer, RamkaWys); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // main_window_controls.cpp
    void UtworzKontrolki();
    void PolaczZdarzenia();
    void UstawKolejnoscTab();
    void Rozmiesc();

    // function_history.cpp
    void WczytajHistorie();
    void ZapiszHistorie();
    // False when "funkcje.txt" is there but could not be loaded: the save
    // then leaves it alone for the whole session.
    bool zapisHistorii_ = true;

    // The event filter's work, inside its edge.
    bool FiltrujZdarzenie(QObject* watched, QEvent* event);
    // Key preview: every key of this window passes FormKeyDown first.
    bool PodgladKlawisza(QKeyEvent* event);
    bool JestPolemGranicy(const QObject* o) const;
    const QEvent* ostatniKlawisz_ = nullptr;
    QPointer<QWidget> ostatniOdbiorca_;

    // The last paint failure reported, so a repaint does not report it again.
    QString ZgloszonyBladRysowania;
};
