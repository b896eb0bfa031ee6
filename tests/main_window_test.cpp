// The main window as a user meets it: the controls laid out without overlap,
// hints that tell the truth, the boxes' limits, the tab order, the colour boxes
// and the status bar; the angle and
// hyperbolic buttons; anchors on resize; Enter as the default button.
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "engine/functions.h"
#include "history_file.h"
#include "keys.h"
#include "program_icon.h"
#include "window_placement.h"
#include "window_support.h"

using test::WindowTest;

namespace {

// The controls that lie on Panel1, as the user sees them (hidden ones left
// out).
std::vector<QWidget*> VisibleControls(TFormWykresy& f) {
    std::vector<QWidget*> controls;
    for (QWidget* w : f.Panel1()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) controls.push_back(w);
    return controls;
}

// Where a control shows itself: a label its text (its box may reach under
// the box it names), any other control its whole place.
QRect Shown(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l) return w->geometry();
    const QFontMetrics fm(l->font());
    const QSize text(fm.horizontalAdvance(l->text()), fm.height());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, l->contentsRect())
        .translated(l->pos());
}

// Each label and the box it names.
std::vector<std::pair<QLabel*, QWidget*>> LabelledBoxes(TFormWykresy& f) {
    return {{f.Label1(), f.ComboBoxfx()},  {f.Label2(), f.ComboBoxx()},   {f.Label3(), f.Editwynik()},
            {f.Labelxmin(), f.Editxmin()}, {f.Labelxmax(), f.Editxmax()}, {f.Labelymin(), f.Editymin()},
            {f.Labelymax(), f.Editymax()}};
}

// The key a hint announces: "… [F5]" gives "F5"; none for a hint without one.
QString HintKey(const QWidget* w) {
    const auto m = QRegularExpression(QStringLiteral("\\[([^\\]]+)\\]$")).match(w->toolTip());
    return m.hasMatch() ? m.captured(1) : QString();
}

class MainWindowTest : public WindowTest {};

TEST_F(MainWindowTest, EveryControlIsFoundByItsName) {
    TFormWykresy& f = *window;
    const std::pair<const char*, QWidget*> controls[] = {
        {"Panel1", f.Panel1()},
        {"Label1", f.Label1()},
        {"ComboBoxfx", f.ComboBoxfx()},
        {"Label2", f.Label2()},
        {"ComboBoxx", f.ComboBoxx()},
        {"Label3", f.Label3()},
        {"Editwynik", f.Editwynik()},
        {"Wylicz", f.Wylicz()},
        {"ButtonKaty", f.ButtonKaty()},
        {"ButtonHyp", f.ButtonHyp()},
        {"Buttonczysc", f.Buttonczysc()},
        {"ButtonPokazUkryj", f.ButtonPokazUkryj()},
        {"Button1", f.Button1()},
        {"PanelWykres", f.PanelWykres()},
        {"Wykres", f.Wykres()},
        {"Labelxmin", f.Labelxmin()},
        {"Editxmin", f.Editxmin()},
        {"Labelxmax", f.Labelxmax()},
        {"Editxmax", f.Editxmax()},
        {"Labelymin", f.Labelymin()},
        {"Editymin", f.Editymin()},
        {"Labelymax", f.Labelymax()},
        {"Editymax", f.Editymax()},
        {"ColorBoxWykres", f.ColorBoxWykres()},
        {"ColorBoxOsie", f.ColorBoxOsie()},
        {"StatusBar", f.StatusBar()},
    };
    for (const auto& [name, w] : controls) {
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(f.findChild<QWidget*>(QLatin1String(name)), w) << name;
    }
}

TEST_F(MainWindowTest, ControlsLieInsideTheWindowWithoutOverlapEachLabelBeforeItsBox) {
    const std::vector<QWidget*> controls = VisibleControls(*window);
    ASSERT_GE(controls.size(), 20u);
    const QRect panel = window->Panel1()->rect();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QRect a = Shown(controls[i]);
        EXPECT_TRUE(panel.contains(controls[i]->geometry())) << controls[i]->objectName().toStdString();
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(a.intersects(Shown(controls[j])))
                << controls[i]->objectName().toStdString() << " overlaps "
                << controls[j]->objectName().toStdString();
    }
    // A label stands just left of its box, on the box's line.
    for (const auto& [label, box] : LabelledBoxes(*window)) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_LT(Shown(label).right(), box->geometry().left());
        EXPECT_LE(box->geometry().left() - Shown(label).right(), 8);
        EXPECT_LE(std::abs(label->geometry().center().y() - box->geometry().center().y()), 3);
        EXPECT_FALSE(label->text().isEmpty());
    }
    // The buttons make one row under the boxes, the plot lies under them,
    // the bound boxes under the plot.
    const QPushButton* row[] = {window->Wylicz(), window->ButtonKaty(), window->ButtonHyp(),
                                window->Buttonczysc(), window->ButtonPokazUkryj()};
    for (std::size_t i = 1; i < std::size(row); ++i) {
        EXPECT_EQ(row[i]->geometry().top(), row[0]->geometry().top());
        EXPECT_EQ(row[i]->height(), row[0]->height());
        EXPECT_GT(row[i]->geometry().left(), row[i - 1]->geometry().right());
    }
    EXPECT_GT(row[0]->geometry().top(), window->Editwynik()->geometry().bottom());
    EXPECT_GT(window->PanelWykres()->geometry().top(), row[0]->geometry().bottom());
    EXPECT_GT(window->Editxmin()->geometry().top(), window->PanelWykres()->geometry().bottom());
}

TEST_F(MainWindowTest, EveryHintThatNamesAKeyIsTrue) {
    // Each control's hint; where it names a key, that key reaches the
    // control: a box or a list takes the focus, a button acts as its click.
    int named = 0;
    for (QWidget* control : VisibleControls(*window)) {
        const QString name = control->objectName();
        SCOPED_TRACE(name.toStdString());
        if (!qobject_cast<QLabel*>(control) && control != window->PanelWykres()) {
            EXPECT_FALSE(control->toolTip().isEmpty());
        }
        const QString key = HintKey(control);
        if (key.isEmpty()) continue;
        ++named;
        const QKeySequence sequence(key == QStringLiteral("Esc") ? QStringLiteral("Escape") : key);
        ASSERT_EQ(sequence.count(), 1) << key.toStdString();
        const Qt::Key k = sequence[0].key();
        const Qt::KeyboardModifiers mods = sequence[0].keyboardModifiers();
        auto* button = qobject_cast<QPushButton*>(control);
        if (!button) {
            window->Wylicz()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), k, mods);
            QWidget* f = QApplication::focusWidget();
            while (f && f->parentWidget() != window->Panel1())
                f = f->parentWidget();
            EXPECT_EQ(f, control) << key.toStdString();
            continue;
        }
        // The same start twice: once the key, once the click; the window
        // must end the same.
        auto state = [this] {
            return QStringList{
                window->ButtonKaty()->text(), QString::number(plotnik::TrybKata),
                QString::number(TrybHyp),     QString::number(window->PanelWykres()->isHidden()),
                window->Editwynik()->text(),  window->ComboBoxfx()->currentText()};
        };
        auto start = [this] {
            window->ComboBoxfx()->setEditText(QStringLiteral("2*x"));
            window->ComboBoxx()->setEditText(QStringLiteral("3"));
            window->ComboBoxfx()->setFocus();
        };
        start();
        QTest::keyClick(window->ComboBoxfx(), k, mods);
        const QStringList byKey = state();
        const QImage pictureByKey = window->Wykres()->picture().copy();
        // Back to where it was: the toggles once more.
        QTest::keyClick(window->ComboBoxfx(), k, mods);
        if (button == window->ButtonKaty())
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(window->ComboBoxfx(), k, mods);
        window->Buttonczysc()->click();
        start();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(state(), byKey) << key.toStdString();
        EXPECT_EQ(window->Wykres()->picture(), pictureByKey) << key.toStdString();
        if (button == window->ButtonPokazUkryj()) QTest::mouseClick(button, Qt::LeftButton);
        if (button == window->ButtonKaty())
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(button, Qt::LeftButton);
        if (button == window->ButtonHyp()) QTest::mouseClick(button, Qt::LeftButton);
        window->Buttonczysc()->click();
    }
    EXPECT_GE(named, 10);
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(MainWindowTest, HintsAreShownInTheWindowsFont) {
    QToolTip::showText(window->Wykres()->mapToGlobal(QPoint(10, 10)), window->Wykres()->toolTip(),
                       window->Wykres());
    QWidget* hint = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel")) hint = w;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->font().family(), window->font().family());
    EXPECT_EQ(hint->font().pixelSize(), window->font().pixelSize());
    EXPECT_EQ(QFontInfo(hint->font()).family(), QFontInfo(window->font()).family());
    QToolTip::hideText();
}

// Where the ink of the button's caption lies: its first and last column.
std::pair<int, int> CaptionColumns(QPushButton* button) {
    const QImage picture = button->grab().toImage();
    int left = picture.width(), right = -1;
    // The rows clear of the frame; the caption is drawn much darker than
    // the frame's outline.
    for (int y = 3; y < picture.height() - 3; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST_F(MainWindowTest, EveryAngleUnitFitsItsButtonWithAMargin) {
    for (int i = 0; i < 4; ++i) {
        const auto [left, right] = CaptionColumns(window->ButtonKaty());
        SCOPED_TRACE(window->ButtonKaty()->text().toStdString());
        ASSERT_LE(left, right) << "no caption drawn";
        // The frame takes 2 pixels at each side; 3 more stay free.
        EXPECT_GE(left, 2 + 3);
        EXPECT_LE(right, window->ButtonKaty()->width() - 1 - 2 - 3);
        window->ButtonKatyClick();
    }
    EXPECT_EQ(window->ButtonKaty()->text(), QStringLiteral("Stopnie"));
    // A narrow face, not a smaller size: as tall as the other captions.
    EXPECT_EQ(window->ButtonKaty()->font().pixelSize(), window->font().pixelSize());
}

TEST_F(MainWindowTest, HandlersStopTheirFaultsAtTheirEdge) {
    // Each handler is called as Qt calls it; a fault must end there, shown
    // in the error box, and not travel on into Qt's frames.
    const QString overflow = QStringLiteral("Floating point overflow.");
    const QString emptyBound = QString::fromUtf8("Pole Ymin jest puste: wpisz w nie liczbę lub wyrażenie.");
    QObject* filter = window.get();
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<bool()> call; // the handler's result, where it has one
        bool result;
        QString text;
    } edges[] = {
        {"click of Wylicz",
         [&] {
             window->ComboBoxfx()->setEditText(QStringLiteral("x"));
             window->ComboBoxx()->setEditText(QStringLiteral("1e400"));
         },
         [&] {
             emit window->Wylicz()->clicked();
             return true;
         },
         true, overflow},
        {"F11 in the key preview", [&] { window->Editxmax()->setText(QStringLiteral("1e308")); },
         [&] {
             window->AktualizujPrzedzialy();
             QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
             // A key whose handling failed goes no further.
             return window->Keys()->eventFilter(window->ComboBoxfx()->lineEdit(), &key);
         },
         true, overflow},
        {"leaving a bound box", [&] { window->Editymin()->clear(); },
         [&] {
             QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
             // The box still gets its focus-out.
             return filter->eventFilter(window->Editxmin(), &focusOut);
         },
         false, emptyBound},
        {"mouse move over the plot", [&] { window->Editymin()->clear(); },
         [&] {
             QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), window->Wykres()->mapToGlobal(QPointF(5, 5)),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(window->Wykres(), &move);
             return true;
         },
         true, emptyBound},
        {"click on the plot", [&] { window->ComboBoxfx()->setEditText(QStringLiteral("x*1e300*1e300")); },
         [&] {
             window->Wykres()->mousePressedAt(Qt::LeftButton, Qt::LeftButton, 5, 5);
             return true;
         },
         true, overflow},
    };
    for (const auto& k : edges) {
        SCOPED_TRACE(k.name);
        window->ComboBoxfx()->setEditText(QString());
        window->ComboBoxx()->setEditText(QStringLiteral("0"));
        for (QLineEdit* e : {window->Editxmin(), window->Editxmax(), window->Editymin(), window->Editymax()})
            e->setText(e == window->Editxmin() || e == window->Editymin() ? QStringLiteral("-10")
                                                                          : QStringLiteral("10"));
        window->AktualizujPrzedzialy();
        k.prepare();
        test::Errors().clear();
        bool result = !k.result;
        EXPECT_NO_THROW(result = k.call());
        EXPECT_EQ(result, k.result);
        ASSERT_EQ(test::Errors().size(), 1u);
        EXPECT_EQ(test::Errors()[0].text, k.text);
    }
}

TEST(WindowPlace, CentredWhenItFitsOtherwiseSmallerAndInside) {
    const QSize minimum(248, 443);
    const struct {
        QRect screen;
        QSize window;
        QRect result;
    } cases[] = {
        // Fits: centred as before.
        {{0, 0, 800, 600}, {355, 546}, {222, 26, 355, 546}},
        {{0, 0, 1920, 1040}, {355, 546}, {782, 246, 355, 546}},
        {{100, 50, 800, 600}, {355, 546}, {322, 76, 355, 546}},
        // Exactly as high as the area: inside, not a pixel above it.
        {{0, 0, 356, 546}, {355, 546}, {0, 0, 355, 546}},
        // 1280 x 1024 at scale 2 with a panel: 34 pixels too high, so both
        // sides lose 34 and the plot stays square.
        {{0, 0, 640, 512}, {355, 546}, {159, 0, 321, 512}},
        {{0, 24, 640, 488}, {355, 546}, {171, 24, 297, 488}},
        // Too narrow and too low even at the minimum: left and top edges.
        {{10, 20, 200, 300}, {355, 546}, {10, 20, 252, 443}},
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(testing::Message() << p.screen.width() << "x" << p.screen.height());
        EXPECT_EQ(plotnik::WindowPlace(p.screen, p.window, minimum), p.result);
    }
}

TEST_F(MainWindowTest, WindowStartsAtItsSizeWithThePlotSquare) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Plotnik"));
    EXPECT_EQ(window->size(), QSize(339, 508));
    EXPECT_EQ(window->OuterSize(), QSize(355, 546));
    // Centred on the screen by its outer size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->pos(), screen.center() - QPoint(355 / 2, 546 / 2));
    EXPECT_EQ(window->minimumSize(), QSize(248 - 16, 443 - 38));
    EXPECT_EQ(window->Panel1()->geometry(), QRect(0, 0, 339, 489));
    EXPECT_EQ(window->StatusBar()->geometry(), QRect(0, 489, 339, 19));
    EXPECT_EQ(window->Wykres()->size(), QSize(331, 331));
    EXPECT_EQ(window->Wykres()->parentWidget(), window->PanelWykres());
    EXPECT_EQ(window->Wykres()->geometry(), QRect(1, 1, 331, 331));
    EXPECT_EQ(window->PanelWykres()->frameWidth(), 1);
    EXPECT_EQ(window->PanelWykres()->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(window->Wykres()->cursor().shape(), Qt::CrossCursor);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(window->Xmin(), -10);
    EXPECT_EQ(window->Xmax(), 10);
    EXPECT_EQ(window->Ymin(), -10);
    EXPECT_EQ(window->Ymax(), 10);
    EXPECT_EQ(plotnik::TrybKata, 0);
    EXPECT_FALSE(TrybHyp);
    EXPECT_EQ(FormWykresy, window.get());
}

TEST_F(MainWindowTest, BoxesTakeWhatTheUserMayTypeAndTheResultIsOnlyShown) {
    EXPECT_TRUE(window->Wylicz()->isDefault());
    // Every text box takes at most kMaxBoxText characters of typing.
    const QString longText(plotnik::kMaxBoxText + 5, QLatin1Char('1'));
    for (QLineEdit* e : {window->ComboBoxfx()->lineEdit(), window->ComboBoxx()->lineEdit(),
                         window->Editxmin(), window->Editxmax(), window->Editymin(), window->Editymax()}) {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, longText);
        EXPECT_EQ(e->text().size(), plotnik::kMaxBoxText) << e->parentWidget()->objectName().toStdString();
    }
    // The result box is read, not typed into, and Tab passes it by.
    window->Editwynik()->setFocus();
    QTest::keyClicks(window->Editwynik(), QStringLiteral("99"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_FALSE(window->Editwynik()->focusPolicy() & Qt::TabFocus);
    // Typing alone enters nothing into the lists; the drop-downs start empty.
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    EXPECT_EQ(window->ComboBoxx()->count(), 0);
    EXPECT_TRUE(window->Button1()->isHidden());
    // "Hyp" starts off, its caption struck out; the angle unit's is not.
    EXPECT_TRUE(window->ButtonHyp()->font().strikeOut());
    EXPECT_FALSE(window->ButtonKaty()->font().strikeOut());
    // The program's own 32 x 32 icon.
    EXPECT_EQ(window->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(window->windowIcon().cacheKey(), plotnik::ProgramIcon().cacheKey());
}

TEST_F(MainWindowTest, StatusBarShowsTheReadoutInFull) {
    ASSERT_EQ(window->StatusBar()->panelCount(), 4);
    EXPECT_EQ(window->StatusBar()->text(0), QStringLiteral("XY"));
    // The readout's two panels, numbers to the right, each wide enough for
    // the longest coordinate the start view shows.
    for (int i : {1, 2}) {
        const QLabel* panel = window->StatusBar()->panel(i);
        EXPECT_EQ(panel->text(), QStringLiteral("0"));
        EXPECT_EQ(panel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_GE(panel->contentsRect().width(),
                  panel->fontMetrics().horizontalAdvance(QStringLiteral("-9.939577039")));
    }
    EXPECT_LT(window->StatusBar()->panel(0)->geometry().right(),
              window->StatusBar()->panel(1)->geometry().left());
    EXPECT_LT(window->StatusBar()->panel(1)->geometry().right(),
              window->StatusBar()->panel(2)->geometry().left());
    // The last panel takes the rest, with the author's line.
    EXPECT_FALSE(window->StatusBar()->text(3).isEmpty());
    EXPECT_EQ(window->StatusBar()->panel(3)->geometry().right(), window->StatusBar()->width() - 1);
}

TEST_F(MainWindowTest, TabVisitsTheControlsInTheirOrder) {
    const std::vector<QWidget*> expected = {
        window->Wylicz(),       window->Editymin(),         window->Editymax(),   window->Editxmin(),
        window->Editxmax(),     window->ComboBoxx(),        window->ComboBoxfx(), window->ColorBoxWykres(),
        window->ColorBoxOsie(), window->ButtonPokazUkryj(), window->ButtonKaty(), window->ButtonHyp(),
        window->Buttonczysc()};
    window->Wylicz()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window->Wylicz());
    for (std::size_t i = 1; i <= expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // The combo boxes take the focus in their edit fields.
        while (f && f->parentWidget() != window->Panel1())
            f = f->parentWidget();
        EXPECT_EQ(f, expected[i % expected.size()]) << "after tab " << i;
    }
}

TEST_F(MainWindowTest, ColourBoxesOfferTheStandardColoursAndDrawInThem) {
    const std::vector<plotnik::NamedColour>& colours = plotnik::StandardColours();
    EXPECT_EQ(colours.size(), 20u);
    EXPECT_EQ(window->ColorBoxWykres()->currentText(), QStringLiteral("Black"));
    EXPECT_EQ(window->ColorBoxOsie()->currentText(), QStringLiteral("Green"));
    window->ComboBoxfx()->setEditText(QStringLiteral("x"));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(colours[i].name);
        for (plotnik::ColorBox* box : {window->ColorBoxWykres(), window->ColorBoxOsie()}) {
            ASSERT_EQ(box->count(), static_cast<int>(colours.size()));
            EXPECT_EQ(box->itemText(static_cast<int>(i)), QString::fromLatin1(colours[i].name));
            // Each entry shows a swatch of its colour.
            const QImage swatch = box->itemIcon(static_cast<int>(i)).pixmap(14, 10).toImage();
            EXPECT_EQ(swatch.pixel(7, 5) & 0xFFFFFF, colours[i].rgb & 0xFFFFFF);
        }
        // The curve, then the axes, drawn in the chosen colour (the axes
        // against a curve of another colour, so that they show).
        window->ColorBoxWykres()->setCurrentIndex(static_cast<int>(i));
        window->ColorBoxOsie()->setCurrentIndex(static_cast<int>((i + 1) % colours.size()));
        QTest::mouseClick(window->Buttonczysc(), Qt::LeftButton);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
        const QImage picture = Screen();
        EXPECT_EQ(picture.pixel(10, 320) & 0xFFFFFF, colours[i].rgb & 0xFFFFFF) << "the curve";
        EXPECT_EQ(picture.pixel(166, 10) & 0xFFFFFF, colours[(i + 1) % colours.size()].rgb & 0xFFFFFF)
            << "the axis";
    }
}

TEST_F(MainWindowTest, AngleButtonCyclesThroughFourUnits) {
    const std::pair<const char*, int> next[] = {{"Radiany", 1}, {"Gradusy", 2}, {"Cykle", 3}, {"Stopnie", 0}};
    for (const auto& [caption, mode] : next) {
        QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton);
        EXPECT_EQ(window->ButtonKaty()->text(), QString::fromLatin1(caption));
        EXPECT_EQ(plotnik::TrybKata, mode);
    }
}

TEST_F(MainWindowTest, AngleUnitAppliesFromTheNextEvaluation) {
    window->ComboBoxfx()->setEditText(QStringLiteral("sin(x)"));
    window->ComboBoxx()->setEditText(QStringLiteral("90"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("1"));
    QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("1"));
    window->ComboBoxx()->setEditText(QStringLiteral("pi/2"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("1"));
}

TEST_F(MainWindowTest, HyperbolicButtonStrikesItsCaptionWhenOff) {
    for (bool enabled : {true, false, true}) {
        QTest::mouseClick(window->ButtonHyp(), Qt::LeftButton);
        EXPECT_EQ(TrybHyp, enabled);
        EXPECT_EQ(window->ButtonHyp()->font().strikeOut(), !enabled);
        EXPECT_EQ(window->ButtonHyp()->text(), QStringLiteral("Hyp"));
    }
}

TEST_F(MainWindowTest, AnchorsKeepDistancesOnResize) {
    // 100 wider and 50 higher: the plot would be 431 x 381, so the square
    // rule then makes the window 50 higher still.
    std::map<QWidget*, QRect> before;
    for (QWidget* control : VisibleControls(*window))
        before[control] = control->geometry();
    window->resize(window->width() + 100, window->height() + 50);
    EXPECT_EQ(window->size(), QSize(439, 608));
    EXPECT_EQ(window->Wykres()->size(), QSize(431, 431));
    // Every control keeps its distance to the left or the right edge (both,
    // for those that stretch), and to the top or the bottom; the function
    // boxes and the button row stretch with the window.
    const QSize growth(100, 100);
    for (QWidget* control : VisibleControls(*window)) {
        const QRect now = control->geometry(), then = before.at(control);
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(now.left() == then.left() || now.left() == then.left() + growth.width());
        EXPECT_TRUE(now.right() == then.right() || now.right() == then.right() + growth.width());
        EXPECT_TRUE(now.top() == then.top() || now.top() == then.top() + growth.height());
        EXPECT_TRUE(now.bottom() == then.bottom() || now.bottom() == then.bottom() + growth.height());
    }
    for (QWidget* stretched :
         std::initializer_list<QWidget*>{window->ComboBoxfx(), window->ComboBoxx(), window->Editwynik(),
                                         window->Wylicz(), window->ColorBoxWykres(), window->ColorBoxOsie()})
        EXPECT_EQ(stretched->width(), before.at(stretched).width() + growth.width())
            << stretched->objectName().toStdString();
    EXPECT_EQ(window->PanelWykres()->size(), before.at(window->PanelWykres()).size() + growth);
    // Bound boxes keep to the bottom left.
    EXPECT_EQ(window->Editxmin()->geometry(), before.at(window->Editxmin()).translated(0, growth.height()));
    EXPECT_EQ(window->StatusBar()->geometry(), QRect(0, 589, 439, 19));
}

TEST_F(MainWindowTest, EnterComputesUnlessAnotherButtonHasTheFocus) {
    window->ComboBoxfx()->setFocus();
    QTest::keyClicks(window->ComboBoxfx(), QStringLiteral("2+3"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("5"));
    // The typed text entered the history through the compute action only.
    EXPECT_EQ(window->ComboBoxfx()->count(), 1);

    window->ComboBoxfx()->setEditText(QStringLiteral("7"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));

    // Enter with a modifier is no default-button Enter.
    window->ComboBoxfx()->setEditText(QStringLiteral("8"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));

    // A focused button takes Enter as its own click.
    window->ButtonKaty()->setFocus();
    QTest::keyClick(window->ButtonKaty(), Qt::Key_Return);
    EXPECT_EQ(window->ButtonKaty()->text(), QStringLiteral("Radiany"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("7"));

    // On Wylicz itself, and in a bound box, Enter computes.
    window->Wylicz()->setFocus();
    QTest::keyClick(window->Wylicz(), Qt::Key_Return);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("8"));
    window->ComboBoxfx()->setEditText(QStringLiteral("9"));
    window->Editxmin()->setFocus();
    QTest::keyClick(window->Editxmin(), Qt::Key_Return);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("9"));
    EXPECT_EQ(window->ComboBoxfx()->count(), 4);
}

} // namespace
