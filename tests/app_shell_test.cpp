// The application shell: the error box's text, failures in events caught at
// notify while the program goes on, the entry routine with a failing and a
// closing main window, the signal handler, and the real program's exit code
// and saved history on SIGTERM, SIGINT and SIGHUP.
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "engine/faults.h"
#include "window_support.h"

using test::Errors;

namespace {

TEST(ErrorDisplay, PeriodIsAddedAfterACharacterAboveTheDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Floating point overflow", "Floating point overflow."},
        {"Floating point overflow.", "Floating point overflow."},
        {"Ends in 7", "Ends in 7."},
        {"Ends in !", "Ends in !"},
        {"Ends in )", "Ends in )"},
        {"Ends in space ", "Ends in space "},
        {"Ends in -", "Ends in -"},
        {"Ends in /", "Ends in /."},
        {"Kończy się na ż", "Kończy się na ż."},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(plotnik::ErrorText(QString::fromUtf8(message)), QString::fromUtf8(text)) << message;
}

// An event of the test's own, failing during a drag: Qt's frames copy a
// real mouse event on its way and would lose the copy to a fault unwinding
// through them, so the drag's failure comes in an event that carries nothing.
const QEvent::Type kDrag = static_cast<QEvent::Type>(QEvent::registerEventType());

// A widget whose handlers fail the way a handler of the program could before
// its edge caught the fault; notify is the last guard.
class Unreliable : public QWidget {
  public:
    int handled = 0;

  protected:
    bool event(QEvent* e) override {
        if (e->type() != kDrag) return QWidget::event(e);
        grabMouse();
        throw plotnik::EOverflow();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_A) throw plotnik::EZeroDivide();
        if (e->key() == Qt::Key_B) throw std::runtime_error("not one of ours");
        ++handled;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (throwInPaint) throw plotnik::ERangeError();
    }

  public:
    bool throwInPaint = false;
};

TEST(Notification, FailureInAnEventReachesTheErrorBoxAndTheProgramGoesOn) {
    test::App();
    Errors().clear();
    Unreliable w;
    w.resize(50, 50);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    w.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &w) << "the platform must let a widget hold the mouse";
    w.releaseMouse();
    QEvent drag(kDrag);
    QApplication::sendEvent(&w, &drag);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].title, QStringLiteral("Plotnik"));
    EXPECT_EQ(Errors()[0].text, QStringLiteral("Floating point overflow."));
    // The box first ends the drag's hold on the mouse.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    QTest::keyClick(&w, Qt::Key_A);
    QTest::keyClick(&w, Qt::Key_B);
    ASSERT_EQ(Errors().size(), 3u);
    EXPECT_EQ(Errors()[1].text, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(Errors()[2].text, QString());

    w.throwInPaint = true;
    w.repaint();
    ASSERT_EQ(Errors().size(), 4u);
    EXPECT_EQ(Errors()[3].text, QString());
    w.throwInPaint = false;

    // The next input is taken as usual, and so are timers.
    QTest::keyClick(&w, Qt::Key_C);
    EXPECT_EQ(w.handled, 1);
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    QTRY_VERIFY(timerFired);
    EXPECT_EQ(Errors().size(), 4u);
}

// A main window whose construction fails after the window itself began.
class FailingWindow : public TFormWykresy {
  public:
    explicit FailingWindow(bool& sawItself) {
        sawItself = FormWykresy == this;
        throw plotnik::EOverflow();
    }
};

class AppShell : public test::WindowTest {
  protected:
    void SetUp() override {
        test::App();
        Errors().clear();
        ASSERT_TRUE(directory.isValid());
        previousDir = QDir::currentPath();
        QDir::setCurrent(directory.path());
    }
};

TEST_F(AppShell, FailingConstructionShowsItsMessageAndNoWindow) {
    bool sawItself = false;
    const int code = plotnik::Run(
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<FailingWindow>(sawItself); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sawItself);
    EXPECT_EQ(FormWykresy, nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, QStringLiteral("Floating point overflow."));
    for (const QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();

    // A failure that is not one of the program's shows an empty box.
    Errors().clear();
    EXPECT_EQ(plotnik::Run([]() -> std::unique_ptr<QWidget> { throw 42; }), 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, QString());
}

TEST_F(AppShell, SignalClosesTheWindowAsTheUserWouldAndSavesTheHistory) {
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        test::WriteBytes(QStringLiteral("funkcje.txt"), "a\nb");
        // Whatever the test was started with: the case of an inherited
        // SIG_IGN is the real program's test below.
        std::signal(signalNumber, SIG_DFL);
        bool shown = false;
        // Should the signal be lost, the window is closed anyway and the
        // file check below fails rather than the run hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (FormWykresy) FormWykresy->close();
        });
        guard.start(5000);
        QTimer::singleShot(50, [&] {
            shown = FormWykresy && FormWykresy->isVisible();
            std::raise(signalNumber);
        });
        const int code = plotnik::Run([] { return std::make_unique<TFormWykresy>(); });
        EXPECT_TRUE(guard.isActive()) << "the signal did not close the window";
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(shown);
        EXPECT_EQ(FormWykresy, nullptr);
        EXPECT_EQ(test::ReadBytes(QStringLiteral("funkcje.txt")), QByteArray("a\r\nb\r\n")) << signalNumber;
    }
}

TEST_F(AppShell, SignalHandlerKeepsErrnoAndNeverBlocks) {
    QWidget window;
    window.show();
    std::signal(SIGHUP, SIG_DFL);
    plotnik::CloseOnSignal(&window);
    // Far more signals than the socket holds before the loop reads it: a
    // blocking write would hang here (the alarm ends the test then), and a
    // failing one must not change errno under the interrupted code.
    alarm(60);
    for (int i = 0; i < 20000; ++i) {
        errno = 4321;
        std::raise(SIGHUP);
        ASSERT_EQ(errno, 4321) << "after signal " << i;
    }
    alarm(0);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    // All of them are taken at once: a window shown again stays open.
    window.show();
    QApplication::processEvents();
    QTest::qWait(100);
    EXPECT_TRUE(window.isVisible());
}

// The bits of one "Sig..." line of /proc/PID/status.
quint64 SignalMask(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
    return 0;
}

bool HasSignal(quint64 mask, int signalNumber) {
    return (mask >> (signalNumber - 1)) & 1;
}

// True once the process catches SIGTERM: its handler is in place.
bool CatchesSigterm(qint64 pid) {
    return HasSignal(SignalMask(pid, "SigCgt"), SIGTERM);
}

// The real program in the test's directory, with SIGINT and SIGHUP as
// given when it starts (a shell's nohup or background job ignores them).
class Program {
  public:
    Program(const QString& directory, void (*disposition)(int)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(directory);
        if (disposition == SIG_IGN)
            process.setChildProcessModifier([] {
                std::signal(SIGINT, SIG_IGN);
                std::signal(SIGHUP, SIG_IGN);
            });
        else
            process.setChildProcessModifier([] {
                std::signal(SIGINT, SIG_DFL);
                std::signal(SIGHUP, SIG_DFL);
                // Should the history be read without end, memory runs out
                // here rather than on the machine. AddressSanitizer reserves
                // its shadow beyond any such cap, so its builds go without.
#ifndef __SANITIZE_ADDRESS__
                const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
                setrlimit(RLIMIT_AS, &memory);
#endif
            });
        process.start(QStringLiteral(PLOTNIK_PATH), {});
    }
    ~Program() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // The signal handler is in place and the loop runs.
    bool Ready() {
        if (!process.waitForStarted(10000)) return false;
        const qint64 pid = process.processId();
        if (!QTest::qWaitFor([pid] { return CatchesSigterm(pid); }, 10000)) return false;
        QTest::qWait(300);
        return true;
    }
    // Only to the program while it runs: a pid of 0 would signal the whole group.
    void Send(int signalNumber) {
        const auto pid = static_cast<pid_t>(process.processId());
        if (process.state() == QProcess::Running && pid > 0) ::kill(pid, signalNumber);
    }
    QProcess process;
};

TEST_F(AppShell, ProgramEndsWithCodeZeroAndSavesOnTermIntAndHup) {
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        test::WriteBytes(QStringLiteral("funkcje.txt"), "x^2\nsin(x)");
        Program program(directory.path(), SIG_DFL);
        ASSERT_TRUE(program.Ready());
        program.Send(signalNumber);
        ASSERT_TRUE(program.process.waitForFinished(10000));
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(program.process.exitCode(), 0);
        EXPECT_EQ(test::ReadBytes(QStringLiteral("funkcje.txt")), QByteArray("x^2\r\nsin(x)\r\n"));
    }
}

TEST_F(AppShell, ProgramStartedIgnoringIntAndHupKeepsIgnoringThem) {
    test::WriteBytes(QStringLiteral("funkcje.txt"), "x^2\nsin(x)");
    Program program(directory.path(), SIG_IGN);
    ASSERT_TRUE(program.Ready());
    const quint64 ignored = SignalMask(program.process.processId(), "SigIgn");
    EXPECT_TRUE(HasSignal(ignored, SIGINT));
    EXPECT_TRUE(HasSignal(ignored, SIGHUP));
    program.Send(SIGHUP);
    program.Send(SIGINT);
    EXPECT_FALSE(program.process.waitForFinished(1000)) << "ended by an ignored signal";
    // SIGTERM still closes it, and the history is saved.
    program.Send(SIGTERM);
    ASSERT_TRUE(program.process.waitForFinished(10000));
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0);
    EXPECT_EQ(test::ReadBytes(QStringLiteral("funkcje.txt")), QByteArray("x^2\r\nsin(x)\r\n"));
}

TEST_F(AppShell, ProgramStartsOverAFifoOrADeviceAndLeavesThem) {
    struct Case {
        const char* description;
        int (*create)();
        mode_t kind;
    };
    const Case cases[] = {
        {"a FIFO", [] { return ::mkfifo("funkcje.txt", 0644); }, S_IFIFO},
        {"a link to /dev/zero", [] { return ::symlink("/dev/zero", "funkcje.txt"); }, S_IFLNK},
    };
    for (const Case& p : cases) {
        SCOPED_TRACE(p.description);
        QFile::remove(QStringLiteral("funkcje.txt"));
        ASSERT_EQ(p.create(), 0);
        Program program(directory.path(), SIG_DFL);
        // The handler is set once the window is built: the start went on.
        ASSERT_TRUE(program.Ready());
        program.Send(SIGTERM);
        ASSERT_TRUE(program.process.waitForFinished(10000));
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process.exitCode(), 0);
        struct stat st {};
        ASSERT_EQ(::lstat("funkcje.txt", &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, p.kind);
    }
}

} // namespace
