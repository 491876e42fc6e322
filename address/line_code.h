#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "runtime/text.h"

namespace zipsearch::address {

// A postal code written into an address line, as people add one before the
// address or after it: 〒 or not, with or without a hyphen (see codeQuery),
// in either width. Before the address it may stand alone
// (1000001東京都…); after it, only after 〒 or a blank, so that a house
// number is never taken for one.
struct LineCode {
    std::u16string digits;  // seven, in ASCII
    std::size_t begin = 0;  // where it stands in the line, 〒 included
    std::size_t end = 0;
};

std::optional<LineCode> postalCodeIn(TextView line);

// A line as the address reader reads it, with the postal code it carries:
// a line end inside it (a spreadsheet's cell of two lines) as a blank, and
// its postal code, or an old code of three or five digits before it
// (〒060 札幌市…), blanked out, so that places in it stay those of the line
// as given. Most lines read as they are, and are not copied; the line given
// must outlive the object.
class ReadableLine {
public:
    explicit ReadableLine(TextView given);

    TextView text() const { return asGiven_ ? given_ : TextView(changed_); }
    const std::optional<LineCode>& code() const { return code_; }

private:
    TextView given_;
    std::optional<LineCode> code_;
    std::optional<std::pair<std::size_t, std::size_t>> oldCode_;  // where, from and to
    bool asGiven_;
    Text changed_;  // where the line does not read as it is
};

}  // namespace zipsearch::address
