#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "address/address_index.h"
#include "address/line_code.h"
#include "runtime/text.h"

namespace zipsearch::address {

// How far a line matched, most specific first.
enum class MatchLevel {
    kOffice,        // an office with a code of its own, named after the address
    kFloor,         // a high-rise's floor (or its code for no floor given)
    kBlock,         // Japan Post's note decided it by the house number
    kTown,          // the town area
    kMunicipality,  // the municipality alone
};

// Where a prefecture's name as written ends at the start of folded text:
// two or three characters and 都, 道, 府 or 県 (茨木県 too, which is no
// prefecture's); 0 where none is written.
std::size_t writtenPrefectureEnd(TextView folded);

const char* levelName(MatchLevel level);

struct Candidate {
    RecordId record;
    MatchLevel level;
};

struct AddressMatch {
    // The records the line can mean, the most specific first, then in data
    // order; only those of the most specific level the line reached: where
    // the data cannot decide, every one of them.
    std::vector<Candidate> candidates;
    // Where, in the line as given, the part that named no place begins
    // (house number, building, room).
    std::size_t rest = 0;
    // The postal code the line carries, before or after the address (see
    // postalCodeIn); it is no part of the address.
    std::optional<LineCode> code;
    // The candidates are those of a name the line wrote with a slip (a town
    // area's with one character wrong, missing, extra or two swapped; a
    // prefecture that is not the municipality's): for a person to check.
    bool corrected = false;
    // The line names its municipality by an old name (浜北市, 東磐井郡東山町):
    // the candidates are today's, the rest of the line read in today's
    // municipality.
    bool oldName = false;
};

// Reads one address line as people write it: a postal code (or none),
// prefecture (or none), municipality (with or without its 郡), town area
// (with or without 大字 or 字, after a Kyoto street's directions), house
// number, building, or a postal code after it. A line end inside the line
// is a blank. A municipality's old name is read as today's.
AddressMatch matchAddress(const AddressIndex& index, TextView line);

// The same, for a line already read (see ReadableLine).
AddressMatch matchAddress(const AddressIndex& index, const ReadableLine& line);

// The line as several spellings of it read (a line in kana or romaji, in
// the data's names: see ReadingIndex): the candidates of every spelling
// (but for one that found only its municipality where another found a town
// area), the most specific first; its rest is that of the spelling given
// by `spelling`.
struct SpelledMatch {
    AddressMatch match;
    std::size_t spelling = 0;
};
SpelledMatch matchSpellings(const AddressIndex& index, std::span<const Text> spellings);

}  // namespace zipsearch::address
