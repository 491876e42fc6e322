#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>

namespace zipsearch {

void StandardOutput::put(std::string_view bytes) {
    for (const char c : bytes) {
        put(c);
    }
}

void StandardOutput::flush() {
    std::size_t written = 0;
    while (error_ == 0 && written < used_) {
        const ssize_t n = ::write(STDOUT_FILENO, buffer_ + written, used_ - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n == 0) {
            error_ = EIO;
        } else if (errno != EINTR) {
            error_ = errno;
        }
    }
    used_ = 0;
}

int StandardOutput::finish() {
    flush();
    if (::close(STDOUT_FILENO) != 0 && error_ == 0 && errno != EINTR) {
        error_ = errno;
    }
    return error_;
}

}  // namespace zipsearch
