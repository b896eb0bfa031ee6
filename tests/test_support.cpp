/*
 * Supplies the Qt tests with their application object, file and pixel helpers, an SVG reader and
 * drivers for modal windows. Checks inside the helpers report through gtest, so a helper can fail
 * the test that called it. The window helpers make no application object themselves, and Qt needs
 * one before the first widget. The modal helpers work through timers that fire inside the nested
 * event loop while the opening call is still blocked.
 */
#include "test_support.h"

#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace test {

QApplication& QtApp() {
    // QApplication keeps referring to argc and argv, so both need static storage to last as long
    // as the object.
    static int argc = 1;
    static char name[] = "plotnik_test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure itself.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

int CountPixels(const QImage& picture, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        count += CountInRow(picture, y, colour);
    return count;
}

int CountInRow(const QImage& picture, int y, QRgb colour) {
    int count = 0;
    for (int x = 0; x < picture.width(); ++x)
        count += picture.pixel(x, y) == colour;
    return count;
}

int CountInColumn(const QImage& picture, int x, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        count += picture.pixel(x, y) == colour;
    return count;
}

Svg ReadSvg(const QByteArray& data) {
    Svg svg;
    QXmlStreamReader xml(data);
    bool inPath = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                EXPECT_EQ(xml.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
                svg.width = a.value("width").toString();
                svg.height = a.value("height").toString();
                svg.viewBox = a.value("viewBox").toString();
            } else if (xml.name() == QLatin1String("rect")) {
                svg.background = a.value("fill").toString();
            } else if (xml.name() == QLatin1String("path")) {
                svg.paths.push_back(
                    {a.value("class").toString(), a.value("stroke").toString(), a.value("d").toString()});
                inPath = true;
            } else if (xml.name() == QLatin1String("title") && inPath) {
                // Reads up to the title's end tag. A path without a title adds nothing, so
                // titles[k] need not belong to paths[k].
                svg.titles.push_back(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("path")) {
            inPath = false;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

void PutAtTopEdge(QWidget& window, QSize size, bool atRight) {
    window.resize(size);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The frame is known only now.
    const QRect available = window.screen()->availableGeometry();
    // QRect::right() is left + width - 1, hence the 1: in an area from 0 of width 800, a frame 339
    // wide goes to 799 + 1 - 339 = 461.
    const QPoint corner(atRight ? available.right() + 1 - window.frameGeometry().width() : available.left(),
                        available.top());
    window.move(corner);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == corner; }))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
}

ModalRun RunModal(QDialog& dialog, const std::function<void()>& inside, int guardMs) {
    ModalRun run;
    // A zero timeout waits until exec() below runs its event loop, so inside finds the dialog
    // open.
    QTimer::singleShot(0, &dialog, inside);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] {
        run.closedByGuard = true;
        dialog.done(99);
    });
    guard.start(guardMs);
    run.code = dialog.exec();
    return run;
}

void WithModal(const std::function<void()>& action, const std::function<void(QWidget*)>& handler) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(20);
    int attempts = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // A faulty program must not hang the run.
            if (++attempts > 150) poll.stop();
            return;
        }
        // Stopped before handler runs: if handler starts an event loop of its own, another tick
        // would call it a second time.
        poll.stop();
        opened = true;
        handler(modal);
    });
    poll.start();
    action();
    poll.stop();
    EXPECT_TRUE(opened) << "no modal window opened";
}

} // namespace test
