#pragma once

#include <cstddef>

#include "address/folding.h"
#include "runtime/text.h"

namespace zipsearch::address {

// Where the words of a line part, in its folded text: a blank stood there
// in the line (folding drops blanks). Known only for text that is the
// line's own, folded; none for text made from it (Sapporo's long form).
class WordBreaks {
public:
    WordBreaks() = default;
    WordBreaks(TextView line, const FoldedText& folded, std::size_t offset)
        : line_(line), folded_(&folded), offset_(offset) {}

    // The same, for text that starts n characters further on.
    WordBreaks from(std::size_t n) const {
        WordBreaks later = *this;
        later.offset_ += n;
        return later;
    }

    // Whether a blank stood before the character at i (of the text these
    // breaks are for).
    bool before(std::size_t i) const {
        if (folded_ == nullptr) {
            return false;
        }
        const std::size_t at = offset_ + i;
        if (at == 0 || at > folded_->origin.size()) {
            return false;
        }
        const std::size_t from = folded_->origin[at - 1] + 1;
        const std::size_t to = folded_->originOf(at, line_.size());
        for (std::size_t c = from; c < to && c < line_.size(); ++c) {
            if (line_[c] == U' ' || line_[c] == U'\t' || line_[c] == U'\u3000') {
                return true;
            }
        }
        return false;
    }

private:
    TextView line_;
    const FoldedText* folded_ = nullptr;
    std::size_t offset_ = 0;
};

}  // namespace zipsearch::address
