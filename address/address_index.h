#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "address/building_name.h"
#include "address/house_number.h"
#include "address/name_table.h"
#include "address/town_name_hash.h"
#include "address/town_note.h"
#include "lookup/data_format.h"
#include "lookup/data_set.h"
#include "lookup/zip_record.h"
#include "runtime/text.h"

namespace zipsearch::address {

// A record of the data set, numbered in data order: prefecture by
// prefecture in index order, each in file order.
using RecordId = std::uint32_t;

// One code of a town area and what its note says it covers.
struct TownCode {
    RecordId record;
    std::uint32_t note;  // see AddressIndex::note()
};

// A high-rise with a code for each floor, inside a town area.
struct Building {
    std::u16string name;           // folded, without the town area's name
    std::vector<TownCode> floors;  // kFloor and kUnknownFloor notes
    BuildingName compared;         // the name as lines are compared with it
};

// An office with a code of its own, by its name as it is compared (see
// withoutLegalForm).
struct Office {
    std::u16string name;
    RecordId record;
    HouseNumbers houseNumbers;  // of its address, in the order written
};

// A town area name of a municipality: its codes (a name may have several,
// told apart by their notes or not at all), its high-rises and its offices.
struct Town {
    std::span<const TownCode> codes;
    std::span<const Building> buildings;
    std::span<const Office> offices;
};

// What the address reader needs from the data set, built once and holding
// all it needs: the prefectures, municipalities and town areas by their
// folded names, and each record's own text to show. It reads the data files
// one at a time, as a keyword search of the whole country does, and keeps
// their names in few, flat allocations: building it is part of every run.
//
// Once built it does not change as others see it: every const member may be
// called from several threads at once. (A municipality's offices are placed
// the first time a line reaches it, and the old names read the first time a
// line names no municipality in use, once, whichever thread asks first.)
class AddressIndex {
public:
    // Reads every data file of the set, or only that of one slot, which is
    // all a line that names its prefecture needs (a failure is the search's
    // Failure).
    explicit AddressIndex(DataSet& data, std::optional<std::size_t> onlySlot = std::nullopt);
    // Reads the data files of the slots given (in index order), all that a
    // line whose municipality they alone hold needs.
    AddressIndex(DataSet& data, std::span<const std::size_t> slots);
    ~AddressIndex();

    // The slots of the data files that hold a municipality whose folded name
    // (with or without its 郡, or a designated city's ward without its city)
    // a line begins with, and of a prefecture it begins with written
    // without its 都, 府 or 県: all an index needs to read a line that names
    // no prefecture as the country's would. Reads each data file's
    // municipality names, far less than indexing them.
    static std::vector<std::size_t> slotsOfMunicipalityAt(DataSet& data, TextView line);
    AddressIndex(const AddressIndex&) = delete;
    AddressIndex& operator=(const AddressIndex&) = delete;

    // A record as the data file holds it; its code is written into zip,
    // which the record's view points into.
    using ZipText = std::array<char16_t, data_format::kZipLength>;
    ZipRecord record(RecordId id, ZipText& zip) const;

    // What a code's note says; a note of kind kNone for a code with none.
    const TownNote& note(const TownCode& code) const {
        return code.note < notes_.size() ? notes_[code.note] : kNoNote;
    }

    // The prefecture whose folded name the text starts with (see
    // prefectureNameLength), the longest where several fit; nothing when it
    // starts with none.
    struct PrefectureAt {
        std::uint16_t slot;
        std::size_t length;
        bool shortForm;  // written without its 都, 府 or 県
    };
    std::optional<PrefectureAt> prefectureAt(TextView folded, bool beforeCity = false) const;

    // The municipalities whose folded name (with or without its 郡) is the
    // longest that the text starts with, in the prefecture given or in any;
    // and that name's length.
    std::pair<std::vector<std::uint32_t>, std::size_t> municipalitiesAt(
        TextView folded, std::optional<std::uint16_t> slot) const;

    // The municipalities, of the prefecture given or of any, whose folded
    // name (of three characters or more) the text starts with but for one
    // character wrong (船僑市 for 船橋市, 長野巿 for 長野市), the longest; and
    // that name's length.
    std::pair<std::vector<std::uint32_t>, std::size_t> municipalitiesAfterSlip(
        TextView folded, std::optional<std::uint16_t> slot) const;

    // The municipality's town areas whose names the text starts with but
    // for one slip (a character wrong, missing or extra, or two swapped),
    // each with the lengths of text the slips it may be take (a wrong last
    // character and a missing one are told apart by what follows); names
    // of two characters only for a look-alike kanji (三輸 for 三輪).
    struct SlipLengths {
        std::array<std::size_t, 3> lengths{};
        std::size_t count = 0;
        const std::size_t* begin() const { return lengths.data(); }
        const std::size_t* end() const { return lengths.data() + count; }
    };
    std::vector<std::pair<Town, SlipLengths>> townsAfterSlip(std::uint32_t municipality,
                                                             TextView folded) const;

    // The old name of a municipality or ward (one no longer in use: 浜北市,
    // 東磐井郡東山町, 浜松市北区; see lookup/old_names.h) that the text starts
    // with, the longest, with or without its 郡 (any 郡 may stand before a
    // town's or village's name), named in the prefecture given or in any:
    // today's municipalities that hold its area, where the name itself
    // begins (after its 郡) and where it ends. Nothing where none is.
    struct OldNameAt {
        std::vector<std::uint32_t> municipalities;
        std::size_t start = 0;
        std::size_t end = 0;
    };
    std::optional<OldNameAt> oldNameAt(TextView folded, std::optional<std::uint16_t> slot) const;

    // The wards of the designated city whose folded name the text starts
    // with (大阪市 for 大阪市北区, 大阪市中央区...), in the prefecture given or
    // in any, and that name's length: a line that leaves the ward out.
    std::pair<std::vector<std::uint32_t>, std::size_t> wardsAt(
        TextView folded, std::optional<std::uint16_t> slot) const;

    // Where a town's or village's name begins after a 郡 written in the
    // first few characters of the text (東磐井郡東山町 at 4); 0 where none is.
    static std::size_t afterDistrict(TextView folded);

    // The municipalities, of the prefecture given or of any, that may have
    // a town area whose name the text begins with (they have one that
    // begins with the text's first three characters, or one of one or two
    // that the text begins with), for a line that names no municipality;
    // only names of `shortest` characters or more.
    std::vector<std::uint32_t> municipalitiesWithTownAt(TextView folded,
                                                        std::optional<std::uint16_t> slot,
                                                        std::size_t shortest = 1) const;

    // Whether a line that names the municipality (by any of the names it
    // is found by of three characters or more) may name a town area of
    // another that begins with that name (錦町 of 球磨郡, 錦町西 of 深川市);
    // false where none does. (Any name of two may: the index cannot tell.)
    bool mayBeginTownName(std::uint32_t municipality) const {
        return municipalities_[municipality].beginsTownName;
    }

    // The municipality's codes as a whole (records with no town area).
    std::span<const RecordId> ownCodes(std::uint32_t municipality) const;
    // The municipality's offices whose address names none of its town areas
    // (下諏訪町５７７３: the data list the town by its municipality alone).
    std::span<const Office> officesWithoutTown(std::uint32_t municipality) const;
    // Whether its own code is that of every address in it, as Japan Post
    // writes with 一円 (山形村一円), not only a code for the municipality.
    bool isWholeArea(std::uint32_t municipality) const {
        return municipalities_[municipality].wholeArea;
    }
    // The municipality's code for a house number right after its name
    // (Japan Post's 岡谷市の次に番地がくる場合); none for most.
    std::optional<RecordId> numberFollowsCode(std::uint32_t municipality) const {
        return municipalities_[municipality].numberFollows;
    }

    // Whether a town area name of the municipality begins with the folded
    // text (longer than it, or as long); reads each of its names.
    bool hasTownStartingWith(std::uint32_t municipality, TextView folded) const;

    // The longest of the municipality's town area names that the text
    // starts with, and its length; nothing when none.
    std::optional<Town> townAt(std::uint32_t municipality, TextView folded,
                               std::size_t& length) const;

private:
    // A municipality's town areas lie together in towns_, by the hash of
    // their names: found by binary search, built by sorting each
    // municipality's few.
    struct Municipality {
        std::uint16_t slot;
        NameRef shown;  // its name as the data write it
        std::uint32_t firstOwn = 0;
        std::uint32_t ownCount = 0;
        std::uint32_t firstTown = 0;
        std::uint32_t townCount = 0;
        std::uint32_t longestTownName = 0;
        std::uint32_t firstFilterWord = 0;  // its town areas' bits in townFilter_
        std::uint32_t filterShift = 32;     // 32 less the log2 of its bits
        std::uint32_t firstOffice = 0;
        std::uint32_t officeCount = 0;
        bool wholeArea = false;      // its own code is every address's (Japan Post's 一円)
        bool beginsTownName = true;  // see mayBeginTownName
        std::optional<RecordId> numberFollows = std::nullopt;  // see numberFollowsCode
    };
    struct TownEntry {
        NameRef name;
        std::uint32_t firstCode;
        std::uint32_t codeCount;
        bool hasBuildings;  // high-rises in buildings_: most town areas have none
    };
    // A record's own text: its code, as a number, and its town area as the
    // data write it.
    struct RecordText {
        std::uint32_t municipality;
        std::uint32_t zip;
        NameRef townArea;
    };
    // Fills a new index from the data set; see address_index_builder.cpp.
    class Builder;
    friend class Builder;

    // A municipality's offices, by town area, once placed.
    struct PlacedOffices;

    static inline const TownNote kNoNote{};

    // A municipality's offices go to their town areas when a line first
    // reaches the municipality: most runs read few municipalities, and an
    // office costs its name's folding and a search for its town area.
    const PlacedOffices& placeOffices(std::uint32_t municipality) const;
    Town town(std::uint32_t municipality, std::uint32_t id) const;
    template <typename Char>
    std::uint32_t townNamed(std::uint32_t municipality, std::basic_string_view<Char> name,
                            std::uint32_t hash) const;
    // The municipality's town area whose name is the longest that text
    // starts with, at most `most` characters long, and that length.
    template <typename Char>
    std::optional<std::pair<std::uint32_t, std::size_t>> longestTown(
        std::uint32_t municipality, std::basic_string_view<Char> text, std::size_t most) const;
    // The municipality's town area whose name is the longest that name
    // starts with (shorter than name, when proper), and its length.
    std::optional<std::pair<std::uint32_t, std::size_t>> townStarting(std::uint32_t municipality,
                                                                      std::u16string_view name,
                                                                      bool proper) const;

    NamePool names_;  // names folded, and as the data write them to show
    std::vector<std::pair<Text, std::uint16_t>> prefectures_;  // folded names, sorted
    std::vector<NameRef> prefectureShown_;
    std::vector<Municipality> municipalities_;
    NameTable municipalityNames_;  // owner 0: name → municipalitiesNamed_ entry
    std::vector<std::vector<std::uint32_t>> municipalitiesNamed_;
    std::size_t longestMunicipalityName_ = 0;
    // Owner: the slot; a municipality's folded name, numbered as
    // municipalities_.
    NameTable bySlot_;
    // The old names of the municipalities read (see OldNames), from the
    // data set's folder, whose every prefecture's name (by slot) they may
    // name.
    struct OldNames;
    const OldNames& oldNames() const;
    std::unique_ptr<OldNames> oldNames_;
    std::string directory_;
    std::vector<Text> slotNames_;
    // Owner 0: a designated city's name → its citiesNamed_ entry, its wards.
    NameTable cities_;
    std::vector<std::vector<std::uint32_t>> citiesNamed_;
    std::size_t longestCityName_ = 0;
    // The municipalities of the longest name in table that the text starts
    // with, in the prefecture given or in any, and that name's length.
    std::pair<std::vector<std::uint32_t>, std::size_t> longestNamed(
        const NameTable& table, const std::vector<std::vector<std::uint32_t>>& named,
        std::size_t longest, TextView folded, std::optional<std::uint16_t> slot) const;
    // The length of the longest name in table (its names in pool), at most
    // `longest`, that the text starts with and that take accepts (given the
    // name's entry); 0 where none is.
    template <typename Take>
    static std::size_t longestKey(const NameTable& table, const NamePool& pool, std::size_t longest,
                                  TextView folded, Take take);
    std::vector<RecordText> records_;
    std::vector<RecordId> own_;
    std::vector<TownEntry> towns_;
    // The hash of each town area's name, beside towns_: a binary search
    // reads four bytes a town area, sixteen to a cache line.
    std::vector<std::uint32_t> townHashes_;
    // A bit for each town name hash there is (and a few there are not), in
    // a run of bits of its municipality's own, 16 a town area and a cache
    // line at least: most prefixes of a line name no town area, and are
    // turned away by one bit instead of a search, and every prefix of a
    // line asks the same few cache lines.
    static std::size_t townFilterBit(const Municipality& municipality, std::uint32_t hash) {
        return std::size_t{municipality.firstFilterWord} * 64 +
               ((hash * 0x85EBCA6Bu) >> municipality.filterShift);
    }
    std::vector<std::uint64_t> townFilter_;
    // Each municipality under the hash of every start of a town area's name
    // it has (see townStartHash), as hash << 32 | municipality, sorted.
    std::vector<std::uint64_t> townStarts_;
    // A bit for each hash in townStarts_ (and a few more): most lines' text
    // begins no town area's name, and is turned away without a search.
    // Sixteen bits an entry, a power of two: a prefecture's index touches
    // a few pages of it, the country's half a megabyte.
    unsigned townStartShift_ = 32;  // 32 less the log2 of its bits
    std::size_t townStartBit(std::uint32_t hash) const {
        return (hash * 0x9E3779B1u) >> townStartShift_;
    }
    std::vector<std::uint64_t> townStartFilter_;
    template <typename Char>
    static std::uint32_t townStartHash(std::basic_string_view<Char> folded) {
        return nameHash(folded.substr(0, 3));
    }
    std::vector<TownCode> codes_;
    std::vector<TownNote> notes_;
    std::unordered_map<std::uint32_t, std::vector<Building>> buildings_;  // by town
    std::vector<RecordId> officeRecords_;                                 // by municipality
    // One for each municipality, filled as lines reach it (see placeOffices).
    std::unique_ptr<PlacedOffices[]> offices_;
};

}  // namespace zipsearch::address
