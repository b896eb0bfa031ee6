// The compute action: spaces, empty texts, both histories, ASCII-only lower
// case, x rewritten as its number text, the Polish result words, the bounds
// read again, drawing, the focus rule, and a fault midway.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "function_history.h"
#include "history_file.h"
#include "window_support.h"

using test::Errors;
using test::WindowTest;

namespace {

class ComputeTest : public WindowTest {
  protected:
    void Compute(const QString& f, const QString& x) {
        window->ComboBoxfx()->setEditText(f);
        window->ComboBoxx()->setEditText(x);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    QStringList FunctionHistoryEntries() const { return plotnik::HistoryEntries(window->ComboBoxfx()); }
    QStringList XHistoryEntries() const { return plotnik::HistoryEntries(window->ComboBoxx()); }
};

struct Case {
    const char* f;
    const char* x;
    const char* fxAfter;       // ComboBoxfx afterwards
    const char* xAfter;        // ComboBoxx afterwards
    const char* result;        // Editwynik
    const char* functionEntry; // new function history entry, "" for none
    const char* xEntry;        // new x history entry, "" for none
};

const Case kCases[] = {
    {"2*sin(x)", "30", "2*sin(x)", "30", "1", "2*sin(x)", "30"},
    {"", "5", "", "5", "0", "", ""},
    {"   ", "5", "", "5", "0", "", ""},
    {"2 * x", "", "2*x", "0", "0", "2*x", ""},
    {" x ^ 2 ", "-3", "x^2", "-3", "9", "x^2", "-3"},
    {"x", "PI", "x", "3.14159265358979", "3.14159265358979", "x", "pi"},
    {"X^2", "3", "X^2", "3", "9", "X^2", "3"},
    {"x", "1/3", "x", "0.333333333333333", "0.333333333333333", "x", "1/3"},
    // x not a number: the function sees "(NAN)", an unknown word.
    {"x", "sqr(0-1)", "x", "NAN", "nieskończoność", "x", "sqr(0-1)"},
    {"sqr(x)", "0-1", "sqr(x)", "-1", "Wynik jest nieokreślony", "sqr(x)", "0-1"},
    {"1/x", "0", "1/x", "0", "nieskończoność", "1/x", "0"},
    {"0-1/x", "0", "0-1/x", "0", "-nieskończoność", "0-1/x", "0"},
    // Only ASCII letters are lowered.
    {"x", "ŻA", "x", "INF", "nieskończoność", "x", "Ża"},
    // Other white space than the space stays (and makes an unknown word).
    {"2*\tx", "1", "2*\tx", "1", "nieskończoność", "2*\tx", "1"},
};

TEST_F(ComputeTest, CasesOfTheAction) {
    for (const Case& p : kCases) {
        SCOPED_TRACE(std::string(p.f) + " @ " + p.x);
        window->ComboBoxfx()->clear();
        window->ComboBoxx()->clear();
        Compute(QString::fromUtf8(p.f), QString::fromUtf8(p.x));
        EXPECT_EQ(window->ComboBoxfx()->currentText(), QString::fromUtf8(p.fxAfter));
        EXPECT_EQ(window->ComboBoxx()->currentText(), QString::fromUtf8(p.xAfter));
        EXPECT_EQ(window->Editwynik()->text(), QString::fromUtf8(p.result));
        EXPECT_EQ(FunctionHistoryEntries(),
                  *p.functionEntry ? QStringList{QString::fromUtf8(p.functionEntry)} : QStringList{});
        EXPECT_EQ(XHistoryEntries(), *p.xEntry ? QStringList{QString::fromUtf8(p.xEntry)} : QStringList{});
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ComputeTest, EmptyFunctionChangesNothingElse) {
    Compute(QStringLiteral("x"), QStringLiteral("2"));
    window->Editxmin()->setText(QStringLiteral("1+1"));
    window->Editxmin()->setFocus();
    const QImage before = Screen();
    window->ComboBoxfx()->setEditText(QStringLiteral("  "));
    window->ComboBoxx()->setEditText(QStringLiteral("7"));
    window->WyliczClick();
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QString());
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("7"));
    EXPECT_EQ(FunctionHistoryEntries(), QStringList{QStringLiteral("x")});
    EXPECT_EQ(XHistoryEntries(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(window->Editxmin()->text(), QStringLiteral("1+1"));
    EXPECT_EQ(window->Xmin(), -10);
    EXPECT_TRUE(window->Editxmin()->hasFocus());
    EXPECT_EQ(Screen(), before);
}

TEST_F(ComputeTest, ExistingEntryIsNeitherDuplicatedNorMoved) {
    for (const char* f : {"sin(x)", "x^2", "cos(x)"})
        Compute(QString::fromLatin1(f), QStringLiteral("1"));
    ASSERT_EQ(FunctionHistoryEntries(), QStringList({"cos(x)", "x^2", "sin(x)"}));
    Compute(QStringLiteral("SIN(X)"), QStringLiteral("1"));
    EXPECT_EQ(FunctionHistoryEntries(), QStringList({"cos(x)", "x^2", "sin(x)"}));
    // The box keeps the text as typed.
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("SIN(X)"));
    Compute(QStringLiteral("X ^ 2"), QStringLiteral("1"));
    EXPECT_EQ(FunctionHistoryEntries(), QStringList({"cos(x)", "x^2", "sin(x)"}));
    EXPECT_EQ(XHistoryEntries(), QStringList({"1"}));
}

TEST_F(ComputeTest, HundredAndFirstEntryPushesTheOldestOut) {
    for (int i = 0; i <= 100; ++i)
        Compute(QStringLiteral("x+%1").arg(i), QStringLiteral("%1").arg(i));
    const QStringList f = FunctionHistoryEntries();
    ASSERT_EQ(f.size(), 100);
    EXPECT_EQ(f.front(), QStringLiteral("x+100"));
    EXPECT_EQ(f.back(), QStringLiteral("x+1"));
    const QStringList x = XHistoryEntries();
    ASSERT_EQ(x.size(), 100);
    EXPECT_EQ(x.front(), QStringLiteral("100"));
    EXPECT_EQ(x.back(), QStringLiteral("1"));
}

TEST_F(ComputeTest, FocusMovesToTheFunctionBoxUnlessAnInputHasIt) {
    window->Editymax()->setFocus();
    Compute(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_TRUE(window->ComboBoxfx()->hasFocus());
    window->ComboBoxx()->setFocus();
    window->ComboBoxfx()->setEditText(QStringLiteral("x+1"));
    window->WyliczClick();
    EXPECT_TRUE(window->ComboBoxx()->hasFocus());
}

TEST_F(ComputeTest, BoundsAreReadAgainAndTheCurveDrawn) {
    window->Editxmax()->setText(QStringLiteral("2*pi"));
    window->Editymin()->setText(QStringLiteral("0-1"));
    window->Editymax()->setText(QStringLiteral("1"));
    Compute(QStringLiteral("sin(x)"), QStringLiteral("0"));
    EXPECT_EQ(window->Editxmax()->text(), QStringLiteral("6.28318530717959"));
    EXPECT_EQ(window->Editymin()->text(), QStringLiteral("-1"));
    EXPECT_EQ(window->Xmax(), 6.28318530717959);
    // In degrees the sine stays within -0.18..0.11 over -10..2pi: a curve
    // near the middle rows, across every column.
    const QImage picture = Screen();
    for (int c = 0; c < 331; c += 30) {
        int count = 0;
        for (int r = 140; r < 200; ++r)
            count += picture.pixel(c, r) == test::kBlack;
        EXPECT_GT(count, 0) << "column " << c;
    }
}

TEST_F(ComputeTest, HiddenPlotGetsNoCurve) {
    window->PanelWykres()->hide();
    Compute(QStringLiteral("x"), QStringLiteral("4"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("4"));
    const QImage& picture = window->Wykres()->picture();
    EXPECT_EQ(test::CountPixels(picture, test::kBlack), 0);
}

TEST_F(ComputeTest, FaultMidwayKeepsWhatWasDoneAndIsReported) {
    Compute(QStringLiteral("x*2"), QStringLiteral("1e400"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].title, QStringLiteral("Plotnik"));
    EXPECT_EQ(Errors()[0].text, QStringLiteral("Floating point overflow."));
    // The histories were written before the fault; the x box and the result not.
    EXPECT_EQ(FunctionHistoryEntries(), QStringList{QStringLiteral("x*2")});
    EXPECT_EQ(XHistoryEntries(), QStringList{QStringLiteral("1e400")});
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("1e400"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
    // The program takes the next input.
    Compute(QStringLiteral("x*2"), QStringLiteral("4"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("8"));
    EXPECT_EQ(Errors().size(), 1u);

    // A fault in the function: x is rewritten, the result is not.
    Compute(QStringLiteral("x*1e300*1e300"), QStringLiteral("2"));
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("8"));
}

TEST_F(ComputeTest, HyperbolicRangeErrorIsReportedByItsOwnBoxAndEvaluationGoesOn) {
    Compute(QStringLiteral("hsin(x)"), QStringLiteral("1e5"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].title, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(Errors()[0].text, QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(window->Editwynik()->text(), QString::fromUtf8("nieskończoność"));
    EXPECT_EQ(FunctionHistoryEntries(), QStringList{QStringLiteral("hsin(x)")});

    // While the picture is rebuilt the reports wait, and only one is shown.
    Errors().clear();
    window->ComboBoxfx()->setEditText(QStringLiteral("hsin(x*1e4)"));
    window->Repaint();
    EXPECT_TRUE(Errors().empty());
    QApplication::processEvents();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("sinh: OVERFLOW error"));
}

TEST_F(ComputeTest, RangeErrorsOfTheDrawingAreShownAfterItEachOnce) {
    // Radians: sinh and cosh of 100x overflow on most columns, each one
    // message; the value at x itself (0) is fine.
    window->ButtonKatyClick();
    Compute(QStringLiteral("hsin(x*100)*0+hcos(x*100)*0"), QStringLiteral("0"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_TRUE(Errors().empty());
    QApplication::processEvents();
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(Errors()[1].text, QStringLiteral("cosh: OVERFLOW error"));
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(Errors()[0].title, program);
    EXPECT_EQ(Errors()[1].title, program);
    QApplication::processEvents();
    EXPECT_EQ(Errors().size(), 2u);

    // Summed, the two overflow the double range near the threshold: the
    // fault ends the drawing, and its box follows the waiting ones at once.
    Errors().clear();
    Compute(QStringLiteral("hsin(x*100)+hcos(x*100)"), QStringLiteral("0"));
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(Errors()[1].text, QStringLiteral("cosh: OVERFLOW error"));
    EXPECT_EQ(Errors()[2].text, QStringLiteral("Floating point overflow."));
    EXPECT_EQ(Errors()[2].title, QStringLiteral("Plotnik"));
    QApplication::processEvents();
    EXPECT_EQ(Errors().size(), 3u);

    // An overflow at x itself is shown at once, before the drawing's.
    Errors().clear();
    Compute(QStringLiteral("hsin(x*100)"), QStringLiteral("8"));
    ASSERT_EQ(Errors().size(), 1u);
    QApplication::processEvents();
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(Errors()[1].text, QStringLiteral("sinh: OVERFLOW error"));
}

TEST_F(ComputeTest, HistoryListMarksTheEntryTheBoxShows) {
    for (const char* f : {"1", "2", "3"})
        Compute(QString::fromLatin1(f), QStringLiteral("0"));
    ASSERT_EQ(FunctionHistoryEntries(), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(window->ComboBoxfx()->currentIndex(), 0);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("3"));
    // Down recalls the next older entry, not the oldest.
    window->ComboBoxfx()->setFocus();
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Down);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("2"));

    // An entry already there (ignoring case) becomes the current one; the
    // box keeps the text as typed.
    Compute(QStringLiteral("sin(x)"), QStringLiteral("0"));
    Compute(QStringLiteral("4"), QStringLiteral("0"));
    Compute(QStringLiteral("SIN(X)"), QStringLiteral("0"));
    ASSERT_EQ(FunctionHistoryEntries(), (QStringList{"4", "sin(x)", "3", "2", "1"}));
    EXPECT_EQ(window->ComboBoxfx()->currentIndex(), 1);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("SIN(X)"));
    QTest::keyClick(window->ComboBoxfx(), Qt::Key_Down);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("3"));

    // The x history likewise marks the x entered last.
    ASSERT_EQ(XHistoryEntries(), QStringList{"0"});
    Compute(QStringLiteral("x"), QStringLiteral("5"));
    EXPECT_EQ(window->ComboBoxx()->currentIndex(), 0);
    EXPECT_EQ(window->ComboBoxx()->itemText(0), QStringLiteral("5"));
}

TEST_F(ComputeTest, TypedCaseSurvivesLeavingTheBox) {
    // An entry equal but for letter case must not replace the typed text
    // when the box is left, nor when Enter reaches the box itself.
    Compute(QStringLiteral("sin(x)"), QStringLiteral("pi"));
    ASSERT_EQ(XHistoryEntries(), QStringList{QStringLiteral("pi")});
    for (QComboBox* box : {window->ComboBoxfx(), window->ComboBoxx()}) {
        const QString typed = box == window->ComboBoxfx() ? QStringLiteral("SIN(X)") : QStringLiteral("PI");
        box->setFocus();
        box->clearEditText();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        window->Editxmin()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box->currentText(), typed);
        // Enter while the default button is disabled goes to the box.
        box->setFocus();
        window->Wylicz()->setEnabled(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        window->Wylicz()->setEnabled(true);
        EXPECT_EQ(box->currentText(), typed);
    }
}

TEST_F(ComputeTest, EnterInTheFunctionBoxRunsTheAction) {
    window->ComboBoxfx()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3 * x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("3*x"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("0"));
    EXPECT_EQ(FunctionHistoryEntries(), QStringList{QStringLiteral("3*x")});
}

} // namespace
