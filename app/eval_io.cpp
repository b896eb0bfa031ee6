/*
 * Drains the output buffer, refills the input block and gathers lines that cross blocks, turning
 * failed stream calls into IoFailed.
 */
#include "eval_io.h"

#include <cerrno>

namespace plotnik::eval {

void Output::Flush() {
    std::size_t done = 0;
    while (done < text_.size()) {
        const std::ptrdiff_t n = io_.write(text_.data() + done, text_.size() - done);
        // A count of 0 would repeat this loop forever, so it is thrown as EIO.
        if (n <= 0) throw IoFailed{false, n < 0 ? static_cast<int>(-n) : EIO};
        done += static_cast<std::size_t>(n);
    }
    text_.clear();
}

std::size_t LineReader::Read() {
    const std::ptrdiff_t n = io_.read(buffer_.data(), buffer_.size());
    if (n < 0) throw IoFailed{true, static_cast<int>(-n)};
    return static_cast<std::size_t>(n);
}

void LineReader::Gather(const char* from, const char* to) {
    if (!spanning_) {
        spanning_ = true;
        keptSize_ = 0;
        total_ = 0;
    }
    const std::size_t size = static_cast<std::size_t>(to - from);
    // Becomes 0 once kept_ is full, while total_ still grows; Line knows a cut text by that
    // difference.
    const std::size_t keep = std::min(size, kKeptOfALine - keptSize_);
    std::memcpy(kept_.data() + keptSize_, from, keep);
    keptSize_ += keep;
    total_ += size;
}

} // namespace plotnik::eval
