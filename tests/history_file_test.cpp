// The function history and its file "funkcje.txt": line breaks, NUL, the
// 100-entry limit, Windows-1250 bytes, the save at close and after each
// compute, failed saves, and files that are not what they seem (FIFOs,
// devices, links, over-long lines, unreadable or read-only files).
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

#include "function_history.h"
#include "history_file.h"
#include "window_support.h"

using testy::Bledy;
using testy::CzytajBajty;
using testy::OknoTest;
using testy::ZapiszBajty;

namespace {

QStringList Wpisy(const QComboBox* c) {
    return plotnik::HistoryEntries(c);
}

struct stat Stat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

QString CelLinku(const QString& path) {
    return QFile::symLinkTarget(path);
}

// System calls that fail as a disk can, in place of the real ones for one
// scope.
class Podmiana {
  public:
    explicit Podmiana(plotnik::HistoryFileCalls w) : stare_(plotnik::FileCalls()) {
        plotnik::FileCalls() = w;
    }
    ~Podmiana() { plotnik::FileCalls() = stare_; }
    Podmiana(const Podmiana&) = delete;
    Podmiana& operator=(const Podmiana&) = delete;

  private:
    plotnik::HistoryFileCalls stare_;
};

int gBlad = 0;
std::size_t gPrzeczytane = 0;

ssize_t CzytajZBledem(int, void*, std::size_t) {
    errno = gBlad;
    return -1;
}
ssize_t CzytajBezPamieci(int, void*, std::size_t) {
    throw std::bad_alloc();
}
ssize_t CzytajLiczac(int fd, void* buffer, std::size_t count) {
    const ssize_t n = ::read(fd, buffer, count);
    if (n > 0) gPrzeczytane += static_cast<std::size_t>(n);
    return n;
}
int SynchronizujZBledem(int) {
    errno = gBlad;
    return -1;
}

// Should opening the history block on a FIFO, this opens the FIFO's other
// end after a while, so that the test fails instead of hanging.
class StrazFifo {
  public:
    explicit StrazFifo(const QString& path)
        : sciezka_(QFile::encodeName(path).toStdString()), watek_([this] {
              std::unique_lock<std::mutex> blokada(mutex_);
              if (koniec_warunek_.wait_for(blokada, std::chrono::seconds(10), [this] { return koniec_; }))
                  return;
              zadzialala = true;
              const int fd = ::open(sciezka_.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~StrazFifo() {
        {
            std::lock_guard<std::mutex> blokada(mutex_);
            koniec_ = true;
        }
        koniec_warunek_.notify_all();
        watek_.join();
    }
    std::atomic<bool> zadzialala{false};

  private:
    std::string sciezka_;
    std::mutex mutex_;
    std::condition_variable koniec_warunek_;
    bool koniec_ = false;
    std::thread watek_;
};

struct PodzialLinii {
    std::string text;
    std::vector<std::string> lines;
};

TEST(PlikHistorii, LinesEndAtCrLfOrCrLfAndNulEndsTheText) {
    const PodzialLinii przypadki[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"sin(x)", {"sin(x)"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0a", 2), {}},
        {" x \t", {" x \t"}},
    };
    for (const PodzialLinii& p : przypadki)
        EXPECT_EQ(plotnik::SplitLines(p.text), p.lines) << p.text;
}

TEST(PlikHistorii, EveryEntryIsWrittenWithCrLf) {
    EXPECT_EQ(plotnik::JoinLines({}), "");
    EXPECT_EQ(plotnik::JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(PlikHistorii, AddingKeepsCaseInsensitiveEntriesAndAHundredAtMost) {
    testy::Aplikacja();
    QComboBox list;
    list.setEditable(true);
    list.setEditText(QStringLiteral("typed"));
    plotnik::AddToHistory(&list, QStringLiteral("sin(x)"));
    plotnik::AddToHistory(&list, QStringLiteral("x^2"));
    plotnik::AddToHistory(&list, QStringLiteral("SIN(X)"));
    EXPECT_EQ(Wpisy(&list), QStringList({QStringLiteral("x^2"), QStringLiteral("sin(x)")}));
    EXPECT_EQ(list.currentText(), QStringLiteral("typed"));
    for (int i = 0; i < 120; ++i)
        plotnik::AddToHistory(&list, QString::number(i));
    ASSERT_EQ(list.count(), 100);
    EXPECT_EQ(list.itemText(0), QStringLiteral("119"));
    EXPECT_EQ(list.itemText(99), QStringLiteral("20"));
    EXPECT_EQ(list.currentText(), QStringLiteral("typed"));
}

// The window built over a history file prepared beforehand.
class Historia : public OknoTest {
  protected:
    void PrzedOknem() override {
        if (!zawartosc.isNull()) ZapiszBajty(QStringLiteral("funkcje.txt"), zawartosc);
    }
    void Przebuduj(const QByteArray& bytes) {
        window.reset();
        zawartosc = bytes;
        Bledy().clear();
        PrzedOknem();
        window = std::make_unique<TFormWykresy>();
        window->show();
    }
    // The window built again once przygotuj has set up its directory.
    void ZbudujPo(const std::function<void()>& przygotuj) {
        window.reset();
        Bledy().clear();
        przygotuj();
        window = std::make_unique<TFormWykresy>();
        window->show();
    }
    void Wylicz(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    // Everything in the working directory, FIFOs and dangling links too.
    QStringList Pliki(const QString& podkatalog = QString()) const {
        return QDir(directory.filePath(podkatalog))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray zawartosc;
};

TEST_F(Historia, MissingFileGivesAnEmptyList) {
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    EXPECT_TRUE(Bledy().empty());
}

TEST_F(Historia, FirstHundredOfHundredFiftyLinesLoad) {
    QByteArray bytes;
    for (int i = 0; i < 150; ++i)
        bytes += "f" + QByteArray::number(i) + "\r\n";
    Przebuduj(bytes);
    ASSERT_EQ(window->ComboBoxfx()->count(), 100);
    EXPECT_EQ(window->ComboBoxfx()->itemText(0), QStringLiteral("f0"));
    EXPECT_EQ(window->ComboBoxfx()->itemText(99), QStringLiteral("f99"));
    // The list is there, the edit field starts empty.
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QString());
}

TEST_F(Historia, MixedLineEndsAndNul) {
    static const char zNul[] = "a\r\nb\nc\r\r\nd\0e\r\nf";
    Przebuduj(QByteArray(zNul, sizeof zNul - 1));
    EXPECT_EQ(Wpisy(window->ComboBoxfx()), QStringList({QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral("c"), QString(), QStringLiteral("d")}));
    Przebuduj("x^2\n\nlast without a break");
    EXPECT_EQ(Wpisy(window->ComboBoxfx()),
              QStringList({QStringLiteral("x^2"), QString(), QStringLiteral("last without a break")}));
}

TEST_F(Historia, UnreadableFileGivesAnEmptyListWithoutAMessage) {
    window.reset();
    // A directory in the file's place cannot be read, even by root.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("funkcje.txt")));
    window = std::make_unique<TFormWykresy>();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    EXPECT_TRUE(Bledy().empty());
    // Nor does the close complain or replace the directory.
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(Bledy().empty());
    EXPECT_TRUE(QFileInfo(Plik(QStringLiteral("funkcje.txt"))).isDir());
}

TEST_F(Historia, Windows1250FileRoundTripsByteForByte) {
    // Polish letters, and every other byte but the line breaks and NUL.
    QByteArray bytes = "\xBF\xF3\xB3\x9F \xB9\xEA\x9C\xE6\xF1 \xAF\xD3\xA3\x8F \xA5\xCA\x8C\xC6\xD1\r\n";
    QByteArray allOk;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') allOk += static_cast<char>(b);
    bytes += allOk + "\r\n";
    Przebuduj(bytes);
    ASSERT_EQ(window->ComboBoxfx()->count(), 2);
    EXPECT_EQ(window->ComboBoxfx()->itemText(0), QString::fromUtf8("żółź ąęśćń ŻÓŁŹ ĄĘŚĆŃ"));
    window->close();
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), bytes);
}

TEST_F(Historia, CloseSavesTheListNewestFirstWithCrLf) {
    Przebuduj("old\n");
    window->ComboBoxfx()->setEditText(QStringLiteral("2 * x"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    window->ComboBoxfx()->setEditText(QString::fromUtf8("żx"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    // The x history is never saved.
    EXPECT_GT(window->ComboBoxx()->count(), 0);
    window->close();
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray("\xBFx\r\n2*x\r\nold\r\n"));
    // A fresh window gets the list back.
    Przebuduj(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(Wpisy(window->ComboBoxfx()),
              QStringList({QString::fromUtf8("żx"), QStringLiteral("2*x"), QStringLiteral("old")}));
}

TEST_F(Historia, CharactersWithoutAByteAreSavedAsAQuestionMark) {
    // "€" has its byte 0x80; a Chinese character and an emoji (two UTF-16
    // units) have none and are one visible "?" each.
    const QString wpisane = QString::fromUtf8("x€中😀");
    Wylicz(wpisane);
    Wylicz(QStringLiteral("x+1"));
    window->close();
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray("x+1\r\nx\x80??\r\n"));
    // The list keeps the entry as typed for the session.
    EXPECT_EQ(window->ComboBoxfx()->itemText(1), wpisane);
    Przebuduj(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(Wpisy(window->ComboBoxfx()), QStringList({QStringLiteral("x+1"), QString::fromUtf8("x€??")}));
}

TEST_F(Historia, EmptyListSavesAnEmptyFile) {
    Przebuduj("a\r\n");
    window->ComboBoxfx()->clear();
    window->close();
    EXPECT_TRUE(QFileInfo::exists(Plik(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray());
}

TEST_F(Historia, FailedSaveKeepsTheOldFileWhole) {
    const QByteArray stary = "old one\r\nold two\r\n";
    Przebuduj(stary);
    for (int i = 0; i < 100; ++i)
        plotnik::AddToHistory(window->ComboBoxfx(), QStringLiteral("a long entry number %1 .....").arg(i));
    // A disk that fills up after 40 bytes: writes past it fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit stare{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &stare), 0);
    rlimit male = stare;
    male.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &male), 0);
    window->close();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &stare), 0);
    EXPECT_TRUE(Bledy().empty());
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), stary);
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList({QStringLiteral("funkcje.txt")}));
}

// What may not be read is not opened or is left after the open: the start
// neither blocks nor reads without end, and the save never replaces it.
TEST_F(Historia, FifoAndDevicesGiveAnEmptyHistoryAndStayAsTheyAre) {
    struct Przypadek {
        const char* description;
        std::function<void()> create;
        mode_t rodzaj;
    };
    const Przypadek przypadki[] = {
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("funkcje.txt", 0644), 0); }, S_IFIFO},
        {"a link to /dev/zero", [] { ASSERT_EQ(::symlink("/dev/zero", "funkcje.txt"), 0); }, S_IFLNK},
        {"a link to /dev/urandom", [] { ASSERT_EQ(::symlink("/dev/urandom", "funkcje.txt"), 0); }, S_IFLNK},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.description);
        window.reset();
        QFile::remove(Plik(QStringLiteral("funkcje.txt")));
        std::unique_ptr<StrazFifo> straz;
        ZbudujPo([&] {
            p.create();
            straz = std::make_unique<StrazFifo>(Plik(QStringLiteral("funkcje.txt")));
        });
        const bool zablokowany = straz->zadzialala;
        straz.reset();
        EXPECT_FALSE(zablokowany) << "the start blocked on the file";
        EXPECT_EQ(window->ComboBoxfx()->count(), 0);
        Wylicz(QStringLiteral("x+1"));
        window->close();
        EXPECT_TRUE(Bledy().empty());
        EXPECT_EQ(Stat(Plik(QStringLiteral("funkcje.txt"))).st_mode & S_IFMT, p.rodzaj);
        EXPECT_EQ(Pliki(), QStringList({QStringLiteral("funkcje.txt")}));
    }
}

TEST_F(Historia, LongLinesAreCutToWhatTheFunctionBoxHolds) {
    const int maks = plotnik::kMaxEntryLength;
    // The cut is what the box itself allows.
    EXPECT_EQ(window->ComboBoxfx()->lineEdit()->maxLength(), maks);
    const QByteArray dlugi(2000, 'a');
    const QByteArray rowny(maks, 'b');
    // Windows-1250 "ą": one byte, one character.
    const QByteArray polski(maks + 1, '\xB9');
    Przebuduj(dlugi + "\r\n" + rowny + "\n" + polski + "\rsin(x)");
    EXPECT_EQ(Wpisy(window->ComboBoxfx()),
              QStringList({QString(maks, QLatin1Char('a')), QString(maks, QLatin1Char('b')),
                           QString(maks, QChar(0x0105)), QStringLiteral("sin(x)")}));
    window->ComboBoxfx()->setCurrentIndex(0);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QString(maks, QLatin1Char('a')));
}

TEST_F(Historia, ReadingStopsAfterTheHundredthLineAndAtTheByteCap) {
    Podmiana liczenie({CzytajLiczac, ::fsync});
    // A hundred lines, then megabytes that do not matter.
    QByteArray sto;
    for (int i = 0; i < 100; ++i)
        sto += "f" + QByteArray::number(i) + "\r\n";
    gPrzeczytane = 0;
    Przebuduj(sto + QByteArray(3 << 20, 'z'));
    ASSERT_EQ(window->ComboBoxfx()->count(), 100);
    EXPECT_EQ(window->ComboBoxfx()->itemText(99), QStringLiteral("f99"));
    EXPECT_LT(gPrzeczytane, std::size_t{1} << 16);
    // One line longer than the cap: its start is the one entry, and what
    // follows the cap is never read.
    gPrzeczytane = 0;
    Przebuduj(QByteArray(static_cast<qsizetype>(plotnik::kMaxHistoryBytes) + 100, 'c') + "\r\nnext\r\n");
    EXPECT_EQ(Wpisy(window->ComboBoxfx()), QStringList({QString(plotnik::kMaxEntryLength, QLatin1Char('c'))}));
    EXPECT_EQ(gPrzeczytane, plotnik::kMaxHistoryBytes);
    EXPECT_TRUE(Bledy().empty());
}

TEST_F(Historia, FileThatCouldNotBeReadIsNeverReplacedInTheSession) {
    struct Przypadek {
        const char* description;
        plotnik::HistoryFileCalls calls;
        int error;
    };
    const Przypadek przypadki[] = {
        {"a read error", {CzytajZBledem, ::fsync}, EIO},
        {"out of memory", {CzytajBezPamieci, ::fsync}, 0},
    };
    const QByteArray stary = "keep me\r\n";
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.description);
        gBlad = p.error;
        {
            Podmiana awaria(p.calls);
            Przebuduj(stary);
        }
        // The window is there, its list empty, and nobody was told.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->ComboBoxfx()->count(), 0);
        // Neither a compute that changes the list nor the close replaces it.
        Wylicz(QStringLiteral("x+2"));
        EXPECT_EQ(Wpisy(window->ComboBoxfx()), QStringList({QStringLiteral("x+2")}));
        EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), stary);
        window->close();
        EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), stary);
        EXPECT_TRUE(Bledy().empty());
        EXPECT_EQ(Pliki(), QStringList({QStringLiteral("funkcje.txt")}));
    }
}

TEST_F(Historia, FailedSyncKeepsTheOldFile) {
    const QByteArray stary = "old\r\n";
    for (int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(error);
        Przebuduj(stary);
        gBlad = error;
        {
            Podmiana awaria({::read, SynchronizujZBledem});
            Wylicz(QStringLiteral("x+3"));
            window->close();
        }
        EXPECT_TRUE(Bledy().empty());
        EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), stary);
        EXPECT_EQ(Pliki(), QStringList({QStringLiteral("funkcje.txt")}));
    }
    // With a disk that syncs again, the same list is saved.
    Przebuduj(stary);
    Wylicz(QStringLiteral("x+3"));
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray("x+3\r\nold\r\n"));
}

TEST_F(Historia, SaveKeepsModeAndOwnerAndReplacesTheFileWhole) {
    const bool root = ::geteuid() == 0;
    const QString file = Plik(QStringLiteral("funkcje.txt"));
    ZbudujPo([&] {
        ZapiszBajty(file, "old\r\n");
        ASSERT_EQ(::chmod("funkcje.txt", 0640), 0);
        // Another user's file, as root may find it; otherwise our own.
        if (root) {
            ASSERT_EQ(::chown("funkcje.txt", 1234, 5678), 0);
        }
    });
    const struct stat przed = Stat(file);
    Wylicz(QStringLiteral("x+1"));
    EXPECT_EQ(CzytajBajty(file), QByteArray("x+1\r\nold\r\n"));
    const struct stat po = Stat(file);
    EXPECT_EQ(po.st_mode & 07777, 0640u);
    EXPECT_EQ(po.st_uid, przed.st_uid);
    EXPECT_EQ(po.st_gid, przed.st_gid);
    if (root) {
        EXPECT_EQ(po.st_uid, 1234u);
        EXPECT_EQ(po.st_gid, 5678u);
    }
    // A new file renamed over the old one, never the old one written in place.
    EXPECT_NE(po.st_ino, przed.st_ino);
}

TEST_F(Historia, NewFileGetsTheModeTheUmaskAllows) {
    const QString file = Plik(QStringLiteral("funkcje.txt"));
    for (const auto& [maska, tryb] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {0, 0666}}) {
        SCOPED_TRACE(maska);
        QFile::remove(file);
        Przebuduj(QByteArray());
        const mode_t stara = ::umask(maska);
        Wylicz(QStringLiteral("x+%1").arg(maska));
        ::umask(stara);
        EXPECT_EQ(Stat(file).st_mode & 07777, tryb);
    }
}

TEST_F(Historia, ReadOnlyFileIsNotReplacedEvenByRoot) {
    const QString file = Plik(QStringLiteral("funkcje.txt"));
    ZbudujPo([&] {
        ZapiszBajty(file, "ro\r\n");
        ASSERT_EQ(::chmod("funkcje.txt", 0444), 0);
    });
    // It is read as usual.
    EXPECT_EQ(Wpisy(window->ComboBoxfx()), QStringList({QStringLiteral("ro")}));
    Wylicz(QStringLiteral("x+4"));
    window->close();
    EXPECT_TRUE(Bledy().empty());
    EXPECT_EQ(CzytajBajty(file), QByteArray("ro\r\n"));
    EXPECT_EQ(Stat(file).st_mode & 07777, 0444u);
    EXPECT_EQ(Pliki(), QStringList({QStringLiteral("funkcje.txt")}));
}

TEST_F(Historia, OwnLinkIsFollowedAndItsTargetReplacedWhole) {
    const QString link = Plik(QStringLiteral("funkcje.txt"));
    ZbudujPo([&] {
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("dane")));
        ZapiszBajty(Plik(QStringLiteral("dane/historia.txt")), "t\r\n");
        // Relative: to the link's own directory.
        ASSERT_EQ(::symlink("dane/historia.txt", "funkcje.txt"), 0);
    });
    EXPECT_EQ(Wpisy(window->ComboBoxfx()), QStringList({QStringLiteral("t")}));
    Wylicz(QStringLiteral("x+5"));
    window->close();
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("dane/historia.txt"))), QByteArray("x+5\r\nt\r\n"));
    EXPECT_EQ(Stat(link).st_mode & S_IFMT, static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(CelLinku(link), Plik(QStringLiteral("dane/historia.txt")));
    EXPECT_EQ(Pliki(QStringLiteral("dane")), QStringList({QStringLiteral("historia.txt")}));

    // A link to a file not made yet: the file is made where it points.
    window.reset();
    ASSERT_TRUE(QFile::remove(link));
    ZbudujPo([&] { ASSERT_EQ(::symlink("dane/nowa.txt", "funkcje.txt"), 0); });
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    Wylicz(QStringLiteral("x+6"));
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("dane/nowa.txt"))), QByteArray("x+6\r\n"));
    EXPECT_EQ(Stat(link).st_mode & S_IFMT, static_cast<mode_t>(S_IFLNK));
}

TEST_F(Historia, LinkOfAnotherUserIsNeitherReadNorWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    const uid_t obcy = 1234;
    struct Przypadek {
        const char* description;
        std::function<void()> zasadz;
    };
    // A shared, sticky directory as /tmp is, and a file of another user's.
    const Przypadek przypadki[] = {
        {"the link itself",
         [&] {
             ASSERT_EQ(::symlink("wspolny/cudzy.txt", "funkcje.txt"), 0);
             ASSERT_EQ(::lchown("funkcje.txt", obcy, obcy), 0);
         }},
        {"a link on the way",
         [&] {
             ASSERT_EQ(::symlink("cudzy.txt", "wspolny/posredni"), 0);
             ASSERT_EQ(::lchown("wspolny/posredni", obcy, obcy), 0);
             ASSERT_EQ(::symlink("wspolny/posredni", "funkcje.txt"), 0);
         }},
    };
    const QByteArray cudzy = "not yours\r\n";
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.description);
        window.reset();
        QDir(Plik(QStringLiteral("wspolny"))).removeRecursively();
        QFile::remove(Plik(QStringLiteral("funkcje.txt")));
        ZbudujPo([&] {
            ASSERT_TRUE(QDir().mkdir(QStringLiteral("wspolny")));
            ASSERT_EQ(::chmod("wspolny", 01777), 0);
            ZapiszBajty(Plik(QStringLiteral("wspolny/cudzy.txt")), cudzy);
            ASSERT_EQ(::chown("wspolny/cudzy.txt", obcy, obcy), 0);
            p.zasadz();
        });
        EXPECT_EQ(window->ComboBoxfx()->count(), 0);
        Wylicz(QStringLiteral("x+7"));
        window->close();
        EXPECT_TRUE(Bledy().empty());
        EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("wspolny/cudzy.txt"))), cudzy);
        EXPECT_EQ(Stat(Plik(QStringLiteral("wspolny/cudzy.txt"))).st_uid, obcy);
        EXPECT_EQ(Stat(Plik(QStringLiteral("funkcje.txt"))).st_mode & S_IFMT, static_cast<mode_t>(S_IFLNK));
        EXPECT_EQ(Pliki(), QStringList({QStringLiteral("funkcje.txt"), QStringLiteral("wspolny")}));
    }
}

TEST_F(Historia, HardLinkKeepsItsOldContent) {
    ZbudujPo([&] {
        ZapiszBajty(Plik(QStringLiteral("funkcje.txt")), "old\r\n");
        ASSERT_EQ(::link("funkcje.txt", "kopia.txt"), 0);
    });
    Wylicz(QStringLiteral("x+8"));
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray("x+8\r\nold\r\n"));
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("kopia.txt"))), QByteArray("old\r\n"));
}

TEST_F(Historia, OldLeftoversOfInterruptedSavesAreRemovedAtStart) {
    struct Przypadek {
        const char* name;
        int wiek; // seconds
        bool usuniety;
        uid_t owner = ::geteuid();
        bool link = false;
    };
    const uid_t obcy = ::geteuid() == 0 ? 1234 : ::geteuid();
    const Przypadek przypadki[] = {
        {"funkcje.txt.Ab3xY9", 120, true},
        {"funkcje.txt.000000", 3600, true},
        // Maybe another instance saving right now.
        {"funkcje.txt.Ab3xY8", 10, false},
        // Not our naming pattern.
        {"funkcje.txt.Ab3x-9", 120, false},
        {"funkcje.txt.Ab3xY9Z", 120, false},
        {"funkcje.txt.Ab3x", 120, false},
        {"inne.txt.Ab3xY9", 120, false},
        {"funkcje.txtXAb3xY9", 120, false},
        // Another user's file, and a link, are not ours to remove.
        {"funkcje.txt.Obcy00", 120, obcy == ::geteuid(), obcy},
        {"funkcje.txt.Link00", 120, false, ::geteuid(), true},
    };
    ZbudujPo([&] {
        ZapiszBajty(Plik(QStringLiteral("funkcje.txt")), "kept\r\n");
        const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        for (const Przypadek& p : przypadki) {
            if (p.link) {
                ASSERT_EQ(::symlink("funkcje.txt", p.name), 0);
            } else {
                ZapiszBajty(Plik(QString::fromLatin1(p.name)), "partial");
                ASSERT_EQ(::chown(p.name, p.owner, static_cast<gid_t>(-1)), 0);
            }
            const timespec czasy[2] = {{now - p.wiek, 0}, {now - p.wiek, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, p.name, czasy, AT_SYMLINK_NOFOLLOW), 0);
        }
    });
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Pliki().contains(QString::fromLatin1(p.name)), !p.usuniety) << p.name;
    EXPECT_EQ(Wpisy(window->ComboBoxfx()), QStringList({QStringLiteral("kept")}));
}

TEST_F(Historia, EveryComputeThatChangesTheListSavesIt) {
    const QString file = Plik(QStringLiteral("funkcje.txt"));
    Przebuduj("old\n");
    Wylicz(QStringLiteral("2 * x"));
    EXPECT_EQ(CzytajBajty(file), QByteArray("2*x\r\nold\r\n"));
    const ino_t pierwszy = Stat(file).st_ino;
    // Already there ignoring case: the list is as it was, so is the file.
    Wylicz(QStringLiteral("2*X"));
    EXPECT_EQ(Stat(file).st_ino, pierwszy);
    // An empty text changes nothing either.
    Wylicz(QStringLiteral("  "));
    EXPECT_EQ(Stat(file).st_ino, pierwszy);
    Wylicz(QString::fromUtf8("ż^2"));
    EXPECT_EQ(CzytajBajty(file), QByteArray("\xBF^2\r\n2*x\r\nold\r\n"));
    // The close writes the same file.
    window->close();
    EXPECT_EQ(CzytajBajty(file), QByteArray("\xBF^2\r\n2*x\r\nold\r\n"));
}

// A file its owner may write but not read (mode 200), in a directory anyone
// may write: the history starts empty and the compute leaves the file alone.
// Root reads every file, so the window runs as another user then.
TEST_F(Historia, FileItsOwnerMayNotReadIsLeftAlone) {
    const bool root = ::geteuid() == 0;
    const uid_t kto = root ? 65534 : ::geteuid();
    const QString file = Plik(QStringLiteral("funkcje.txt"));
    ZapiszBajty(file, "secret\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(directory.path()).constData(), 0777), 0);
    ASSERT_EQ(::chown("funkcje.txt", kto, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod("funkcje.txt", 0200), 0);
    // The other user runs a copy of the helper: the build tree may lie in a
    // directory only its owner can enter (a clone in root's home, say).
    QTemporaryDir helperDir;
    ASSERT_TRUE(helperDir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(helperDir.path()).constData(), 0755), 0);
    const QString helper = helperDir.filePath(QStringLiteral("history_kill_child"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLOTNIK_HISTORY_KILL_PATH), helper));
    ASSERT_EQ(::chmod(QFile::encodeName(helper).constData(), 0755), 0);
    QProcess dziecko;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    dziecko.setProcessEnvironment(srodowisko);
    dziecko.setWorkingDirectory(directory.path());
    if (root)
        dziecko.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        });
    dziecko.start(helper, {QStringLiteral("2*x")});
    ASSERT_TRUE(dziecko.waitForFinished(20000)) << dziecko.errorString().toStdString();
    EXPECT_EQ(dziecko.exitStatus(), QProcess::CrashExit) << dziecko.readAllStandardError().toStdString();
    const struct stat st = Stat(file);
    EXPECT_EQ(st.st_mode & 07777, 0200u);
    EXPECT_EQ(st.st_uid, kto);
    ASSERT_EQ(::chmod("funkcje.txt", 0600), 0);
    EXPECT_EQ(CzytajBajty(file), QByteArray("secret\r\n"));
    EXPECT_EQ(Pliki(), QStringList({QStringLiteral("funkcje.txt")}));
}

TEST_F(Historia, HistorySavedByAComputeSurvivesKill) {
    // A process of its own computes and is killed at once: no close runs.
    ZapiszBajty(Plik(QStringLiteral("funkcje.txt")), "old\n");
    QProcess dziecko;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    dziecko.setProcessEnvironment(srodowisko);
    dziecko.setWorkingDirectory(directory.path());
    dziecko.start(QStringLiteral(PLOTNIK_HISTORY_KILL_PATH),
                  {QStringLiteral("2*x"), QStringLiteral("sin(x)")});
    ASSERT_TRUE(dziecko.waitForFinished(20000)) << dziecko.errorString().toStdString();
    EXPECT_EQ(dziecko.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(CzytajBajty(Plik(QStringLiteral("funkcje.txt"))), QByteArray("sin(x)\r\n2*x\r\nold\r\n"));
}

} // namespace
