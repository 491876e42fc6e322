#include "runtime/file_bytes.h"

#include <sys/mman.h>

#include <utility>

namespace zipsearch {
namespace {

// Below this, a file is read rather than mapped.
constexpr std::size_t kSmallestMapped = 64 * 1024;

}  // namespace

FileBytes::FileBytes(InputFile& file, Hold hold) : size_(static_cast<std::size_t>(file.size())) {
    if (size_ == 0) {
        return;
    }
    if (hold == Hold::kMapped && size_ >= kSmallestMapped) {
        // Private and writable: a field unquoted in place changes only the
        // page it lies on, copied for this mapping alone.
        void* const mapped =
            ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE, file.descriptor(), 0);
        if (mapped != MAP_FAILED) {
            data_ = static_cast<char*>(mapped);
            mapped_ = true;
#ifdef MADV_POPULATE_READ
            // Every page will be read: one call maps them all, where each
            // first touch would otherwise stop for the kernel. A hint only.
            ::madvise(mapped, size_, MADV_POPULATE_READ);
#endif
            return;
        }
        // A file system that cannot map files is read like any other.
    }
    readInto(file);
}

FileBytes::FileBytes(InputFile& file, FileBytes room)
    : size_(static_cast<std::size_t>(file.size())),
      copy_(std::move(room.copy_)),
      capacity_(room.capacity_) {
    readInto(file);
}

void FileBytes::readInto(InputFile& file) {
    if (copy_ == nullptr || capacity_ < size_) {
        copy_ = std::make_unique_for_overwrite<char[]>(size_);
        capacity_ = size_;
    }
    data_ = copy_.get();
    // A file that shrank since its size was taken ends where its bytes do.
    size_ = file.read(data_, size_);
}

FileBytes::~FileBytes() {
    unmap();
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)),
      copy_(std::move(other.copy_)),
      capacity_(std::exchange(other.capacity_, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
        copy_ = std::move(other.copy_);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void FileBytes::unmap() {
    if (mapped_) {
        ::munmap(data_, size_);
        mapped_ = false;
    }
}

}  // namespace zipsearch
