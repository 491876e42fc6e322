// Like on any text and pattern: it answers or fails only for a malformed
// bracket, a pattern without special characters matches exactly itself, and
// "*" matches everything.

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "runtime/failure.h"
#include "runtime/like.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zipsearch;
    const auto pieces = fuzzing::splitInput(data, size, 2);
    const Text text = fromUtf8(pieces[0]);
    const Text pattern = fromUtf8(pieces[1]);

    if (!like(text, U"*")) {
        std::abort();
    }
    bool matched = false;
    try {
        matched = like(text, pattern);
    } catch (const Failure& failure) {
        if (failure.number() != failures::kInvalidPattern || pattern.find(U'[') == Text::npos) {
            std::abort();
        }
        return 0;
    }
    if (pattern.find_first_of(U"?*#[") == Text::npos && matched != (text == pattern)) {
        std::abort();
    }
    return 0;
}
