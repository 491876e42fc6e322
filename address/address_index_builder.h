#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "address/address_index.h"
#include "lookup/numbers_after_names.h"

namespace zipsearch::address {

// Owner 0: an old name → its `named` entry, today's municipality and the
// old name's prefecture for each place it went to; the names in a pool of
// their own, filled while other threads read the index's.
struct AddressIndex::OldNames {
    std::once_flag read;
    NamePool pool;
    NameTable table;
    struct Place {
        std::uint32_t municipality;
        std::uint16_t slot;
    };
    std::vector<std::vector<Place>> named;
    std::size_t longest = 0;
};

// Fills an AddressIndex from a data set: reads each data file once, groups
// each municipality's town area codes by name, puts each high-rise's floors
// with its town area, and lists each municipality's own codes and offices.
// What it keeps on the way is its own and goes with it.
class AddressIndex::Builder {
public:
    explicit Builder(AddressIndex& index) : index_(index) {}

    // The data files of the slots given, in index order.
    void build(DataSet& data, std::span<const std::size_t> slots);

    // The old names of the index's municipalities, from beside its data.
    static void readOldNames(const AddressIndex& index, OldNames& into);

private:
    // A high-rise's floor, waiting for the town areas to be known.
    struct Floor {
        std::uint32_t municipality;
        std::u16string fullName;  // the town area's name and the building's
        TownCode code;
    };

    // A town area's code waiting to be grouped with the others of its name; a
    // name alone (no record) for floors whose building stands in no town area.
    struct PendingCode {
        std::uint32_t municipality;
        NameRef name;
        std::uint32_t hash;
        TownCode code;
    };

    struct Pending {
        std::vector<PendingCode> codes;
        std::vector<std::pair<std::uint32_t, RecordId>> own;  // municipality, record
        std::vector<Floor> floors;
        std::vector<std::pair<std::uint32_t, RecordId>> offices;  // municipality, record
    };

    void readTable(std::uint16_t slot, TextView prefecture, const ZipTable& table);
    // The name a house number follows for a record without a town area
    // (岡谷市 for 岡谷市の次に番地がくる場合); none for most.
    const NumberAfterName* numberAfterName(TextView prefecture, std::u16string_view municipality,
                                           std::uint32_t zip) const;
    std::uint32_t municipalityNamed(std::uint16_t slot, FileTextView name);
    void buildTowns();
    // Each municipality's run of bits in the town filter, once its town areas are placed.
    void buildTownFilter();
    // Fills townStarts_ from the town areas.
    void buildTownStarts();
    void addFloor(const Floor& floor);
    // Reads each building's name as lines are compared with it; a building
    // that is its town area's own name takes the town area's codes.
    void finishBuildings();
    std::uint32_t unknownFloorNote();

    AddressIndex& index_;
    Pending pending_;
    std::vector<NumberAfterName> numbersAfterNames_;
    std::u16string folded_;                          // room reused for folding
    std::uint32_t unknownFloor_ = NameTable::kNone;  // the note of a code for no floor given
};

}  // namespace zipsearch::address
