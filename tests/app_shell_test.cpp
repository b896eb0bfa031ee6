// The application shell: the error box's text, failures in events caught at
// notify while the program goes on, the entry routine with a failing and a
// closing main window, and the real program's exit code on SIGTERM/SIGINT.
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <stdexcept>
#include <sys/types.h>

#include "engine/faults.h"
#include "window_support.h"

using testy::Bledy;

namespace {

TEST(OknoBledu, PeriodIsAddedAfterACharacterAboveTheDot) {
    const std::pair<const char*, const char*> przypadki[] = {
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
    for (const auto& [komunikat, tekst] : przypadki)
        EXPECT_EQ(plotnik::TekstBledu(QString::fromUtf8(komunikat)), QString::fromUtf8(tekst)) << komunikat;
}

// A widget whose handlers fail the way a handler of the program can.
class Zawodny : public QWidget {
  public:
    int obsluzone = 0;

  protected:
    void mousePressEvent(QMouseEvent*) override { throw plotnik::EOverflow(); }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_A) throw plotnik::EZeroDivide();
        if (e->key() == Qt::Key_B) throw std::runtime_error("not one of ours");
        ++obsluzone;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (rzucajWMalowaniu) throw plotnik::ERangeError();
    }

  public:
    bool rzucajWMalowaniu = false;
};

TEST(Powiadamianie, FailureInAnEventReachesTheErrorBoxAndTheProgramGoesOn) {
    testy::Aplikacja();
    Bledy().clear();
    Zawodny w;
    w.resize(50, 50);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QTest::mouseClick(&w, Qt::LeftButton);
    ASSERT_EQ(Bledy().size(), 1u);
    EXPECT_EQ(Bledy()[0].tytul, QStringLiteral("Plotnik"));
    EXPECT_EQ(Bledy()[0].tekst, QStringLiteral("Floating point overflow."));

    QTest::keyClick(&w, Qt::Key_A);
    QTest::keyClick(&w, Qt::Key_B);
    ASSERT_EQ(Bledy().size(), 3u);
    EXPECT_EQ(Bledy()[1].tekst, QStringLiteral("Floating point division by zero."));
    EXPECT_EQ(Bledy()[2].tekst, QString());

    w.rzucajWMalowaniu = true;
    w.repaint();
    ASSERT_EQ(Bledy().size(), 4u);
    EXPECT_EQ(Bledy()[3].tekst, QString());
    w.rzucajWMalowaniu = false;

    // The next input is taken as usual, and so are timers.
    QTest::keyClick(&w, Qt::Key_C);
    EXPECT_EQ(w.obsluzone, 1);
    bool czasomierz = false;
    QTimer::singleShot(0, [&] { czasomierz = true; });
    QTRY_VERIFY(czasomierz);
    EXPECT_EQ(Bledy().size(), 4u);
}

// A main window whose construction fails after the window itself began.
class NieudaneOkno : public TFormWykresy {
  public:
    explicit NieudaneOkno(bool& widzialSiebie) {
        widzialSiebie = FormWykresy == this;
        throw plotnik::EOverflow();
    }
};

class Uruchamianie : public testy::OknoTest {
  protected:
    void SetUp() override {
        testy::Aplikacja();
        Bledy().clear();
        ASSERT_TRUE(katalog.isValid());
        poprzedni = QDir::currentPath();
        QDir::setCurrent(katalog.path());
    }
};

TEST_F(Uruchamianie, FailingConstructionShowsItsMessageAndNoWindow) {
    bool widzialSiebie = false;
    const int kod = plotnik::Uruchom(
        [&]() -> std::unique_ptr<QWidget> { return std::make_unique<NieudaneOkno>(widzialSiebie); });
    EXPECT_EQ(kod, 0);
    EXPECT_TRUE(widzialSiebie);
    EXPECT_EQ(FormWykresy, nullptr);
    ASSERT_EQ(Bledy().size(), 1u);
    EXPECT_EQ(Bledy()[0].tekst, QStringLiteral("Floating point overflow."));
    for (const QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();

    // A failure that is not one of the program's shows an empty box.
    Bledy().clear();
    EXPECT_EQ(plotnik::Uruchom([]() -> std::unique_ptr<QWidget> { throw 42; }), 0);
    ASSERT_EQ(Bledy().size(), 1u);
    EXPECT_EQ(Bledy()[0].tekst, QString());
}

TEST_F(Uruchamianie, SignalClosesTheWindowAsTheUserWouldAndSavesTheHistory) {
    for (int sygnal : {SIGTERM, SIGINT}) {
        testy::ZapiszBajty(QStringLiteral("funkcje.txt"), "a\nb");
        bool pokazane = false;
        // Should the signal be lost, the window is closed anyway and the
        // file check below fails rather than the run hanging.
        QTimer straz;
        straz.setSingleShot(true);
        QObject::connect(&straz, &QTimer::timeout, [] {
            if (FormWykresy) FormWykresy->close();
        });
        straz.start(5000);
        QTimer::singleShot(50, [&] {
            pokazane = FormWykresy && FormWykresy->isVisible();
            std::raise(sygnal);
        });
        const int kod = plotnik::Uruchom([] { return std::make_unique<TFormWykresy>(); });
        EXPECT_TRUE(straz.isActive()) << "the signal did not close the window";
        EXPECT_EQ(kod, 0);
        EXPECT_TRUE(pokazane);
        EXPECT_EQ(FormWykresy, nullptr);
        EXPECT_EQ(testy::CzytajBajty(QStringLiteral("funkcje.txt")), QByteArray("a\r\nb\r\n")) << sygnal;
    }
}

// True once the process catches SIGTERM: its handler is in place.
bool LapieSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linia : status.readAll().split('\n'))
        if (linia.startsWith("SigCgt:"))
            return (linia.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

TEST_F(Uruchamianie, ProgramEndsWithCodeZeroAndSavesOnTermAndInt) {
    for (int sygnal : {SIGTERM, SIGINT}) {
        testy::ZapiszBajty(QStringLiteral("funkcje.txt"), "x^2\nsin(x)");
        QProcess program;
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(srodowisko);
        program.setWorkingDirectory(katalog.path());
        program.start(QStringLiteral(PLOTNIK_PATH), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(LapieSigterm(program.processId()), 10000);
        // The loop runs once the window has been shown.
        QTest::qWait(300);
        ::kill(static_cast<pid_t>(program.processId()), sygnal);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << sygnal;
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(testy::CzytajBajty(QStringLiteral("funkcje.txt")), QByteArray("x^2\r\nsin(x)\r\n"));
    }
}

} // namespace
