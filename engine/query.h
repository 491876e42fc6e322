#pragma once

#include <string>
#include <variant>

#include "runtime/text.h"

namespace zipsearch::engine {

// What can be asked of the data, as data: a face builds one from what its
// user typed, the engine answers it.

// The records of the prefecture the text chooses (as the window's search
// chooses it) that hold the keyword.
struct KeywordQuery {
    Text prefecture;
    Text keyword;
};

// The records of every prefecture whose code is or begins with the digits
// (see codeQuery).
struct CodeQuery {
    std::u16string digits;
};

// The records of every prefecture that hold the keyword.
struct CountryQuery {
    Text keyword;
};

// The codes of an address line as people write it, best first.
struct AddressQuery {
    Text line;
};

using Query = std::variant<KeywordQuery, CodeQuery, CountryQuery, AddressQuery>;

// Where a keyword query takes its two texts from, each at its step, as the
// window's search takes them from its boxes: the prefecture text once the
// index is read, the keyword once the chosen prefecture's data file is read.
class KeywordSource {
public:
    virtual ~KeywordSource() = default;
    virtual Text prefectureText() = 0;
    virtual Text keyword() = 0;
};

// How keyword queries compare: exactly as the window does, or folding the
// keyword and the records as the address reader folds them (width, kana
// and kanji variants, dashes).
enum class KeywordMatch { kExact, kFolded };

}  // namespace zipsearch::engine
