/*
 * Reads a path or an open descriptor to its end, giving either all the bytes or an errno value.
 */
#include "runtime/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zipsearch {

std::variant<std::string, ReadError> readWhole(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return ReadError{errno};
    }
    if (S_ISDIR(status.st_mode)) {
        return ReadError{EISDIR};
    }
    std::string bytes;
    if (S_ISREG(status.st_mode)) {
        // Only a hint: the loop below reads to end of file, even if the size has changed since.
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n == 0) {
            return bytes;
        }
        if (n < 0) {
            // A signal came before any byte was read, so asking again loses nothing.
            if (errno == EINTR) {
                continue;
            }
            return ReadError{errno};
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::variant<std::string, ReadError> readWholeFile(const std::string& path) {
    // Closed however the reading ends.
    struct Descriptor {
        int number;
        ~Descriptor() {
            if (number >= 0) {
                ::close(number);
            }
        }
    } const opened{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (opened.number < 0) {
        return ReadError{errno};
    }
    // The result, errno included, is built before the destructor's close can overwrite errno.
    return readWhole(opened.number);
}

}  // namespace zipsearch
