#include <cerrno>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "eval_cli.h"

namespace {

// Waits until a descriptor left in non-blocking mode by whoever started us
// is ready, so that EAGAIN is waited out rather than taken for a failure.
void WaitFor(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

std::ptrdiff_t ReadInput(char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buf, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitFor(STDIN_FILENO, POLLIN);
            continue;
        }
        return -errno;
    }
}

std::ptrdiff_t WriteTo(int fd, const char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = write(fd, buf, size);
        if (n > 0) return n;
        if (n == 0) return -EIO;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitFor(fd, POLLOUT);
            continue;
        }
        return -errno;
    }
}

} // namespace

// SIGPIPE keeps the disposition the tool was started with: by default a
// closed pipe ends it as it ends every filter; where it is ignored, the
// write fails with EPIPE and the tool exits with status 3.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    plotnik::EvalToolIo io;
    io.read = ReadInput;
    io.write = [](const char* buf, std::size_t size) { return WriteTo(STDOUT_FILENO, buf, size); };
    io.error = [](std::string_view text) {
        for (std::size_t done = 0; done < text.size();) {
            const std::ptrdiff_t n = WriteTo(STDERR_FILENO, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    };
    return plotnik::RunEvalTool(args, io);
}
