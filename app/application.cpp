#include "application.h"

#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "error_display.h"

namespace plotnik {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
        return true;
    }
}

int Run(const std::function<std::unique_ptr<QWidget>()>& create) {
    try {
        QApplication::setApplicationName(QStringLiteral("Plotnik"));
        std::unique_ptr<QWidget> window = create();
        CloseOnSignal(window.get());
        window->show();
        QApplication::exec();
    } catch (...) {
        ReportCurrentException();
    }
    return 0;
}

namespace {

int signalPair[2] = {-1, -1};

void OnSignal(int) {
    // Only an async-signal-safe write here; the loop does the rest. The
    // interrupted code may be about to read errno. A full socket drops the
    // byte: one waiting is enough to close the window.
    const int savedErrno = errno;
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPair[0], &c, 1);
    errno = savedErrno;
}

// A signal the program was started ignoring (nohup, a background job)
// stays ignored; SIGTERM is always taken.
void Catch(int signalNumber, bool keepIgnored) {
    struct sigaction sa = {};
    if (keepIgnored && sigaction(signalNumber, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN) return;
    sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(signalNumber, &sa, nullptr);
}

} // namespace

void CloseOnSignal(QWidget* window) {
    if (signalPair[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPair) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char c[64];
        while (::read(signalPair[1], c, sizeof c) > 0) {
        }
        window->close();
    });
    Catch(SIGTERM, false);
    Catch(SIGINT, true);
    Catch(SIGHUP, true);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, window,
                     [window](QSessionManager&) { window->close(); });
}

} // namespace plotnik
