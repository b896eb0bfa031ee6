// What the window tests share beyond test_support.h: the program's own
// application object, error boxes collected instead of shown, and the main
// window in a fresh working directory for its history file.
#pragma once

#include "test_support.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "application.h"
#include "error_display.h"
#include "form_controls.h"
#include "main_window.h"
#include "plot_view.h"

namespace test {

struct CollectedError {
    QString title;
    QString text;
};

inline std::vector<CollectedError>& Errors() {
    static std::vector<CollectedError> errors;
    return errors;
}

// The error display the window tests use: every box is collected.
inline void Collect(const QString& title, const QString& text) {
    Errors().push_back({title, text});
}

// Another error display for the length of one test; the collector is put
// back afterwards.
class OtherErrorDisplay {
  public:
    explicit OtherErrorDisplay(plotnik::ErrorDisplay window) { plotnik::SetErrorDisplay(std::move(window)); }
    ~OtherErrorDisplay() { plotnik::SetErrorDisplay(Collect); }
    OtherErrorDisplay(const OtherErrorDisplay&) = delete;
    OtherErrorDisplay& operator=(const OtherErrorDisplay&) = delete;
};

// The application object the program itself uses, so that failures in
// events reach the error display through notify.
inline plotnik::TApplication& App() {
    static int argc = 1;
    static char name[] = "window_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics are already gone.
    static auto* app = new plotnik::TApplication(argc, argv);
    static const bool collecting = [] {
        plotnik::SetErrorDisplay(Collect);
        plotnik::ConnectRangeErrors();
        return true;
    }();
    (void)collecting;
    return *app;
}

// The window in a fresh working directory, shown offscreen.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        Errors().clear();
        ASSERT_TRUE(directory.isValid());
        previousDir = QDir::currentPath();
        QDir::setCurrent(directory.path());
        BeforeWindow();
        window = std::make_unique<TFormWykresy>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        if (window) window->close();
        window.reset();
        QDir::setCurrent(previousDir);
    }
    // Runs in the working directory before the window is built.
    virtual void BeforeWindow() {}

    QString FilePath(const QString& name) const { return directory.filePath(name); }

    // What the screen shows of the plot.
    QImage Screen() const { return window->Wykres()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir directory;
    QString previousDir;
    std::unique_ptr<TFormWykresy> window;
};

} // namespace test
