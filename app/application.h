// The application object and the entry routine's steps.
#pragma once

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>

namespace plotnik {

// Every event passes through notify: a failure that leaves an event handler,
// a paint, a key or a mouse event ends that event and is shown in the error
// box, and the loop takes the next event. No exception crosses the loop.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message of a failure as the error box shows it (before the period
// rule): the program's own failures carry theirs; any other has none.
QString KomunikatBiezacegoWyjatku();

// Builds the main window with utworz, shows it and runs the loop until it
// closes. A failure while the window is built is shown in the error box and
// ends the run without a window. Always returns 0.
int Uruchom(const std::function<std::unique_ptr<QWidget>()>& utworz);

// SIGTERM, SIGINT and SIGHUP close the window as the user would (so its
// close handler runs); so does the end of the desktop session. SIGINT and
// SIGHUP stay ignored when the program was started ignoring them.
void ZamykajOknoNaSygnal(QWidget* okno);

} // namespace plotnik
