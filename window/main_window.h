// The main window: function and x inputs, the result, the plot and its bounds.
// It builds its controls, owns its parts and wires them; its behaviour-named
// methods delegate to the part that does the work.
//
// Where each behaviour lives:
//   main_window.cpp           start-up, angle and hyperbolic buttons, close, the
//                             wiring of the parts, the plot's menu, what each key
//                             does, the zoom, the plot methods' delegation
//   main_window_controls.cpp  the controls, their places, anchors, hints and tab order
//   compute_action.cpp        ComputeAction: the compute action (Enter, "Wylicz i
//                             rysuj") and the value of a click on the plot
//   plot_answers.cpp          PlotAnswers: the answers about the curve and their panel
//   function_history.cpp      HistoryList: the two input histories' rule, the file's use
//   plot_view.cpp             PlotView: picture, bounds, axes, curve, readout, click,
//                             the record of what was drawn, the overlay over the
//                             picture (plot_overlay.cpp); the bound boxes are the
//                             window's (AktualizujPrzedzialy, ShowBounds)
//   plot_export.cpp           the plot saved as PNG, SVG or CSV and copied
//   keys.cpp                  the key table and KeyMap, the key preview
//   compact_mode.cpp          CompactMode: the plot hidden, the window's heights
//   help_window.cpp           TFormPomoc, the help window
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string_view>

#include "keys.h"
#include "plot_view.h"
#include "window_placement.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plotnik {
class AnchorPanel;
class BevelPanel;
class ColorBox;
class AnalysisPanel;
class ComputeAction;
class PlotAnswers;
class HistoryList;
class CompactMode;
class KeyMap;
class PlotView;
class StatusPanels;

// The angle button's caption for the unit TrybKata (0 to 3): the unit's
// name with a capital.
QString AngleUnitCaption(int unit);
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
    static constexpr int FrameWidth = plotnik::kFrameWidth;
    static constexpr int FrameHeight = plotnik::kFrameHeight;
    // Height of StatusBar.
    static constexpr int StatusBarHeight = 19;

    explicit TFormWykresy(QWidget* parent = nullptr);
    ~TFormWykresy() override;

    // Controls, each named as its objectName. Panel1 fills the client area
    // above StatusBar; everything else lies on Panel1 at absolute places,
    // kept by anchors on resize.
    plotnik::AnchorPanel* Panel1() const { return Panel1_; }
    QLabel* Label1() const { return Label1_; }
    QComboBox* ComboBoxfx() const { return ComboBoxfx_; }
    QLabel* Label2() const { return Label2_; }
    QComboBox* ComboBoxx() const { return ComboBoxx_; }
    QLabel* Label3() const { return Label3_; }
    QLineEdit* Editwynik() const { return Editwynik_; }
    QPushButton* Wylicz() const { return Wylicz_; }
    QPushButton* ButtonKaty() const { return ButtonKaty_; }
    QPushButton* ButtonHyp() const { return ButtonHyp_; }
    QPushButton* Buttonczysc() const { return Buttonczysc_; }
    QPushButton* ButtonPokazUkryj() const { return ButtonPokazUkryj_; }
    QPushButton* Button1() const { return Button1_; }
    plotnik::BevelPanel* PanelWykres() const { return PanelWykres_; }
    plotnik::PlotView* Wykres() const { return Wykres_; }
    QLabel* Labelxmin() const { return Labelxmin_; }
    QLineEdit* Editxmin() const { return Editxmin_; }
    QLabel* Labelxmax() const { return Labelxmax_; }
    QLineEdit* Editxmax() const { return Editxmax_; }
    QLabel* Labelymin() const { return Labelymin_; }
    QLineEdit* Editymin() const { return Editymin_; }
    QLabel* Labelymax() const { return Labelymax_; }
    QLineEdit* Editymax() const { return Editymax_; }
    plotnik::ColorBox* ColorBoxWykres() const { return ColorBoxWykres_; }
    plotnik::ColorBox* ColorBoxOsie() const { return ColorBoxOsie_; }
    plotnik::StatusPanels* StatusBar() const { return StatusBar_; }

    // The key preview (installed on the application).
    plotnik::KeyMap* Keys() const { return keys_; }

    // Plot bounds, and the plot's size cached by the last drawing (the plot
    // view holds them).
    double Xmin() const;
    double Xmax() const;
    double Ymin() const;
    double Ymax() const;
    std::int32_t SzerWykresu() const;
    std::int32_t WysWykresu() const;

    // Main window (main_window.cpp).
    void ButtonKatyClick();
    void ButtonHypClick();
    void FormClose();

    // Compute action (ComputeAction, compute_action.cpp); it saves the function history
    // whenever it changes the list.
    void WyliczClick();

    // Plot view (PlotView, delegated from main_window.cpp).
    void AktualizujPrzedzialy();
    void EditminmaxExit();
    void RysujOsie();
    // F: 8-bit function text, drawn as it stands.
    void RysujWykres(std::string_view F);
    void ButtonczyscClick();
    // Rebuilds the kept picture: background, axes, the curve of ComboBoxfx as
    // it stands. Runs when the plot is resized or shown, and from Repaint.
    void WykresPaint();
    void WykresMouseMove(Qt::MouseButtons Shift, int X, int Y);
    void WykresMouseDown(Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y);
    void FormResize();
    // The window's explicit repaint: the plot picture is rebuilt and shown.
    void Repaint();
    // True when PanelWykres is not hidden (the window is not in compact mode).
    bool PlotVisible() const;

    // The plot taken out (plot_export; Ctrl+S, Ctrl+Shift+C and the plot's
    // menu); nothing while the plot is hidden. SavePlot asks for the name
    // in the dialog "Zapisz wykres", SavePlotAs writes the file (its
    // format by the extension; a failure is shown in the error box, and it
    // returns false), CopyPlot puts the picture and the value table on
    // the clipboard. The table is that of ComboBoxfx's text over the plot's
    // bounds, one line per pixel column.
    void SavePlot();
    bool SavePlotAs(const QString& name);
    void CopyPlot();
    // Ctrl+P and the menu's "Drukuj…": Qt's print dialog, then the plot as
    // a page with its caption (plot_document).
    void PrintPlot();
    // Ctrl+G and the menu's "Podziałka i siatka": the plot's numbered ticks
    // and grid (plot_scale) on or off, off at start; the plot is drawn anew
    // and every later drawing of the axes follows it. While it is on, the
    // plot's accessible description tells the ranges and the steps.
    void ToggleScale();
    bool ScaleShown() const { return scaleShown_; }

    // The plot's menu and Ctrl+1..Ctrl+5 (PlotAnswers, plot_answers.cpp): the
    // zeros, extrema, intersections with the other curves drawn, the area
    // or the inflection points of the function box's text over the visible x range, listed in
    // the panel "Punkty szczególne" and marked on the plot; nothing while
    // the plot is hidden. A point chosen in the panel sets x as a click does.
    void AnalyzePlot(plotnik::PlotAnalysis analysis);
    // Ctrl+6 and "Pochodna w punkcie x": f(x), f′(x), f″(x) and the tangent
    // at the x box's x in the panel, the tangent over the plot; another x
    // chosen on the plot updates them while the panel is open.
    void DerivativeAtX();
    // Ctrl+7 and "Wykres pochodnej": the curve of the function box's f′
    // over the plot as a computed curve is added, in the next colour
    // (NextCurveColour) after the curve's.
    void PlotDerivative();
    plotnik::AnalysisPanel* Panel() const;

    // Keys (KeyMap, the table in keys.h), zoom and compact mode; the help
    // window (help_window.cpp).
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    // Zoom about the origin (not the view's centre): F11 doubles the ranges,
    // F12 halves them; then the bound boxes show them and the plot is
    // repainted, cleared and computed anew.
    void Zoom(double factor);
    // The wheel's zoom: the same with the bounds scaled about the x of
    // column X and the y of row Y of the plot, the point under the pointer.
    void ZoomAbout(double factor, int X, int Y);
    void ButtonPokazUkryjClick();
    void PokazPomoc();
    void Button1Click();

    // Outer size of the window (client plus the platform frame).
    QSize OuterSize() const { return size() + QSize(FrameWidth, FrameHeight); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The status bar's showing and hiding, and the focus leaving a bound box.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // main_window_controls.cpp
    void CreateControls();
    void SetTabOrder();
    void PlaceControls();
    // Each bound box shows its bound's number text (after a reading or a zoom).
    void ShowBounds();
    // main_window.cpp
    void ConnectParts();
    // The plot's menu, from the key table's entries.
    void CreatePlotMenu();
    // What a key or a menu entry has the window do.
    void RunKey(const plotnik::KeyBinding& key);
    // What follows every zoom: repaint, clear, compute.
    void AfterZoom();
    // The plot's accessible description from the scale it shows.
    void DescribeScale();
    bool IsBoundBox(const QObject* o) const;
    // What a click on the plot sets, at the chosen x (ComputeAction); what,
    // when given, names the point for assistive tools. Returns the value of
    // f shown there.
    double PlotXChosen(double x, const QString& what = {});

    plotnik::AnchorPanel* Panel1_ = nullptr;
    QLabel* Label1_ = nullptr;
    QComboBox* ComboBoxfx_ = nullptr;
    QLabel* Label2_ = nullptr;
    QComboBox* ComboBoxx_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLineEdit* Editwynik_ = nullptr;
    QPushButton* Wylicz_ = nullptr;
    QPushButton* ButtonKaty_ = nullptr;
    QPushButton* ButtonHyp_ = nullptr;
    QPushButton* Buttonczysc_ = nullptr;
    QPushButton* ButtonPokazUkryj_ = nullptr;
    QPushButton* Button1_ = nullptr;
    plotnik::BevelPanel* PanelWykres_ = nullptr;
    plotnik::PlotView* Wykres_ = nullptr;
    QLabel* Labelxmin_ = nullptr;
    QLineEdit* Editxmin_ = nullptr;
    QLabel* Labelxmax_ = nullptr;
    QLineEdit* Editxmax_ = nullptr;
    QLabel* Labelymin_ = nullptr;
    QLineEdit* Editymin_ = nullptr;
    QLabel* Labelymax_ = nullptr;
    QLineEdit* Editymax_ = nullptr;
    plotnik::ColorBox* ColorBoxWykres_ = nullptr;
    plotnik::ColorBox* ColorBoxOsie_ = nullptr;
    plotnik::StatusPanels* StatusBar_ = nullptr;

    // The function history (with its file) and the x history, shown by the
    // two combo boxes.
    std::unique_ptr<plotnik::HistoryList> functionHistory_;
    std::unique_ptr<plotnik::HistoryList> xHistory_;
    std::unique_ptr<plotnik::CompactMode> compact_;
    // Children of the window.
    plotnik::KeyMap* keys_ = nullptr;
    std::unique_ptr<plotnik::ComputeAction> compute_;
    std::unique_ptr<plotnik::PlotAnswers> answers_;
    bool scaleShown_ = false;
    QAction* scaleAction_ = nullptr; // the menu's check for it
};
