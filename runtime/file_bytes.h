#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "runtime/input_file.h"

namespace zipsearch {

// The bytes of a file as they were when it was opened, up to the size it had
// then, for as long as the object lives. They may be changed in place, which
// changes only this copy of them.
class FileBytes {
public:
    enum class Hold {
        // Mapped from the system's cache of the file: nothing is copied, and
        // memory of its own is taken only for a page changed in place. For
        // a search of a few milliseconds; a file cut short in place while
        // mapped would take the mapped pages past its new end away. A small
        // file is read, which costs less than mapping and unmapping it.
        kMapped,
        // Read into memory of its own, for a run that keeps the bytes while
        // the file may be edited.
        kCopied,
    };

    FileBytes() = default;
    FileBytes(InputFile& file, Hold hold);
    // Read into the memory of `room` where it holds a copy large enough,
    // otherwise into memory of its own: files read one after another into
    // one buffer take fresh memory only when one is larger than all before.
    FileBytes(InputFile& file, FileBytes room);
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }

private:
    void unmap();

    void readInto(InputFile& file);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::unique_ptr<char[]> copy_;
    std::size_t capacity_ = 0;  // of copy_
};

}  // namespace zipsearch
