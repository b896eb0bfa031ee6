// The answers about the plotted function in the window: the plot's menu and
// Ctrl+1..Ctrl+5, the panel "Punkty szczególne" and its rows, the marks over
// the plot, a point chosen as a click, and what removes the marks.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <functional>

#include "analysis_panel.h"
#include "engine/analysis.h"
#include "engine/functions.h"
#include "engine/number_text.h"
#include "engine/sampling.h"
#include "plot_mapping.h"
#include "plot_navigation.h"
#include "window_support.h"

namespace {

using test::Errors;

class PlotAnalysisTest : public test::WindowTest {
  protected:
    void Compute(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    void Radians() {
        while (plotnik::TrybKata != 1)
            QTest::mouseClick(window->ButtonKaty(), Qt::LeftButton);
    }
    void SetBounds(const char* xmin, const char* xmax, const char* ymin = "-10", const char* ymax = "10") {
        window->Editxmin()->setText(QString::fromLatin1(xmin));
        window->Editxmax()->setText(QString::fromLatin1(xmax));
        window->Editymin()->setText(QString::fromLatin1(ymin));
        window->Editymax()->setText(QString::fromLatin1(ymax));
    }
    void Ask(Qt::Key key) { QTest::keyClick(window->ComboBoxfx(), key, Qt::ControlModifier); }
    QTableWidget* Table() const { return window->Panel()->table(); }
    QString Cell(int row, int column) const { return Table()->item(row, column)->text(); }
    int Rows() const { return window->Panel()->table()->isHidden() ? 0 : Table()->rowCount(); }
    QString Note() const { return window->Panel()->note()->text(); }
};

TEST_F(PlotAnalysisTest, TheMenuOffersTheFiveAnswersWithTheirKeys) {
    const struct {
        const char* text;
        const char* key;
    } entries[] = {{"Miejsca zerowe", "Ctrl+1"},
                   {"Ekstrema", "Ctrl+2"},
                   {"Punkty przecięcia", "Ctrl+3"},
                   {"Pole pod wykresem", "Ctrl+4"},
                   {"Punkty przegięcia", "Ctrl+5"}};
    // Five entries between two separators, after taking the plot out and
    // before the derivative's.
    ASSERT_NE(window->Wykres()->contextMenu(), nullptr);
    const QList<QAction*> all = window->Wykres()->contextMenu()->actions();
    qsizetype first = 0;
    while (first < all.size() && all[first]->text() != QString::fromUtf8(entries[0].text))
        ++first;
    ASSERT_GE(first, 1);
    ASSERT_LT(first + 5, all.size());
    EXPECT_TRUE(all[first - 1]->isSeparator());
    EXPECT_TRUE(all[first + 5]->isSeparator());
    const QList<QAction*> actions = all.mid(0, first + 5);
    for (qsizetype i = 0; i < 5; ++i) {
        const QAction* action = actions[actions.size() - 5 + i];
        EXPECT_EQ(action->text(), QString::fromUtf8(entries[i].text));
        EXPECT_EQ(action->shortcut(), QKeySequence(QLatin1String(entries[i].key)));
    }
    // The menu's entry asks as the key does.
    Compute(QStringLiteral("x-2"));
    actions[actions.size() - 5]->trigger();
    ASSERT_NE(window->Panel(), nullptr);
    EXPECT_TRUE(window->Panel()->isVisible());
    EXPECT_FALSE(window->Panel()->isModal());
    EXPECT_EQ(window->Panel()->windowTitle(), QString::fromUtf8("Punkty szczególne"));
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("2"));
}

TEST_F(PlotAnalysisTest, ZerosAreListedMarkedAndChosenAsAClick) {
    Radians();
    Compute(QStringLiteral("sin(x)"));
    const QImage picture = window->Wykres()->picture().copy();
    Ask(Qt::Key_1);
    // -3pi .. 3pi: seven zeros, each as the engine's analysis gives it.
    const plotnik::ZerosResult expected = plotnik::FindZeros("sin(x)", -10, 10, {4 * 331});
    ASSERT_EQ(expected.zeros.size(), 7u);
    ASSERT_EQ(Rows(), 7);
    for (int i = 0; i < 7; ++i) {
        const double x = expected.zeros[static_cast<std::size_t>(i)].x;
        EXPECT_NEAR(x, (i - 3) * M_PI, 1e-13);
        EXPECT_EQ(Cell(i, 0), QStringLiteral("miejsce zerowe"));
        EXPECT_EQ(Cell(i, 1), QString::fromStdString(plotnik::FloatToStr(x)));
    }
    // Every zero proven, and no other: the verdict is the only note.
    EXPECT_EQ(Note(), QString::fromUtf8("Lista pełna: udowodnione"));
    EXPECT_EQ(window->Wykres()->marks().size(), 7u);
    for (const plotnik::PlotMark& m : window->Wykres()->marks())
        EXPECT_TRUE(m.filled); // proven zeros
    // Each ring is over the picture, in the curve's colour, around its zero.
    const QImage screen = Screen();
    EXPECT_EQ(window->Wykres()->picture(), picture) << "the marks went into the picture";
    for (int i = 0; i < 7; ++i) {
        const int column = static_cast<int>(std::lround(((i - 3) * M_PI + 10) * 331 / 20));
        int changed = 0;
        for (int y = 164 - 7; y <= 164 + 7; ++y)
            for (int x = column - 7; x <= column + 7; ++x)
                changed += screen.pixel(x, y) != picture.pixel(x, y);
        EXPECT_GT(changed, 12) << "no ring at column " << column;
    }
    // Choosing a row sets x there exactly as a click does.
    Table()->setCurrentCell(4, 0);
    emit Table()->cellActivated(4, 0);
    const QString x = QString::fromStdString(plotnik::FloatToStr(expected.zeros[4].x));
    EXPECT_EQ(window->ComboBoxx()->currentText(), x);
    EXPECT_EQ(window->Editwynik()->text(), QString::fromStdString(plotnik::FloatToStr(
                                               plotnik::FunctionValue("sin(x)", expected.zeros[4].x))));
    EXPECT_EQ(window->StatusBar()->text(1),
              QString::fromStdString(plotnik::FloatToStr(plotnik::RoundTo(expected.zeros[4].x, -9))));
    EXPECT_EQ(window->StatusBar()->text(2),
              QString::fromStdString(plotnik::FloatToStr(plotnik::RoundTo(
                  static_cast<double>(plotnik::FunctionValue("sin(x)", expected.zeros[4].x)), -9))));
    EXPECT_TRUE(
        window->Wykres()->accessibleDescription().startsWith(QStringLiteral("miejsce zerowe: x = ") + x))
        << window->Wykres()->accessibleDescription().toStdString();
    EXPECT_TRUE(Errors().empty());
}

// The readout of a chosen point is the value shown there, as the trace
// reads it, also where f is undefined (its text changed since the answer).
TEST_F(PlotAnalysisTest, AChosenPointsReadoutIsItsValue) {
    Compute(QStringLiteral("x-2"));
    Ask(Qt::Key_1);
    ASSERT_EQ(Rows(), 1);
    window->ComboBoxfx()->setEditText(QStringLiteral("sqr(x-3)"));
    emit Table()->cellActivated(0, 0);
    EXPECT_EQ(window->ComboBoxx()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(window->Editwynik()->text(), QStringLiteral("NAN"));
    EXPECT_EQ(window->StatusBar()->text(1), QStringLiteral("2"));
    EXPECT_EQ(window->StatusBar()->text(2), QStringLiteral("NAN"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotAnalysisTest, TouchingZerosExtremaAndNothingFound) {
    SetBounds("-3", "3");
    Compute(QStringLiteral("(x-1)^2*(x+2)"));
    Ask(Qt::Key_1);
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("-2"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("miejsce zerowe"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(1, 0), QString::fromUtf8("miejsce zerowe (styczne)"));

    Compute(QStringLiteral("x^3-3*x"));
    Ask(Qt::Key_2);
    ASSERT_EQ(Rows(), 4);
    const char* kinds[] = {"maksimum lokalne", "minimum lokalne", "najmniejsza wartość",
                           "największa wartość"};
    const char* values[] = {"2", "-2", "-18", "18"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Cell(i, 0), QString::fromUtf8(kinds[i]));
        EXPECT_EQ(Cell(i, 2), QString::fromLatin1(values[i]));
    }
    EXPECT_NEAR(Cell(0, 1).toDouble(), -1, 1e-8);
    EXPECT_NEAR(Cell(1, 1).toDouble(), 1, 1e-8);

    // Nothing found is an answer, not an error box.
    Compute(QStringLiteral("x*x+1"));
    Ask(Qt::Key_1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Note(),
              QString::fromUtf8("Brak miejsc zerowych w przedziale [-3; 3]\nLista pełna: udowodnione"));
    EXPECT_TRUE(window->Wykres()->marks().empty());
    // Nor is an empty function box.
    window->ComboBoxfx()->setEditText(QString());
    Ask(Qt::Key_2);
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(Note().isEmpty());
    EXPECT_TRUE(Errors().empty());
}

// Each zero says whether it is proven, and the list its verdict: complete,
// or the stretches left open; the copy carries the same words.
TEST_F(PlotAnalysisTest, ZerosCarryTheirProofAndTheListItsVerdict) {
    Radians();
    SetBounds("2", "4");
    Compute(QStringLiteral("sin(x)^2"));
    Ask(Qt::Key_1);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("miejsce zerowe (styczne, nieudowodnione)"));
    ASSERT_EQ(window->Wykres()->marks().size(), 1u);
    EXPECT_FALSE(window->Wykres()->marks()[0].filled); // a ring: not proven
    EXPECT_EQ(Note(), QString::fromUtf8("Lista pełna: udowodnione"));
    SetBounds("-1", "1");
    Compute(QStringLiteral("znak(x)"));
    Ask(Qt::Key_1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Note().contains(QString::fromUtf8("\nNie rozstrzygnięto: [-"))) << Note().toStdString();
    EXPECT_TRUE(window->Panel()->text().contains(QString::fromUtf8("Nie rozstrzygnięto: [")));
    // The open stretch is marked on the axis, around 0.
    ASSERT_EQ(window->Wykres()->undecidedStretches().size(), 1u);
    EXPECT_LE(window->Wykres()->undecidedStretches()[0].lo, 0);
    EXPECT_GE(window->Wykres()->undecidedStretches()[0].hi, 0);
}

// The least and greatest value say whether each is proven: a filled mark
// and the proof's tolerance in the note, or a ring and the word.
TEST_F(PlotAnalysisTest, LeastAndGreatestValueCarryTheirProof) {
    Radians();
    SetBounds("-3", "3");
    Compute(QStringLiteral("x^3-3*x"));
    Ask(Qt::Key_2);
    ASSERT_EQ(Rows(), 4);
    ASSERT_EQ(window->Wykres()->marks().size(), 4u);
    // The local extrema carry no proof; the least and greatest value do.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->Wykres()->marks()[static_cast<std::size_t>(i)].filled, i >= 2) << i;
    EXPECT_EQ(Cell(2, 0), QString::fromUtf8("najmniejsza wartość"));
    EXPECT_EQ(Cell(3, 0), QString::fromUtf8("największa wartość"));
    // 1E-12 of 100, the power of ten above 18.
    EXPECT_EQ(Note(), QString::fromUtf8("Tolerancja dowodu: 1E-10"));
    EXPECT_TRUE(window->Panel()->text().contains(QString::fromUtf8("Tolerancja dowodu: 1E-10")));

    // A random draw has no bound: nothing proven, no tolerance told.
    Compute(QStringLiteral("x+los(1)"));
    Ask(Qt::Key_2);
    int globals = 0;
    for (int i = 0; i < Rows(); ++i) {
        const QString words = Cell(i, 0);
        if (!words.contains(QString::fromUtf8(" wartość"))) continue;
        ++globals;
        EXPECT_TRUE(words.endsWith(QString::fromUtf8(" wartość (nieudowodnione)"))) << words.toStdString();
        EXPECT_FALSE(window->Wykres()->marks()[static_cast<std::size_t>(i)].filled);
    }
    EXPECT_EQ(globals, 2);
    EXPECT_FALSE(Note().contains(QString::fromUtf8("Tolerancja"))) << Note().toStdString();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotAnalysisTest, IntersectionsWithEachOtherCurveInItsColour) {
    Radians();
    Compute(QStringLiteral("cos(x)"));
    Ask(Qt::Key_3);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Note().contains(QString::fromUtf8("nie ma innej krzywej"))) << Note().toStdString();

    window->ColorBoxWykres()->choose(0xFF0000);
    Compute(QStringLiteral("sin(x)"));
    Ask(Qt::Key_3);
    // pi/4 + k*pi within [-10, 10]: six points.
    ASSERT_EQ(Rows(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Cell(i, 0), QString::fromUtf8("przecięcie z cos(x)"));
        EXPECT_NEAR(Cell(i, 1).toDouble(), M_PI / 4 + (i - 3) * M_PI, 1e-13);
    }
    // The rings take the colour of the other curve.
    ASSERT_EQ(window->Wykres()->marks().size(), 6u);
    EXPECT_EQ(window->Wykres()->marks()[0].colour & 0xFFFFFF, 0x000000u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotAnalysisTest, AreaOrWhyItDoesNotExist) {
    Radians();
    SetBounds("0", "pi", "-2", "2");
    Compute(QStringLiteral("sin(x)"));
    Ask(Qt::Key_4);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, 0), QString::fromUtf8("całka"));
    EXPECT_EQ(Cell(0, 2), QStringLiteral("2"));
    // A bound, proven.
    EXPECT_EQ(Cell(1, 0), QString::fromUtf8("ograniczenie błędu całki"));
    EXPECT_GT(Cell(1, 2).toDouble(), 0);
    EXPECT_LE(Cell(1, 2).toDouble(), 2e-8);
    EXPECT_EQ(Cell(2, 2), QStringLiteral("2"));
    // Choosing a value that is no point does nothing.
    const QString xBefore = window->ComboBoxx()->currentText();
    emit Table()->cellActivated(0, 0);
    EXPECT_EQ(window->ComboBoxx()->currentText(), xBefore);

    // Summed across an integrable pole: an estimate, said to be unproven.
    SetBounds("-1", "1");
    Compute(QStringLiteral("1/sqr(abs(x))"));
    Ask(Qt::Key_4);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("4"));
    EXPECT_EQ(Cell(1, 0), QString::fromUtf8("błąd oszacowania całki (nieudowodnione)"));

    Compute(QStringLiteral("1/x"));
    Ask(Qt::Key_4);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Note().startsWith(QString::fromUtf8("Całka nie istnieje (rozbieżna)")))
        << Note().toStdString();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotAnalysisTest, AComputeAClearOrAZoomRemovesTheMarks) {
    const struct {
        const char* how;
        std::function<void()> act;
    } removals[] = {
        {"compute", [&] { QTest::mouseClick(window->Wylicz(), Qt::LeftButton); }},
        {"clear", [&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_Escape); }},
        {"zoom", [&] { QTest::keyClick(window->ComboBoxfx(), Qt::Key_F11); }},
        {"new bounds",
         [&] {
             window->Editxmax()->setText(QStringLiteral("5"));
             window->AktualizujPrzedzialy();
         }},
    };
    for (const auto& r : removals) {
        SetBounds("-10", "10");
        Compute(QStringLiteral("x-1"));
        Ask(Qt::Key_1);
        ASSERT_EQ(window->Wykres()->marks().size(), 1u) << r.how;
        r.act();
        EXPECT_TRUE(window->Wykres()->marks().empty()) << r.how;
        EXPECT_EQ(Screen(), window->Wykres()->picture().convertToFormat(QImage::Format_RGB32)) << r.how;
    }
}

TEST_F(PlotAnalysisTest, TheListIsCopiedAndReadByAssistiveTools) {
    Compute(QStringLiteral("x^2-4"));
    Ask(Qt::Key_1);
    ASSERT_EQ(Rows(), 2);
    QTest::mouseClick(window->Panel()->copyButton(), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(window->Panel()->heading()->text() + QLatin1Char('\n')));
    EXPECT_TRUE(copied.contains(QStringLiteral("miejsce zerowe\t-2\t0\n")));
    EXPECT_TRUE(copied.contains(QStringLiteral("miejsce zerowe\t2\t0\n")));

    QAccessible::setActive(true);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Table());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QString::fromUtf8("Punkty szczególne"));
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("2"));
    QAccessible::setActive(false);
}

TEST_F(PlotAnalysisTest, NothingIsAskedWhileThePlotIsHidden) {
    Compute(QStringLiteral("x"));
    QTest::mouseClick(window->ButtonPokazUkryj(), Qt::LeftButton);
    Ask(Qt::Key_1);
    EXPECT_EQ(window->Panel(), nullptr);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QStringLiteral("x")) << "the key reached the box";
}

} // namespace
