// The help window on its own: its settings, its text, and the keys that
// close it or do nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "dispatch.h"
#include "engine/functions.h"
#include "help_window.h"
#include "main_window.h"
#include "names.h"
#include "operators.h"
#include "plot_view.h"
#include "test_support.h"

namespace {

// Joins the four labels with spaces, so that the last word of one label does not run into the
// first word of the next and spoil the whole-word search.
QString WholeText(const TFormPomoc& window) {
    QString text;
    for (const QLabel* l : {window.Label1, window.Label2, window.Label3, window.Label4})
        text += l->text() + QLatin1Char(' ');
    // Compare what the user reads, not the markup.
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    // The search for " v " needs ordinary spaces around the name. Other entities stay as they are
    // written in the label.
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return text;
}

class HelpWindowTest : public ::testing::Test {
  protected:
    // Qt widgets need an application object before the first of them is constructed, so this has
    // to run ahead of each test body.
    void SetUp() override { test::QtApp(); }
};

TEST_F(HelpWindowTest, WindowSettings) {
    TFormPomoc window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pomoc"));
    EXPECT_EQ(window.size(), QSize(366, 333));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), QSize(366, 333));
    EXPECT_EQ(window.maximumSize(), QSize(366, 333));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
}

TEST_F(HelpWindowTest, ShowsTheOwnersIcon) {
    QWidget owner;
    // The owner needs a real picture: two empty icons would have equal cache keys and the
    // comparison would prove nothing.
    QPixmap image(32, 32);
    image.fill(Qt::red);
    owner.setWindowIcon(QIcon(image));
    TFormPomoc window(&owner);
    // Copies of an icon share their cache key, so equality shows that the window took over the
    // owner's icon and not one that merely looks alike.
    EXPECT_EQ(window.windowIcon().cacheKey(), owner.windowIcon().cacheKey());
}

TEST_F(HelpWindowTest, LabelsFitTheFixedWindowWithoutOverlap) {
    TFormPomoc window;
    window.show();
    const QRect client(0, 0, TFormPomoc::kWidth, TFormPomoc::kHeight);
    const QLabel* labels[] = {window.Label1, window.Label2, window.Label3, window.Label4};
    const char* const names[] = {"Label1", "Label2", "Label3", "Label4"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const QLabel* l = labels[i];
        // Stops the test here, as the checks below dereference the pointer.
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->objectName(), QLatin1String(names[i]));
        EXPECT_TRUE(client.contains(l->geometry()))
            << l->geometry().x() << "," << l->geometry().y() << " " << l->width() << "x" << l->height();
        // Tall enough for all of its wrapped lines.
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        if (i > 0) {
            // QRect::bottom() is the last row inside the rectangle, so labels may touch: one at y
            // 8 with height 20 ends at 27, and the next may start at 28.
            EXPECT_GT(l->y(), labels[i - 1]->geometry().bottom());
        }
    }
    EXPECT_EQ(window.Label1->pos(), QPoint(8, 8));
}

TEST_F(HelpWindowTest, HasRealHelpNoPlaceholders) {
    TFormPomoc window;
    for (const QLabel* l : {window.Label1, window.Label2, window.Label3, window.Label4}) {
        EXPECT_FALSE(l->text().trimmed().isEmpty());
        // Anchored at both ends: only a label whose entire text is a default caption such as
        // "Label1" fails, not a sentence that contains the word.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^Label\\d$")).match(l->text()).hasMatch())
            << l->text().toStdString();
    }
}

// What the help text must name is taken from the program itself: every name
// of the engine's vocabulary with its precedence class, the angle units, the
// constants, every key a hint of the main window names, and the plot's menu.
TEST_F(HelpWindowTest, TextCoversTheLanguageAndTheKeys) {
    TFormPomoc window;
    const QString text = WholeText(window);
    // Expects a non-empty string, since it looks at the first and last character. Names that begin
    // and end with a letter are matched as whole words; operators and keys such as "F5" are
    // searched for as plain text, because a word boundary next to a symbol would not match
    // reliably.
    auto present = [&](const QString& s) {
        // Whole words for the names, so "tan" inside "atan" does not count.
        if (s.front().isLetter() && s.back().isLetter())
            return text.contains(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(s) +
                                                    QStringLiteral("\\b")));
        return text.contains(s);
    };
    // A string_view need not end in NUL, so its length is passed along.
    auto latin1 = [](std::string_view v) {
        return QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
    };

    for (const plotnik::Named& n : plotnik::kVocabulary) {
        // "v" is a word of its own in any text: look for it between spaces.
        const QString name = n.name == "v" ? QStringLiteral(" v ") : latin1(n.name);
        EXPECT_TRUE(present(name)) << "missing: " << n.name;
        // The class number comes from Priorytet, so renumbering the precedence classes means
        // updating the help text too.
        EXPECT_TRUE(text.contains(QString::number(plotnik::Priorytet(n.name))))
            << "missing the class of " << n.name;
    }
    for (const plotnik::Named& c : plotnik::kConstants)
        EXPECT_TRUE(present(latin1(c.name))) << "missing: " << c.name;
    for (const plotnik::AngleUnitName& u : plotnik::kAngleUnits)
        EXPECT_TRUE(present(latin1(u.name))) << "missing: " << u.name;

    // The keys the main window's hints announce ("[F5]", "[F11]/[F12]"),
    // the plot menu's entries and their keys, and how x and f are entered.
    QTemporaryDir directory; // the window looks for its history file
    ASSERT_TRUE(directory.isValid());
    const QString previous = QDir::currentPath();
    // Must happen before the main window is constructed, so that it finds no history file and the
    // outcome does not depend on where the test is started.
    QDir::setCurrent(directory.path());
    {
        // The inner block destroys the main window while the temporary directory is still the
        // current one.
        TFormWykresy main;
        QStringList keys;
        // Takes the text between brackets, so "[F11]/[F12]" yields the two keys F11 and F12.
        const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]+)\\]"));
        for (const QWidget* w : main.findChildren<QWidget*>())
            for (const auto& m : bracketed.globalMatch(w->toolTip()))
                keys << m.captured(1);
        // Makes sure the tooltips were really found; with an empty list the key checks below would
        // pass without testing anything.
        EXPECT_GE(keys.size(), 10);
        for (const QAction* a : main.Wykres()->contextMenu()->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_TRUE(present(a->text())) << "missing: " << a->text().toStdString();
            // The key goes through present later, which needs a non-empty string, so every menu
            // entry here has to have a shortcut.
            keys << a->shortcut().toString();
        }
        // A run of keys may be told as one ("F5…F8", "Ctrl+1…Ctrl+4").
        auto inRange = [&](const QString& key) {
            // Splits a key into a prefix and its final number, "Ctrl+3" into "Ctrl+" and 3. A key
            // without a number cannot be part of a run.
            const auto k = QRegularExpression(QStringLiteral("^(\\D+)(\\d+)$")).match(key);
            if (!k.hasMatch()) return false;
            const int n = k.captured(2).toInt();
            // For F6 and the text "F5…F8" the prefixes agree and 5 <= 6 <= 8 holds. The first
            // prefix is compared by its ending only, because punctuation such as an opening
            // bracket may be captured with it.
            const QRegularExpression runs(QString::fromUtf8("(\\S*?)(\\d+)…(\\S*?)(\\d+)"));
            for (const auto& r : runs.globalMatch(text))
                if (r.captured(1).endsWith(k.captured(1)) && r.captured(3) == k.captured(1) &&
                    r.captured(2).toInt() <= n && n <= r.captured(4).toInt())
                    return true;
            return false;
        };
        for (const QString& key : keys)
            EXPECT_TRUE(present(key) || inRange(key)) << "missing key: " << key.toStdString();
        for (const QLabel* l : {main.Label1(), main.Label2()})
            EXPECT_TRUE(present(l->text())) << "missing: " << l->text().toStdString();
    }
    // The current directory belongs to the whole process: later tests rely on it, and the
    // temporary one is deleted when this test ends.
    QDir::setCurrent(previous);
    // The plot's trace and wheel, which no hint names.
    for (const char* word : {"←", "→", "Shift", "Home", "End", "kółko"})
        EXPECT_TRUE(present(QString::fromUtf8(word))) << "missing: " << word;
}

TEST_F(HelpWindowTest, EscapeClosesWithCancel) {
    TFormPomoc window;
    // The key is sent from within the modal run, since the call does not return until the window
    // has closed.
    const test::ModalRun result = test::RunModal(window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_EQ(result.code, QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HelpWindowTest, CloseBoxClosesLikeEscape) {
    TFormPomoc window;
    // QDialog treats a close as a rejection, which is why the result matches that of Escape.
    const test::ModalRun result = test::RunModal(window, [&] { window.close(); });
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_EQ(result.code, QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HelpWindowTest, OtherKeysDoNothing) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mod;
    };
    // Return and Enter matter most: in a QDialog they press a default button, so adding a button
    // to the window could make them close it.
    const Key keys[] = {
        {Qt::Key_Return, Qt::NoModifier},  {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Return, Qt::AltModifier}, {Qt::Key_A, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},   {Qt::Key_F1, Qt::NoModifier},
        {Qt::Key_F2, Qt::NoModifier},      {Qt::Key_F11, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},     {Qt::Key_Q, Qt::ControlModifier},
    };
    TFormPomoc window;
    // Counted inside the modal run and compared afterwards: a key that closes the window leaves
    // the count short of the number of keys.
    int openAfterEach = 0;
    const test::ModalRun result = test::RunModal(window, [&] {
        for (const Key& k : keys) {
            QTest::keyClick(&window, k.key, k.mod);
            if (window.isVisible()) ++openAfterEach;
        }
        // Ends the modal run, and shows that Escape still works after all the ignored keys.
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(openAfterEach, static_cast<int>(std::size(keys)));
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_EQ(result.code, QDialog::Rejected);
}

// Calls the handler directly with character codes. 27 is Escape; its neighbours 26 and 28 show
// that the handler tests for exactly that code and not for a range.
TEST_F(HelpWindowTest, FormKeyPressActsOnEscapeOnly) {
    const struct {
        int znak;
        bool closes;
    } cases[] = {{27, true}, {13, false}, {'a', false}, {' ', false}, {0, false}, {26, false}, {28, false}};
    for (const auto& p : cases) {
        SCOPED_TRACE(p.znak);
        // A new window for each code, as one closed by an earlier case would already be hidden.
        TFormPomoc window;
        window.show();
        window.FormKeyPress(p.znak);
        EXPECT_EQ(window.isVisible(), !p.closes);
    }
}

TEST_F(HelpWindowTest, CentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 339, 508);
    owner.show();
    TFormPomoc window(&owner);
    QPoint windowCentre, ownerCentre;
    const test::ModalRun result = test::RunModal(window, [&] {
        // Both positions are read while the window is open, when it has been placed over its
        // owner.
        windowCentre = window.frameGeometry().center();
        ownerCentre = owner.frameGeometry().center();
        window.reject();
    });
    EXPECT_FALSE(result.closedByGuard);
    // The sizes differ by 27 and 175 pixels, both odd, so exact centring is impossible and each
    // axis may be off by one.
    EXPECT_LE((windowCentre - ownerCentre).manhattanLength(), 2)
        << windowCentre.x() << "," << windowCentre.y() << " vs " << ownerCentre.x() << "," << ownerCentre.y();
}

TEST_F(HelpWindowTest, StaysOnTheScreenWhenItsOwnerIsAtAnEdge) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool atRight : {false, true}) {
        SCOPED_TRACE(atRight ? "right" : "left");
        QWidget owner;
        // The main window's size: the help window is 27 pixels wider.
        test::PutAtTopEdge(owner, QSize(339, 508), atRight);
        TFormPomoc window(&owner);
        QRect frame;
        const test::ModalRun result = test::RunModal(window, [&] {
            frame = window.frameGeometry();
            window.reject();
        });
        EXPECT_FALSE(result.closedByGuard);
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Only the horizontal position may give way to the screen's edge; vertically the window
        // stays centred within a pixel.
        EXPECT_LE(std::abs(frame.center().y() - owner.frameGeometry().center().y()), 1);
    }
}

TEST_F(HelpWindowTest, ClosingTheOwnerClosesTheHelp) {
    QWidget owner;
    owner.show();
    TFormPomoc window(&owner);
    // Nothing closes the help window directly here: closing its owner alone has to end the modal
    // run, with the same result as Escape.
    const test::ModalRun result = test::RunModal(window, [&] { owner.close(); });
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_EQ(result.code, QDialog::Rejected);
}

} // namespace
