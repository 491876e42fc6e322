#include "address/address_index.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <tuple>

#include "address/company_name.h"
#include "address/folding.h"
#include "lookup/data_format.h"
#include "runtime/conversions.h"
#include "runtime/prepare_to_write.h"
#include "runtime/text_decoder.h"

namespace zipsearch::address {
namespace {

// A municipality's name without its 郡 (上伊那郡箕輪町 as 箕輪町), as people
// often write it; empty when it has none. A 郡 holds towns and villages only,
// which keeps names such as 大和郡山市 whole.
std::u16string_view withoutDistrict(std::u16string_view name) {
    const std::size_t district = name.find(u'郡');
    if (district == std::u16string_view::npos || district == 0 || district + 1 >= name.size() ||
        (name.back() != u'町' && name.back() != u'村')) {
        return {};
    }
    return name.substr(district + 1);
}

// The length of a leading 大字 or 字, which data and people write or leave
// out; 0 when the name has neither (or is nothing more).
std::size_t azaLength(std::u16string_view name) {
    for (const std::u16string_view aza :
         {std::u16string_view(u"大字"), std::u16string_view(u"字")}) {
        if (name.starts_with(aza) && name.size() > aza.size()) {
            return aza.size();
        }
    }
    return 0;
}

// Names compared as characters, whatever their width.
template <typename A, typename B>
bool sameName(std::basic_string_view<A> a, std::basic_string_view<B> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](A x, B y) {
               return static_cast<char32_t>(x) == static_cast<char32_t>(y);
           });
}

// A town area name's hash, the same for a line's folded Text and the data's
// 16-bit names; built up a character at a time, so that every prefix of a
// line gets its hash in one pass.
constexpr std::uint32_t kHashStart = 0x811c9dc5u;
constexpr std::uint32_t hashStep(std::uint32_t h, char32_t c) {
    return (h ^ static_cast<std::uint32_t>(c)) * 0x01000193u;
}
template <typename Char>
std::uint32_t nameHash(std::basic_string_view<Char> name) {
    std::uint32_t h = kHashStart;
    for (const Char c : name) {
        h = hashStep(h, c);
    }
    return h;
}

constexpr RecordId kNoRecord = NameTable::kNone;

constexpr std::uint32_t kWithoutNote = NameTable::kNone;

}  // namespace

// A town area's code waiting to be grouped with the others of its name; a
// name alone (no record) for floors whose building stands in no town area.
struct AddressIndex::PendingCode {
    std::uint32_t municipality;
    NameRef name;
    std::uint32_t hash;
    TownCode code;
};

struct AddressIndex::Pending {
    std::vector<PendingCode> codes;
    std::vector<std::pair<std::uint32_t, RecordId>> own;  // municipality, record
    std::vector<Floor> floors;
    std::vector<std::pair<std::uint32_t, RecordId>> offices;  // municipality, record
};

AddressIndex::AddressIndex(DataSet& data, std::optional<std::size_t> onlySlot) {
    Pending pending;
    NameTable bySlot;  // owner: the slot; a municipality's folded name, numbered as municipalities_
    std::vector<std::size_t> slots;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        if (!onlySlot || slot == *onlySlot) {
            slots.push_back(slot);
        }
    }
    prefectureShown_.resize(data.prefectures().size());
    // The index's counts tell the room the records need, once: growing as
    // they come would copy and touch it again and again.
    std::size_t records = 0;
    for (const std::size_t slot : slots) {
        records += data.recordCount(slot);
    }
    records_.reserve(records);
    prepareToWrite(records_.data(), records * sizeof(RecordText));
    pending.codes.reserve(records + records / 8);
    prepareToWrite(pending.codes.data(), records * sizeof(PendingCode));
    // Offices are about one record in seven of the national data, the
    // municipalities' own codes one in sixty.
    pending.offices.reserve(records / 4);
    prepareToWrite(pending.offices.data(), records / 4 * sizeof(pending.offices[0]));
    pending.own.reserve(records / 32);
    prepareToWrite(pending.own.data(), records / 32 * sizeof(pending.own[0]));

    for (const std::size_t slot : slots) {
        readTable(static_cast<std::uint16_t>(slot), data.prefectures()[slot].name,
                  data.records(slot), bySlot, pending);
    }

    buildTowns(pending.codes);
    // A floor whose building stands in no town area of the data makes its
    // full name one.
    bool orphans = false;
    for (const Floor& floor : pending.floors) {
        if (!townStarting(floor.municipality, floor.fullName, true)) {
            const std::u16string_view full = floor.fullName;
            pending.codes.push_back(
                {floor.municipality, names_.add(full), nameHash(full), {kNoRecord, kWithoutNote}});
            orphans = true;
        }
    }
    if (orphans) {
        buildTowns(pending.codes);
    }
    for (const Floor& floor : pending.floors) {
        addFloor(floor);
    }
    floorsFollowBuildingNames();
    officesPlaced_.assign(municipalities_.size(), false);

    std::stable_sort(pending.offices.begin(), pending.offices.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    officeRecords_.reserve(pending.offices.size());
    for (const auto& [id, record] : pending.offices) {
        if (municipalities_[id].officeCount == 0) {
            municipalities_[id].firstOffice = static_cast<std::uint32_t>(officeRecords_.size());
        }
        ++municipalities_[id].officeCount;
        officeRecords_.push_back(record);
    }

    std::vector<std::pair<std::uint32_t, RecordId>>& own = pending.own;
    std::stable_sort(own.begin(), own.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    own_.reserve(own.size());
    for (const auto& [id, record] : own) {
        if (municipalities_[id].ownCount == 0) {
            municipalities_[id].firstOwn = static_cast<std::uint32_t>(own_.size());
        }
        ++municipalities_[id].ownCount;
        own_.push_back(record);
    }
}

void AddressIndex::readTable(std::uint16_t slot, TextView prefecture, const ZipTable& table,
                             NameTable& bySlot, Pending& pending) {
    // A prefecture's name is code page 932 text, all in 16 bits.
    std::u16string name;
    for (const char32_t c : prefecture) {
        name += static_cast<char16_t>(c);
    }
    prefectureShown_[slot] = names_.add(name);
    foldName(name, folded_);
    prefectures_.emplace_back(Text(folded_.begin(), folded_.end()), slot);

    // Each field is decoded as it is read, into room reused from record to
    // record; a municipality's name only where it changes, compared as
    // stored.
    std::string_view lastName;
    std::u16string nameRoom;
    std::u16string townRoom;
    std::uint32_t current = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view municipalityName = table.addr2Bytes(i);
        if (i == 0 || municipalityName != lastName) {
            lastName = municipalityName;
            current =
                municipalityNamed(slot, decodeCheckedInto(municipalityName, nameRoom), bySlot);
        }
        const FileTextView townArea = decodeCheckedInto(table.addr3Bytes(i), townRoom);
        const auto record = static_cast<RecordId>(records_.size());
        std::uint32_t zip = 0;
        for (const char digit : table.zipBytes(i)) {
            zip = zip * 10 + static_cast<std::uint32_t>(digit - '0');
        }
        const NameRef shown = names_.add(townArea);
        records_.push_back({current, zip, shown});
        if (townArea.empty()) {
            pending.own.emplace_back(current, record);
            continue;
        }
        if (townArea.back() == u'】') {
            pending.offices.emplace_back(current, record);
            continue;
        }
        TownNote note = readTownArea(townArea, folded_);
        TownCode code{record, kWithoutNote};
        const TownNote::Kind kind = note.kind;
        if (kind != TownNote::Kind::kNone) {
            code.note = static_cast<std::uint32_t>(notes_.size());
            notes_.push_back(std::move(note));
        }
        if (kind == TownNote::Kind::kFloor || kind == TownNote::Kind::kUnknownFloor) {
            pending.floors.push_back({current, folded_, code});
            continue;
        }
        // Most names fold to themselves: one copy serves both.
        const NameRef stored =
            names_.view(shown) == std::u16string_view(folded_) ? shown : names_.add(folded_);
        pending.codes.push_back({current, stored, nameHash(std::u16string_view(folded_)), code});
        if (const std::size_t aza = azaLength(folded_); aza > 0) {
            const NameRef shorter{stored.offset + static_cast<std::uint32_t>(aza),
                                  stored.length - static_cast<std::uint32_t>(aza)};
            pending.codes.push_back({current, shorter, nameHash(names_.view(shorter)), code});
        }
    }
}

std::uint32_t AddressIndex::municipalityNamed(std::uint16_t slot, FileTextView name,
                                              NameTable& bySlot) {
    foldName(name, folded_);
    bool added = false;
    const std::uint32_t id = bySlot.findOrAdd(slot, folded_, names_, added);
    if (!added) {
        return id;
    }
    municipalities_.push_back({slot, names_.add(name)});
    for (const std::u16string_view key : {std::u16string_view(folded_), withoutDistrict(folded_)}) {
        if (key.empty()) {
            continue;
        }
        bool newName = false;
        const std::uint32_t named = municipalityNames_.findOrAdd(0, key, names_, newName);
        if (newName) {
            municipalitiesNamed_.emplace_back();
        }
        municipalitiesNamed_[named].push_back(id);
        longestMunicipalityName_ = std::max(longestMunicipalityName_, key.size());
    }
    return id;
}

void AddressIndex::buildTowns(std::vector<PendingCode>& pending) {
    // By municipality, counted into place (they arrive nearly in order),
    // then within each municipality's few by name's hash, names of one hash
    // (rare) by the names themselves, each name's codes in data order (the
    // order they were added).
    std::vector<std::uint32_t> starts(municipalities_.size() + 1, 0);
    for (const PendingCode& entry : pending) {
        ++starts[entry.municipality + 1];
    }
    for (std::size_t m = 1; m < starts.size(); ++m) {
        starts[m] += starts[m - 1];
    }
    // Each entry as its hash above its place, so that a group sorts as
    // plain numbers: by hash, and within a hash in the order added.
    const auto order = std::make_unique_for_overwrite<std::uint64_t[]>(pending.size());
    prepareToWrite(order.get(), pending.size() * sizeof(std::uint64_t));
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::uint32_t i = 0; i < pending.size(); ++i) {
            order[next[pending[i].municipality]++] = (std::uint64_t{pending[i].hash} << 32) | i;
        }
    }
    for (std::size_t m = 0; m + 1 < starts.size(); ++m) {
        std::uint64_t* const first = order.get() + starts[m];
        std::uint64_t* const last = order.get() + starts[m + 1];
        std::sort(first, last);
        // Names of one hash (rare) lie together by name.
        for (auto run = first; run != last;) {
            auto end = run + 1;
            while (end != last && (*end >> 32) == (*run >> 32)) {
                ++end;
            }
            if (end - run > 1) {
                std::stable_sort(run, end, [&](std::uint64_t a, std::uint64_t b) {
                    return names_.view(pending[static_cast<std::uint32_t>(a)].name) <
                           names_.view(pending[static_cast<std::uint32_t>(b)].name);
                });
            }
            run = end;
        }
    }

    towns_.clear();
    codes_.clear();
    towns_.reserve(pending.size());
    prepareToWrite(towns_.data(), pending.size() * sizeof(TownEntry));
    codes_.reserve(pending.size());
    prepareToWrite(codes_.data(), pending.size() * sizeof(TownCode));
    for (Municipality& municipality : municipalities_) {
        municipality.townCount = 0;
        municipality.longestTownName = 0;
    }
    const PendingCode* previous = nullptr;
    for (const std::uint64_t placed : std::span(order.get(), pending.size())) {
        const PendingCode& entry = pending[static_cast<std::uint32_t>(placed)];
        Municipality& municipality = municipalities_[entry.municipality];
        const bool sameTown = previous != nullptr && previous->municipality == entry.municipality &&
                              previous->hash == entry.hash &&
                              names_.view(previous->name) == names_.view(entry.name);
        if (!sameTown) {
            if (municipality.townCount == 0) {
                municipality.firstTown = static_cast<std::uint32_t>(towns_.size());
            }
            ++municipality.townCount;
            municipality.longestTownName =
                std::max(municipality.longestTownName, entry.name.length);
            towns_.push_back(
                {entry.name, entry.hash, static_cast<std::uint32_t>(codes_.size()), 0});
        }
        if (entry.code.record != kNoRecord) {
            codes_.push_back(entry.code);
            ++towns_.back().codeCount;
        }
        previous = &entry;
    }
}

template <typename Char>
std::uint32_t AddressIndex::townNamed(std::uint32_t municipality, std::basic_string_view<Char> name,
                                      std::uint32_t hash) const {
    const Municipality& m = municipalities_[municipality];
    const auto first = towns_.begin() + m.firstTown;
    const auto last = first + m.townCount;
    for (auto town = std::lower_bound(
             first, last, hash,
             [](const TownEntry&entry, std::uint32_t key) { return entry.hash < key; });
         town != last && town->hash == hash; ++town) {
        if (sameName(names_.view(town->name), name)) {
            return static_cast<std::uint32_t>(town - towns_.begin());
        }
    }
    return NameTable::kNone;
}

template <typename Char>
std::optional<std::pair<std::uint32_t, std::size_t>> AddressIndex::longestTown(
    std::uint32_t municipality, std::basic_string_view<Char> text, std::size_t most) const {
    // Town area names run to a few dozen characters; a longer one is found
    // only by its first kLongestName.
    constexpr std::size_t kLongestName = 255;
    const std::size_t longest =
        std::min<std::size_t>({municipalities_[municipality].longestTownName, most, kLongestName});
    // The hash of every prefix in one pass, then the longest that names a town.
    std::array<std::uint32_t, kLongestName + 1> hashes;
    std::uint32_t h = kHashStart;
    for (std::size_t i = 0; i < longest; ++i) {
        h = hashStep(h, text[i]);
        hashes[i + 1] = h;
    }
    for (std::size_t length = longest; length > 0; --length) {
        const std::uint32_t id = townNamed(municipality, text.substr(0, length), hashes[length]);
        if (id != NameTable::kNone) {
            return std::pair{id, length};
        }
    }
    return std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::size_t>> AddressIndex::townStarting(
    std::uint32_t municipality, std::u16string_view name, bool proper) const {
    if (name.empty()) {
        return std::nullopt;
    }
    return longestTown(municipality, name, proper ? name.size() - 1 : name.size());
}

void AddressIndex::placeOffices(std::uint32_t municipality) const {
    if (officesPlaced_[municipality]) {
        return;
    }
    officesPlaced_[municipality] = true;
    const Municipality& m = municipalities_[municipality];
    std::u16string folded;
    for (std::uint32_t i = 0; i < m.officeCount; ++i) {
        const RecordId record = officeRecords_[m.firstOffice + i];
        // An office's town area holds its address, then its name in 【】.
        const std::u16string_view townArea = names_.view(records_[record].townArea);
        const std::size_t open = townArea.rfind(u'【');
        if (open == std::u16string_view::npos) {
            continue;  // a hand-written 】 with no name before it
        }
        foldName(townArea.substr(open + 1, townArea.size() - open - 2), folded);
        const std::u16string name = withoutLegalForm(folded);
        // A name of one character would be found in too many lines.
        if (name.size() < 2) {
            continue;
        }
        foldName(townArea.substr(0, open), folded);
        if (const auto town = townStarting(municipality, folded, false)) {
            offices_[town->first].push_back({officeNames_.add(name), record});
        }
    }
}

void AddressIndex::addFloor(const Floor& floor) {
    const auto addTo = [this, &floor](std::uint32_t town, std::u16string_view building) {
        std::vector<Building>& buildings = buildings_[town];
        auto entry = std::find_if(buildings.begin(), buildings.end(),
                                  [&](const Building& b) { return b.name == building; });
        if (entry == buildings.end()) {
            buildings.push_back({std::u16string(building), {}});
            entry = buildings.end() - 1;
        }
        entry->floors.push_back(floor.code);
    };
    const std::u16string_view full = floor.fullName;
    if (const auto found = townStarting(floor.municipality, full, true)) {
        addTo(found->first, full.substr(found->second));
    }
    // The building's own name as a town area (the default data write one
    // for the code of no floor given, as a line without its street number
    // reads): its floors follow it.
    if (const std::uint32_t named = townNamed(floor.municipality, full, nameHash(full));
        named != NameTable::kNone) {
        addTo(named, u"");
    }
}

void AddressIndex::floorsFollowBuildingNames() {
    for (auto& [town, buildings] : buildings_) {
        TownEntry& entry = towns_[town];
        for (Building& building : buildings) {
            if (!building.name.empty() || entry.codeCount == 0) {
                continue;
            }
            // The town area's own codes are the building's for no floor.
            for (std::uint32_t i = 0; i < entry.codeCount; ++i) {
                TownCode code = codes_[entry.firstCode + i];
                code.note = unknownFloorNote();
                building.floors.push_back(code);
            }
            entry.codeCount = 0;
        }
    }
}

std::uint32_t AddressIndex::unknownFloorNote() {
    if (unknownFloor_ == NameTable::kNone) {
        unknownFloor_ = static_cast<std::uint32_t>(notes_.size());
        notes_.push_back({TownNote::Kind::kUnknownFloor, {}, {}, 0});
    }
    return unknownFloor_;
}

ZipRecord AddressIndex::record(RecordId id, ZipText& zip) const {
    const RecordText& text = records_[id];
    std::uint32_t value = text.zip;
    for (auto digit = zip.rbegin(); digit != zip.rend(); ++digit, value /= 10) {
        *digit = static_cast<char16_t>(u'0' + value % 10);
    }
    const Municipality& municipality = municipalities_[text.municipality];
    return {FileTextView(zip.data(), zip.size()), names_.view(prefectureShown_[municipality.slot]),
            names_.view(municipality.shown), names_.view(text.townArea)};
}

Town AddressIndex::town(std::uint32_t id) const {
    const TownEntry& entry = towns_[id];
    Town town{std::span<const TownCode>(codes_).subspan(entry.firstCode, entry.codeCount), {}, {}};
    if (const auto found = buildings_.find(id); found != buildings_.end()) {
        town.buildings = found->second;
    }
    if (const auto found = offices_.find(id); found != offices_.end()) {
        town.offices = found->second;
    }
    return town;
}

std::optional<std::size_t> AddressIndex::prefectureOfLine(DataSet& data, TextView line) {
    const FoldedText folded = fold(line);
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        std::u16string name;
        for (const char32_t c : data.prefectures()[slot].name) {
            name += static_cast<char16_t>(c);
        }
        const std::u16string foldedName = foldName(name);
        if (TextView(folded.text).starts_with(Text(foldedName.begin(), foldedName.end())) &&
            foldedName.size() > bestLength) {
            best = slot;
            bestLength = foldedName.size();
        }
    }
    return best;
}

std::optional<std::pair<std::uint16_t, std::size_t>> AddressIndex::prefectureAt(
    TextView folded) const {
    std::optional<std::pair<std::uint16_t, std::size_t>> best;
    for (const auto& [name, slot] : prefectures_) {
        if (folded.starts_with(name) && (!best || name.size() > best->second)) {
            best = {slot, name.size()};
        }
    }
    return best;
}

std::pair<std::vector<std::uint32_t>, std::size_t> AddressIndex::municipalitiesAt(
    TextView folded, std::optional<std::uint16_t> slot) const {
    for (std::size_t length = std::min(longestMunicipalityName_, folded.size()); length > 0;
         --length) {
        const std::uint32_t named = municipalityNames_.find(0, folded.substr(0, length), names_);
        if (named == NameTable::kNone) {
            continue;
        }
        std::vector<std::uint32_t> ids;
        for (const std::uint32_t id : municipalitiesNamed_[named]) {
            if (!slot || municipalities_[id].slot == *slot) {
                ids.push_back(id);
            }
        }
        if (!ids.empty()) {
            return {ids, length};
        }
    }
    return {{}, 0};
}

std::span<const RecordId> AddressIndex::ownCodes(std::uint32_t municipality) const {
    const Municipality& m = municipalities_[municipality];
    return std::span<const RecordId>(own_).subspan(m.firstOwn, m.ownCount);
}

std::optional<Town> AddressIndex::townAt(std::uint32_t municipality, TextView folded,
                                         std::size_t& length) const {
    placeOffices(municipality);
    const auto found = longestTown(municipality, folded, folded.size());
    if (!found) {
        length = 0;
        return std::nullopt;
    }
    length = found->second;
    return town(found->first);
}

}  // namespace zipsearch::address
