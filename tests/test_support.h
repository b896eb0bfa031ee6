// What the Qt tests share: the application object, reading and writing
// files, counting pixels of a picture, reading an SVG back, and running a
// modal window without ever hanging the run.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <ostream>
#include <vector>

class QDialog;
class QWidget;

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace test {

// A plain application object, for tests of parts that need no window.
// Made once per test binary and never destroyed: at exit Qt's own statics
// (QTest's input devices among them) are already gone.
QApplication& QtApp();

void WriteBytes(const QString& path, const QByteArray& bytes);
// Empty when the file cannot be read.
QByteArray ReadBytes(const QString& path);

inline constexpr QRgb kBlack = 0xFF000000;
inline constexpr QRgb kGreen = 0xFF008000;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// Pixels of exactly this colour: in the whole picture, in row y, in column x.
int CountPixels(const QImage& picture, QRgb colour);
int CountInRow(const QImage& picture, int y, QRgb colour);
int CountInColumn(const QImage& picture, int x, QRgb colour);

// An SVG as the plot writes it: its size, background, and each path's
// class, stroke colour, data and (for a curve) title. A malformed file or
// one outside the SVG namespace fails the test.
struct SvgPath {
    QString cssClass;
    QString colour;
    QString d;
};
struct Svg {
    QString width, height, viewBox;
    QString background;
    std::vector<SvgPath> paths;
    std::vector<QString> titles; // of the curves
};
Svg ReadSvg(const QByteArray& data);

// Shows window, of client size size, with its frame in the top left or top
// right corner of its screen's available area; fails the test when the
// platform puts it elsewhere.
void PutAtTopEdge(QWidget& window, QSize size, bool atRight);

// Runs dialog's modal loop; inside acts on the open dialog. A guard ends a
// loop the test failed to end (closedByGuard), so nothing hangs.
struct ModalRun {
    int code = -1;
    bool closedByGuard = false;
};
ModalRun RunModal(QDialog& dialog, const std::function<void()>& inside, int guardMs = 3000);

// The modal window that opens from action, handed to handler while it is
// open (handler must close it); fails the test when none opens within 3 s.
void WithModal(const std::function<void()>& action, const std::function<void(QWidget*)>& handler);

} // namespace test
