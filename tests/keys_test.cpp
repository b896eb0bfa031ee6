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

#include "main_window.h"
#include "help_window.h"
#include "application.h"
#include "form_controls.h"
#include "plot_view.h"
#include "error_display.h"
#include "engine/functions.h"

namespace {

plotnik::TApplication& Aplikacja() {
    static int argc = 1;
    static char name[] = "keys_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: QTest's input devices are statics too, and the
    // application would otherwise delete them a second time at exit.
    static auto* app = new plotnik::TApplication(argc, argv);
    return *app;
}

constexpr QRgb kCzarny = 0xFF000000;
constexpr QRgb kZielony = 0xFF008000;

int PikseleKoloru(const QImage& picture, QRgb colour, int row = -1) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        if (row >= 0 && y != row) continue;
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour) ++count;
    }
    return count;
}

// Records the window's outer heights, one per resize.
class ZapisWysokosci : public QObject {
  public:
    std::vector<int> wysokosci;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            wysokosci.push_back(static_cast<QResizeEvent*>(event)->size().height() + TFormWykresy::FrameHeight);
        return false;
    }
};

class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Aplikacja();
        ASSERT_TRUE(katalog_.isValid());
        poprzedni_ = QDir::currentPath();
        QDir::setCurrent(katalog_.path()); // the window reads and writes funkcje.txt here
        plotnik::SetErrorDisplay([this](const QString&, const QString& text) { bledy_.push_back(text); });
        okno_ = std::make_unique<TFormWykresy>();
        okno_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(okno_.get()));
        okno_->ComboBoxfx()->setFocus();
        // A help window a faulty test leaves open must not hang the run.
        straz_.setInterval(3000);
        QObject::connect(&straz_, &QTimer::timeout, [this] {
            if (FormPomoc) {
                ++zamknietePrzezStraz_;
                FormPomoc->done(QDialog::Rejected);
            }
        });
        straz_.start();
    }

    void TearDown() override {
        straz_.stop();
        okno_.reset();
        plotnik::SetErrorDisplay({});
        QDir::setCurrent(poprzedni_);
    }

    // A key pressed while the focused control (or the given one) has it.
    void Nacisnij(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier, QWidget* target = nullptr) {
        if (!target) target = okno_->focusWidget() ? okno_->focusWidget() : okno_->ComboBoxfx();
        QTest::keyClick(target, key, mod);
    }

    void Wylicz(const QString& function) {
        okno_->ComboBoxfx()->setEditText(function);
        okno_->WyliczClick();
    }

    QStringList TekstyPrzedzialow() const {
        return {okno_->Editxmin()->text(), okno_->Editxmax()->text(), okno_->Editymin()->text(),
                okno_->Editymax()->text()};
    }

    bool Zwarty() const { return okno_->PanelWykres()->isHidden(); }
    int WysokoscZewn() const { return okno_->OuterSize().height(); }

    QTemporaryDir katalog_;
    QString poprzedni_;
    std::unique_ptr<TFormWykresy> okno_;
    std::vector<QString> bledy_;
    QTimer straz_;
    int zamknietePrzezStraz_ = 0;
};

// --- the angle unit and the hyperbolic toggle -------------------------------

TEST_F(KeysTest, F2SwitchesTheAngleUnitWhateverTheModifiers) {
    const struct {
        Qt::KeyboardModifiers mod;
        int tryb;
        const char* caption;
    } przypadki[] = {
        {Qt::NoModifier, 1, "Radiany"},    {Qt::ShiftModifier, 2, "Gradusy"},
        {Qt::ControlModifier, 3, "Cykle"}, {Qt::ShiftModifier | Qt::ControlModifier, 0, "Stopnie"},
        {Qt::AltModifier, 1, "Radiany"},
    };
    for (const auto& p : przypadki) {
        Nacisnij(Qt::Key_F2, p.mod);
        EXPECT_EQ(plotnik::TrybKata, p.tryb);
        EXPECT_EQ(okno_->ButtonKaty()->text(), QString::fromLatin1(p.caption));
    }
    EXPECT_TRUE(bledy_.empty());
}

TEST_F(KeysTest, F3FlipsTheHyperbolicToggle) {
    ASSERT_FALSE(TrybHyp);
    Nacisnij(Qt::Key_F3);
    EXPECT_TRUE(TrybHyp);
    EXPECT_FALSE(okno_->ButtonHyp()->font().strikeOut());
    Nacisnij(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_FALSE(TrybHyp);
    EXPECT_TRUE(okno_->ButtonHyp()->font().strikeOut());
}

// --- the key goes on to the focused control ---------------------------------

TEST_F(KeysTest, KeysStillReachTheFocusedControl) {
    okno_->ComboBoxfx()->setEditText(QString());
    Nacisnij(Qt::Key_F2, Qt::NoModifier, okno_->ComboBoxfx());
    Nacisnij(Qt::Key_S, Qt::NoModifier, okno_->ComboBoxfx());
    Nacisnij(Qt::Key_3, Qt::NoModifier, okno_->ComboBoxfx());
    EXPECT_EQ(okno_->ComboBoxfx()->currentText(), QStringLiteral("s3"));
    EXPECT_EQ(plotnik::TrybKata, 1);
}

TEST_F(KeysTest, OtherKeysAreLeftAlone) {
    Wylicz(QStringLiteral("2"));
    const QImage przed = okno_->Wykres()->picture().copy();
    const QStringList bounds = TekstyPrzedzialow();
    const Qt::Key klawisze[] = {Qt::Key_F4,    Qt::Key_F10,       Qt::Key_A,      Qt::Key_Tab,
                                Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home};
    for (Qt::Key k : klawisze) {
        SCOPED_TRACE(k);
        Nacisnij(k, Qt::NoModifier, okno_->Wylicz());
        EXPECT_EQ(plotnik::TrybKata, 0);
        EXPECT_FALSE(TrybHyp);
        EXPECT_FALSE(Zwarty());
        EXPECT_EQ(TekstyPrzedzialow(), bounds);
        EXPECT_EQ(okno_->Wykres()->picture(), przed);
    }
    EXPECT_EQ(zamknietePrzezStraz_, 0);
    EXPECT_TRUE(bledy_.empty());
}

// --- Enter and Alt+Enter ----------------------------------------------------

TEST_F(KeysTest, AltEnterTogglesCompactModeAndPlainEnterComputes) {
    okno_->ComboBoxfx()->setEditText(QStringLiteral("2+2"));
    Nacisnij(Qt::Key_Return, Qt::AltModifier, okno_->ComboBoxfx());
    EXPECT_TRUE(Zwarty());
    EXPECT_EQ(okno_->Editwynik()->text(), QStringLiteral("0")) << "Alt+Enter must not compute";

    Nacisnij(Qt::Key_Return, Qt::NoModifier, okno_->ComboBoxfx());
    EXPECT_EQ(okno_->Editwynik()->text(), QStringLiteral("4"));
    EXPECT_TRUE(Zwarty()) << "plain Enter must not toggle";

    // Modifiers beside Alt do not matter; the keypad's Enter counts too.
    Nacisnij(Qt::Key_Return, Qt::AltModifier | Qt::ControlModifier, okno_->ComboBoxfx());
    EXPECT_FALSE(Zwarty());
    Nacisnij(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, okno_->ComboBoxfx());
    EXPECT_TRUE(Zwarty());
    EXPECT_EQ(okno_->ButtonPokazUkryj()->text(), QStringLiteral("+"));
    EXPECT_TRUE(bledy_.empty());
}

// --- compact mode ------------------------------------------------------------

// Compact mode's outer height: a client of 104 pixels holds the button row
// (down to row 100) and the 4-pixel margin the layout leaves below it.
constexpr int kWysZwarta = 104 + TFormWykresy::FrameHeight;

TEST_F(KeysTest, CompactHeightsFromTheStartLayoutAndAfterAReturn) {
    ASSERT_EQ(okno_->OuterSize(), QSize(355, 546));
    for (int runda = 0; runda < 2; ++runda) {
        SCOPED_TRACE(runda);
        okno_->ButtonPokazUkryjClick();
        EXPECT_TRUE(Zwarty());
        EXPECT_EQ(okno_->OuterSize(), QSize(355, kWysZwarta));
        EXPECT_EQ(okno_->minimumHeight() + TFormWykresy::FrameHeight, kWysZwarta);
        EXPECT_EQ(okno_->maximumHeight() + TFormWykresy::FrameHeight, kWysZwarta);
        EXPECT_EQ(okno_->minimumWidth() + TFormWykresy::FrameWidth, 248);
        EXPECT_EQ(okno_->maximumWidth(), QWIDGETSIZE_MAX);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 okno_->PanelWykres(), okno_->Labelxmin(), okno_->Labelxmax(), okno_->Labelymin(), okno_->Labelymax(),
                 okno_->Editxmin(), okno_->Editxmax(), okno_->Editymin(), okno_->Editymax(), okno_->ColorBoxWykres(),
                 okno_->ColorBoxOsie(), okno_->StatusBar()})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 okno_->ComboBoxfx(), okno_->ComboBoxx(), okno_->Editwynik(), okno_->Wylicz(), okno_->ButtonKaty(),
                 okno_->ButtonHyp(), okno_->Buttonczysc(), okno_->ButtonPokazUkryj()}) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            // Whole, with at least 3 pixels below it inside the client.
            const QRect r(w->mapTo(okno_.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(okno_->rect().contains(r)) << w->objectName().toStdString();
            EXPECT_LE(r.bottom() + 1 + 3, okno_->height()) << w->objectName().toStdString();
        }

        ZapisWysokosci record;
        okno_->installEventFilter(&record);
        okno_->ButtonPokazUkryjClick();
        okno_->removeEventFilter(&record);
        EXPECT_FALSE(Zwarty());
        // 437 for a moment, then taller until the plot is square.
        ASSERT_FALSE(record.wysokosci.empty());
        EXPECT_EQ(record.wysokosci.front(), 437);
        EXPECT_EQ(okno_->Wykres()->width(), okno_->Wykres()->height());
        EXPECT_EQ(okno_->OuterSize(), QSize(355, 546));
        EXPECT_EQ(okno_->minimumHeight() + TFormWykresy::FrameHeight, 437);
        EXPECT_EQ(okno_->maximumHeight(), QWIDGETSIZE_MAX);
        EXPECT_EQ(okno_->ButtonPokazUkryj()->text(), QStringLiteral("+"));
    }
}

TEST_F(KeysTest, CompactModeKeepsTheWidthAndTheReturnSquaresAWideWindow) {
    okno_->resize(455 - TFormWykresy::FrameWidth, okno_->height());
    ASSERT_EQ(okno_->Wykres()->width(), okno_->Wykres()->height());
    const int width = okno_->OuterSize().width();
    okno_->ButtonPokazUkryjClick();
    EXPECT_EQ(okno_->OuterSize(), QSize(width, kWysZwarta));
    okno_->ButtonPokazUkryjClick();
    EXPECT_EQ(okno_->Wykres()->width(), okno_->Wykres()->height());
    EXPECT_EQ(okno_->OuterSize().width(), width);
}

TEST_F(KeysTest, FocusKeysMoveTheFocusAndDoNothingInCompactMode) {
    struct Entry {
        Qt::Key key;
        QWidget* target;
    };
    const std::vector<Entry> tabela = {
        {Qt::Key_F5, okno_->Editxmin()}, {Qt::Key_F6, okno_->Editxmax()},       {Qt::Key_F7, okno_->Editymin()},
        {Qt::Key_F8, okno_->Editymax()}, {Qt::Key_F9, okno_->ColorBoxWykres()},
    };
    for (const Entry& w : tabela) {
        SCOPED_TRACE(w.key);
        okno_->ComboBoxfx()->setFocus();
        Nacisnij(w.key, Qt::ShiftModifier);
        EXPECT_EQ(okno_->focusWidget(), w.target);
    }
    okno_->ButtonPokazUkryjClick();
    ASSERT_TRUE(Zwarty());
    for (const Entry& w : tabela) {
        SCOPED_TRACE(w.key);
        okno_->ComboBoxx()->setFocus();
        EXPECT_NO_THROW(Nacisnij(w.key));
        EXPECT_EQ(okno_->focusWidget(), okno_->ComboBoxx());
    }
    // Nor is the focus handed to the box once it is shown again.
    Nacisnij(Qt::Key_F5);
    okno_->ButtonPokazUkryjClick();
    ASSERT_FALSE(Zwarty());
    EXPECT_EQ(okno_->focusWidget(), okno_->ComboBoxx());
    EXPECT_TRUE(bledy_.empty()) << bledy_.front().toStdString();
}

// --- Esc and zoom ---------------------------------------------------------

TEST_F(KeysTest, EscapeClearsThePlotToTheAxes) {
    Wylicz(QStringLiteral("2"));
    ASSERT_GT(PikseleKoloru(okno_->Wykres()->picture(), kCzarny, 131), 300);
    Nacisnij(Qt::Key_Escape, Qt::ShiftModifier);
    const QImage& picture = okno_->Wykres()->picture();
    EXPECT_EQ(PikseleKoloru(picture, kCzarny), 0);
    EXPECT_EQ(picture.pixel(166, 10), kZielony);
    EXPECT_EQ(picture.pixel(10, 165), kZielony);
}

TEST_F(KeysTest, F11DoublesAndF12HalvesTheBounds) {
    Nacisnij(Qt::Key_F11);
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-20", "20", "-20", "20"}));
    EXPECT_EQ(okno_->Xmin(), -20);
    EXPECT_EQ(okno_->Ymax(), 20);
    Nacisnij(Qt::Key_F12);
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-10", "10", "-10", "10"}));
    Nacisnij(Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-5", "5", "-5", "5"}));
    EXPECT_TRUE(bledy_.empty());
}

TEST_F(KeysTest, ZoomScalesAboutTheOriginAndWritesNumberTexts) {
    okno_->Editxmin()->setText(QStringLiteral("5"));
    okno_->Editxmax()->setText(QStringLiteral("10"));
    okno_->Editymin()->setText(QStringLiteral("1/3"));
    okno_->Editymax()->setText(QStringLiteral("1e15"));
    okno_->AktualizujPrzedzialy();
    Nacisnij(Qt::Key_F11);
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"10", "20", "0.666666666666666", "2E15"}));
    EXPECT_EQ(okno_->Xmin(), 10);
    EXPECT_EQ(okno_->Xmax(), 20);
}

TEST_F(KeysTest, ZoomBeyondTheDoubleRangeIsTheOverflowFault) {
    okno_->Editxmin()->setText(QStringLiteral("-1e308"));
    okno_->Editymax()->setText(QStringLiteral("1e308"));
    okno_->AktualizujPrzedzialy();
    ASSERT_EQ(TekstyPrzedzialow(), QStringList({"-1E308", "10", "-10", "1E308"}));
    Nacisnij(Qt::Key_F11);
    ASSERT_EQ(bledy_.size(), 1u);
    EXPECT_EQ(bledy_[0], QStringLiteral("Floating point overflow."));
    // The fault came at the first bound: nothing changed.
    EXPECT_EQ(okno_->Xmin(), -1e308);
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-1E308", "10", "-10", "1E308"}));
    // The window goes on: F12 halves all four.
    Nacisnij(Qt::Key_F12);
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-5E307", "5", "-5", "5E307"}));
    EXPECT_EQ(bledy_.size(), 1u);
}

TEST_F(KeysTest, ZoomClearsAndDrawsTheCurveForTheNewBounds) {
    // y = 2 lies in row 131 of the ±10 view and in row 148 of the ±20 view.
    Wylicz(QStringLiteral("2"));
    ASSERT_GT(PikseleKoloru(okno_->Wykres()->picture(), kCzarny, 131), 300);
    okno_->ComboBoxx()->setEditText(QStringLiteral("7"));
    Nacisnij(Qt::Key_F11);
    const QImage& picture = okno_->Wykres()->picture();
    EXPECT_EQ(PikseleKoloru(picture, kCzarny, 131), 0);
    EXPECT_GT(PikseleKoloru(picture, kCzarny, 148), 300);
    EXPECT_EQ(PikseleKoloru(picture, kCzarny), PikseleKoloru(picture, kCzarny, 148));
    EXPECT_EQ(okno_->Editwynik()->text(), QStringLiteral("2"));
}

TEST_F(KeysTest, F11WithAnEmptyFunctionLeavesTheAxesAndShowsZero) {
    Wylicz(QStringLiteral("x"));
    ASSERT_GT(PikseleKoloru(okno_->Wykres()->picture(), kCzarny), 300);
    okno_->ComboBoxfx()->setEditText(QString());
    okno_->Editwynik()->setText(QStringLiteral("5"));
    Nacisnij(Qt::Key_F11);
    const QImage& picture = okno_->Wykres()->picture();
    EXPECT_EQ(PikseleKoloru(picture, kCzarny), 0);
    EXPECT_EQ(picture.pixel(166, 10), kZielony);
    EXPECT_EQ(picture.pixel(10, 165), kZielony);
    EXPECT_EQ(okno_->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-20", "20", "-20", "20"}));
}

TEST_F(KeysTest, ZoomInCompactModeChangesTheHiddenBoundsAndComputes) {
    okno_->ComboBoxfx()->setEditText(QStringLiteral("x+1"));
    okno_->ButtonPokazUkryjClick();
    ASSERT_TRUE(Zwarty());
    Nacisnij(Qt::Key_F11);
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-20", "20", "-20", "20"}));
    EXPECT_EQ(okno_->Editwynik()->text(), QStringLiteral("1"));
    EXPECT_TRUE(Zwarty());
    EXPECT_TRUE(bledy_.empty());
    // Back in normal mode the plot shows the curve for the new bounds: x+1
    // at column 0 (x = -20) lies in row trunc(330.5 - 1 * 331 / 40) = 322.
    okno_->ButtonPokazUkryjClick();
    EXPECT_EQ(okno_->Wykres()->picture().pixel(0, 322), kCzarny);
}

// --- the help window from the main window -----------------------------------

class KeysHelpTest : public KeysTest {
  protected:
    // Presses F1 and runs `wewnatrz` inside the help window's modal loop.
    void OtworzPomoc(const std::function<void()>& wewnatrz, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTimer::singleShot(0, okno_.get(), wewnatrz);
        Nacisnij(Qt::Key_F1, mod);
    }
};

TEST_F(KeysHelpTest, F1OpensAModalHelpWindowCentredOverTheMainWindowAndEscCloses) {
    QPointer<TFormPomoc> pierwsze;
    bool modal = false;
    QPoint centre, srodekGlownego;
    OtworzPomoc([&] {
        pierwsze = FormPomoc;
        if (!FormPomoc) return;
        modal = QGuiApplication::modalWindow() == FormPomoc->windowHandle();
        centre = FormPomoc->frameGeometry().center();
        srodekGlownego = okno_->frameGeometry().center();
        EXPECT_EQ(FormPomoc->windowTitle(), QStringLiteral("Pomoc"));
        EXPECT_EQ(FormPomoc->size(), QSize(366, 333));
        EXPECT_EQ(FormPomoc->windowIcon().cacheKey(), okno_->windowIcon().cacheKey());
        QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    EXPECT_EQ(zamknietePrzezStraz_, 0);
    EXPECT_TRUE(modal);
    EXPECT_LE((centre - srodekGlownego).manhattanLength(), 2);
    EXPECT_EQ(FormPomoc, nullptr);
    EXPECT_TRUE(pierwsze.isNull()) << "the help window is destroyed when it closes";

    // F1 again: a fresh window, closed this time by its close box.
    bool otwarte = false;
    OtworzPomoc(
        [&] {
            otwarte = FormPomoc != nullptr;
            if (FormPomoc) FormPomoc->close();
        },
        Qt::ShiftModifier);
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(FormPomoc, nullptr);
    EXPECT_EQ(zamknietePrzezStraz_, 0);
}

TEST_F(KeysHelpTest, KeysDoNothingWhileTheHelpIsOpen) {
    okno_->ComboBoxfx()->setEditText(QStringLiteral("2+2"));
    bool wciazOtwarte = false;
    TFormPomoc* jedyne = nullptr;
    OtworzPomoc([&] {
        jedyne = FormPomoc;
        if (!FormPomoc) return;
        const Qt::Key klawisze[] = {Qt::Key_F1,     Qt::Key_F2, Qt::Key_F3,   Qt::Key_F11,
                                    Qt::Key_Return, Qt::Key_A,  Qt::Key_Space};
        for (Qt::Key k : klawisze)
            QTest::keyClick(FormPomoc, k);
        QTest::keyClick(FormPomoc, Qt::Key_Return, Qt::AltModifier);
        // The main window's key map itself refuses keys meanwhile.
        for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F11, Qt::Key_F12, Qt::Key_Escape})
            okno_->FormKeyDown(k, Qt::NoModifier);
        okno_->FormKeyDown(Qt::Key_Return, Qt::AltModifier);
        wciazOtwarte = FormPomoc == jedyne && FormPomoc->isVisible();
        QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    EXPECT_NE(jedyne, nullptr);
    EXPECT_TRUE(wciazOtwarte);
    EXPECT_EQ(plotnik::TrybKata, 0);
    EXPECT_FALSE(TrybHyp);
    EXPECT_FALSE(Zwarty());
    EXPECT_EQ(okno_->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(TekstyPrzedzialow(), QStringList({"-10", "10", "-10", "10"}));
    EXPECT_EQ(zamknietePrzezStraz_, 0);

    // Afterwards the window's keys work again.
    Nacisnij(Qt::Key_F2);
    EXPECT_EQ(plotnik::TrybKata, 1);
}

TEST_F(KeysHelpTest, TheHiddenQuestionButtonOpensTheHelpToo) {
    ASSERT_TRUE(okno_->Button1()->isHidden());
    bool otwarte = false;
    QTimer::singleShot(0, okno_.get(), [&] {
        otwarte = FormPomoc != nullptr;
        if (FormPomoc) QTest::keyClick(FormPomoc, Qt::Key_Escape);
    });
    okno_->Button1()->click();
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(FormPomoc, nullptr);
}

} // namespace
