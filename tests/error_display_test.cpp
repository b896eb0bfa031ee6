// The error display: boxes held back while the plot's picture is drawn (in
// the order they arose, a range-error message once per drawing), boxes shown
// at once outside a drawing, and the edge helper that stops a handler's
// fault before it reaches Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "error_display.h"
#include "engine/faults.h"
#include "text_codec.h"

namespace {

struct Box {
    QString title;
    QString text;
    bool wRysowaniu;
};

class WyswietlanieBledow : public ::testing::Test {
  protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "error_display_test";
        static char* argv[] = {name, nullptr};
        // Never destroyed: Qt's statics go first at exit.
        static auto* app = new QApplication(argc, argv);
        (void)app;
        plotnik::SetErrorDisplay([this](const QString& title, const QString& text) {
            pudelka.push_back({title, text, plotnik::DrawingInProgress::active()});
        });
    }
    void TearDown() override {
        QApplication::processEvents();
        plotnik::SetErrorDisplay({});
    }
    QStringList Teksty() const {
        QStringList t;
        for (const Box& p : pudelka)
            t.append(p.text);
        return t;
    }
    std::vector<Box> pudelka;
    const QString program = QStringLiteral("error_display_test");
};

TEST_F(WyswietlanieBledow, OutsideADrawingEveryBoxIsShownAtOnce) {
    plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    plotnik::ShowError(QStringLiteral("Floating point overflow"));
    ASSERT_EQ(pudelka.size(), 3u);
    EXPECT_EQ(pudelka[0].title, program);
    EXPECT_EQ(pudelka[1].text, QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(pudelka[2].title, QStringLiteral("Plotnik"));
    EXPECT_EQ(pudelka[2].text, QStringLiteral("Floating point overflow."));
}

TEST_F(WyswietlanieBledow, BoxesOfADrawingWaitUntilItAndTheEventAreOver) {
    {
        plotnik::DrawingInProgress drawing;
        {
            // A drawing inside it (the picture rebuilt first) is part of it.
            plotnik::DrawingInProgress wewnetrzne;
            plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
        }
        plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
        plotnik::ShowError(QStringLiteral("Floating point division by zero"));
        plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
        EXPECT_TRUE(pudelka.empty());
    }
    EXPECT_TRUE(pudelka.empty()) << "shown after the current event";
    QApplication::processEvents();
    EXPECT_EQ(Teksty(), (QStringList{"sinh: OVERFLOW error", "cosh: OVERFLOW error",
                                     "Floating point division by zero."}));
    for (const Box& p : pudelka)
        EXPECT_FALSE(p.wRysowaniu);
    EXPECT_EQ(pudelka[0].title, program);
    EXPECT_EQ(pudelka[2].title, QStringLiteral("Plotnik"));

    // Each drawing reports its own messages once.
    pudelka.clear();
    for (int i = 0; i < 2; ++i) {
        plotnik::DrawingInProgress drawing;
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    }
    QApplication::processEvents();
    EXPECT_EQ(Teksty(), (QStringList{"sinh: OVERFLOW error", "sinh: OVERFLOW error"}));
    QApplication::processEvents();
    EXPECT_EQ(pudelka.size(), 2u);
}

TEST_F(WyswietlanieBledow, ABoxShownAtOnceShowsTheWaitingOnesFirst) {
    {
        plotnik::DrawingInProgress drawing;
        plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
    }
    plotnik::ShowError(QStringLiteral("Floating point overflow"));
    EXPECT_EQ(Teksty(), (QStringList{"cosh: OVERFLOW error", "Floating point overflow."}));
    QApplication::processEvents();
    EXPECT_EQ(pudelka.size(), 2u);
}

TEST_F(WyswietlanieBledow, ABoxMayRunADrawingOfItsOwn) {
    // A box's own loop may redraw the plot; what that drawing raises is
    // shown after it, by the same round, not inside it.
    plotnik::SetErrorDisplay([this](const QString& title, const QString& text) {
        pudelka.push_back({title, text, plotnik::DrawingInProgress::active()});
        if (pudelka.size() == 1) {
            plotnik::DrawingInProgress drawing;
            plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
        }
    });
    {
        plotnik::DrawingInProgress drawing;
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    }
    QApplication::processEvents();
    EXPECT_EQ(Teksty(), (QStringList{"sinh: OVERFLOW error", "cosh: OVERFLOW error"}));
    for (const Box& p : pudelka)
        EXPECT_FALSE(p.wRysowaniu);
}

TEST_F(WyswietlanieBledow, BoxesAreShownOneAtATime) {
    // While a box is open its loop may raise more: an evaluation at once, a
    // drawing's boxes. They follow it instead of piling up on it.
    int otwarte = 0, najwiecej = 0;
    plotnik::SetErrorDisplay([&](const QString& title, const QString& text) {
        ++otwarte;
        najwiecej = std::max(najwiecej, otwarte);
        pudelka.push_back({title, text, plotnik::DrawingInProgress::active()});
        if (pudelka.size() == 1) {
            {
                plotnik::DrawingInProgress drawing;
                plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
            }
            QApplication::processEvents();
            plotnik::ShowError(QStringLiteral("Floating point overflow"));
        }
        --otwarte;
    });
    plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(najwiecej, 1);
    EXPECT_EQ(Teksty(),
              (QStringList{"sinh: OVERFLOW error", "cosh: OVERFLOW error", "Floating point overflow."}));
}

TEST_F(WyswietlanieBledow, EdgeHelperStopsEveryFaultAndShowsItsMessage) {
    const struct {
        const char* description;
        void (*rzuc)();
        QString text;
    } przypadki[] = {
        {"overflow", [] { throw plotnik::EOverflow(); }, QStringLiteral("Floating point overflow.")},
        {"empty text", [] { throw plotnik::ERangeError(); }, QString()},
        // The program's own texts are Windows-1250.
        {"Polish text",
         [] { throw plotnik::Exception(plotnik::ToCp1250(QString::fromUtf8("Pole jest puste"))); },
         QString::fromUtf8("Pole jest puste.")},
        {"not one of ours", [] { throw std::runtime_error("x"); }, QString()},
        {"out of memory", [] { throw std::bad_alloc(); }, QStringLiteral("Out of memory.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.description);
        pudelka.clear();
        bool zwrot = true;
        EXPECT_NO_THROW(zwrot = plotnik::CatchAtEdge(p.rzuc));
        EXPECT_FALSE(zwrot);
        ASSERT_EQ(pudelka.size(), 1u);
        EXPECT_EQ(pudelka[0].title, QStringLiteral("Plotnik"));
        EXPECT_EQ(pudelka[0].text, p.text);
    }
    pudelka.clear();
    int count = 0;
    EXPECT_TRUE(plotnik::CatchAtEdge([&] { ++count; }));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(pudelka.empty());
}

TEST_F(WyswietlanieBledow, EdgeHelperInsideADrawingHoldsItsBoxBack) {
    {
        plotnik::DrawingInProgress drawing;
        EXPECT_FALSE(plotnik::CatchAtEdge([] { throw plotnik::EZeroDivide(); }));
        EXPECT_TRUE(pudelka.empty());
    }
    QApplication::processEvents();
    ASSERT_EQ(pudelka.size(), 1u);
    EXPECT_EQ(pudelka[0].text, QStringLiteral("Floating point division by zero."));
    EXPECT_FALSE(pudelka[0].wRysowaniu);
}

} // namespace
