#include "application.h"

#include <QSessionManager>
#include <QSocketNotifier>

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
    const char c = 1;
    // Only an async-signal-safe write here; the loop does the rest.
    [[maybe_unused]] const auto n = ::write(parySygnalu[0], &c, 1);
}

} // namespace

void ZamykajOknoNaSygnal(QWidget* okno) {
    if (parySygnalu[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, parySygnalu) != 0) return;
    auto* notifier = new QSocketNotifier(parySygnalu[1], QSocketNotifier::Read, okno);
    QObject::connect(notifier, &QSocketNotifier::activated, okno, [okno] {
        char c;
        [[maybe_unused]] const auto n = ::read(parySygnalu[1], &c, 1);
        okno->close();
    });
    struct sigaction sa = {};
    sa.sa_handler = NaSygnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, okno,
                     [okno](QSessionManager&) { okno->close(); });
}

} // namespace plotnik
