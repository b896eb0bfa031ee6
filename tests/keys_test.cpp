// The main window's key map, zoom, compact mode and the help window opened
// from it, driven by real key events through the key preview.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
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
#include <vector>

#include "application.h"
#include "engine/functions.h"
#include "error_display.h"
#include "form_controls.h"
#include "help_window.h"
#include "main_window.h"
#include "plot_view.h"

namespace {

plotnik::TApplication& App() {
    static int argc = 1;
    static char name[] = "keys_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: QTest's input devices are statics too, and the
    // application would otherwise delete them a second time at exit.
    static auto* app = new plotnik::TApplication(argc, argv);
    return *app;
}

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF008000;

int PixelsOfColour(const QImage& picture, QRgb colour, int row = -1) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        if (row >= 0 && y != row) continue;
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour) ++count;
    }
    return count;
}

// Records the window's outer heights, one per resize.
class HeightRecorder : public QObject {
  public:
    std::vector<int> heights;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            heights.push_back(static_cast<QResizeEvent*>(event)->size().height() + TFormWykresy::FrameHeight);
        return false;
    }
};

class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(directory_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(directory_.path()); // the window reads and writes funkcje.txt here
        plotnik::SetErrorDisplay([this](const QString&, const QString& text) { errors_.push_back(text); });
        window_ = std::make_unique<TFormWykresy>();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->ComboBoxfx()->setFocus();
        // A help window a faulty test leaves open must not hang the run.
        guard_.setInterval(3000);
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            if (FormPomoc) {
                ++closedByGuard_;
                FormPomoc->done(QDialog::Rejected);
            }
        });
        guard_.start();
    }

    void TearDown() override {
        guard_.stop();
        window_.reset();
        plotnik::SetErrorDisplay({});
        QDir::setCurrent(previous_);
    }

    // A key pressed while the focused control (or the given one) has it.
    void Press(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier, QWidget* target = nullptr) {
        if (!target) target = window_->focusWidget() ? window_->focusWidget() : window_->ComboBoxfx();
        QTest::keyClick(target, key, mod);
    }

    void Compute(const QString& function) {
        window_->ComboBoxfx()->setEditText(function);
        window_->WyliczClick();
    }

    QStringList BoundTexts() const {
        return {window_->Editxmin()->text(), window_->Editxmax()->text(), window_->Editymin()->text(),
                window_->Editymax()->text()};
    }

    bool Compact() const { return window_->PanelWykres()->isHidden(); }
    int OuterHeight() const { return window_->OuterSize().height(); }

    QTemporaryDir directory_;
    QString previous_;
    std::unique_ptr<TFormWykresy> window_;
    std::vector<QString> errors_;
    QTimer guard_;
    int closedByGuard_ = 0;
};

// --- the angle unit and the hyperbolic toggle -------------------------------

TEST_F(KeysTest, F2SwitchesTheAngleUnitWhateverTheModifiers) {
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
        EXPECT_EQ(window_->ButtonKaty()->text(), QString::fromLatin1(p.caption));
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(KeysTest, F3FlipsTheHyperbolicToggle) {
    ASSERT_FALSE(TrybHyp);
    Press(Qt::Key_F3);
    EXPECT_TRUE(TrybHyp);
    EXPECT_FALSE(window_->ButtonHyp()->font().strikeOut());
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_FALSE(TrybHyp);
    EXPECT_TRUE(window_->ButtonHyp()->font().strikeOut());
}

// --- the key goes on to the focused control ---------------------------------

TEST_F(KeysTest, KeysStillReachTheFocusedControl) {
    window_->ComboBoxfx()->setEditText(QString());
    Press(Qt::Key_F2, Qt::NoModifier, window_->ComboBoxfx());
    Press(Qt::Key_S, Qt::NoModifier, window_->ComboBoxfx());
    Press(Qt::Key_3, Qt::NoModifier, window_->ComboBoxfx());
    EXPECT_EQ(window_->ComboBoxfx()->currentText(), QStringLiteral("s3"));
    EXPECT_EQ(plotnik::TrybKata, 1);
}

TEST_F(KeysTest, OtherKeysAreLeftAlone) {
    Compute(QStringLiteral("2"));
    const QImage before = window_->Wykres()->picture().copy();
    const QStringList bounds = BoundTexts();
    const Qt::Key keys[] = {Qt::Key_F4,    Qt::Key_F10,       Qt::Key_A,      Qt::Key_Tab,
                            Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home};
    for (Qt::Key k : keys) {
        SCOPED_TRACE(k);
        Press(k, Qt::NoModifier, window_->Wylicz());
        EXPECT_EQ(plotnik::TrybKata, 0);
        EXPECT_FALSE(TrybHyp);
        EXPECT_FALSE(Compact());
        EXPECT_EQ(BoundTexts(), bounds);
        EXPECT_EQ(window_->Wykres()->picture(), before);
    }
    EXPECT_EQ(closedByGuard_, 0);
    EXPECT_TRUE(errors_.empty());
}

// --- Enter and Alt+Enter ----------------------------------------------------

TEST_F(KeysTest, AltEnterTogglesCompactModeAndPlainEnterComputes) {
    window_->ComboBoxfx()->setEditText(QStringLiteral("2+2"));
    Press(Qt::Key_Return, Qt::AltModifier, window_->ComboBoxfx());
    EXPECT_TRUE(Compact());
    EXPECT_EQ(window_->Editwynik()->text(), QStringLiteral("0")) << "Alt+Enter must not compute";

    Press(Qt::Key_Return, Qt::NoModifier, window_->ComboBoxfx());
    EXPECT_EQ(window_->Editwynik()->text(), QStringLiteral("4"));
    EXPECT_TRUE(Compact()) << "plain Enter must not toggle";

    // Modifiers beside Alt do not matter; the keypad's Enter counts too.
    Press(Qt::Key_Return, Qt::AltModifier | Qt::ControlModifier, window_->ComboBoxfx());
    EXPECT_FALSE(Compact());
    Press(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, window_->ComboBoxfx());
    EXPECT_TRUE(Compact());
    EXPECT_EQ(window_->ButtonPokazUkryj()->text(), QStringLiteral("+"));
    EXPECT_TRUE(errors_.empty());
}

// --- compact mode ------------------------------------------------------------

// Compact mode's outer height: a client of 104 pixels holds the button row
// (down to row 100) and the 4-pixel margin the layout leaves below it.
constexpr int kCompactHeight = 104 + TFormWykresy::FrameHeight;

TEST_F(KeysTest, CompactHeightsFromTheStartLayoutAndAfterAReturn) {
    ASSERT_EQ(window_->OuterSize(), QSize(355, 546));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window_->ButtonPokazUkryjClick();
        EXPECT_TRUE(Compact());
        EXPECT_EQ(window_->OuterSize(), QSize(355, kCompactHeight));
        EXPECT_EQ(window_->minimumHeight() + TFormWykresy::FrameHeight, kCompactHeight);
        EXPECT_EQ(window_->maximumHeight() + TFormWykresy::FrameHeight, kCompactHeight);
        EXPECT_EQ(window_->minimumWidth() + TFormWykresy::FrameWidth, 248);
        EXPECT_EQ(window_->maximumWidth(), QWIDGETSIZE_MAX);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 window_->PanelWykres(), window_->Labelxmin(), window_->Labelxmax(), window_->Labelymin(),
                 window_->Labelymax(), window_->Editxmin(), window_->Editxmax(), window_->Editymin(),
                 window_->Editymax(), window_->ColorBoxWykres(), window_->ColorBoxOsie(),
                 window_->StatusBar()})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 window_->ComboBoxfx(), window_->ComboBoxx(), window_->Editwynik(), window_->Wylicz(),
                 window_->ButtonKaty(), window_->ButtonHyp(), window_->Buttonczysc(),
                 window_->ButtonPokazUkryj()}) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            // Whole, with at least 3 pixels below it inside the client.
            const QRect r(w->mapTo(window_.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(window_->rect().contains(r)) << w->objectName().toStdString();
            EXPECT_LE(r.bottom() + 1 + 3, window_->height()) << w->objectName().toStdString();
        }

        HeightRecorder record;
        window_->installEventFilter(&record);
        window_->ButtonPokazUkryjClick();
        window_->removeEventFilter(&record);
        EXPECT_FALSE(Compact());
        // 437 for a moment, then taller until the plot is square.
        ASSERT_FALSE(record.heights.empty());
        EXPECT_EQ(record.heights.front(), 437);
        EXPECT_EQ(window_->Wykres()->width(), window_->Wykres()->height());
        EXPECT_EQ(window_->OuterSize(), QSize(355, 546));
        EXPECT_EQ(window_->minimumHeight() + TFormWykresy::FrameHeight, 437);
        EXPECT_EQ(window_->maximumHeight(), QWIDGETSIZE_MAX);
        EXPECT_EQ(window_->ButtonPokazUkryj()->text(), QStringLiteral("+"));
    }
}

TEST_F(KeysTest, CompactModeKeepsTheWidthAndTheReturnSquaresAWideWindow) {
    window_->resize(455 - TFormWykresy::FrameWidth, window_->height());
    ASSERT_EQ(window_->Wykres()->width(), window_->Wykres()->height());
    const int width = window_->OuterSize().width();
    window_->ButtonPokazUkryjClick();
    EXPECT_EQ(window_->OuterSize(), QSize(width, kCompactHeight));
    window_->ButtonPokazUkryjClick();
    EXPECT_EQ(window_->Wykres()->width(), window_->Wykres()->height());
    EXPECT_EQ(window_->OuterSize().width(), width);
}

TEST_F(KeysTest, FocusKeysMoveTheFocusAndDoNothingInCompactMode) {
    struct Entry {
        Qt::Key key;
        QWidget* target;
    };
    const std::vector<Entry> table = {
        {Qt::Key_F5, window_->Editxmin()},       {Qt::Key_F6, window_->Editxmax()},
        {Qt::Key_F7, window_->Editymin()},       {Qt::Key_F8, window_->Editymax()},
        {Qt::Key_F9, window_->ColorBoxWykres()},
    };
    for (const Entry& w : table) {
        SCOPED_TRACE(w.key);
        window_->ComboBoxfx()->setFocus();
        Press(w.key, Qt::ShiftModifier);
        EXPECT_EQ(window_->focusWidget(), w.target);
    }
    window_->ButtonPokazUkryjClick();
    ASSERT_TRUE(Compact());
    for (const Entry& w : table) {
        SCOPED_TRACE(w.key);
        window_->ComboBoxx()->setFocus();
        EXPECT_NO_THROW(Press(w.key));
        EXPECT_EQ(window_->focusWidget(), window_->ComboBoxx());
    }
    // Nor is the focus handed to the box once it is shown again.
    Press(Qt::Key_F5);
    window_->ButtonPokazUkryjClick();
    ASSERT_FALSE(Compact());
    EXPECT_EQ(window_->focusWidget(), window_->ComboBoxx());
    EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
}

// --- Esc and zoom ---------------------------------------------------------

TEST_F(KeysTest, EscapeClearsThePlotToTheAxes) {
    Compute(QStringLiteral("2"));
    ASSERT_GT(PixelsOfColour(window_->Wykres()->picture(), kBlack, 131), 300);
    Press(Qt::Key_Escape, Qt::ShiftModifier);
    const QImage& picture = window_->Wykres()->picture();
    EXPECT_EQ(PixelsOfColour(picture, kBlack), 0);
    EXPECT_EQ(picture.pixel(166, 10), kGreen);
    EXPECT_EQ(picture.pixel(10, 165), kGreen);
}

TEST_F(KeysTest, F11DoublesAndF12HalvesTheBounds) {
    Press(Qt::Key_F11);
    EXPECT_EQ(BoundTexts(), QStringList({"-20", "20", "-20", "20"}));
    EXPECT_EQ(window_->Xmin(), -20);
    EXPECT_EQ(window_->Ymax(), 20);
    Press(Qt::Key_F12);
    EXPECT_EQ(BoundTexts(), QStringList({"-10", "10", "-10", "10"}));
    Press(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(BoundTexts(), QStringList({"-5", "5", "-5", "5"}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(KeysTest, ZoomScalesAboutTheOriginAndWritesNumberTexts) {
    window_->Editxmin()->setText(QStringLiteral("5"));
    window_->Editxmax()->setText(QStringLiteral("10"));
    window_->Editymin()->setText(QStringLiteral("1/3"));
    window_->Editymax()->setText(QStringLiteral("1e15"));
    window_->AktualizujPrzedzialy();
    Press(Qt::Key_F11);
    EXPECT_EQ(BoundTexts(), QStringList({"10", "20", "0.666666666666666", "2E15"}));
    EXPECT_EQ(window_->Xmin(), 10);
    EXPECT_EQ(window_->Xmax(), 20);
}

TEST_F(KeysTest, ZoomBeyondTheDoubleRangeIsTheOverflowFault) {
    window_->Editxmin()->setText(QStringLiteral("-1e308"));
    window_->Editymax()->setText(QStringLiteral("1e308"));
    window_->AktualizujPrzedzialy();
    ASSERT_EQ(BoundTexts(), QStringList({"-1E308", "10", "-10", "1E308"}));
    Press(Qt::Key_F11);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("Floating point overflow."));
    // The fault came at the first bound: nothing changed.
    EXPECT_EQ(window_->Xmin(), -1e308);
    EXPECT_EQ(BoundTexts(), QStringList({"-1E308", "10", "-10", "1E308"}));
    // The window goes on: F12 halves all four.
    Press(Qt::Key_F12);
    EXPECT_EQ(BoundTexts(), QStringList({"-5E307", "5", "-5", "5E307"}));
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(KeysTest, ZoomClearsAndDrawsTheCurveForTheNewBounds) {
    // y = 2 lies in row 131 of the ±10 view and in row 148 of the ±20 view.
    Compute(QStringLiteral("2"));
    ASSERT_GT(PixelsOfColour(window_->Wykres()->picture(), kBlack, 131), 300);
    window_->ComboBoxx()->setEditText(QStringLiteral("7"));
    Press(Qt::Key_F11);
    const QImage& picture = window_->Wykres()->picture();
    EXPECT_EQ(PixelsOfColour(picture, kBlack, 131), 0);
    EXPECT_GT(PixelsOfColour(picture, kBlack, 148), 300);
    EXPECT_EQ(PixelsOfColour(picture, kBlack), PixelsOfColour(picture, kBlack, 148));
    EXPECT_EQ(window_->Editwynik()->text(), QStringLiteral("2"));
}

TEST_F(KeysTest, F11WithAnEmptyFunctionLeavesTheAxesAndShowsZero) {
    Compute(QStringLiteral("x"));
    ASSERT_GT(PixelsOfColour(window_->Wykres()->picture(), kBlack), 300);
    window_->ComboBoxfx()->setEditText(QString());
    window_->Editwynik()->setText(QStringLiteral("5"));
    Press(Qt::Key_F11);
    const QImage& picture = window_->Wykres()->picture();
    EXPECT_EQ(PixelsOfColour(picture, kBlack), 0);
    EXPECT_EQ(picture.pixel(166, 10), kGreen);
    EXPECT_EQ(picture.pixel(10, 165), kGreen);
    EXPECT_EQ(window_->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(BoundTexts(), QStringList({"-20", "20", "-20", "20"}));
}

TEST_F(KeysTest, ZoomInCompactModeChangesTheHiddenBoundsAndComputes) {
    window_->ComboBoxfx()->setEditText(QStringLiteral("x+1"));
    window_->ButtonPokazUkryjClick();
    ASSERT_TRUE(Compact());
    Press(Qt::Key_F11);
    EXPECT_EQ(BoundTexts(), QStringList({"-20", "20", "-20", "20"}));
    EXPECT_EQ(window_->Editwynik()->text(), QStringLiteral("1"));
    EXPECT_TRUE(Compact());
    EXPECT_TRUE(errors_.empty());
    // Back in normal mode the plot shows the curve for the new bounds: x+1
    // at column 0 (x = -20) lies in row trunc(330.5 - 1 * 331 / 40) = 322.
    window_->ButtonPokazUkryjClick();
    EXPECT_EQ(window_->Wykres()->picture().pixel(0, 322), kBlack);
}

// --- the help window from the main window -----------------------------------

class KeysHelpTest : public KeysTest {
  protected:
    // Presses F1 and runs `inside` inside the help window's modal loop.
    void OpenHelp(const std::function<void()>& inside, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTimer::singleShot(0, window_.get(), inside);
        Press(Qt::Key_F1, mod);
    }
};

TEST_F(KeysHelpTest, F1OpensAModalHelpWindowCentredOverTheMainWindowAndEscCloses) {
    QPointer<TFormPomoc> first;
    bool modal = false;
    QPoint centre, mainCentre;
    OpenHelp([&] {
        first = FormPomoc;
        if (!FormPomoc) return;
        modal = QGuiApplication::modalWindow() == FormPomoc->windowHandle();
        centre = FormPomoc->frameGeometry().center();
        mainCentre = window_->frameGeometry().center();
        EXPECT_EQ(FormPomoc->windowTitle(), QStringLiteral("Pomoc"));
        EXPECT_EQ(FormPomoc->size(), QSize(366, 333));
        EXPECT_EQ(FormPomoc->windowIcon().cacheKey(), window_->windowIcon().cacheKey());
        QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    EXPECT_EQ(closedByGuard_, 0);
    EXPECT_TRUE(modal);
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
    window_->ComboBoxfx()->setEditText(QStringLiteral("2+2"));
    bool stillOpen = false;
    TFormPomoc* only = nullptr;
    OpenHelp([&] {
        only = FormPomoc;
        if (!FormPomoc) return;
        const Qt::Key keys[] = {Qt::Key_F1,     Qt::Key_F2, Qt::Key_F3,   Qt::Key_F11,
                                Qt::Key_Return, Qt::Key_A,  Qt::Key_Space};
        for (Qt::Key k : keys)
            QTest::keyClick(FormPomoc, k);
        QTest::keyClick(FormPomoc, Qt::Key_Return, Qt::AltModifier);
        // The main window's key map itself refuses keys meanwhile.
        for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F11, Qt::Key_F12, Qt::Key_Escape})
            window_->FormKeyDown(k, Qt::NoModifier);
        window_->FormKeyDown(Qt::Key_Return, Qt::AltModifier);
        stillOpen = FormPomoc == only && FormPomoc->isVisible();
        QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    EXPECT_NE(only, nullptr);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(plotnik::TrybKata, 0);
    EXPECT_FALSE(TrybHyp);
    EXPECT_FALSE(Compact());
    EXPECT_EQ(window_->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(BoundTexts(), QStringList({"-10", "10", "-10", "10"}));
    EXPECT_EQ(closedByGuard_, 0);

    // Afterwards the window's keys work again.
    Press(Qt::Key_F2);
    EXPECT_EQ(plotnik::TrybKata, 1);
}

TEST_F(KeysHelpTest, TheHiddenQuestionButtonOpensTheHelpToo) {
    ASSERT_TRUE(window_->Button1()->isHidden());
    bool open = false;
    QTimer::singleShot(0, window_.get(), [&] {
        open = FormPomoc != nullptr;
        if (FormPomoc) QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    window_->Button1()->click();
    EXPECT_TRUE(open);
    EXPECT_EQ(FormPomoc, nullptr);
}

} // namespace
