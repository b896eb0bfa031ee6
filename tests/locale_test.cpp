// Number texts stay with "." under a locale whose decimal separator is ","
// (the application object takes the process locale from the environment).
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "engine/expression.h"
#include "engine/number_text.h"
#include "window_support.h"

namespace {

class PolskieUstawienia : public testy::OknoTest {
  protected:
    static void SetUpTestSuite() {
        // Before the application object exists: it applies the environment.
        setenv("LC_ALL", "pl_PL.UTF-8", 1);
        testy::Aplikacja();
    }
};

TEST_F(PolskieUstawienia, LocaleReallyUsesAComma) {
    // Without the locale this test proves nothing: scripts/install-deps.sh
    // generates it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);
}

TEST_F(PolskieUstawienia, EngineTextsKeepTheDot) {
    EXPECT_EQ(plotnik::FloatToStr(2.5), "2.5");
    EXPECT_EQ(plotnik::FloatToStr(1e-5), "1E-5");
    EXPECT_EQ(plotnik::StrToFloatDef("2.5", 0), 2.5L);
    EXPECT_EQ(plotnik::StrToFloatDef("2,5", 7), 7.0L);
    EXPECT_EQ(plotnik::ObliczWyrazenie("1.5*3"), 4.5L);
    EXPECT_EQ(plotnik::ObliczWyrazenie("1,5"), 0.0L);
}

TEST_F(PolskieUstawienia, WindowShowsAndReadsTheDot) {
    window->ComboBoxfx()->setEditText(QStringLiteral("x/4"));
    window->ComboBoxx()->setEditText(QStringLiteral("1.5"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0.375"));
    window->Editxmax()->setText(QStringLiteral("2*pi"));
    window->AktualizujPrzedzialy();
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("6.28318530717959"));
    EXPECT_EQ(window->Xmax(), 6.28318530717959);
    window->Editxmax()->setText(QStringLiteral("10"));
    QMouseEvent ruch(QEvent::MouseMove, QPointF(0, 0), window->Wykres()->mapToGlobal(QPointF(0, 0)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->Wykres(), &ruch);
    EXPECT_EQ(window->StatusBar()->text(2), QStringLiteral("9.939577039"));
    EXPECT_TRUE(testy::Bledy().empty());
}

} // namespace
