// The application object and the entry routine's steps.
#pragma once

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>

namespace plotnik {

// The last guard: the window's handlers catch their own failures at their
// edge; should one still leave an event, notify ends that event, shows it in
// the error box, and the loop takes the next event.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Builds the main window with create, shows it and runs the loop until it
// closes. A failure while the window is built is shown in the error box and
// ends the run without a window. Always returns 0.
int Run(const std::function<std::unique_ptr<QWidget>()>& create);

// SIGTERM, SIGINT and SIGHUP close the window as the user would (so its
// close handler runs); so does the end of the desktop session. SIGINT and
// SIGHUP stay ignored when the program was started ignoring them.
void CloseOnSignal(QWidget* window);

} // namespace plotnik
