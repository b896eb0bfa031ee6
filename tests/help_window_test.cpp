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

namespace {

QApplication& Aplikacja() {
    static int argc = 1;
    static char name[] = "help_window_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: QTest's input devices are statics too, and the
    // application would otherwise delete them a second time at exit.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Runs the window's modal loop; `wewnatrz` acts on the open window. A
// safety timer ends a loop the test failed to end, so nothing hangs.
struct WynikPetli {
    int kod = -1;
    bool zamknietyPrzezStraz = false;
};

WynikPetli UruchomModalnie(TFormPomoc& window, const std::function<void()>& wewnatrz) {
    WynikPetli result;
    QTimer::singleShot(0, &window, wewnatrz);
    QTimer straz;
    straz.setSingleShot(true);
    QObject::connect(&straz, &QTimer::timeout, &window, [&] {
        result.zamknietyPrzezStraz = true;
        window.done(99);
    });
    straz.start(3000);
    result.kod = window.exec();
    return result;
}

QString CalyTekst(const TFormPomoc& window) {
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
    void SetUp() override { Aplikacja(); }
};

TEST_F(HelpWindowTest, WindowSettings) {
    TFormPomoc window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pomoc"));
    EXPECT_EQ(window.size(), QSize(366, 333));
    EXPECT_EQ(window.minimumSize(), QSize(366, 333));
    EXPECT_EQ(window.maximumSize(), QSize(366, 333));
    const Qt::WindowFlags flagi = window.windowFlags();
    EXPECT_FALSE(flagi & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flagi & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flagi & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flagi & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
}

TEST_F(HelpWindowTest, ShowsTheOwnersIcon) {
    QWidget owner;
    QPixmap obrazek(32, 32);
    obrazek.fill(Qt::red);
    owner.setWindowIcon(QIcon(obrazek));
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
    const QString text = CalyTekst(window);
    const char* const slowa[] = {
        // operators and functions
        "+", "-", "*", "/", "mod", "min", "maks", "^", " v ", "!", "log", "hyp", "odl", "ln", "sin", "cos",
        "tan", "tg", "cot", "ctg", "asin", "acos", "atan", "atg", "acot", "actg", "hsin", "hcos", "htan",
        "htg", "hcot", "hctg", "hasin", "hacos", "hatan", "hatg", "hacot", "hactg", "abs", "sqr", "sign",
        "znak", "int", "pod", "nad", "gaus", "los",
        // precedence classes
        "100", "7 ", "6 ", "5 ", "4 ", "3 ", "2 ", "1 ",
        // angle units and constants, and how x is entered
        "stopnie", "radiany", "gradusy", "cykle", "pi", "le", "f(x)=", "x =",
        // the keys
        "Enter", "Esc", "F1", "F2", "F3", "F5", "F8", "F9", "F11", "F12", "Alt+Enter", "Ctrl+S",
        "Ctrl+Shift+C",
        // the plot's menu
        "Zapisz wykres…", "Kopiuj wykres",
        // the plot's trace and wheel
        "←", "→", "Shift", "Home", "End", "kółko"};
    for (const char* slowo : slowa) {
        // Whole words for the names, so "tan" inside "atan" does not count.
        const QString s = QString::fromUtf8(slowo);
        const bool name = s.front().isLetter() && s.back().isLetter();
        const bool jest =
            name ? text.contains(QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(s) +
                                                      QStringLiteral("\\b")))
                  : text.contains(s);
        EXPECT_TRUE(jest) << "missing: " << slowo;
    }
}

TEST_F(HelpWindowTest, EscapeClosesWithCancel) {
    TFormPomoc window;
    const WynikPetli result = UruchomModalnie(window, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_FALSE(result.zamknietyPrzezStraz);
    EXPECT_EQ(result.kod, QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HelpWindowTest, CloseBoxClosesLikeEscape) {
    TFormPomoc window;
    const WynikPetli result = UruchomModalnie(window, [&] { window.close(); });
    EXPECT_FALSE(result.zamknietyPrzezStraz);
    EXPECT_EQ(result.kod, QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(HelpWindowTest, OtherKeysDoNothing) {
    struct Klawisz {
        Qt::Key key;
        Qt::KeyboardModifiers mod;
    };
    const Klawisz klawisze[] = {
        {Qt::Key_Return, Qt::NoModifier},  {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Return, Qt::AltModifier}, {Qt::Key_A, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},   {Qt::Key_F1, Qt::NoModifier},
        {Qt::Key_F2, Qt::NoModifier},      {Qt::Key_F11, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},     {Qt::Key_Q, Qt::ControlModifier},
    };
    TFormPomoc window;
    int otwartePoKazdym = 0;
    const WynikPetli result = UruchomModalnie(window, [&] {
        for (const Klawisz& k : klawisze) {
            QTest::keyClick(&window, k.key, k.mod);
            if (window.isVisible()) ++otwartePoKazdym;
        }
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(otwartePoKazdym, static_cast<int>(std::size(klawisze)));
    EXPECT_FALSE(result.zamknietyPrzezStraz);
    EXPECT_EQ(result.kod, QDialog::Rejected);
}

TEST_F(HelpWindowTest, FormKeyPressActsOnEscapeOnly) {
    const struct {
        int znak;
        bool zamyka;
    } przypadki[] = {{27, true}, {13, false}, {'a', false}, {' ', false},
                     {0, false}, {26, false}, {28, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.znak);
        TFormPomoc window;
        window.show();
        window.FormKeyPress(p.znak);
        EXPECT_EQ(window.isVisible(), !p.zamyka);
    }
}

TEST_F(HelpWindowTest, CentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 339, 508);
    owner.show();
    TFormPomoc window(&owner);
    QPoint srodekOkna, srodekWlasciciela;
    const WynikPetli result = UruchomModalnie(window, [&] {
        srodekOkna = window.frameGeometry().center();
        srodekWlasciciela = owner.frameGeometry().center();
        window.reject();
    });
    EXPECT_FALSE(result.zamknietyPrzezStraz);
    EXPECT_LE((srodekOkna - srodekWlasciciela).manhattanLength(), 2)
        << srodekOkna.x() << "," << srodekOkna.y() << " vs " << srodekWlasciciela.x() << ","
        << srodekWlasciciela.y();
}

TEST_F(HelpWindowTest, ClosingTheOwnerClosesTheHelp) {
    QWidget owner;
    owner.show();
    TFormPomoc window(&owner);
    const WynikPetli result = UruchomModalnie(window, [&] { owner.close(); });
    EXPECT_FALSE(result.zamknietyPrzezStraz);
    EXPECT_EQ(result.kod, QDialog::Rejected);
}

} // namespace
