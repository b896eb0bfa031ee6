// The main window's controls: kind, place, anchors, texts, hints, names, tab
// order; the histories that the two combo boxes show.
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <string_view>
#include <utility>

#include "engine/functions.h"
#include "form_controls.h"
#include "function_history.h"
#include "history_file.h"
#include "keys.h"
#include "main_window.h"
#include "plot_view.h"

using namespace plotnik;

namespace {

constexpr unsigned L = AnchorLeft, T = AnchorTop, R = AnchorRight, B = AnchorBottom;
// Free pixels at each side of a button's caption.
constexpr int kCaptionMargin = 3;

QFont Font(const QWidget* w, int pixels, bool bold) {
    QFont f = w->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QFont TimesNewRoman(int pixels, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                   QStringLiteral("DejaVu Serif")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

QString plotnik::AngleUnitCaption(int unit) {
    const std::string_view name = kAngleUnits[static_cast<std::size_t>(unit) % kAngleUnits.size()].name;
    QString caption = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    caption[0] = caption[0].toUpper();
    return caption;
}

void TFormWykresy::CreateControls() {
    Panel1_ = new AnchorPanel(this);
    // The design size: the client area of 339 x 508 less the status bar.
    Panel1_->setGeometry(0, 0, 355 - FrameWidth, 546 - FrameHeight - StatusBarHeight);

    auto place = [this](QWidget* w, int x, int y, int width, int height, unsigned anchors) {
        w->setGeometry(x, y, width, height);
        Panel1_->anchor(w, anchors);
    };
    auto label = [&](const char* text, Qt::Alignment horizontal) {
        auto* l = new QLabel(QString::fromUtf8(text), Panel1_);
        l->setAlignment(horizontal | Qt::AlignVCenter);
        return l;
    };
    auto combo = [&](const char* hint) {
        auto* c = new QComboBox(Panel1_);
        c->setEditable(true);
        // Only the compute action adds to the lists.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(20);
        c->lineEdit()->setMaxLength(kMaxBoxText);
        // The text stays as typed: no completion from the list, and no
        // swapping it for an entry that differs only in letter case when
        // the field is left or Enter is pressed. Without a completer the
        // combo box matches its entries case-sensitively, so this one line
        // is what keeps the typed letter case.
        c->setCompleter(nullptr);
        c->setToolTip(QString::fromUtf8(hint));
        return c;
    };
    auto edit = [&](const char* text, const QString& hint) {
        auto* e = new QLineEdit(QString::fromUtf8(text), Panel1_);
        e->setMaxLength(kMaxBoxText);
        e->setToolTip(hint);
        return e;
    };
    // A hint ends with its key from the key table ("… [F2]").
    using enum WindowAction;
    auto button = [&](const char* text, const QString& hint) {
        auto* b = new QPushButton(QString::fromUtf8(text), Panel1_);
        b->setToolTip(hint);
        // Enter on a focused button clicks it.
        b->setAutoDefault(true);
        return b;
    };

    Label1_ = label("f(x)=", Qt::AlignHCenter);
    Label1_->setFont(Font(this, 15, true));
    place(Label1_, 4, 4, 31, 17, L | T);

    ComboBoxfx_ = combo("Tutaj wprowadź funkcję lub wyrażenie do obliczenia i narysowania wykresu");
    functionHistory_ = std::make_unique<HistoryList>(ComboBoxfx_);
    place(ComboBoxfx_, 36, 3, 301, 21, L | T | R);

    Label2_ = label("x =", Qt::AlignHCenter);
    place(Label2_, 11, 28, 26, 17, L | T);

    ComboBoxx_ =
        combo("Tutaj wpisz wyrażenie lub konkretną wartość, która zostanie podstawiona do funkcji pod "
              "zmieną x");
    xHistory_ = std::make_unique<HistoryList>(ComboBoxx_);
    ComboBoxx_->setEditText(QStringLiteral("0"));
    place(ComboBoxx_, 36, 27, 301, 21, L | T | R);

    Label3_ = label("f (x) =", Qt::AlignHCenter);
    place(Label3_, 3, 51, 31, 17, L | T);

    Editwynik_ = edit("0", QString::fromUtf8("Wartość obliczonej funkcji f(x)"));
    Editwynik_->setReadOnly(true);
    Editwynik_->setFont(Font(this, 11, true));
    Editwynik_->setFocusPolicy(Qt::ClickFocus);
    place(Editwynik_, 36, 51, 301, 21, L | T | R);

    Wylicz_ = button("Wylicz i rysuj", HintWithKey("Wylicza wyrażenie i rysuje wykres", Compute));
    Wylicz_->setDefault(true);
    place(Wylicz_, 3, 76, 182, 24, L | T | R);

    ButtonKaty_ = button("", HintWithKey("Decyduje czy funkcje trygonometryczne mają być wyrażone w "
                                         "stopniach, radianach, gradusach czy w cyklach",
                                         NextAngleUnit));
    ButtonKaty_->setText(AngleUnitCaption(0));
    place(ButtonKaty_, 189, 76, 44, 24, T | R);
    // The substitute font is wider than the one the button was sized for;
    // every unit's name must fit it with a margin.
    QStringList captions;
    for (std::size_t unit = 0; unit < kAngleUnits.size(); ++unit)
        captions << AngleUnitCaption(static_cast<int>(unit));
    FitFont(ButtonKaty_, captions, kCaptionMargin);

    ButtonHyp_ =
        button("Hyp", HintWithKey("Decyduje czy funkcje trygonometryczne mają być normalne czy hyperboliczne",
                                  ToggleHyp));
    QFont struckOut = ButtonHyp_->font();
    struckOut.setStrikeOut(true);
    ButtonHyp_->setFont(struckOut);
    place(ButtonHyp_, 237, 76, 28, 24, T | R);

    Buttonczysc_ = button("Czyść", HintWithKey("Czyści okno wykresu", Clear));
    place(Buttonczysc_, 268, 76, 40, 24, T | R);

    ButtonPokazUkryj_ = button("+", HintWithKey("Ukrywa lub przywraca okno wykresu", ToggleCompact));
    ButtonPokazUkryj_->setFont(TimesNewRoman(36, false));
    place(ButtonPokazUkryj_, 312, 76, 23, 24, T | R);

    Button1_ = button("?", HintWithKey("Otwiera okno pomocy", Help));
    Button1_->setFont(TimesNewRoman(24, true));
    Button1_->hide();
    place(Button1_, 217, 36, 23, 24, T | R);

    PanelWykres_ = new BevelPanel(Panel1_);
    place(PanelWykres_, 3, 104, 333, 333, L | T | R | B);
    Wykres_ = new PlotView(PanelWykres_);
    Wykres_->setToolTip(PlotHint());
    PanelWykres_->setInterior(Wykres_);

    Labelxmin_ = label("Xmin=", Qt::AlignLeft);
    place(Labelxmin_, 3, 444, 33, 15, L | B);
    const char* const boundsHint = "Przedziały widoczności wykresu funkcji";
    Editxmin_ = edit("-10", HintWithKey(boundsHint, FocusXmin));
    place(Editxmin_, 34, 442, 64, 21, L | B);

    Labelxmax_ = label("Xmax=", Qt::AlignLeft);
    place(Labelxmax_, 101, 444, 33, 15, L | B);
    Editxmax_ = edit("10", HintWithKey(boundsHint, FocusXmax));
    place(Editxmax_, 135, 442, 64, 21, L | B);

    Labelymin_ = label("Ymin=", Qt::AlignLeft);
    place(Labelymin_, 3, 468, 33, 15, L | B);
    Editymin_ = edit("-10", HintWithKey(boundsHint, FocusYmin));
    place(Editymin_, 34, 466, 64, 21, L | B);

    Labelymax_ = label("Ymax=", Qt::AlignLeft);
    place(Labelymax_, 101, 468, 33, 15, L | B);
    Editymax_ = edit("10", HintWithKey(boundsHint, FocusYmax));
    place(Editymax_, 135, 466, 64, 21, L | B);
    // The substitute font is wider than the one the labels were sized for
    // ("Xmax=" lost its last pixels): a narrow cut where a text needs it.
    FitFont({Labelxmin_, Labelxmax_, Labelymin_, Labelymax_});
    FitFont({Label2_, Label3_});
    FitFont({Label1_});

    ColorBoxWykres_ = new ColorBox(Panel1_);
    ColorBoxWykres_->choose(0x000000);
    ColorBoxWykres_->setToolTip(HintWithKey("Kolor wykresu", FocusCurveColour));
    place(ColorBoxWykres_, 203, 442, 134, 22, L | R | B);

    ColorBoxOsie_ = new ColorBox(Panel1_);
    ColorBoxOsie_->choose(0x008000);
    ColorBoxOsie_->setToolTip(QString::fromUtf8("Kolor osi układu współrzędnych"));
    place(ColorBoxOsie_, 203, 465, 134, 22, L | R | B);

    StatusBar_ = new StatusPanels(this);
    StatusBar_->addPanel(QStringLiteral("XY"), Qt::AlignHCenter, 20);
    StatusBar_->addPanel(QStringLiteral("0"), Qt::AlignRight, 102);
    StatusBar_->addPanel(QStringLiteral("0"), Qt::AlignRight, 102);
    StatusBar_->addPanel(QStringLiteral("plotnik@example.org"), Qt::AlignLeft, 50);

    const std::pair<QWidget*, const char*> names[] = {
        {Panel1_, "Panel1"},
        {Label1_, "Label1"},
        {ComboBoxfx_, "ComboBoxfx"},
        {Label2_, "Label2"},
        {ComboBoxx_, "ComboBoxx"},
        {Label3_, "Label3"},
        {Editwynik_, "Editwynik"},
        {Wylicz_, "Wylicz"},
        {ButtonKaty_, "ButtonKaty"},
        {ButtonHyp_, "ButtonHyp"},
        {Buttonczysc_, "Buttonczysc"},
        {ButtonPokazUkryj_, "ButtonPokazUkryj"},
        {Button1_, "Button1"},
        {PanelWykres_, "PanelWykres"},
        {Wykres_, "Wykres"},
        {Labelxmin_, "Labelxmin"},
        {Editxmin_, "Editxmin"},
        {Labelxmax_, "Labelxmax"},
        {Editxmax_, "Editxmax"},
        {Labelymin_, "Labelymin"},
        {Editymin_, "Editymin"},
        {Labelymax_, "Labelymax"},
        {Editymax_, "Editymax"},
        {ColorBoxWykres_, "ColorBoxWykres"},
        {ColorBoxOsie_, "ColorBoxOsie"},
        {StatusBar_, "StatusBar"},
    };
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    // What assistive tools call each control: the text of its label, a
    // button's caption (its own when the caption says it), otherwise what
    // its hint says. Their hints are their descriptions.
    const std::pair<QWidget*, const char*> available[] = {
        {ComboBoxfx_, "f(x)="},
        {ComboBoxx_, "x ="},
        {Editwynik_, "f (x) ="},
        {ButtonPokazUkryj_, "Ukryj lub pokaż wykres"},
        {Button1_, "Pomoc"},
        {Editxmin_, "Xmin="},
        {Editxmax_, "Xmax="},
        {Editymin_, "Ymin="},
        {Editymax_, "Ymax="},
        {ColorBoxWykres_, "Kolor wykresu"},
        {ColorBoxOsie_, "Kolor osi układu współrzędnych"},
        {StatusBar_, "Pasek stanu"},
    };
    for (const auto& [w, name] : available)
        w->setAccessibleName(QString::fromUtf8(name));
    // Each field's label points at it, as a screen reader expects.
    Label1_->setBuddy(ComboBoxfx_);
    Label2_->setBuddy(ComboBoxx_);
    Label3_->setBuddy(Editwynik_);
    Labelxmin_->setBuddy(Editxmin_);
    Labelxmax_->setBuddy(Editxmax_);
    Labelymin_->setBuddy(Editymin_);
    Labelymax_->setBuddy(Editymax_);
    // The readout panels read as their texts; what they show is their
    // description.
    const char* const panels[] = {"Współrzędne", "Współrzędna x punktu", "Współrzędna y punktu", "Kontakt"};
    for (int i = 0; i < StatusBar_->panelCount() && i < 4; ++i)
        StatusBar_->panel(i)->setAccessibleDescription(QString::fromUtf8(panels[i]));
}

void TFormWykresy::SetTabOrder() {
    // Lowest tab index first; Editwynik is no tab stop, Button1 is hidden.
    QWidget* const order[] = {Wylicz_,     Editymin_,   Editymax_,       Editxmin_,     Editxmax_,
                              ComboBoxx_,  ComboBoxfx_, ColorBoxWykres_, ColorBoxOsie_, ButtonPokazUkryj_,
                              ButtonKaty_, ButtonHyp_,  Buttonczysc_,    Button1_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->setFocusPolicy(Qt::StrongFocus);
    Editwynik_->setFocusPolicy(Qt::ClickFocus);
}

void TFormWykresy::PlaceControls() {
    const bool bar = !StatusBar_->isHidden();
    const int panelHeight = height() - (bar ? StatusBarHeight : 0);
    Panel1_->setGeometry(0, 0, width(), std::max(0, panelHeight));
    Panel1_->layOut();
    if (bar) StatusBar_->setGeometry(0, panelHeight, width(), StatusBarHeight);
    PanelWykres_->layOut();
}
