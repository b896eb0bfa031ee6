// The help window on its own: its settings, its text, and the keys that
// close it or do nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

#include "help_window.h"
#include "test_support.h"

namespace {

QString WholeText(const TFormPomoc& window) {
    QString text;
    for (const QLabel* l : {window.Label1, window.Label2, window.Label3, window.Label4})
        text += l->text() + QLatin1Char(' ');
    // Compare what the user reads, not the markup.
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return text;
}

class HelpWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { test::QtApp(); }
};

TEST_F(HelpWindowTest, WindowSettings) {
    TFormPomoc window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pomoc"));
    EXPECT_EQ(window.size(), QSize(366, 333));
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
    QPixmap image(32, 32);
    image.fill(Qt::red);
    owner.setWindowIcon(QIcon(image));
    TFormPomoc window(&owner);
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
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->objectName(), QLatin1String(names[i]));
        EXPECT_TRUE(client.contains(l->geometry()))
            << l->geometry().x() << "," << l->geometry().y() << " " << l->width() << "x" << l->height();
        // Tall enough for all of its wrapped lines.
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        if (i > 0) {
            EXPECT_GT(l->y(), labels[i - 1]->geometry().bottom());
        }
    }
    EXPECT_EQ(window.Label1->pos(), QPoint(8, 8));
}

TEST_F(HelpWindowTest, HasRealHelpNoPlaceholders) {
    TFormPomoc window;
    for (const QLabel* l : {window.Label1, window.Label2, window.Label3, window.Label4}) {
        EXPECT_FALSE(l->text().trimmed().isEmpty());
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^Label\\d$")).match(l->text()).hasMatch())
            << l->text().toStdString();
    }
}

// Every name of the vocabulary, the classes, the units, the constants and the
// keys are in the text the user reads.
TEST_F(HelpWindowTest, TextCoversTheLanguageAndTheKeys) {
    TFormPomoc window;
    const QString text = WholeText(window);
    const char* const words[] = {// operators and functions
                                 "+", "-", "*", "/", "mod", "min", "maks", "^", " v ", "!", "log", "hyp",
                                 "odl", "ln", "sin", "cos", "tan", "tg", "cot", "ctg", "asin", "acos", "atan",
                                 "atg", "acot", "actg", "hsin", "hcos", "htan", "htg", "hcot", "hctg",
                                 "hasin", "hacos", "hatan", "hatg", "hacot", "hactg", "abs", "sqr", "sign",
                                 "znak", "int", "pod", "nad", "gaus", "los",
                                 // precedence classes
                                 "100", "7 ", "6 ", "5 ", "4 ", "3 ", "2 ", "1 ",
                                 // angle units and constants, and how x is entered
                                 "stopnie", "radiany", "gradusy", "cykle", "pi", "le", "f(x)=", "x =",
                                 // the keys
                                 "Enter", "Esc", "F1", "F2", "F3", "F5", "F8", "F9", "F11", "F12",
                                 "Alt+Enter", "Ctrl+S", "Ctrl+Shift+C",
                                 // the plot's menu
                                 "Zapisz wykres…", "Kopiuj wykres",
                                 // the plot's trace and wheel
                                 "←", "→", "Shift", "Home", "End", "kółko"};
    for (const char* word : words) {
        // Whole words for the names, so "tan" inside "atan" does not count.
        const QString s = QString::fromUtf8(word);
        const bool name = s.front().isLetter() && s.back().isLetter();
        const bool present =
            name ? text.contains(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(s) +
                                                    QStringLiteral("\\b")))
                 : text.contains(s);
        EXPECT_TRUE(present) << "missing: " << word;
    }
}

TEST_F(HelpWindowTest, EscapeClosesWithCancel) {
    TFormPomoc window;
    const test::ModalRun result = test::RunModal(window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_EQ(result.code, QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HelpWindowTest, CloseBoxClosesLikeEscape) {
    TFormPomoc window;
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
    const Key keys[] = {
        {Qt::Key_Return, Qt::NoModifier},  {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Return, Qt::AltModifier}, {Qt::Key_A, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},   {Qt::Key_F1, Qt::NoModifier},
        {Qt::Key_F2, Qt::NoModifier},      {Qt::Key_F11, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},     {Qt::Key_Q, Qt::ControlModifier},
    };
    TFormPomoc window;
    int openAfterEach = 0;
    const test::ModalRun result = test::RunModal(window, [&] {
        for (const Key& k : keys) {
            QTest::keyClick(&window, k.key, k.mod);
            if (window.isVisible()) ++openAfterEach;
        }
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(openAfterEach, static_cast<int>(std::size(keys)));
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_EQ(result.code, QDialog::Rejected);
}

TEST_F(HelpWindowTest, FormKeyPressActsOnEscapeOnly) {
    const struct {
        int znak;
        bool closes;
    } cases[] = {{27, true}, {13, false}, {'a', false}, {' ', false}, {0, false}, {26, false}, {28, false}};
    for (const auto& p : cases) {
        SCOPED_TRACE(p.znak);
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
        windowCentre = window.frameGeometry().center();
        ownerCentre = owner.frameGeometry().center();
        window.reject();
    });
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_LE((windowCentre - ownerCentre).manhattanLength(), 2)
        << windowCentre.x() << "," << windowCentre.y() << " vs " << ownerCentre.x() << "," << ownerCentre.y();
}

TEST_F(HelpWindowTest, ClosingTheOwnerClosesTheHelp) {
    QWidget owner;
    owner.show();
    TFormPomoc window(&owner);
    const test::ModalRun result = test::RunModal(window, [&] { owner.close(); });
    EXPECT_FALSE(result.closedByGuard);
    EXPECT_EQ(result.code, QDialog::Rejected);
}

} // namespace
