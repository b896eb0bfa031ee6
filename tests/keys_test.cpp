// The main window's key map, zoom, compact mode and the help window opened
// from it, driven by real key events through the key preview.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/functions.h"
#include "error_display.h"
#include "form_controls.h"
#include "help_window.h"
#include "keys.h"
#include "main_window.h"
#include "plot_view.h"
#include "window_support.h"

namespace {

using test::kBlack;
using test::kGreen;

// Records the window's outer heights, one per resize.
class HeightRecorder : public QObject {
  public:
    // Outer heights in the order the resizes came, so the front entry is the first step of a
    // change of several steps.
    std::vector<int> heights;
    bool eventFilter(QObject*, QEvent* event) override {
        // The cast holds only for a Resize event, hence the type check first. The event carries
        // the client size, so FrameHeight is added to compare with OuterSize().
        if (event->type() == QEvent::Resize)
            heights.push_back(static_cast<QResizeEvent*>(event)->size().height() + TFormWykresy::FrameHeight);
        // Returning false passes the event on, so the window still lays itself out while it is
        // being recorded.
        return false;
    }
};

// Fixture for tests that press keys in a live main window. SetUp puts the focus in the function
// box and starts a guard timer. The helpers send keys, compute a function directly and read back
// the state that keys may change.
class KeysTest : public test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on to use the window.
        if (HasFatalFailure()) return;
        window->ComboBoxfx()->setFocus();
        // A help window a faulty test leaves open must not hang the run.
        guard_.setInterval(3000);
        // The timer also fires inside the help window's modal loop, which is what lets it end a
        // key press that would otherwise not return. It repeats, and a tick with no help window
        // open does nothing.
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            if (FormPomoc) {
                // Counting these closes lets a test tell a window closed by its own key from one
                // the guard had to close.
                ++closedByGuard_;
                FormPomoc->done(QDialog::Rejected);
            }
        });
        guard_.start();
    }

    void TearDown() override {
        // Stopped before the base class takes the window down, so no tick falls into the teardown.
        guard_.stop();
        WindowTest::TearDown();
    }

    // A key pressed while the focused control (or the given one) has it.
    void Press(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier, QWidget* target = nullptr) {
        // With no target given the key follows the current focus, so a press that moves the focus
        // also changes where the next one goes. The function box is the fallback when nothing in
        // the window has the focus.
        if (!target) target = window->focusWidget() ? window->focusWidget() : window->ComboBoxfx();
        QTest::keyClick(target, key, mod);
    }

    // Sets the function and calls the handler directly, not through Enter, so a test can prepare a
    // plot without depending on the key map.
    void Compute(const QString& function) {
        window->ComboBoxfx()->setEditText(function);
        window->WyliczClick();
    }

    // The order is Xmin, Xmax, Ymin, Ymax; the expected lists in the tests rely on it.
    QStringList BoundTexts() const {
        return {window->Editxmin()->text(), window->Editxmax()->text(), window->Editymin()->text(),
                window->Editymax()->text()};
    }

    // The hidden plot panel stands for compact mode. isHidden() reports the panel's own hidden
    // state, which does not depend on whether its parent is on the screen.
    bool Compact() const { return window->PanelWykres()->isHidden(); }
    int OuterHeight() const { return window->OuterSize().height(); }

    QTimer guard_;
    int closedByGuard_ = 0;
};

// --- the key table ------------------------------------------------------------

TEST(KeyTable, KeysMatchTheirRowsWithTheirModifiers) {
    using plotnik::PlotAnalysis;
    using enum plotnik::WindowAction;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                                keypad = Qt::KeypadModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<plotnik::WindowAction> action; // none: no row
        // The default lets rows for other actions leave the analysis out; it is compared only for
        // AnalyzePlot.
        PlotAnalysis analysis = PlotAnalysis::Zeros;
    } cases[] = {
        // Modifiers do not count for the function keys and Esc.
        {Qt::Key_Escape, shift, Clear},
        {Qt::Key_F1, {}, Help},
        {Qt::Key_F2, ctrl | shift, NextAngleUnit},
        {Qt::Key_F3, alt, ToggleHyp},
        {Qt::Key_F5, {}, FocusXmin},
        {Qt::Key_F8, shift, FocusYmax},
        {Qt::Key_F9, {}, FocusCurveColour},
        {Qt::Key_F11, {}, ZoomOut},
        {Qt::Key_F12, ctrl, ZoomIn},
        {Qt::Key_F4, {}, std::nullopt},
        {Qt::Key_F10, {}, std::nullopt},
        // Enter: plain computes, with Alt (whatever else) toggles; Return and
        // the keypad's Enter are the same key.
        {Qt::Key_Return, {}, Compute},
        {Qt::Key_Enter, keypad, Compute},
        {Qt::Key_Return, shift, std::nullopt},
        {Qt::Key_Return, alt, ToggleCompact},
        {Qt::Key_Enter, alt | ctrl | keypad, ToggleCompact},
        // The window's own keys want exactly their modifiers.
        {Qt::Key_S, ctrl, SavePlot},
        {Qt::Key_S, ctrl | shift, std::nullopt},
        {Qt::Key_S, {}, std::nullopt},
        {Qt::Key_C, ctrl | shift, CopyPlot},
        {Qt::Key_C, ctrl, std::nullopt},
        {Qt::Key_P, ctrl, PrintPlot},
        {Qt::Key_1, ctrl, AnalyzePlot, PlotAnalysis::Zeros},
        {Qt::Key_2, ctrl | keypad, AnalyzePlot, PlotAnalysis::Extrema},
        {Qt::Key_3, ctrl, AnalyzePlot, PlotAnalysis::Intersections},
        {Qt::Key_4, ctrl, AnalyzePlot, PlotAnalysis::Area},
        {Qt::Key_5, ctrl, std::nullopt},
        {Qt::Key_1, ctrl | alt, std::nullopt},
        {Qt::Key_1, {}, std::nullopt},
    };
    for (const auto& k : cases) {
        const plotnik::KeyBinding* row = plotnik::MatchKey(k.key, k.modifiers);
        // Names the combination, such as Ctrl+Shift+S, in the failures below, since the loop's
        // lines are the same for each case.
        SCOPED_TRACE(QKeySequence(k.modifiers | Qt::Key(k.key)).toString().toStdString());
        // Past this line a found row implies an expected action, so the optional can be read
        // below. A mismatch ends the test instead of reading an empty one.
        ASSERT_EQ(row != nullptr, k.action.has_value());
        if (!row) continue;
        EXPECT_EQ(row->action, *k.action);
        if (row->action == AnalyzePlot) {
            EXPECT_EQ(row->analysis, k.analysis);
        }
    }
}

TEST(KeyTable, EveryActionHasOneKeyAndTheTextsNameIt) {
    using enum plotnik::WindowAction;
    // Each row's key finds that row again, so no key is written twice.
    for (const plotnik::KeyBinding& row : plotnik::kKeys) {
        // Compares addresses, not contents: MatchKey points into kKeys itself. If two rows shared
        // a key, both lookups would give the same address and one of the two comparisons would
        // fail.
        EXPECT_EQ(plotnik::MatchKey(row.key, row.modifiers), &row) << plotnik::KeyName(row).toStdString();
        // The way back, from action to row. The analysis has to be passed because AnalyzePlot has
        // several rows, Ctrl+1 to Ctrl+4, which the action alone cannot tell apart.
        EXPECT_EQ(&plotnik::KeyFor(row.action, row.analysis), &row) << plotnik::KeyName(row).toStdString();
    }
    // Walks the enum by number, so it covers every action only while Compute is the first
    // enumerator, AnalyzePlot the last and the values between them have no gaps. An action added
    // after AnalyzePlot would not be visited.
    for (int a = static_cast<int>(Compute); a <= static_cast<int>(AnalyzePlot); ++a)
        EXPECT_EQ(plotnik::KeyFor(static_cast<plotnik::WindowAction>(a)).action,
                  static_cast<plotnik::WindowAction>(a));
    const std::pair<plotnik::WindowAction, const char*> names[] = {
        {Compute, "Enter"},         {Clear, "Esc"}, {ToggleCompact, "Alt+Enter"}, {FocusXmin, "F5"},
        {CopyPlot, "Ctrl+Shift+C"},
    };
    for (const auto& [action, name] : names)
        EXPECT_EQ(plotnik::KeyName(plotnik::KeyFor(action)), QLatin1String(name));
    // The hint is the given words, a space and the key's name in square brackets.
    EXPECT_EQ(plotnik::HintWithKey("Czyści okno wykresu", Clear),
              QStringLiteral("Czyści okno wykresu [Esc]"));
    // A run of keys with the same words is listed once.
    EXPECT_TRUE(plotnik::KeysHelp().contains(QString::fromUtf8("F5…F8 – Xmin, Xmax, Ymin, Ymax, F9 – ")));
    // Four rows fold into one entry here as well, and that entry closes the text, so a row added
    // after them in the help changes this expectation.
    EXPECT_TRUE(plotnik::KeysHelp().endsWith(QString::fromUtf8("Ctrl+1…Ctrl+4 – okno „Punkty szczególne”")));
}

// --- the angle unit and the hyperbolic toggle -------------------------------

TEST_F(KeysTest, F2SwitchesTheAngleUnitWhateverTheModifiers) {
    // The cases build on each other: each press moves on from the unit the previous one left. From
    // 0 the modes run 1, 2, 3, back to 0 and then 1, so the order of the rows matters.
    const struct {
        Qt::KeyboardModifiers mod;
        int mode;
        const char* caption;
    } cases[] = {
        {Qt::NoModifier, 1, "Radiany"},    {Qt::ShiftModifier, 2, "Gradusy"},
        {Qt::ControlModifier, 3, "Cykle"}, {Qt::ShiftModifier | Qt::ControlModifier, 0, "Stopnie"},
        {Qt::AltModifier, 1, "Radiany"},
    };
    for (const auto& p : cases) {
        Press(Qt::Key_F2, p.mod);
        EXPECT_EQ(plotnik::TrybKata, p.mode);
        EXPECT_EQ(window->ButtonKaty()->text(), QString::fromLatin1(p.caption));
    }
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(KeysTest, F3FlipsTheHyperbolicToggle) {
    ASSERT_FALSE(TrybHyp);
    Press(Qt::Key_F3);
    EXPECT_TRUE(TrybHyp);
    // The caption is struck out while the toggle is off, so the font has to change together with
    // TrybHyp.
    EXPECT_FALSE(window->ButtonHyp()->font().strikeOut());
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_FALSE(TrybHyp);
    EXPECT_TRUE(window->ButtonHyp()->font().strikeOut());
}

// --- the key goes on to the focused control ---------------------------------

TEST_F(KeysTest, KeysStillReachTheFocusedControl) {
    // Starts from an empty box, so that the final text holds just what the key presses brought in.
    window->ComboBoxfx()->setEditText(QString());
    Press(Qt::Key_F2, Qt::NoModifier, window->ComboBoxfx());
    Press(Qt::Key_S, Qt::NoModifier, window->ComboBoxfx());
    Press(Qt::Key_3, Qt::NoModifier, window->ComboBoxfx());
    // F2 adds no text, while S and 3 without Ctrl match no row and are typed as usual. The unit
    // still changed to 1, so the same box received the keys while the key map acted on F2.
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("s3"));
    EXPECT_EQ(plotnik::TrybKata, 1);
}

TEST_F(KeysTest, OtherKeysAreLeftAlone) {
    Compute(QStringLiteral("2"));
    // copy() makes a deep copy, so the reference picture cannot change along with the plot it is
    // compared with.
    const QImage before = window->Wykres()->picture().copy();
    const QStringList bounds = BoundTexts();
    const Qt::Key keys[] = {Qt::Key_F4,    Qt::Key_F10,       Qt::Key_A,      Qt::Key_Tab,
                            Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home};
    for (Qt::Key k : keys) {
        SCOPED_TRACE(k);
        // The target is named on each press because Tab may move the focus, and Press would
        // otherwise send the following keys to another control.
        Press(k, Qt::NoModifier, window->Wylicz());
        EXPECT_EQ(plotnik::TrybKata, 0);
        EXPECT_FALSE(TrybHyp);
        EXPECT_FALSE(Compact());
        EXPECT_EQ(BoundTexts(), bounds);
        EXPECT_EQ(window->Wykres()->picture(), before);
    }
    // A help window opened by one of these keys would have held the loop until the guard closed
    // it, and would be counted here.
    EXPECT_EQ(closedByGuard_, 0);
    EXPECT_TRUE(test::Errors().empty());
}

// --- Enter and Alt+Enter ----------------------------------------------------

TEST_F(KeysTest, AltEnterTogglesCompactModeAndPlainEnterComputes) {
    // 2+2 gives 4, which differs from the 0 already in the result box, so the box shows whether a
    // key computed.
    window->ComboBoxfx()->setEditText(QStringLiteral("2+2"));
    Press(Qt::Key_Return, Qt::AltModifier, window->ComboBoxfx());
    EXPECT_TRUE(Compact());
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0")) << "Alt+Enter must not compute";

    Press(Qt::Key_Return, Qt::NoModifier, window->ComboBoxfx());
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("4"));
    EXPECT_TRUE(Compact()) << "plain Enter must not toggle";

    // Modifiers beside Alt do not matter; the keypad's Enter counts too.
    Press(Qt::Key_Return, Qt::AltModifier | Qt::ControlModifier, window->ComboBoxfx());
    EXPECT_FALSE(Compact());
    Press(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, window->ComboBoxfx());
    EXPECT_TRUE(Compact());
    EXPECT_EQ(window->ButtonPokazUkryj()->text(), QStringLiteral("+"));
    EXPECT_TRUE(test::Errors().empty());
}

// --- compact mode ------------------------------------------------------------

// Compact mode's outer height: a client of 104 pixels holds the button row
// (down to row 100) and the 4-pixel margin the layout leaves below it.
constexpr int kCompactHeight = 104 + TFormWykresy::FrameHeight;

TEST_F(KeysTest, CompactHeightsFromTheStartLayoutAndAfterAReturn) {
    ASSERT_EQ(window->OuterSize(), QSize(355, 546));
    // The second round starts from the layout the first return left, not from the one the window
    // opened with, and must give the same sizes.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window->ButtonPokazUkryjClick();
        EXPECT_TRUE(Compact());
        EXPECT_EQ(window->OuterSize(), QSize(355, kCompactHeight));
        // Equal minimum and maximum heights fix the height in compact mode. Both are client sizes,
        // so FrameHeight is added to each.
        EXPECT_EQ(window->minimumHeight() + TFormWykresy::FrameHeight, kCompactHeight);
        EXPECT_EQ(window->maximumHeight() + TFormWykresy::FrameHeight, kCompactHeight);
        EXPECT_EQ(window->minimumWidth() + TFormWykresy::FrameWidth, 248);
        // QWIDGETSIZE_MAX is Qt's value for no limit: the width stays free to grow while the
        // height is fixed.
        EXPECT_EQ(window->maximumWidth(), QWIDGETSIZE_MAX);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 window->PanelWykres(), window->Labelxmin(), window->Labelxmax(), window->Labelymin(),
                 window->Labelymax(), window->Editxmin(), window->Editxmax(), window->Editymin(),
                 window->Editymax(), window->ColorBoxWykres(), window->ColorBoxOsie(), window->StatusBar()})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        for (QWidget* w :
             std::initializer_list<QWidget*>{window->ComboBoxfx(), window->ComboBoxx(), window->Editwynik(),
                                             window->Wylicz(), window->ButtonKaty(), window->ButtonHyp(),
                                             window->Buttonczysc(), window->ButtonPokazUkryj()}) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            // Whole, with at least 3 pixels below it inside the client.
            const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(window->rect().contains(r)) << w->objectName().toStdString();
            // QRect::bottom() is the last row inside, so adding 1 gives the first row below. A
            // control whose lower edge is at 100 gives 103, which fits in the client height of
            // 104.
            EXPECT_LE(r.bottom() + 1 + 3, window->height()) << w->objectName().toStdString();
        }

        HeightRecorder record;
        // Installed after the switch to compact mode, so the first height recorded belongs to the
        // return and not to the shrinking.
        window->installEventFilter(&record);
        window->ButtonPokazUkryjClick();
        window->removeEventFilter(&record);
        EXPECT_FALSE(Compact());
        // 437 for a moment, then taller until the plot is square.
        ASSERT_FALSE(record.heights.empty());
        // 437 is also the minimum outer height checked below. The window passes through it before
        // growing to 546, so checking the final size alone would miss this step.
        EXPECT_EQ(record.heights.front(), 437);
        EXPECT_EQ(window->Wykres()->width(), window->Wykres()->height());
        EXPECT_EQ(window->OuterSize(), QSize(355, 546));
        EXPECT_EQ(window->minimumHeight() + TFormWykresy::FrameHeight, 437);
        EXPECT_EQ(window->maximumHeight(), QWIDGETSIZE_MAX);
        // The caption reads + in normal mode as well as in compact mode, so it cannot be used to
        // tell the two apart.
        EXPECT_EQ(window->ButtonPokazUkryj()->text(), QStringLiteral("+"));
    }
}

TEST_F(KeysTest, CompactModeKeepsTheWidthAndTheReturnSquaresAWideWindow) {
    // resize() takes the client size, so the frame is subtracted to get an outer width of 455,
    // which is 100 more than at the start.
    window->resize(455 - TFormWykresy::FrameWidth, window->height());
    ASSERT_EQ(window->Wykres()->width(), window->Wykres()->height());
    // Read back from the window, so the checks below compare with the width it really has.
    const int width = window->OuterSize().width();
    window->ButtonPokazUkryjClick();
    EXPECT_EQ(window->OuterSize(), QSize(width, kCompactHeight));
    window->ButtonPokazUkryjClick();
    EXPECT_EQ(window->Wykres()->width(), window->Wykres()->height());
    EXPECT_EQ(window->OuterSize().width(), width);
}

TEST_F(KeysTest, FocusKeysMoveTheFocusAndDoNothingInCompactMode) {
    struct Entry {
        Qt::Key key;
        QWidget* target;
    };
    const std::vector<Entry> table = {
        {Qt::Key_F5, window->Editxmin()},       {Qt::Key_F6, window->Editxmax()},
        {Qt::Key_F7, window->Editymin()},       {Qt::Key_F8, window->Editymax()},
        {Qt::Key_F9, window->ColorBoxWykres()},
    };
    for (const Entry& w : table) {
        SCOPED_TRACE(w.key);
        // The focus goes back to the function box before each key, so each one has to move it by
        // itself.
        window->ComboBoxfx()->setFocus();
        Press(w.key, Qt::ShiftModifier);
        EXPECT_EQ(window->focusWidget(), w.target);
    }
    window->ButtonPokazUkryjClick();
    ASSERT_TRUE(Compact());
    for (const Entry& w : table) {
        SCOPED_TRACE(w.key);
        // The x box stays visible in compact mode and is no target in the table, so any move of
        // the focus would show.
        window->ComboBoxx()->setFocus();
        EXPECT_NO_THROW(Press(w.key));
        EXPECT_EQ(window->focusWidget(), window->ComboBoxx());
    }
    // Nor is the focus handed to the box once it is shown again.
    Press(Qt::Key_F5);
    window->ButtonPokazUkryjClick();
    ASSERT_FALSE(Compact());
    EXPECT_EQ(window->focusWidget(), window->ComboBoxx());
    // gtest evaluates the streamed message only when the check fails, which is when the list has a
    // front element to read.
    EXPECT_TRUE(test::Errors().empty()) << test::Errors().front().text.toStdString();
}

// --- Esc and zoom ---------------------------------------------------------

TEST_F(KeysTest, EscapeClearsThePlotToTheAxes) {
    Compute(QStringLiteral("2"));
    // y = 2 crosses the whole 331-pixel width. The bound of 300 asks for a nearly full row and
    // leaves room for pixels of another colour.
    ASSERT_GT(test::CountInRow(window->Wykres()->picture(), 131, kBlack), 300);
    Press(Qt::Key_Escape, Qt::ShiftModifier);
    const QImage& picture = window->Wykres()->picture();
    EXPECT_EQ(test::CountPixels(picture, kBlack), 0);
    EXPECT_EQ(picture.pixel(166, 10), kGreen);
    // The horizontal axis, y = 0 in the ±10 view, lies in row 330.5 - 10 * 331 / 20 = 165. Column
    // 166 above is on the vertical axis.
    EXPECT_EQ(picture.pixel(10, 165), kGreen);
}

TEST_F(KeysTest, F11DoublesAndF12HalvesTheBounds) {
    // The presses chain: ±10 becomes ±20, then ±10 again, then ±5, the last with Ctrl held to show
    // that modifiers do not count.
    Press(Qt::Key_F11);
    EXPECT_EQ(BoundTexts(), QStringList({"-20", "20", "-20", "20"}));
    EXPECT_EQ(window->Xmin(), -20);
    EXPECT_EQ(window->Ymax(), 20);
    Press(Qt::Key_F12);
    EXPECT_EQ(BoundTexts(), QStringList({"-10", "10", "-10", "10"}));
    Press(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(BoundTexts(), QStringList({"-5", "5", "-5", "5"}));
    EXPECT_TRUE(test::Errors().empty());
}

TEST_F(KeysTest, ZoomScalesAboutTheOriginAndWritesNumberTexts) {
    // A range that does not straddle zero tells the two kinds of zoom apart. Doubling 5 to 10
    // about the origin gives 10 to 20; doubling it about its middle, 7.5, would give 2.5 to 12.5.
    window->Editxmin()->setText(QStringLiteral("5"));
    window->Editxmax()->setText(QStringLiteral("10"));
    window->Editymin()->setText(QStringLiteral("1/3"));
    window->Editymax()->setText(QStringLiteral("1e15"));
    // Takes the typed texts over as bounds; setting the text of a box is not enough for the values
    // Xmin() and the others return.
    window->AktualizujPrzedzialy();
    Press(Qt::Key_F11);
    // The last digit of 0.666666666666666 matches twice the 15-digit text 0.333333333333333. Twice
    // the full value of 1/3, rounded to 15 digits, would end in 7.
    EXPECT_EQ(BoundTexts(), QStringList({"10", "20", "0.666666666666666", "2E15"}));
    EXPECT_EQ(window->Xmin(), 10);
    EXPECT_EQ(window->Xmax(), 20);
}

TEST_F(KeysTest, ZoomBeyondTheDoubleRangeIsTheOverflowFault) {
    // Twice 1e308 is past the largest double, about 1.8e308, so doubling either this bound or Ymax
    // overflows. The two bounds between them would double without trouble.
    window->Editxmin()->setText(QStringLiteral("-1e308"));
    window->Editymax()->setText(QStringLiteral("1e308"));
    window->AktualizujPrzedzialy();
    ASSERT_EQ(BoundTexts(), QStringList({"-1E308", "10", "-10", "1E308"}));
    Press(Qt::Key_F11);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(test::Errors().size(), 1u);
    EXPECT_EQ(test::Errors()[0].text, QStringLiteral("Floating point overflow."));
    // The fault came at the first bound: nothing changed.
    EXPECT_EQ(window->Xmin(), -1e308);
    EXPECT_EQ(BoundTexts(), QStringList({"-1E308", "10", "-10", "1E308"}));
    // The window goes on: F12 halves all four.
    Press(Qt::Key_F12);
    EXPECT_EQ(BoundTexts(), QStringList({"-5E307", "5", "-5", "5E307"}));
    // Still the one error from F11, so the halving raised none of its own.
    EXPECT_EQ(test::Errors().size(), 1u);
}

TEST_F(KeysTest, ZoomClearsAndDrawsTheCurveForTheNewBounds) {
    // y = 2 lies in row 131 of the ±10 view and in row 148 of the ±20 view.
    Compute(QStringLiteral("2"));
    // Row 131 comes from trunc(330.5 - (y - Ymin) * 331 / (Ymax - Ymin)): 330.5 - 12 * 331 / 20 =
    // 131.9.
    ASSERT_GT(test::CountInRow(window->Wykres()->picture(), 131, kBlack), 300);
    window->ComboBoxx()->setEditText(QStringLiteral("7"));
    Press(Qt::Key_F11);
    const QImage& picture = window->Wykres()->picture();
    EXPECT_EQ(test::CountInRow(picture, 131, kBlack), 0);
    // With the bounds at ±20 the same formula gives 330.5 - 22 * 331 / 40 = 148.45, so row 148.
    EXPECT_GT(test::CountInRow(picture, 148, kBlack), 300);
    // Every black pixel lies in the new row, so nothing of the old curve is left anywhere in the
    // picture.
    EXPECT_EQ(test::CountPixels(picture, kBlack), test::CountInRow(picture, 148, kBlack));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("2"));
}

TEST_F(KeysTest, F11WithAnEmptyFunctionLeavesTheAxesAndShowsZero) {
    Compute(QStringLiteral("x"));
    ASSERT_GT(test::CountPixels(window->Wykres()->picture(), kBlack), 300);
    window->ComboBoxfx()->setEditText(QString());
    // A value that neither the old nor the new function put there, so the 0 expected below must
    // have been written by F11.
    window->Editwynik()->setText(QStringLiteral("5"));
    Press(Qt::Key_F11);
    const QImage& picture = window->Wykres()->picture();
    EXPECT_EQ(test::CountPixels(picture, kBlack), 0);
    EXPECT_EQ(picture.pixel(166, 10), kGreen);
    EXPECT_EQ(picture.pixel(10, 165), kGreen);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(BoundTexts(), QStringList({"-20", "20", "-20", "20"}));
}

TEST_F(KeysTest, ZoomInCompactModeChangesTheHiddenBoundsAndComputes) {
    window->ComboBoxfx()->setEditText(QStringLiteral("x+1"));
    window->ButtonPokazUkryjClick();
    ASSERT_TRUE(Compact());
    Press(Qt::Key_F11);
    EXPECT_EQ(BoundTexts(), QStringList({"-20", "20", "-20", "20"}));
    // x+1 is 1 at x = 0. The box held no computed result before, so the zoom key computes even
    // while the plot is hidden.
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("1"));
    EXPECT_TRUE(Compact());
    EXPECT_TRUE(test::Errors().empty());
    // Back in normal mode the plot shows the curve for the new bounds: x+1
    // at column 0 (x = -20) lies in row trunc(330.5 - 1 * 331 / 40) = 322.
    window->ButtonPokazUkryjClick();
    EXPECT_EQ(window->Wykres()->picture().pixel(0, 322), kBlack);
}

// --- the help window from the main window -----------------------------------

class KeysHelpTest : public KeysTest {
  protected:
    // Presses F1 and runs `inside` inside the help window's modal loop.
    void OpenHelp(const std::function<void()>& inside, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        // Must be queued before the key press: F1 does not return until the help window closes, so
        // code placed after it would run too late. The timer fires once the modal loop is running.
        QTimer::singleShot(0, window.get(), inside);
        Press(Qt::Key_F1, mod);
    }
};

TEST_F(KeysHelpTest, F1OpensAModalHelpWindowCentredOverTheMainWindowAndEscCloses) {
    // A QPointer turns null when its object is deleted, so it can show that the window was
    // destroyed and not merely hidden.
    QPointer<TFormPomoc> first;
    bool modal = false;
    QPoint centre, mainCentre;
    OpenHelp([&] {
        first = FormPomoc;
        if (!FormPomoc) return;
        modal = QGuiApplication::modalWindow() == FormPomoc->windowHandle();
        // The positions are taken inside the loop, since the help window no longer exists when
        // OpenHelp returns.
        centre = FormPomoc->frameGeometry().center();
        mainCentre = window->frameGeometry().center();
        EXPECT_EQ(FormPomoc->windowTitle(), QStringLiteral("Pomoc"));
        EXPECT_EQ(FormPomoc->size(), QSize(366, 333));
        EXPECT_EQ(FormPomoc->windowIcon().cacheKey(), window->windowIcon().cacheKey());
        // This closes the modal loop and lets OpenHelp return; without it the guard would have to
        // end the wait.
        QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    EXPECT_EQ(closedByGuard_, 0);
    EXPECT_TRUE(modal);
    // Allows two pixels in all, across and down together, because centring sizes in whole pixels
    // may round.
    EXPECT_LE((centre - mainCentre).manhattanLength(), 2);
    EXPECT_EQ(FormPomoc, nullptr);
    EXPECT_TRUE(first.isNull()) << "the help window is destroyed when it closes";

    // F1 again: a fresh window, closed this time by its close box.
    bool open = false;
    OpenHelp(
        [&] {
            open = FormPomoc != nullptr;
            if (FormPomoc) FormPomoc->close();
        },
        Qt::ShiftModifier);
    EXPECT_TRUE(open);
    EXPECT_EQ(FormPomoc, nullptr);
    EXPECT_EQ(closedByGuard_, 0);
}

TEST_F(KeysHelpTest, KeysDoNothingWhileTheHelpIsOpen) {
    window->ComboBoxfx()->setEditText(QStringLiteral("2+2"));
    bool stillOpen = false;
    TFormPomoc* only = nullptr;
    OpenHelp([&] {
        // Kept to recognise the window again. It is compared but not dereferenced, as the window
        // is gone by the time of the checks after OpenHelp.
        only = FormPomoc;
        if (!FormPomoc) return;
        const Qt::Key keys[] = {Qt::Key_F1,     Qt::Key_F2, Qt::Key_F3,   Qt::Key_F11,
                                Qt::Key_Return, Qt::Key_A,  Qt::Key_Space};
        for (Qt::Key k : keys)
            QTest::keyClick(FormPomoc, k);
        QTest::keyClick(FormPomoc, Qt::Key_Return, Qt::AltModifier);
        // The main window's key map itself refuses keys meanwhile.
        for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F11, Qt::Key_F12, Qt::Key_Escape})
            window->FormKeyDown(k, Qt::NoModifier);
        window->FormKeyDown(Qt::Key_Return, Qt::AltModifier);
        // The same pointer and still visible: F1 opened no second window, and none of the other
        // keys closed the first.
        stillOpen = FormPomoc == only && FormPomoc->isVisible();
        QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    EXPECT_NE(only, nullptr);
    EXPECT_TRUE(stillOpen);
    // Each value here is the one the test started with, and each would have changed had one of the
    // refused keys acted: F2, F3, Alt+Enter, Enter or F11.
    EXPECT_EQ(plotnik::TrybKata, 0);
    EXPECT_FALSE(TrybHyp);
    EXPECT_FALSE(Compact());
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(BoundTexts(), QStringList({"-10", "10", "-10", "10"}));
    EXPECT_EQ(closedByGuard_, 0);

    // Afterwards the window's keys work again.
    Press(Qt::Key_F2);
    EXPECT_EQ(plotnik::TrybKata, 1);
}

TEST_F(KeysHelpTest, TheHiddenQuestionButtonOpensTheHelpToo) {
    ASSERT_TRUE(window->Button1()->isHidden());
    bool open = false;
    // Queued before the click for the same reason as in OpenHelp: click() returns only after the
    // help window has closed.
    QTimer::singleShot(0, window.get(), [&] {
        open = FormPomoc != nullptr;
        if (FormPomoc) QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    // click() works on a hidden button as long as it is enabled, so the handler can be reached
    // without showing it.
    window->Button1()->click();
    EXPECT_TRUE(open);
    EXPECT_EQ(FormPomoc, nullptr);
}

} // namespace
