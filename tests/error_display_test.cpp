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

#include "engine/faults.h"
#include "error_display.h"
#include "test_support.h"
#include "text_codec.h"

namespace {

// One call of the display callback. inDrawing is sampled at the moment of the call, so a test can
// tell a box shown while a drawing is still open from one shown after it.
struct Box {
    QString title;
    QString text;
    bool inDrawing;
};

class ErrorDisplayTest : public ::testing::Test {
  protected:
    // The callback captures this, so it is valid only while the fixture lives; TearDown has to
    // replace it.
    void SetUp() override {
        test::QtApp();
        plotnik::SetErrorDisplay([this](const QString& title, const QString& text) {
            boxes.push_back({title, text, plotnik::DrawingInProgress::active()});
        });
    }
    // Pending events run first, while the callback still points at a live fixture, so a box left
    // waiting by one test is not delivered during the next. Only then is the callback that holds
    // this dropped.
    void TearDown() override {
        QApplication::processEvents();
        plotnik::SetErrorDisplay({});
    }
    QStringList Texts() const {
        QStringList t;
        for (const Box& p : boxes)
            t.append(p.text);
        return t;
    }
    std::vector<Box> boxes;
    const QString program =
        QStringLiteral("error_display_test"); // the executable, Qt's default application name
};

TEST_F(ErrorDisplayTest, OutsideADrawingEveryBoxIsShownAtOnce) {
    plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    plotnik::ShowError(QStringLiteral("Floating point overflow"));
    // Three calls give three boxes: the repeated sinh message is kept, because repeats are dropped
    // only within a drawing.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].title, program);
    EXPECT_EQ(boxes[1].text, QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Plotnik"));
    // ShowError's text gains a closing full stop, while the range-error text above arrives
    // unchanged; the two kinds also differ in title.
    EXPECT_EQ(boxes[2].text, QStringLiteral("Floating point overflow."));
}

TEST_F(ErrorDisplayTest, BoxesOfADrawingWaitUntilItAndTheEventAreOver) {
    {
        plotnik::DrawingInProgress drawing;
        {
            // A drawing inside it (the picture rebuilt first) is part of it.
            plotnik::DrawingInProgress inner;
            // The inner drawing ends at the next brace while the outer one is still open, so its
            // end must not release this message.
            plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
        }
        plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
        // Repeats the message raised in the inner drawing. With the second cosh below, five calls
        // leave three boxes, and neither repeat directly follows its first occurrence, so
        // comparing with the previous message alone would not be enough.
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
        plotnik::ShowError(QStringLiteral("Floating point division by zero"));
        plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_TRUE(boxes.empty()) << "shown after the current event";
    QApplication::processEvents();
    EXPECT_EQ(Texts(), (QStringList{"sinh: OVERFLOW error", "cosh: OVERFLOW error",
                                    "Floating point division by zero."}));
    for (const Box& p : boxes)
        EXPECT_FALSE(p.inDrawing);
    EXPECT_EQ(boxes[0].title, program);
    EXPECT_EQ(boxes[2].title, QStringLiteral("Plotnik"));

    // Each drawing reports its own messages once.
    boxes.clear();
    // No events run between the two drawings, so both sets of boxes wait together. Four calls must
    // leave two boxes: a message is dropped as a repeat within its own drawing, not because an
    // earlier drawing's copy is still waiting.
    for (int i = 0; i < 2; ++i) {
        plotnik::DrawingInProgress drawing;
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    }
    QApplication::processEvents();
    EXPECT_EQ(Texts(), (QStringList{"sinh: OVERFLOW error", "sinh: OVERFLOW error"}));
    // A second pass over the events must find nothing left to show.
    QApplication::processEvents();
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ErrorDisplayTest, ABoxShownAtOnceShowsTheWaitingOnesFirst) {
    {
        plotnik::DrawingInProgress drawing;
        plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
    }
    // No events run before the check below, so this call itself has to show the waiting cosh box
    // and then its own.
    plotnik::ShowError(QStringLiteral("Floating point overflow"));
    EXPECT_EQ(Texts(), (QStringList{"cosh: OVERFLOW error", "Floating point overflow."}));
    // The turn of the event loop that would have shown the cosh box must not show it again.
    QApplication::processEvents();
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ErrorDisplayTest, ABoxMayRunADrawingOfItsOwn) {
    // A box's own loop may redraw the plot; what that drawing raises is
    // shown after it, by the same round, not inside it.
    plotnik::SetErrorDisplay([this](const QString& title, const QString& text) {
        boxes.push_back({title, text, plotnik::DrawingInProgress::active()});
        // Only the first box starts a drawing; without this limit each box would raise another
        // one.
        if (boxes.size() == 1) {
            plotnik::DrawingInProgress drawing;
            plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
        }
    });
    {
        plotnik::DrawingInProgress drawing;
        plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    }
    QApplication::processEvents();
    EXPECT_EQ(Texts(), (QStringList{"sinh: OVERFLOW error", "cosh: OVERFLOW error"}));
    for (const Box& p : boxes)
        EXPECT_FALSE(p.inDrawing);
}

TEST_F(ErrorDisplayTest, BoxesAreShownOneAtATime) {
    // While a box is open its loop may raise more: an evaluation at once, a
    // drawing's boxes. They follow it instead of piling up on it.
    int open = 0, most = 0;
    // open counts the callbacks now on the stack and most keeps the deepest nesting seen, so a box
    // shown from inside another would make it 2.
    plotnik::SetErrorDisplay([&](const QString& title, const QString& text) {
        ++open;
        most = std::max(most, open);
        boxes.push_back({title, text, plotnik::DrawingInProgress::active()});
        if (boxes.size() == 1) {
            {
                plotnik::DrawingInProgress drawing;
                plotnik::ShowRangeError(QStringLiteral("cosh: OVERFLOW error"));
            }
            // Gives the waiting cosh box a chance to appear while the first is still open; it must
            // stay back.
            QApplication::processEvents();
            // Outside a drawing this would normally show at once, but here it has to queue behind
            // the cosh box.
            plotnik::ShowError(QStringLiteral("Floating point overflow"));
        }
        --open;
    });
    // No events run after this call, so all three boxes must have been shown by the time it
    // returns.
    plotnik::ShowRangeError(QStringLiteral("sinh: OVERFLOW error"));
    EXPECT_EQ(most, 1);
    EXPECT_EQ(Texts(),
              (QStringList{"sinh: OVERFLOW error", "cosh: OVERFLOW error", "Floating point overflow."}));
}

TEST_F(ErrorDisplayTest, EdgeHelperStopsEveryFaultAndShowsItsMessage) {
    const struct {
        const char* description;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*raise)();
        // The expected box text. Where it is empty a box still appears, without a lone full stop;
        // the runtime_error case shows that a foreign exception's own "x" is not displayed.
        QString text;
    } cases[] = {
        {"overflow", [] { throw plotnik::EOverflow(); }, QStringLiteral("Floating point overflow.")},
        {"empty text", [] { throw plotnik::ERangeError(); }, QString()},
        // The program's own texts are Windows-1250.
        {"Polish text",
         [] { throw plotnik::Exception(plotnik::ToCp1250(QString::fromUtf8("Pole jest puste"))); },
         QString::fromUtf8("Pole jest puste.")},
        {"not one of ours", [] { throw std::runtime_error("x"); }, QString()},
        {"out of memory", [] { throw std::bad_alloc(); }, QStringLiteral("Out of memory.")},
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(p.description);
        boxes.clear();
        // Starts as true so that the check for false passes only if CatchAtEdge really returned
        // it.
        bool returned = true;
        EXPECT_NO_THROW(returned = plotnik::CatchAtEdge(p.raise));
        EXPECT_FALSE(returned);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Plotnik"));
        EXPECT_EQ(boxes[0].text, p.text);
    }
    boxes.clear();
    int count = 0;
    // The path without a fault: the count proves the callable ran exactly once, which the true
    // result alone would not.
    EXPECT_TRUE(plotnik::CatchAtEdge([&] { ++count; }));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ErrorDisplayTest, EdgeHelperInsideADrawingHoldsItsBoxBack) {
    {
        plotnik::DrawingInProgress drawing;
        // The fault is stopped and false returned immediately, though the box itself waits for the
        // drawing and the event to end.
        EXPECT_FALSE(plotnik::CatchAtEdge([] { throw plotnik::EZeroDivide(); }));
        EXPECT_TRUE(boxes.empty());
    }
    QApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Floating point division by zero."));
    EXPECT_FALSE(boxes[0].inDrawing);
}

} // namespace
