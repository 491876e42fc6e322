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
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return path_; }

    // The size when the file was opened.
    std::uint64_t size() const { return size_; }

    // Reads up to `room` bytes into buffer: fewer only at the end of the file.
    std::size_t read(char* buffer, std::size_t room);

    // For mapping the file into memory.
    int descriptor() const { return descriptor_; }

private:
    std::string path_;
    int descriptor_;  // -1 once moved from
    std::uint64_t size_ = 0;
};

}  // namespace zipsearch
