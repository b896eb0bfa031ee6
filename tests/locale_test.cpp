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

class PolishLocale : public test::WindowTest {
  protected:
    static void SetUpTestSuite() {
        // Before the application object exists: it applies the environment.
        setenv("LC_ALL", "pl_PL.UTF-8", 1);
        test::App();
    }
};

TEST_F(PolishLocale, LocaleReallyUsesAComma) {
    // Without the locale this test proves nothing: scripts/install-deps.sh
    // generates it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);
}

TEST_F(PolishLocale, EngineTextsKeepTheDot) {
    EXPECT_EQ(plotnik::FloatToStr(2.5), "2.5");
    EXPECT_EQ(plotnik::FloatToStr(1e-5), "1E-5");
    EXPECT_EQ(plotnik::StrToFloatDef("2.5", 0), 2.5);
    EXPECT_EQ(plotnik::StrToFloatDef("2,5", 7), 7.0);
    EXPECT_EQ(plotnik::ObliczWyrazenie("1.5*3"), 4.5);
    EXPECT_EQ(plotnik::ObliczWyrazenie("1,5"), 0.0);
}

TEST_F(PolishLocale, WindowShowsAndReadsTheDot) {
    window->ComboBoxfx()->setEditText(QStringLiteral("x/4"));
    window->ComboBoxx()->setEditText(QStringLiteral("1.5"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0.375"));
    window->Editxmax()->setText(QStringLiteral("2*pi"));
    window->AktualizujPrzedzialy();
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("6.28318530717959"));
    EXPECT_EQ(window->Xmax(), 6.28318530717959);
    window->Editxmax()->setText(QStringLiteral("10"));
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), window->Wykres()->mapToGlobal(QPointF(0, 0)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->Wykres(), &move);
    EXPECT_EQ(window->StatusBar()->text(2), QStringLiteral("9.939577039"));
    EXPECT_TRUE(test::Errors().empty());
}

} // namespace
