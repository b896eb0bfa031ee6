#include "application.h"

#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <exception>
#include <new>
#include <sys/socket.h>
#include <unistd.h>

#include "error_display.h"
#include "engine/faults.h"

namespace plotnik {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString KomunikatBiezacegoWyjatku() {
    try {
        throw;
    } catch (const Exception& e) {
        return QString::fromLatin1(e.message());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (...) {
        return QString();
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        PokazBlad(KomunikatBiezacegoWyjatku());
        return true;
    }
}

int Uruchom(const std::function<std::unique_ptr<QWidget>()>& utworz) {
    try {
        QApplication::setApplicationName(QStringLiteral("Plotnik"));
        std::unique_ptr<QWidget> okno = utworz();
        ZamykajOknoNaSygnal(okno.get());
        okno->show();
        QApplication::exec();
    } catch (...) {
        PokazBlad(KomunikatBiezacegoWyjatku());
    }
    return 0;
}

namespace {

int parySygnalu[2] = {-1, -1};

void NaSygnal(int) {
    // Only an async-signal-safe write here; the loop does the rest. The
    // interrupted code may be about to read errno. A full socket drops the
    // byte: one waiting is enough to close the window.
    const int zachowane = errno;
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(parySygnalu[0], &c, 1);
    errno = zachowane;
}

// A signal the program was started ignoring (nohup, a background job)
// stays ignored; SIGTERM is always taken.
void Lap(int sygnal, bool zostawIgnorowany) {
    struct sigaction sa = {};
    if (zostawIgnorowany && sigaction(sygnal, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN) return;
    sa = {};
    sa.sa_handler = NaSygnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sygnal, &sa, nullptr);
}

} // namespace

void ZamykajOknoNaSygnal(QWidget* okno) {
    if (parySygnalu[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, parySygnalu) != 0)
        return;
    auto* notifier = new QSocketNotifier(parySygnalu[1], QSocketNotifier::Read, okno);
    QObject::connect(notifier, &QSocketNotifier::activated, okno, [okno] {
        char c[64];
        while (::read(parySygnalu[1], c, sizeof c) > 0) {
        }
        okno->close();
    });
    Lap(SIGTERM, false);
    Lap(SIGINT, true);
    Lap(SIGHUP, true);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, okno,
                     [okno](QSessionManager&) { okno->close(); });
}

} // namespace plotnik
