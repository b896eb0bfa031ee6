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

WywolaniaPlikuHistorii& WywolaniaPliku() {
    static WywolaniaPlikuHistorii wywolania{::read, ::fsync};
    return wywolania;
}

namespace {

// A descriptor closed when it goes out of scope.
class Deskryptor {
  public:
    Deskryptor() = default;
    explicit Deskryptor(int fd) : fd_(fd) {}
    Deskryptor(const Deskryptor&) = delete;
    Deskryptor& operator=(const Deskryptor&) = delete;
    ~Deskryptor() { Zamknij(); }
    void Ustaw(int fd) {
        Zamknij();
        fd_ = fd;
    }
    // The close's own result: a write that failed late may show only here.
    int Zamknij() {
        const int wynik = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return wynik;
    }
    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// The file a path names once the links on the way are followed.
struct Cel {
    std::string path;
    bool istnieje = false;
    struct stat st {};
};

// A link is followed only when it belongs to this user or to root: a link
// planted by someone else (in a shared, sticky directory, say) would turn
// the reading and the saving onto a file of theirs. nullopt: the path may
// not be touched, or what it names cannot be told.
std::optional<Cel> Rozwiaz(std::string path) {
    const uid_t ja = ::geteuid();
    for (int skok = 0; skok < 40; ++skok) {
        Cel target;
        target.path = path;
        if (::lstat(path.c_str(), &target.st) != 0) {
            if (errno != ENOENT) return std::nullopt;
            return target;
        }
        if (!S_ISLNK(target.st.st_mode)) {
            target.istnieje = true;
            return target;
        }
        if (target.st.st_uid != ja && target.st.st_uid != 0) return std::nullopt;
        std::string cel_linku(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), cel_linku.data(), cel_linku.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= cel_linku.size()) return std::nullopt;
        cel_linku.resize(static_cast<std::size_t>(n));
        // A relative target is relative to the link's own directory.
        if (cel_linku.front() != '/')
            if (const auto ukosnik = path.rfind('/'); ukosnik != std::string::npos)
                cel_linku.insert(0, path, 0, ukosnik + 1);
        path = std::move(cel_linku);
    }
    return std::nullopt;
}

std::string Katalog(const std::string& path) {
    const auto ukosnik = path.rfind('/');
    if (ukosnik == std::string::npos) return ".";
    return ukosnik == 0 ? "/" : path.substr(0, ukosnik);
}

std::string Nazwa(const std::string& path) {
    const auto ukosnik = path.rfind('/');
    return ukosnik == std::string::npos ? path : path.substr(ukosnik + 1);
}

std::string Lokalna(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Reads no further than the hundredth line's end, a NUL or the byte cap.
StanPlikuHistorii Wczytaj(const std::string& path, QStringList& wpisy) {
    const std::optional<Cel> target = Rozwiaz(path);
    if (!target) return StanPlikuHistorii::Nieczytelny;
    if (!target->istnieje) return StanPlikuHistorii::Brak;
    // A FIFO would block the start, a device never end; neither is opened.
    if (!S_ISREG(target->st.st_mode)) return StanPlikuHistorii::Nieczytelny;
    Deskryptor fd(::open(target->path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd) return errno == ENOENT ? StanPlikuHistorii::Brak : StanPlikuHistorii::Nieczytelny;
    // The file that was looked at, not one put in its place since.
    struct stat st {};
    if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != target->st.st_dev ||
        st.st_ino != target->st.st_ino)
        return StanPlikuHistorii::Nieczytelny;

    char kawalek[16384];
    std::string text;
    // An ordinary file in one piece; a huge one grows only as far as it is read.
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1,
                                        4 * sizeof kawalek));
    int konceLinii = 0;
    bool poCr = false;
    bool dosc = false;
    while (!dosc && text.size() < kMaksBajtowHistorii) {
        const std::size_t ile = std::min(sizeof kawalek, kMaksBajtowHistorii - text.size());
        const ssize_t n = WywolaniaPliku().czytaj(fd.fd(), kawalek, ile);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return StanPlikuHistorii::Nieczytelny;
        if (n == 0) break;
        const std::size_t od = text.size();
        text.append(kawalek, static_cast<std::size_t>(n));
        for (std::size_t i = od; i < text.size() && !dosc; ++i) {
            const char c = text[i];
            const bool lf = c == '\n';
            if (lf && poCr) {
                poCr = false;
                continue;
            }
            poCr = c == '\r';
            dosc = c == '\0' || ((poCr || lf) && ++konceLinii >= kMaksHistorii);
        }
    }

    std::vector<std::string> linie = PodzielNaLinie(text);
    if (linie.size() > static_cast<std::size_t>(kMaksHistorii)) linie.resize(kMaksHistorii);
    QStringList wynik;
    wynik.reserve(static_cast<qsizetype>(linie.size()));
    for (std::string& linia : linie) {
        // One byte is one character: the box's limit holds for the bytes.
        if (linia.size() > static_cast<std::size_t>(kMaksDlugoscWpisu)) linia.resize(kMaksDlugoscWpisu);
        wynik.append(ZCp1250(linia));
    }
    wpisy = std::move(wynik);
    return StanPlikuHistorii::Wczytany;
}

// Root may write any file; it replaces only one that has a write bit.
bool WolnoNadpisac(const Cel& target) {
    if (::geteuid() == 0) return (target.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0;
}

// "funkcje.txt." and six letters or digits.
std::string NazwaTymczasowa(const std::string& path) {
    static constexpr char znaki[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += znaki[QRandomGenerator::global()->bounded(static_cast<int>(sizeof znaki - 1))];
    return name;
}

bool JestPozostaloscia(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + 7 || name.substr(0, file.size()) != file || name[file.size()] != '.')
        return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool ZapiszWszystko(int fd, std::string_view bajty) {
    while (!bajty.empty()) {
        const ssize_t n = ::write(fd, bajty.data(), bajty.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bajty.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Zapisz(const std::string& path, const std::string& text) {
    const std::optional<Cel> target = Rozwiaz(path);
    if (!target) return false;
    if (target->istnieje && (!S_ISREG(target->st.st_mode) || !WolnoNadpisac(*target))) return false;

    std::string tymczasowa;
    Deskryptor fd;
    for (int proba = 0; proba < 100 && !fd; ++proba) {
        tymczasowa = NazwaTymczasowa(target->path);
        // Private until it has the old file's mode.
        fd.Ustaw(::open(tymczasowa.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        target->istnieje ? 0600 : 0666));
        if (!fd && errno != EEXIST) return false;
    }
    if (!fd) return false;
    // Until the rename a failure removes the new file; the old one stays.
    struct Sprzatanie {
        const std::string& name;
        bool zostaw = false;
        ~Sprzatanie() {
            if (!zostaw) ::unlink(name.c_str());
        }
    } sprzatanie{tymczasowa};

    if (target->istnieje) {
        const struct stat& st = target->st;
        // Root gives the file back to its owner; anyone may keep its group
        // if they are in it. Where neither is allowed the new file is ours.
        if (::fchown(fd.fd(), st.st_uid, st.st_gid) != 0) {
            [[maybe_unused]] const int tylkoGrupa = ::fchown(fd.fd(), static_cast<uid_t>(-1), st.st_gid);
        }
        if (::fchmod(fd.fd(), st.st_mode & 0777) != 0) return false;
    }
    if (!ZapiszWszystko(fd.fd(), text)) return false;
    // The data must be on the disk before the name moves to it: a new file
    // that failed to sync replaces nothing.
    if (WywolaniaPliku().synchronizuj(fd.fd()) != 0) return false;
    if (fd.Zamknij() != 0) return false;
    if (::rename(tymczasowa.c_str(), target->path.c_str()) != 0) return false;
    sprzatanie.zostaw = true;
    // And the rename itself, so that a power loss keeps the new file.
    if (const Deskryptor katalog(::open(Katalog(target->path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        katalog)
        ::fsync(katalog.fd());
    return true;
}

void UsunPozostalosci(const std::string& path) {
    const std::optional<Cel> target = Rozwiaz(path);
    if (!target) return;
    const std::string file = Nazwa(target->path);
    DIR* katalog = ::opendir(Katalog(target->path).c_str());
    if (!katalog) return;
    const uid_t ja = ::geteuid();
    const std::time_t now = std::time(nullptr);
    while (const dirent* wpis = ::readdir(katalog)) {
        if (!JestPozostaloscia(wpis->d_name, file)) continue;
        struct stat st {};
        // Only this user's own regular files, never through a link.
        if (::fstatat(::dirfd(katalog), wpis->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ja || now - st.st_mtime <= kWiekPozostalosci)
            continue;
        ::unlinkat(::dirfd(katalog), wpis->d_name, 0);
    }
    ::closedir(katalog);
}

} // namespace

std::vector<std::string> PodzielNaLinie(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    std::vector<std::string> linie;
    std::size_t poczatek = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        linie.emplace_back(text.substr(poczatek, i - poczatek));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        poczatek = i + 1;
    }
    if (poczatek < text.size()) linie.emplace_back(text.substr(poczatek));
    return linie;
}

std::string ZlaczLinie(const std::vector<std::string>& linie) {
    std::string text;
    for (const std::string& l : linie) {
        text += l;
        text += "\r\n";
    }
    return text;
}

StanPlikuHistorii WczytajPlikHistorii(const QString& path, QStringList& wpisy) noexcept {
    try {
        wpisy.clear();
        const StanPlikuHistorii state = Wczytaj(Lokalna(path), wpisy);
        if (state != StanPlikuHistorii::Wczytany) wpisy.clear();
        return state;
    } catch (...) {
        // Out of memory, say: nothing half-read is kept.
        wpisy.clear();
        return StanPlikuHistorii::Nieczytelny;
    }
}

bool ZapiszPlikHistorii(const QString& path, const QStringList& wpisy) noexcept {
    try {
        std::vector<std::string> linie;
        linie.reserve(static_cast<std::size_t>(wpisy.size()));
        for (const QString& w : wpisy)
            linie.push_back(DoCp1250DoPliku(w));
        return Zapisz(Lokalna(path), ZlaczLinie(linie));
    } catch (...) {
        return false;
    }
}

void UsunPozostalosciZapisu(const QString& path) noexcept {
    try {
        UsunPozostalosci(Lokalna(path));
    } catch (...) {
        // Leftovers only take room; the start goes on.
    }
}

} // namespace plotnik
