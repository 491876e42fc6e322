#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "address/town_note.h"
#include "lookup/data_set.h"
#include "lookup/zip_record.h"
#include "runtime/text.h"

namespace zipsearch::address {

// A record of the data set: its prefecture's slot and its place in that
// prefecture's table.
struct RecordPlace {
    std::uint16_t slot;
    std::uint32_t index;
};

// One code of a town area and what its note says it covers.
struct TownCode {
    RecordPlace place;
    TownNote note;
};

// A high-rise with a code for each floor, inside a town area.
struct Building {
    Text name;  // folded, without the town area's name
    std::vector<TownCode> floors;  // kFloor and kUnknownFloor notes
};

// The codes of one town area name of a municipality (a name may have
// several codes, told apart by their notes or not at all).
struct Town {
    std::vector<TownCode> codes;
    std::vector<Building> buildings;
};

// Hashing of names that finds a stored name from a view of a line.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::u32string_view name) const {
        return std::hash<std::u32string_view>{}(name);
    }
};
using NameMap = std::unordered_map<Text, std::uint32_t, NameHash, std::equal_to<>>;

struct Municipality {
    std::uint16_t slot;                // its prefecture
    std::vector<RecordPlace> own;      // codes of the municipality as a whole (no town area)
    std::vector<Town> towns;
    NameMap townsByName;               // folded town area name → towns index
    std::size_t longestTownName = 0;
};

// What the address reader needs from the data set, built once: the
// prefectures, municipalities and town areas by their folded names.
class AddressIndex {
public:
    // Reads every data file of the set (a failure is the search's Failure).
    explicit AddressIndex(DataSet& data);

    const ZipRecord record(RecordPlace place) const { return data_.records(place.slot)[place.index]; }

    // The slot of the prefecture whose folded name the text starts with, and
    // the name's length; nothing when it starts with none.
    std::optional<std::pair<std::uint16_t, std::size_t>> prefectureAt(TextView folded) const;

    // The municipalities whose folded name (with or without its 郡) is the
    // longest that the text starts with, in the prefecture given or in any;
    // and that name's length.
    std::pair<std::vector<std::uint32_t>, std::size_t> municipalitiesAt(
        TextView folded, std::optional<std::uint16_t> slot) const;

    const Municipality& municipality(std::uint32_t id) const { return municipalities_[id]; }

private:
    DataSet& data_;
    std::vector<std::pair<Text, std::uint16_t>> prefectures_;
    std::vector<Municipality> municipalities_;
    std::unordered_map<Text, std::vector<std::uint32_t>, NameHash, std::equal_to<>>
        municipalitiesByName_;
    std::size_t longestMunicipalityName_ = 0;
};

}  // namespace zipsearch::address
