#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch {

// The command line's standard output: text goes out as UTF-8 through a
// buffer, and every write is checked, the final one and the close included,
// so that a full disk is never reported as success. A closed pipe ends the
// program quietly through SIGPIPE, as with other Unix tools.
class StandardOutput {
public:
    StandardOutput() = default;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    void put(FileTextView text) {
        // The place is kept in a local, not in used_, which every character
        // written could alias.
        char* out = buffer_ + used_;
        for (const char16_t c : text) {
            if (out > buffer_ + sizeof buffer_ - kMaxUtf8Length) {
                used_ = static_cast<std::size_t>(out - buffer_);
                flush();
                out = buffer_;
            }
            out = putUtf8(out, c);
        }
        used_ = static_cast<std::size_t>(out - buffer_);
    }
    void put(char c) {
        if (used_ == sizeof buffer_) {
            flush();
        }
        buffer_[used_++] = c;
    }
    void put(std::string_view bytes);

    // A place to write up to `bytes` bytes (no more than the buffer holds)
    // straight into the buffer; wrote() then tells where the writing ended.
    char* room(std::size_t bytes) {
        if (used_ + bytes > sizeof buffer_) {
            flush();
        }
        return buffer_ + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }
    static constexpr std::size_t kMaxRoom = 1 << 14;

    // Writes what the buffer holds; after a failed write nothing more is
    // written.
    void flush();

    // Flushes and closes standard output. 0 when every write went through;
    // otherwise the errno of the first that did not.
    int finish();

private:
    char buffer_[kMaxRoom];
    std::size_t used_ = 0;
    int error_ = 0;  // errno of the first failed write
};

}  // namespace zipsearch
