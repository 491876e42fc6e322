#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zipsearch {

// A regular file open for reading, closed when the object goes. Opening
// fails with a Failure naming the file: missing, or not a regular file (a
// folder, a device, or a pipe, which could keep a search waiting for a
// writer), or unreadable.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size when the file was opened.
    std::uint64_t size() const { return size_; }

    // Reads up to `room` bytes into buffer: fewer only at the end of the file.
    std::size_t read(char* buffer, std::size_t room);

private:
    std::string path_;
    int descriptor_;
    std::uint64_t size_ = 0;
};

}  // namespace zipsearch
