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

using test::Errors;
using test::ReadBytes;
using test::WindowTest;
using test::WriteBytes;

namespace {

QStringList Entries(const QComboBox* c) {
    return plotnik::HistoryEntries(c);
}

struct stat Stat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

QString LinkTarget(const QString& path) {
    return QFile::symLinkTarget(path);
}

// System calls that fail as a disk can, in place of the real ones for one
// scope.
class Substitute {
  public:
    explicit Substitute(plotnik::HistoryFileCalls w) : saved_(plotnik::FileCalls()) {
        plotnik::FileCalls() = w;
    }
    ~Substitute() { plotnik::FileCalls() = saved_; }
    Substitute(const Substitute&) = delete;
    Substitute& operator=(const Substitute&) = delete;

  private:
    plotnik::HistoryFileCalls saved_;
};

int gError = 0;
std::size_t gBytesRead = 0;

ssize_t ReadWithError(int, void*, std::size_t) {
    errno = gError;
    return -1;
}
ssize_t ReadWithoutMemory(int, void*, std::size_t) {
    throw std::bad_alloc();
}
ssize_t ReadCounting(int fd, void* buffer, std::size_t count) {
    const ssize_t n = ::read(fd, buffer, count);
    if (n > 0) gBytesRead += static_cast<std::size_t>(n);
    return n;
}
int SyncWithError(int) {
    errno = gError;
    return -1;
}

// Should opening the history block on a FIFO, this opens the FIFO's other
// end after a while, so that the test fails instead of hanging.
class FifoGuard {
  public:
    explicit FifoGuard(const QString& path)
        : path_(QFile::encodeName(path).toStdString()), thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (doneCondition_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
              fired = true;
              const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~FifoGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        doneCondition_.notify_all();
        thread_.join();
    }
    std::atomic<bool> fired{false};

  private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable doneCondition_;
    bool done_ = false;
    std::thread thread_;
};

struct LineSplit {
    std::string text;
    std::vector<std::string> lines;
};

TEST(HistoryFileFormat, LinesEndAtCrLfOrCrLfAndNulEndsTheText) {
    const LineSplit cases[] = {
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
    for (const LineSplit& p : cases)
        EXPECT_EQ(plotnik::SplitLines(p.text), p.lines) << p.text;
}

TEST(HistoryFileFormat, EveryEntryIsWrittenWithCrLf) {
    EXPECT_EQ(plotnik::JoinLines({}), "");
    EXPECT_EQ(plotnik::JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(HistoryFileFormat, AddingKeepsCaseInsensitiveEntriesAndAHundredAtMost) {
    test::App();
    QComboBox list;
    list.setEditable(true);
    list.setEditText(QStringLiteral("typed"));
    plotnik::AddToHistory(&list, QStringLiteral("sin(x)"));
    plotnik::AddToHistory(&list, QStringLiteral("x^2"));
    plotnik::AddToHistory(&list, QStringLiteral("SIN(X)"));
    EXPECT_EQ(Entries(&list), QStringList({QStringLiteral("x^2"), QStringLiteral("sin(x)")}));
    EXPECT_EQ(list.currentText(), QStringLiteral("typed"));
    for (int i = 0; i < 120; ++i)
        plotnik::AddToHistory(&list, QString::number(i));
    ASSERT_EQ(list.count(), 100);
    EXPECT_EQ(list.itemText(0), QStringLiteral("119"));
    EXPECT_EQ(list.itemText(99), QStringLiteral("20"));
    EXPECT_EQ(list.currentText(), QStringLiteral("typed"));
}

// The window built over a history file prepared beforehand.
class HistoryFile : public WindowTest {
  protected:
    void BeforeWindow() override {
        if (!contents.isNull()) WriteBytes(QStringLiteral("funkcje.txt"), contents);
    }
    void Rebuild(const QByteArray& bytes) {
        window.reset();
        contents = bytes;
        Errors().clear();
        BeforeWindow();
        window = std::make_unique<TFormWykresy>();
        window->show();
    }
    // The window built again once prepare has set up its directory.
    void BuildAfter(const std::function<void()>& prepare) {
        window.reset();
        Errors().clear();
        prepare();
        window = std::make_unique<TFormWykresy>();
        window->show();
    }
    void Compute(const QString& f) {
        window->ComboBoxfx()->setEditText(f);
        QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    }
    // Everything in the working directory, FIFOs and dangling links too.
    QStringList Files(const QString& subdirectory = QString()) const {
        return QDir(directory.filePath(subdirectory))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray contents;
};

TEST_F(HistoryFile, MissingFileGivesAnEmptyList) {
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HistoryFile, FirstHundredOfHundredFiftyLinesLoad) {
    QByteArray bytes;
    for (int i = 0; i < 150; ++i)
        bytes += "f" + QByteArray::number(i) + "\r\n";
    Rebuild(bytes);
    ASSERT_EQ(window->ComboBoxfx()->count(), 100);
    EXPECT_EQ(window->ComboBoxfx()->itemText(0), QStringLiteral("f0"));
    EXPECT_EQ(window->ComboBoxfx()->itemText(99), QStringLiteral("f99"));
    // The list is there, the edit field starts empty.
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QString());
}

TEST_F(HistoryFile, MixedLineEndsAndNul) {
    static const char withNul[] = "a\r\nb\nc\r\r\nd\0e\r\nf";
    Rebuild(QByteArray(withNul, sizeof withNul - 1));
    EXPECT_EQ(Entries(window->ComboBoxfx()),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString(),
                           QStringLiteral("d")}));
    Rebuild("x^2\n\nlast without a break");
    EXPECT_EQ(Entries(window->ComboBoxfx()),
              QStringList({QStringLiteral("x^2"), QString(), QStringLiteral("last without a break")}));
}

TEST_F(HistoryFile, UnreadableFileGivesAnEmptyListWithoutAMessage) {
    window.reset();
    // A directory in the file's place cannot be read, even by root.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("funkcje.txt")));
    window = std::make_unique<TFormWykresy>();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    EXPECT_TRUE(Errors().empty());
    // Nor does the close complain or replace the directory.
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(QFileInfo(FilePath(QStringLiteral("funkcje.txt"))).isDir());
}

TEST_F(HistoryFile, Windows1250FileRoundTripsByteForByte) {
    // Polish letters, and every other byte but the line breaks and NUL.
    QByteArray bytes = "\xBF\xF3\xB3\x9F \xB9\xEA\x9C\xE6\xF1 \xAF\xD3\xA3\x8F \xA5\xCA\x8C\xC6\xD1\r\n";
    QByteArray allOk;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') allOk += static_cast<char>(b);
    bytes += allOk + "\r\n";
    Rebuild(bytes);
    ASSERT_EQ(window->ComboBoxfx()->count(), 2);
    EXPECT_EQ(window->ComboBoxfx()->itemText(0), QString::fromUtf8("żółź ąęśćń ŻÓŁŹ ĄĘŚĆŃ"));
    window->close();
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), bytes);
}

TEST_F(HistoryFile, CloseSavesTheListNewestFirstWithCrLf) {
    Rebuild("old\n");
    window->ComboBoxfx()->setEditText(QStringLiteral("2 * x"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    window->ComboBoxfx()->setEditText(QString::fromUtf8("żx"));
    QTest::mouseClick(window->Wylicz(), Qt::LeftButton);
    // The x history is never saved.
    EXPECT_GT(window->ComboBoxx()->count(), 0);
    window->close();
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), QByteArray("\xBFx\r\n2*x\r\nold\r\n"));
    // A fresh window gets the list back.
    Rebuild(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(Entries(window->ComboBoxfx()),
              QStringList({QString::fromUtf8("żx"), QStringLiteral("2*x"), QStringLiteral("old")}));
}

TEST_F(HistoryFile, CharactersWithoutAByteAreSavedAsAQuestionMark) {
    // "€" has its byte 0x80; a Chinese character and an emoji (two UTF-16
    // units) have none and are one visible "?" each.
    const QString typed = QString::fromUtf8("x€中😀");
    Compute(typed);
    Compute(QStringLiteral("x+1"));
    window->close();
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), QByteArray("x+1\r\nx\x80??\r\n"));
    // The list keeps the entry as typed for the session.
    EXPECT_EQ(window->ComboBoxfx()->itemText(1), typed);
    Rebuild(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(Entries(window->ComboBoxfx()), QStringList({QStringLiteral("x+1"), QString::fromUtf8("x€??")}));
}

TEST_F(HistoryFile, EmptyListSavesAnEmptyFile) {
    Rebuild("a\r\n");
    window->ComboBoxfx()->clear();
    window->close();
    EXPECT_TRUE(QFileInfo::exists(FilePath(QStringLiteral("funkcje.txt"))));
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), QByteArray());
}

TEST_F(HistoryFile, FailedSaveKeepsTheOldFileWhole) {
    const QByteArray old = "old one\r\nold two\r\n";
    Rebuild(old);
    for (int i = 0; i < 100; ++i)
        plotnik::AddToHistory(window->ComboBoxfx(), QStringLiteral("a long entry number %1 .....").arg(i));
    // A disk that fills up after 40 bytes: writes past it fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    window->close();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), old);
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList({QStringLiteral("funkcje.txt")}));
}

// What may not be read is not opened or is left after the open: the start
// neither blocks nor reads without end, and the save never replaces it.
TEST_F(HistoryFile, FifoAndDevicesGiveAnEmptyHistoryAndStayAsTheyAre) {
    struct Case {
        const char* description;
        std::function<void()> create;
        mode_t kind;
    };
    const Case cases[] = {
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("funkcje.txt", 0644), 0); }, S_IFIFO},
        {"a link to /dev/zero", [] { ASSERT_EQ(::symlink("/dev/zero", "funkcje.txt"), 0); }, S_IFLNK},
        {"a link to /dev/urandom", [] { ASSERT_EQ(::symlink("/dev/urandom", "funkcje.txt"), 0); }, S_IFLNK},
    };
    for (const Case& p : cases) {
        SCOPED_TRACE(p.description);
        window.reset();
        QFile::remove(FilePath(QStringLiteral("funkcje.txt")));
        std::unique_ptr<FifoGuard> guard;
        BuildAfter([&] {
            p.create();
            guard = std::make_unique<FifoGuard>(FilePath(QStringLiteral("funkcje.txt")));
        });
        const bool blocked = guard->fired;
        guard.reset();
        EXPECT_FALSE(blocked) << "the start blocked on the file";
        EXPECT_EQ(window->ComboBoxfx()->count(), 0);
        Compute(QStringLiteral("x+1"));
        window->close();
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(Stat(FilePath(QStringLiteral("funkcje.txt"))).st_mode & S_IFMT, p.kind);
        EXPECT_EQ(Files(), QStringList({QStringLiteral("funkcje.txt")}));
    }
}

TEST_F(HistoryFile, LongLinesAreCutToWhatTheFunctionBoxHolds) {
    const int limit = plotnik::kMaxBoxText;
    // The cut is what the box itself allows.
    EXPECT_EQ(window->ComboBoxfx()->lineEdit()->maxLength(), limit);
    const QByteArray longLine(2000, 'a');
    const QByteArray equal(limit, 'b');
    // Windows-1250 "ą": one byte, one character.
    const QByteArray polish(limit + 1, '\xB9');
    Rebuild(longLine + "\r\n" + equal + "\n" + polish + "\rsin(x)");
    EXPECT_EQ(Entries(window->ComboBoxfx()),
              QStringList({QString(limit, QLatin1Char('a')), QString(limit, QLatin1Char('b')),
                           QString(limit, QChar(0x0105)), QStringLiteral("sin(x)")}));
    window->ComboBoxfx()->setCurrentIndex(0);
    EXPECT_EQ(window->ComboBoxfx()->currentText(), QString(limit, QLatin1Char('a')));
}

TEST_F(HistoryFile, ReadingStopsAfterTheHundredthLineAndAtTheByteCap) {
    Substitute counting({ReadCounting, ::fsync});
    // A hundred lines, then megabytes that do not matter.
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred += "f" + QByteArray::number(i) + "\r\n";
    gBytesRead = 0;
    Rebuild(hundred + QByteArray(3 << 20, 'z'));
    ASSERT_EQ(window->ComboBoxfx()->count(), 100);
    EXPECT_EQ(window->ComboBoxfx()->itemText(99), QStringLiteral("f99"));
    EXPECT_LT(gBytesRead, std::size_t{1} << 16);
    // One line longer than the cap: its start is the one entry, and what
    // follows the cap is never read.
    gBytesRead = 0;
    Rebuild(QByteArray(static_cast<qsizetype>(plotnik::kMaxHistoryBytes) + 100, 'c') + "\r\nnext\r\n");
    EXPECT_EQ(Entries(window->ComboBoxfx()), QStringList({QString(plotnik::kMaxBoxText, QLatin1Char('c'))}));
    EXPECT_EQ(gBytesRead, plotnik::kMaxHistoryBytes);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HistoryFile, FileThatCouldNotBeReadIsNeverReplacedInTheSession) {
    struct Case {
        const char* description;
        plotnik::HistoryFileCalls calls;
        int error;
    };
    const Case cases[] = {
        {"a read error", {ReadWithError, ::fsync}, EIO},
        {"out of memory", {ReadWithoutMemory, ::fsync}, 0},
    };
    const QByteArray old = "keep me\r\n";
    for (const Case& p : cases) {
        SCOPED_TRACE(p.description);
        gError = p.error;
        {
            Substitute failure(p.calls);
            Rebuild(old);
        }
        // The window is there, its list empty, and nobody was told.
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->ComboBoxfx()->count(), 0);
        // Neither a compute that changes the list nor the close replaces it.
        Compute(QStringLiteral("x+2"));
        EXPECT_EQ(Entries(window->ComboBoxfx()), QStringList({QStringLiteral("x+2")}));
        EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), old);
        window->close();
        EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), old);
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(Files(), QStringList({QStringLiteral("funkcje.txt")}));
    }
}

TEST_F(HistoryFile, FailedSyncKeepsTheOldFile) {
    const QByteArray old = "old\r\n";
    for (int error : {EIO, ENOSPC}) {
        SCOPED_TRACE(error);
        Rebuild(old);
        gError = error;
        {
            Substitute failure({::read, SyncWithError});
            Compute(QStringLiteral("x+3"));
            window->close();
        }
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), old);
        EXPECT_EQ(Files(), QStringList({QStringLiteral("funkcje.txt")}));
    }
    // With a disk that syncs again, the same list is saved.
    Rebuild(old);
    Compute(QStringLiteral("x+3"));
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), QByteArray("x+3\r\nold\r\n"));
}

TEST_F(HistoryFile, SaveKeepsModeAndOwnerAndReplacesTheFileWhole) {
    const bool root = ::geteuid() == 0;
    const QString file = FilePath(QStringLiteral("funkcje.txt"));
    BuildAfter([&] {
        WriteBytes(file, "old\r\n");
        ASSERT_EQ(::chmod("funkcje.txt", 0640), 0);
        // Another user's file, as root may find it; otherwise our own.
        if (root) {
            ASSERT_EQ(::chown("funkcje.txt", 1234, 5678), 0);
        }
    });
    const struct stat before = Stat(file);
    Compute(QStringLiteral("x+1"));
    EXPECT_EQ(ReadBytes(file), QByteArray("x+1\r\nold\r\n"));
    const struct stat after = Stat(file);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, 1234u);
        EXPECT_EQ(after.st_gid, 5678u);
    }
    // A new file renamed over the old one, never the old one written in place.
    EXPECT_NE(after.st_ino, before.st_ino);
}

TEST_F(HistoryFile, NewFileGetsTheModeTheUmaskAllows) {
    const QString file = FilePath(QStringLiteral("funkcje.txt"));
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {0, 0666}}) {
        SCOPED_TRACE(mask);
        QFile::remove(file);
        Rebuild(QByteArray());
        const mode_t old = ::umask(mask);
        Compute(QStringLiteral("x+%1").arg(mask));
        ::umask(old);
        EXPECT_EQ(Stat(file).st_mode & 07777, mode);
    }
}

TEST_F(HistoryFile, ReadOnlyFileIsNotReplacedEvenByRoot) {
    const QString file = FilePath(QStringLiteral("funkcje.txt"));
    BuildAfter([&] {
        WriteBytes(file, "ro\r\n");
        ASSERT_EQ(::chmod("funkcje.txt", 0444), 0);
    });
    // It is read as usual.
    EXPECT_EQ(Entries(window->ComboBoxfx()), QStringList({QStringLiteral("ro")}));
    Compute(QStringLiteral("x+4"));
    window->close();
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(ReadBytes(file), QByteArray("ro\r\n"));
    EXPECT_EQ(Stat(file).st_mode & 07777, 0444u);
    EXPECT_EQ(Files(), QStringList({QStringLiteral("funkcje.txt")}));
}

TEST_F(HistoryFile, OwnLinkIsFollowedAndItsTargetReplacedWhole) {
    const QString link = FilePath(QStringLiteral("funkcje.txt"));
    BuildAfter([&] {
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("dane")));
        WriteBytes(FilePath(QStringLiteral("dane/historia.txt")), "t\r\n");
        // Relative: to the link's own directory.
        ASSERT_EQ(::symlink("dane/historia.txt", "funkcje.txt"), 0);
    });
    EXPECT_EQ(Entries(window->ComboBoxfx()), QStringList({QStringLiteral("t")}));
    Compute(QStringLiteral("x+5"));
    window->close();
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("dane/historia.txt"))), QByteArray("x+5\r\nt\r\n"));
    EXPECT_EQ(Stat(link).st_mode & S_IFMT, static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(LinkTarget(link), FilePath(QStringLiteral("dane/historia.txt")));
    EXPECT_EQ(Files(QStringLiteral("dane")), QStringList({QStringLiteral("historia.txt")}));

    // A link to a file not made yet: the file is made where it points.
    window.reset();
    ASSERT_TRUE(QFile::remove(link));
    BuildAfter([&] { ASSERT_EQ(::symlink("dane/nowa.txt", "funkcje.txt"), 0); });
    EXPECT_EQ(window->ComboBoxfx()->count(), 0);
    Compute(QStringLiteral("x+6"));
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("dane/nowa.txt"))), QByteArray("x+6\r\n"));
    EXPECT_EQ(Stat(link).st_mode & S_IFMT, static_cast<mode_t>(S_IFLNK));
}

TEST_F(HistoryFile, LinkOfAnotherUserIsNeitherReadNorWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    const uid_t foreign = 1234;
    struct Case {
        const char* description;
        std::function<void()> plant;
    };
    // A shared, sticky directory as /tmp is, and a file of another user's.
    const Case cases[] = {
        {"the link itself",
         [&] {
             ASSERT_EQ(::symlink("wspolny/cudzy.txt", "funkcje.txt"), 0);
             ASSERT_EQ(::lchown("funkcje.txt", foreign, foreign), 0);
         }},
        {"a link on the way",
         [&] {
             ASSERT_EQ(::symlink("cudzy.txt", "wspolny/posredni"), 0);
             ASSERT_EQ(::lchown("wspolny/posredni", foreign, foreign), 0);
             ASSERT_EQ(::symlink("wspolny/posredni", "funkcje.txt"), 0);
         }},
    };
    const QByteArray foreignContents = "not yours\r\n";
    for (const Case& p : cases) {
        SCOPED_TRACE(p.description);
        window.reset();
        QDir(FilePath(QStringLiteral("wspolny"))).removeRecursively();
        QFile::remove(FilePath(QStringLiteral("funkcje.txt")));
        BuildAfter([&] {
            ASSERT_TRUE(QDir().mkdir(QStringLiteral("wspolny")));
            ASSERT_EQ(::chmod("wspolny", 01777), 0);
            WriteBytes(FilePath(QStringLiteral("wspolny/cudzy.txt")), foreignContents);
            ASSERT_EQ(::chown("wspolny/cudzy.txt", foreign, foreign), 0);
            p.plant();
        });
        EXPECT_EQ(window->ComboBoxfx()->count(), 0);
        Compute(QStringLiteral("x+7"));
        window->close();
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("wspolny/cudzy.txt"))), foreignContents);
        EXPECT_EQ(Stat(FilePath(QStringLiteral("wspolny/cudzy.txt"))).st_uid, foreign);
        EXPECT_EQ(Stat(FilePath(QStringLiteral("funkcje.txt"))).st_mode & S_IFMT,
                  static_cast<mode_t>(S_IFLNK));
        EXPECT_EQ(Files(), QStringList({QStringLiteral("funkcje.txt"), QStringLiteral("wspolny")}));
    }
}

TEST_F(HistoryFile, HardLinkKeepsItsOldContent) {
    BuildAfter([&] {
        WriteBytes(FilePath(QStringLiteral("funkcje.txt")), "old\r\n");
        ASSERT_EQ(::link("funkcje.txt", "kopia.txt"), 0);
    });
    Compute(QStringLiteral("x+8"));
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), QByteArray("x+8\r\nold\r\n"));
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("kopia.txt"))), QByteArray("old\r\n"));
}

TEST_F(HistoryFile, OldLeftoversOfInterruptedSavesAreRemovedAtStart) {
    struct Case {
        const char* name;
        int age; // seconds
        bool removed;
        uid_t owner = ::geteuid();
        bool link = false;
    };
    const uid_t foreign = ::geteuid() == 0 ? 1234 : ::geteuid();
    const Case cases[] = {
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
        {"funkcje.txt.Obcy00", 120, foreign == ::geteuid(), foreign},
        {"funkcje.txt.Link00", 120, false, ::geteuid(), true},
    };
    BuildAfter([&] {
        WriteBytes(FilePath(QStringLiteral("funkcje.txt")), "kept\r\n");
        const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        for (const Case& p : cases) {
            if (p.link) {
                ASSERT_EQ(::symlink("funkcje.txt", p.name), 0);
            } else {
                WriteBytes(FilePath(QString::fromLatin1(p.name)), "partial");
                ASSERT_EQ(::chown(p.name, p.owner, static_cast<gid_t>(-1)), 0);
            }
            const timespec times[2] = {{now - p.age, 0}, {now - p.age, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, p.name, times, AT_SYMLINK_NOFOLLOW), 0);
        }
    });
    for (const Case& p : cases)
        EXPECT_EQ(Files().contains(QString::fromLatin1(p.name)), !p.removed) << p.name;
    EXPECT_EQ(Entries(window->ComboBoxfx()), QStringList({QStringLiteral("kept")}));
}

TEST_F(HistoryFile, EveryComputeThatChangesTheListSavesIt) {
    const QString file = FilePath(QStringLiteral("funkcje.txt"));
    Rebuild("old\n");
    Compute(QStringLiteral("2 * x"));
    EXPECT_EQ(ReadBytes(file), QByteArray("2*x\r\nold\r\n"));
    const ino_t first = Stat(file).st_ino;
    // Already there ignoring case: the list is as it was, so is the file.
    Compute(QStringLiteral("2*X"));
    EXPECT_EQ(Stat(file).st_ino, first);
    // An empty text changes nothing either.
    Compute(QStringLiteral("  "));
    EXPECT_EQ(Stat(file).st_ino, first);
    Compute(QString::fromUtf8("ż^2"));
    EXPECT_EQ(ReadBytes(file), QByteArray("\xBF^2\r\n2*x\r\nold\r\n"));
    // The close writes the same file.
    window->close();
    EXPECT_EQ(ReadBytes(file), QByteArray("\xBF^2\r\n2*x\r\nold\r\n"));
}

// A file its owner may write but not read (mode 200), in a directory anyone
// may write: the history starts empty and the compute leaves the file alone.
// Root reads every file, so the window runs as another user then.
TEST_F(HistoryFile, FileItsOwnerMayNotReadIsLeftAlone) {
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    const QString file = FilePath(QStringLiteral("funkcje.txt"));
    WriteBytes(file, "secret\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(directory.path()).constData(), 0777), 0);
    ASSERT_EQ(::chown("funkcje.txt", user, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod("funkcje.txt", 0200), 0);
    // The other user runs a copy of the helper: the build tree may lie in a
    // directory only its owner can enter (a clone in root's home, say).
    QTemporaryDir helperDir;
    ASSERT_TRUE(helperDir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(helperDir.path()).constData(), 0755), 0);
    const QString helper = helperDir.filePath(QStringLiteral("history_kill_child"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLOTNIK_HISTORY_KILL_PATH), helper));
    ASSERT_EQ(::chmod(QFile::encodeName(helper).constData(), 0755), 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(directory.path());
    if (root)
        child.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        });
    child.start(helper, {QStringLiteral("2*x")});
    ASSERT_TRUE(child.waitForFinished(20000)) << child.errorString().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
    const struct stat st = Stat(file);
    EXPECT_EQ(st.st_mode & 07777, 0200u);
    EXPECT_EQ(st.st_uid, user);
    ASSERT_EQ(::chmod("funkcje.txt", 0600), 0);
    EXPECT_EQ(ReadBytes(file), QByteArray("secret\r\n"));
    EXPECT_EQ(Files(), QStringList({QStringLiteral("funkcje.txt")}));
}

TEST_F(HistoryFile, HistorySavedByAComputeSurvivesKill) {
    // A process of its own computes and is killed at once: no close runs.
    WriteBytes(FilePath(QStringLiteral("funkcje.txt")), "old\n");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(directory.path());
    child.start(QStringLiteral(PLOTNIK_HISTORY_KILL_PATH), {QStringLiteral("2*x"), QStringLiteral("sin(x)")});
    ASSERT_TRUE(child.waitForFinished(20000)) << child.errorString().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadBytes(FilePath(QStringLiteral("funkcje.txt"))), QByteArray("sin(x)\r\n2*x\r\nold\r\n"));
}

} // namespace
