/*
 * Opens a regular file, notes its size once and reads it in sequence through a descriptor the
 * object owns until it is destroyed or moved from.
 */
#include "runtime/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "runtime/failure.h"

namespace zipsearch {

InputFile::InputFile(const std::string& path)
    : path_(path), descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused
    // below like any file that is not a regular one.
    if (descriptor_ < 0) {
        throw errno == ENOENT ? failures::fileNotFound(path) : failures::fileUnreadable(path);
    }
    struct stat status {};
    // The descriptor is closed by hand before throwing, since a constructor that throws never runs
    // its destructor.
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw failures::fileUnreadable(path);
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

InputFile::InputFile(InputFile&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(other.descriptor_), size_(other.size_) {
    // Ownership has passed on, so this object's destructor must not close the descriptor.
    other.descriptor_ = -1;
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::size_t InputFile::read(char* buffer, std::size_t room) {
    std::size_t filled = 0;
    while (filled < room) {
        // A read may return less than asked: with room for 100 and 60 delivered, the next asks for
        // 40 at buffer + 60.
        const ssize_t n = ::read(descriptor_, buffer + filled, room - filled);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            throw failures::fileUnreadable(path_);
        }
    }
    return filled;
}

}  // namespace zipsearch
