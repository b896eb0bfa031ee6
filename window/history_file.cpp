#include "history_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <optional>

#include "text_codec.h"

namespace plotnik {

HistoryFileCalls& FileCalls() {
    static HistoryFileCalls calls{::read, ::fsync};
    return calls;
}

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    // The close's own result: a write that failed late may show only here.
    int Close() {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// The file a path names once the links on the way are followed.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
};

// A link is followed only when it belongs to this user or to root: a link
// planted by someone else (in a shared, sticky directory, say) would turn
// the reading and the saving onto a file of theirs. nullopt: the path may
// not be touched, or what it names cannot be told.
std::optional<Target> Resolve(std::string path) {
    const uid_t self = ::geteuid();
    for (int hop = 0; hop < 40; ++hop) {
        Target target;
        target.path = path;
        if (::lstat(path.c_str(), &target.st) != 0) {
            if (errno != ENOENT) return std::nullopt;
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.exists = true;
            return target;
        }
        if (target.st.st_uid != self && target.st.st_uid != 0) return std::nullopt;
        std::string linkTarget(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), linkTarget.data(), linkTarget.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= linkTarget.size()) return std::nullopt;
        linkTarget.resize(static_cast<std::size_t>(n));
        // A relative target is relative to the link's own directory.
        if (linkTarget.front() != '/')
            if (const auto slash = path.rfind('/'); slash != std::string::npos)
                linkTarget.insert(0, path, 0, slash + 1);
        path = std::move(linkTarget);
    }
    return std::nullopt;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Reads no further than the hundredth line's end, a NUL or the byte cap.
HistoryFileState Load(const std::string& path, QStringList& entries) {
    const std::optional<Target> target = Resolve(path);
    if (!target) return HistoryFileState::Unreadable;
    if (!target->exists) return HistoryFileState::Missing;
    // A FIFO would block the start, a device never end; neither is opened.
    if (!S_ISREG(target->st.st_mode)) return HistoryFileState::Unreadable;
    Descriptor fd(::open(target->path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd) return errno == ENOENT ? HistoryFileState::Missing : HistoryFileState::Unreadable;
    // The file that was looked at, not one put in its place since.
    struct stat st {};
    if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != target->st.st_dev ||
        st.st_ino != target->st.st_ino)
        return HistoryFileState::Unreadable;

    char chunk[16384];
    std::string text;
    // An ordinary file in one piece; a huge one grows only as far as it is read.
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1,
                                       4 * sizeof chunk));
    int lineEnds = 0;
    bool afterCr = false;
    bool enough = false;
    while (!enough && text.size() < kMaxHistoryBytes) {
        const std::size_t count = std::min(sizeof chunk, kMaxHistoryBytes - text.size());
        const ssize_t n = FileCalls().read(fd.fd(), chunk, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return HistoryFileState::Unreadable;
        if (n == 0) break;
        const std::size_t from = text.size();
        text.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t i = from; i < text.size() && !enough; ++i) {
            const char c = text[i];
            const bool lf = c == '\n';
            if (lf && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            enough = c == '\0' || ((afterCr || lf) && ++lineEnds >= kMaxHistory);
        }
    }

    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() > static_cast<std::size_t>(kMaxHistory)) lines.resize(kMaxHistory);
    QStringList result;
    result.reserve(static_cast<qsizetype>(lines.size()));
    for (std::string& line : lines) {
        // One byte is one character: the box's limit holds for the bytes.
        if (line.size() > static_cast<std::size_t>(kMaxBoxText)) line.resize(kMaxBoxText);
        result.append(FromCp1250(line));
    }
    entries = std::move(result);
    return HistoryFileState::Read;
}

// Root may write any file; it replaces only one that has a write bit.
bool MayReplace(const Target& target) {
    if (::geteuid() == 0) return (target.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0;
}

// "funkcje.txt." and six letters or digits.
std::string TemporaryName(const std::string& path) {
    static constexpr char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += characters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof characters - 1))];
    return name;
}

bool IsLeftover(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + 7 || name.substr(0, file.size()) != file || name[file.size()] != '.')
        return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Save(const std::string& path, const std::string& text) {
    const std::optional<Target> target = Resolve(path);
    if (!target) return false;
    if (target->exists && (!S_ISREG(target->st.st_mode) || !MayReplace(*target))) return false;

    std::string temporary;
    Descriptor fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temporary = TemporaryName(target->path);
        // Private until it has the old file's mode.
        fd.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        target->exists ? 0600 : 0666));
        if (!fd && errno != EEXIST) return false;
    }
    if (!fd) return false;
    // Until the rename a failure removes the new file; the old one stays.
    struct Cleanup {
        const std::string& name;
        bool keep = false;
        ~Cleanup() {
            if (!keep) ::unlink(name.c_str());
        }
    } cleanup{temporary};

    if (target->exists) {
        const struct stat& st = target->st;
        // Root gives the file back to its owner; anyone may keep its group
        // if they are in it. Where neither is allowed the new file is ours.
        if (::fchown(fd.fd(), st.st_uid, st.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(fd.fd(), static_cast<uid_t>(-1), st.st_gid);
        }
        if (::fchmod(fd.fd(), st.st_mode & 0777) != 0) return false;
    }
    if (!WriteAll(fd.fd(), text)) return false;
    // The data must be on the disk before the name moves to it: a new file
    // that failed to sync replaces nothing.
    if (FileCalls().sync(fd.fd()) != 0) return false;
    if (fd.Close() != 0) return false;
    if (::rename(temporary.c_str(), target->path.c_str()) != 0) return false;
    cleanup.keep = true;
    // And the rename itself, so that a power loss keeps the new file.
    if (const Descriptor directory(
            ::open(DirectoryOf(target->path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        directory)
        ::fsync(directory.fd());
    return true;
}

void RemoveLeftovers(const std::string& path) {
    const std::optional<Target> target = Resolve(path);
    if (!target) return;
    const std::string file = BaseName(target->path);
    DIR* directory = ::opendir(DirectoryOf(target->path).c_str());
    if (!directory) return;
    const uid_t self = ::geteuid();
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(directory)) {
        if (!IsLeftover(entry->d_name, file)) continue;
        struct stat st {};
        // Only this user's own regular files, never through a link.
        if (::fstatat(::dirfd(directory), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != self || now - st.st_mtime <= kLeftoverAge)
            continue;
        ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
    ::closedir(directory);
}

} // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(begin, i - begin));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    if (begin < text.size()) lines.emplace_back(text.substr(begin));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

HistoryFileState LoadHistoryFile(const QString& path, QStringList& entries) noexcept {
    try {
        entries.clear();
        const HistoryFileState state = Load(LocalPath(path), entries);
        if (state != HistoryFileState::Read) entries.clear();
        return state;
    } catch (...) {
        // Out of memory, say: nothing half-read is kept.
        entries.clear();
        return HistoryFileState::Unreadable;
    }
}

bool SaveHistoryFile(const QString& path, const QStringList& entries) noexcept {
    try {
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(entries.size()));
        for (const QString& w : entries)
            lines.push_back(ToCp1250ForFile(w));
        return Save(LocalPath(path), JoinLines(lines));
    } catch (...) {
        return false;
    }
}

void RemoveSaveLeftovers(const QString& path) noexcept {
    try {
        RemoveLeftovers(LocalPath(path));
    } catch (...) {
        // Leftovers only take room; the start goes on.
    }
}

} // namespace plotnik
