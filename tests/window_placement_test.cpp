// Where the program's own windows open: over their owner, inside the
// screen's available area.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

#include "test_support.h"
#include "window_placement.h"

namespace {

TEST(PlaceOver, CentredOverTheOwnerWhereItFitsOtherwiseMovedJustInside) {
    const QRect screen(0, 0, 800, 600);
    const QSize help(366, 333);
    const struct {
        const char* what;
        QRect available;
        QRect owner;
        QSize size;
        QRect result;
    } cases[] = {
        {"fits", screen, {230, 46, 339, 508}, help, {216, 133, 366, 333}},
        // Centred it would start at x = -14.
        {"owner at the left edge", screen, {0, 27, 339, 508}, help, {0, 114, 366, 333}},
        {"owner at the right edge", screen, {461, 27, 339, 508}, help, {434, 114, 366, 333}},
        {"owner at the top", screen, {200, 0, 339, 100}, help, {186, 0, 366, 333}},
        {"owner at the bottom", screen, {200, 500, 339, 100}, help, {186, 267, 366, 333}},
        {"area of a second screen below a panel",
         {1920, 24, 1280, 1000},
         {1920, 24, 339, 508},
         help,
         {1920, 111, 366, 333}},
        {"higher than the area", screen, {300, 0, 339, 508}, {366, 700}, {286, 0, 366, 700}},
        {"larger than the area", screen, {100, 50, 339, 508}, {900, 700}, {0, 0, 900, 700}},
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(plotnik::PlaceOver(p.owner, p.size, p.available), p.result);
    }
}

// A message box sizes itself only as it is shown; it must be placed by the
// size it ends up with.
TEST(PlacedOverOwner, AWideMessageBoxStaysOnTheScreenBesideEachEdge) {
    test::QtApp();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool atRight : {false, true}) {
        SCOPED_TRACE(atRight ? "right" : "left");
        QWidget owner;
        test::PutAtTopEdge(owner, QSize(339, 508), atRight);
        plotnik::PlacedOverOwner<QMessageBox> box(
            QMessageBox::Critical, QStringLiteral("Plotnik"),
            QString(QStringLiteral("Wynik jest nieokreślony. ")).repeated(6), QMessageBox::Ok, &owner);
        QRect frame;
        const test::ModalRun run = test::RunModal(box, [&] {
            frame = box.frameGeometry();
            box.accept();
        });
        EXPECT_FALSE(run.closedByGuard);
        // Wider than the owner: centred it would stick out.
        EXPECT_GT(frame.width(), owner.frameGeometry().width());
        EXPECT_TRUE(available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // Still centred over the owner from top to bottom.
        EXPECT_LE(std::abs(frame.center().y() - owner.frameGeometry().center().y()), 1);
    }
}

} // namespace
