#include "cli/standard_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zipsearch {

void StandardOutput::put(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kMaxRoom);
        char* const out = room(piece);
        std::memcpy(out, bytes.data(), piece);
        wrote(out + piece);
        bytes.remove_prefix(piece);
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
