#include "runtime/prepare_to_write.h"

#include <sys/mman.h>

#include <cstdint>

namespace zipsearch {

void prepareToWrite(void* out, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    // Whole pages only, so that no neighbouring memory is touched.
    const std::uintptr_t pageSize = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(out);
    const auto begin = (start + pageSize - 1) & ~(pageSize - 1);
    const auto end = (start + bytes) & ~(pageSize - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
#else
    (void)out;
    (void)bytes;
#endif
}

}  // namespace zipsearch
