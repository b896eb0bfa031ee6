// plotnik-eval's streams: the functions that stand for them and the exit
// statuses, standard input split into lines in bounded memory, and standard
// output through one buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "engine/expression.h"

namespace plotnik {

// The exit statuses.
inline constexpr int kEvalAllGood = 0;    // every evaluation gave a value
inline constexpr int kEvalSomeFailed = 1; // some evaluation raised an error
inline constexpr int kEvalUsage = 2;      // the command line was wrong
inline constexpr int kEvalIoFailed = 3;   // reading the input or writing the output failed

// The tool's three streams as functions, so that tests can stand in for the
// process's descriptors.
struct EvalToolIo {
    // Reads up to size bytes into buf: the count read, 0 at the end of the
    // input, or the negated errno of a failed read.
    std::function<std::ptrdiff_t(char* buf, std::size_t size)> read;
    // Writes some of the size bytes at buf: the count written (at least 1),
    // or the negated errno of a failed write.
    std::function<std::ptrdiff_t(const char* buf, std::size_t size)> write;
    // Standard error, for messages; nothing is left to report its failure to.
    std::function<void(std::string_view text)> error;
};

} // namespace plotnik

namespace plotnik::eval {

// The engine accepts at most kMaxText characters; a longer text gives 0.
inline constexpr std::size_t kLongestText = kMaxText;
// What is kept of a line that spans reads: one character past the longest
// text, and one more for the "\r" of a CR LF.
inline constexpr std::size_t kKeptOfALine = kLongestText + 2;

inline constexpr std::size_t kInputBlock = 64 * 1024;
inline constexpr std::size_t kOutputBlock = 64 * 1024;

// Thrown by the I/O helpers to end the tool at once with status 3.
struct IoFailed {
    bool reading;
    int error;
};

// Standard output through one buffer: written when it fills, when the tool is
// about to wait for input, and at the end. A failed write ends the tool.
class Output {
  public:
    explicit Output(const EvalToolIo& io) : io_(io) { text_.reserve(kOutputBlock + 512); }

    std::string& text() { return text_; }

    // After each line: a full buffer goes out.
    void LineDone() {
        if (text_.size() >= kOutputBlock) Flush();
    }

    void Flush();

  private:
    const EvalToolIo& io_;
    std::string text_;
};

// Standard input split into lines, in memory bounded whatever comes: a line
// that the buffer holds whole is handed on in place; one that spans reads is
// gathered in a second buffer, but only its first kKeptOfALine bytes, since
// the rest cannot change its result. Before each read (when nothing is left
// to answer) the output is flushed, so a coprocess gets every answer at once.
class LineReader {
  public:
    explicit LineReader(const EvalToolIo& io) : io_(io) {}

    // onLine(text, overLong) for every line, the "\n" and a "\r" before it
    // removed; over-long lines come with overLong set and a cut text.
    template <class OnLine> void Run(Output& out, OnLine&& onLine) {
        for (;;) {
            const char* p = buffer_.data();
            const char* const end = p + filled_;
            while (p < end) {
                const char* nl =
                    static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
                if (!nl) {
                    Gather(p, end);
                    break;
                }
                if (spanning_) {
                    Gather(p, nl);
                    Line(std::string_view(kept_.data(), keptSize_), total_, onLine);
                    spanning_ = false;
                } else {
                    const std::string_view line(p, static_cast<std::size_t>(nl - p));
                    Line(line, line.size(), onLine);
                }
                p = nl + 1;
            }
            out.Flush();
            filled_ = Read();
            if (filled_ == 0) break;
        }
        // The end of the input also ends a last line that has no "\n".
        if (spanning_) Line(std::string_view(kept_.data(), keptSize_), total_, onLine);
    }

  private:
    // The next block of input: its size, 0 at the end.
    std::size_t Read();

    // The bytes of a line that goes on in the next read.
    void Gather(const char* from, const char* to);

    // stored is the line's first bytes (all of it when total == its size).
    template <class OnLine> static void Line(std::string_view stored, std::size_t total, OnLine& onLine) {
        std::string_view text = stored;
        const bool whole = total == stored.size();
        if (whole && !text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (!whole || text.size() > kLongestText) {
            onLine(text.substr(0, kLongestText + 1), true);
        } else {
            onLine(text, false);
        }
    }

    const EvalToolIo& io_;
    std::array<char, kInputBlock> buffer_;
    std::size_t filled_ = 0;
    std::array<char, kKeptOfALine> kept_;
    std::size_t keptSize_ = 0;
    std::size_t total_ = 0;
    bool spanning_ = false;
};

} // namespace plotnik::eval
