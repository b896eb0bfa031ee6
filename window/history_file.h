// The function history's file "funkcje.txt": 8-bit Windows-1250 text, one
// entry per line, newest first. The list rule is HistoryList's.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plotnik {

// The most entries an input history holds, and loading reads.
inline constexpr int kMaxHistory = 100;
// What each text box of the window holds; a longer history line is cut to
// it when loaded.
inline constexpr int kMaxBoxText = 990;
// Loading reads no further than this, whatever the file holds.
inline constexpr std::size_t kMaxHistoryBytes = std::size_t{4} << 20;
// A temporary file of an interrupted save is removed after this many
// seconds; a younger one may be another instance's save in progress.
inline constexpr int kLeftoverAge = 60;

// Lines end at CR, LF or CR LF; an empty line is an entry, so is a last line
// without a break; a NUL byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);
// Every entry followed by CR LF, the last one too.
std::string JoinLines(const std::vector<std::string>& lines);

// What loading found.
enum class HistoryFileState {
    Missing, // no file: the history starts empty and is saved as usual
    Read,    // its entries were read
    // It is there but was not read: not a regular file, a link of another
    // user's, a read error or any other failure. The save leaves it alone.
    Unreadable,
};

// The first 100 entries, each cut to kMaxBoxText bytes, decoded. Only
// a regular file is read (a link only when it belongs to this user or to
// root), at most kMaxHistoryBytes bytes of it; never throws, and entries
// is empty unless the result is Read.
HistoryFileState LoadHistoryFile(const QString& path, QStringList& entries) noexcept;

// Writes a new file beside the old one, syncs it and renames it over it, so
// a failure at any point leaves the old file whole. The old file's mode is
// kept, and its owner and group where this process may set them. A file
// whose mode denies writing to this user (to root: one without any write
// bit), a non-regular file, or a link of another user's is not replaced.
// False on failure; never throws.
bool SaveHistoryFile(const QString& path, const QStringList& entries) noexcept;

// Removes this user's temporary files of interrupted saves ("funkcje.txt."
// and six letters or digits) beside the history file, once they are older
// than kLeftoverAge seconds. Never throws.
void RemoveSaveLeftovers(const QString& path) noexcept;

// The system calls loading and saving rely on where a disk may fail them;
// tests put failing ones in their place.
struct HistoryFileCalls {
    ssize_t (*read)(int fd, void* buffer, std::size_t count);
    int (*sync)(int fd);
};
HistoryFileCalls& FileCalls();

} // namespace plotnik
