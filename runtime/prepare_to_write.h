#pragma once

#include <cstddef>

namespace zipsearch {

// Maps in, in one call, the whole pages of the next `bytes` bytes at `out`
// that are about to be written. A page first touched on its own costs a
// fault, and on virtual machines a fault costs several microseconds: for a
// search in a new process, most of its time. Only a hint: where the platform
// cannot, the pages fault in as they are written.
void prepareToWrite(void* out, std::size_t bytes);

}  // namespace zipsearch
