/*
 * Turns the zip-code records of chosen prefectures into a searchable address index, and can also
 * tell from the data alone which prefectures the start of a line may belong to. Reading a table
 * numbers the municipalities and sorts the records into waiting lists; the towns are then laid out
 * in one array grouped by municipality, and floors, offices and own codes are attached. A place in
 * that array serves as the town's id, so buildings are attached after the last layout. Names live
 * in a shared pool as offset and length, and one member string is reused for folding, so a later
 * fold overwrites an earlier one.
 */
#include "address/address_index_builder.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <span>

#include "address/folding.h"
#include "address/prefecture_names.h"
#include "address/town_name_hash.h"
#include "lookup/numbers_after_names.h"
#include "lookup/old_names.h"
#include "runtime/prepare_to_write.h"
#include "runtime/text_decoder.h"

namespace zipsearch::address {
namespace {

// A municipality's name without its 郡 (上伊那郡箕輪町 as 箕輪町), as people
// often write it; empty when it has none. A 郡 holds towns and villages only,
// which keeps names such as 大和郡山市 whole.
std::u16string_view withoutDistrict(std::u16string_view name) {
    // 上伊那郡箕輪町 has its first 郡 at 3, so the name from 4 on is returned. It is a view into the
    // argument, which must outlive it.
    const std::size_t district = name.find(u'郡');
    if (district == std::u16string_view::npos || district == 0 || district + 1 >= name.size() ||
        (name.back() != u'町' && name.back() != u'村')) {
        return {};
    }
    return name.substr(district + 1);
}

// A designated city's ward without its city (名古屋市港区 as 港区), as people
// write it where the city is understood; empty for any other name.
std::u16string_view wardWithoutCity(std::u16string_view name) {
    // The last 市 is taken, so a 市 within the city's own name does not cut it short. At least two
    // characters must follow: in 名古屋市港区 the 市 is at 3, and 3 + 2 is still the last place, 5.
    const std::size_t city = name.rfind(u'市');
    if (city == std::u16string_view::npos || city == 0 || city + 2 > name.size() - 1 ||
        name.back() != u'区') {
        return {};
    }
    return name.substr(city + 1);
}

// The length of a leading 大字 or 字, which data and people write or leave
// out; 0 when the name has neither (or is nothing more).
std::size_t azaLength(std::u16string_view name) {
    for (const std::u16string_view aza :
         {std::u16string_view(u"大字"), std::u16string_view(u"字")}) {
        // The name must be longer than the prefix, so that something is left after the cut: 大字港
        // gives 2, 大字 alone gives 0.
        if (name.starts_with(aza) && name.size() > aza.size()) {
            return aza.size();
        }
    }
    return 0;
}

// Marks a pending code that is there to make its name a town; buildTowns adds the town but no code
// for it.
constexpr RecordId kNoRecord = NameTable::kNone;

// Such a code has no entry in notes_ to point to.
constexpr std::uint32_t kWithoutNote = NameTable::kNone;

}  // namespace

// A slot is a place in data.prefectures(). The same number indexes prefectureShown_ and
// slotNames_, which therefore cover the prefectures that are not read here as well.
void AddressIndex::Builder::build(DataSet& data, std::span<const std::size_t> slots) {
    index_.prefectureShown_.resize(data.prefectures().size());
    // The index's counts tell the room the records need, once: growing as
    // they come would copy and touch it again and again.
    std::size_t records = 0;
    for (const std::size_t slot : slots) {
        records += data.recordCount(slot);
    }
    index_.records_.reserve(records);
    prepareToWrite(index_.records_.data(), records * sizeof(RecordText));
    // A name beginning with 大字 or 字 is entered twice, hence an eighth more room than there are
    // records: 9000 for 8000.
    pending_.codes.reserve(records + records / 8);
    prepareToWrite(pending_.codes.data(), records * sizeof(PendingCode));
    // Offices are about one record in seven of the national data, the
    // municipalities' own codes one in sixty.
    pending_.offices.reserve(records / 4);
    prepareToWrite(pending_.offices.data(), records / 4 * sizeof(pending_.offices[0]));
    pending_.own.reserve(records / 32);
    prepareToWrite(pending_.own.data(), records / 32 * sizeof(pending_.own[0]));

    // Must come before the tables, because readTable looks up records without a town area in this
    // list.
    numbersAfterNames_ = readNumbersAfterNames(data.directory());
    for (const std::size_t slot : slots) {
        readTable(static_cast<std::uint16_t>(slot), data.prefectures()[slot].name,
                  data.records(slot));
    }
    std::sort(index_.prefectures_.begin(), index_.prefectures_.end());
    // The old names are read the first time a line needs them.
    index_.directory_ = data.directory();
    // Kept in data order, unlike the sorted prefectures_, because readOldNames takes a name's
    // place here as its slot.
    for (const PrefEntry& prefecture : data.prefectures()) {
        index_.slotNames_.push_back(prefecture.name);
    }

    buildTowns();
    // A floor whose building stands in no town area of the data makes its
    // full name one.
    bool orphans = false;
    // The entry carries no record, so the town starts without codes and gets its floors from
    // addFloor. Several floors of one building add the same name again, which buildTowns joins
    // into one town.
    for (const Floor& floor : pending_.floors) {
        if (!index_.townStarting(floor.municipality, floor.fullName, true)) {
            const std::u16string_view full = floor.fullName;
            pending_.codes.push_back({floor.municipality,
                                      index_.names_.add(full),
                                      nameHash(full),
                                      {kNoRecord, kWithoutNote}});
            orphans = true;
        }
    }
    if (orphans) {
        // Added towns shift the places of those after them, so the whole layout is made anew. This
        // has to precede addFloor, which keys buildings by place and sets a flag on entries that a
        // rebuild would replace.
        buildTowns();
    }
    for (const Floor& floor : pending_.floors) {
        addFloor(floor);
    }
    finishBuildings();

    // Brings a municipality's offices together, so that a first place and a count describe them.
    // The sort is stable to keep them in data order.
    std::stable_sort(pending_.offices.begin(), pending_.offices.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index_.officeRecords_.reserve(pending_.offices.size());
    for (const auto& [id, record] : pending_.offices) {
        // A count still at 0 means this is the municipality's first office, so its place is noted
        // before the record is added.
        if (index_.municipalities_[id].officeCount == 0) {
            index_.municipalities_[id].firstOffice =
                static_cast<std::uint32_t>(index_.officeRecords_.size());
        }
        ++index_.municipalities_[id].officeCount;
        index_.officeRecords_.push_back(record);
    }

    std::vector<std::pair<std::uint32_t, RecordId>>& own = pending_.own;
    std::stable_sort(own.begin(), own.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index_.own_.reserve(own.size());
    // Same layout as for the offices: sorted ids 2, 2, 5 give municipality 2 the place 0 and count
    // 2, and municipality 5 the place 2 and count 1.
    for (const auto& [id, record] : own) {
        if (index_.municipalities_[id].ownCount == 0) {
            index_.municipalities_[id].firstOwn = static_cast<std::uint32_t>(index_.own_.size());
        }
        ++index_.municipalities_[id].ownCount;
        index_.own_.push_back(record);
    }
}

// Stores each record's text, then sends the record down one path: a municipality's own code, a
// number after a name, an office, a floor or a town code. The special cases are tested first,
// because whatever passes them is read as a town area's name.
void AddressIndex::Builder::readTable(std::uint16_t slot, TextView prefecture,
                                      const ZipTable& table) {
    // A prefecture's name is code page 932 text, all in 16 bits.
    std::u16string name;
    for (const char32_t c : prefecture) {
        name += static_cast<char16_t>(c);
    }
    index_.prefectureShown_[slot] = index_.names_.add(name);
    foldName(name, folded_);
    index_.prefectures_.emplace_back(Text(folded_.begin(), folded_.end()), slot);

    // Each field is decoded as it is read, into room reused from record to
    // record; a municipality's name only where it changes, compared as
    // stored.
    std::string_view lastName;
    // Two rooms, because the municipality's name stays in use while the town areas of its records
    // are decoded one after another.
    std::u16string nameRoom;
    std::u16string townRoom;
    std::uint32_t current = 0;
    std::u16string_view currentName;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view municipalityName = table.addr2Bytes(i);
        // The first record counts as a change even if its name is empty and so equals the initial
        // lastName. A name that returns later in the table gets its former id from
        // municipalityNamed, so records need not be grouped.
        if (i == 0 || municipalityName != lastName) {
            lastName = municipalityName;
            currentName = decodeCheckedInto(municipalityName, nameRoom);
            current = municipalityNamed(slot, currentName);
        }
        const FileTextView townArea = decodeCheckedInto(table.addr3Bytes(i), townRoom);
        // The id is the record's place in records_, taken before the push below. Records are added
        // there whichever path follows, so ids run in data order without gaps.
        const auto record = static_cast<RecordId>(index_.records_.size());
        // Leading zeros fall away in the number: 0010000 becomes 10000. numberAfterName reads its
        // codes the same way, so the two can be compared.
        std::uint32_t zip = 0;
        for (const char digit : table.zipBytes(i)) {
            zip = zip * 10 + static_cast<std::uint32_t>(digit - '0');
        }
        const NameRef shown = index_.names_.add(townArea);
        index_.records_.push_back({current, zip, shown});
        // 岡谷市の次に番地がくる場合, which the data show as the municipality:
        // the code of a house number right after the municipality's name;
        // 大島町の次に番地がくる場合 (in 西海市), of one after 大島町, a former
        // town's name, read as a town area's. (Data written before the names
        // were kept beside them hold the words as the town area.)
        std::u16string followedName;
        // May come to view followedName, which is therefore declared outside the branches and
        // lives as long as this does.
        FileTextView townName = townArea;
        bool numberFollows = false;
        if (townArea.empty()) {
            const NumberAfterName* follows = numberAfterName(prefecture, currentName, zip);
            if (follows == nullptr) {
                // Nothing says that a number follows a name, so this is the municipality's own
                // code, and there is no town area to index.
                pending_.own.emplace_back(current, record);
                continue;
            }
            followedName.assign(follows->name.begin(), follows->name.end());
            townName = followedName;
            numberFollows = true;
        } else if (const std::u16string_view words = u"の次に番地がくる場合";
                   townArea.ends_with(words)) {
            // 大島町の次に番地がくる場合 has 13 characters, the words 10, which leaves 大島町.
            townName = townArea.substr(0, townArea.size() - words.size());
            numberFollows = true;
        }
        // 岡谷市 ends with 岡谷市, so the code stays with the municipality. 西海市 does not end with 大島町,
        // so that name goes on below as a town area's. Comparing ends also lets a name written
        // without its 郡 match.
        if (numberFollows && currentName.ends_with(townName)) {
            index_.municipalities_[current].numberFollows = record;
            continue;
        }
        // 山形村一円 in 東筑摩郡山形村: one code for every address of the
        // municipality, the code of whatever follows its name.
        if (const std::u16string_view whole = u"一円";
            townArea.ends_with(whole) && townArea.size() > whole.size() &&
            currentName.ends_with(townArea.substr(0, townArea.size() - whole.size()))) {
            // A town area that is just 一円 fails the length test above and goes on to be read as a
            // town's name.
            pending_.own.emplace_back(current, record);
            index_.municipalities_[current].wholeArea = true;
            continue;
        }
        // The closing 】 tells an office's record. It is kept by municipality and makes no town
        // name.
        if (!townArea.empty() && townArea.back() == u'】') {
            pending_.offices.emplace_back(current, record);
            continue;
        }
        // Gives two results: the note returned, and in folded_ the name that the steps below store
        // and hash.
        TownNote note = readTownArea(townName, folded_);
        TownCode code{record, kWithoutNote};
        // Taken before the note is moved away, because the kind still decides the path afterwards.
        const TownNote::Kind kind = note.kind;
        if (kind != TownNote::Kind::kNone) {
            code.note = static_cast<std::uint32_t>(index_.notes_.size());
            index_.notes_.push_back(std::move(note));
        }
        // Floors wait, since the town their building stands in can be looked up only once the
        // towns are laid out. The name is copied, as the next record overwrites folded_.
        if (kind == TownNote::Kind::kFloor || kind == TownNote::Kind::kUnknownFloor) {
            pending_.floors.push_back({current, folded_, code});
            continue;
        }
        // Most names fold to themselves: one copy serves both.
        const NameRef stored = index_.names_.view(shown) == std::u16string_view(folded_)
                                   ? shown
                                   : index_.names_.add(folded_);
        pending_.codes.push_back({current, stored, nameHash(std::u16string_view(folded_)), code});
        // The shorter name is the tail of the stored one, not a new text: 大字港 at offset 100 with
        // length 3 gives offset 102 and length 1. Both names carry the same code, so either leads
        // to the record.
        if (const std::size_t aza = azaLength(folded_); aza > 0) {
            const NameRef shorter{stored.offset + static_cast<std::uint32_t>(aza),
                                  stored.length - static_cast<std::uint32_t>(aza)};
            pending_.codes.push_back(
                {current, shorter, nameHash(index_.names_.view(shorter)), code});
        }
    }
}

// Returns the municipality's id within the slot, entering a new one under the names it may be
// written by. municipalities_ grows exactly when bySlot_ gains a name, which keeps the id equal to
// the place there.
std::uint32_t AddressIndex::Builder::municipalityNamed(std::uint16_t slot, FileTextView name) {
    foldName(name, folded_);
    bool added = false;
    const std::uint32_t id = index_.bySlot_.findOrAdd(slot, folded_, index_.names_, added);
    if (!added) {
        return id;
    }
    index_.municipalities_.push_back({.slot = slot, .shown = index_.names_.add(name)});
    // One short form needs a name ending in 町 or 村, the other one ending in 区, so at most two of
    // the three keys are filled.
    for (const std::u16string_view key :
         {std::u16string_view(folded_), withoutDistrict(folded_), wardWithoutCity(folded_)}) {
        if (key.empty()) {
            continue;
        }
        bool newName = false;
        // The fixed 0 in place of a slot puts the names of different prefectures in one group. A
        // name that several municipalities share, such as 港区, is one entry listing their ids.
        const std::uint32_t named =
            index_.municipalityNames_.findOrAdd(0, key, index_.names_, newName);
        if (newName) {
            index_.municipalitiesNamed_.emplace_back();
        }
        index_.municipalitiesNamed_[named].push_back(id);
        index_.longestMunicipalityName_ = std::max(index_.longestMunicipalityName_, key.size());
    }
    // The wards of a city gather under its name: 名古屋市港区 less the two characters of 港区 is 名古屋市.
    if (const std::u16string_view ward = wardWithoutCity(folded_); !ward.empty()) {
        const std::u16string_view city =
            std::u16string_view(folded_).substr(0, folded_.size() - ward.size());
        bool newName = false;
        const std::uint32_t named = index_.cities_.findOrAdd(0, city, index_.names_, newName);
        if (newName) {
            index_.citiesNamed_.emplace_back();
        }
        index_.citiesNamed_[named].push_back(id);
        index_.longestCityName_ = std::max(index_.longestCityName_, city.size());
    }
    return id;
}

namespace {

// The slot of the data set's prefecture of that name; none where the data
// hold no such prefecture.
std::optional<std::uint16_t> slotNamed(DataSet& data, TextView prefecture) {
    // Names are compared unfolded, so the argument must be spelled as the data spell it.
    const std::span<const PrefEntry> entries = data.prefectures();
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        if (entries[slot].name == prefecture) {
            return static_cast<std::uint16_t>(slot);
        }
    }
    return std::nullopt;
}

// Text as the 16-bit names the index keeps (old names are code page 932
// text, all in 16 bits).
std::u16string narrowed(TextView text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// Finds the entry that agrees in zip, prefecture and municipality, the names compared as written,
// not folded. The first match wins, and null means none. The pointer leads into numbersAfterNames_
// and holds as long as that list is unchanged.
const NumberAfterName* AddressIndex::Builder::numberAfterName(TextView prefecture,
                                                              std::u16string_view municipality,
                                                              std::uint32_t zip) const {
    // One side has 32-bit characters and the other 16-bit ones, so they are compared one by one; a
    // difference in length also counts as unequal.
    const auto same = [](TextView a, std::u16string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char32_t x, char16_t y) { return x == static_cast<char32_t>(y); });
    };
    for (const NumberAfterName& entry : numbersAfterNames_) {
        std::uint32_t code = 0;
        for (const char32_t digit : entry.zip) {
            code = code * 10 + static_cast<std::uint32_t>(digit - U'0');
        }
        if (code == zip && entry.prefecture == prefecture &&
            same(entry.municipality, municipality)) {
            return &entry;
        }
    }
    return nullptr;
}

// Fills a table of former names that lead to today's municipalities. The names go into the pool of
// `into`, so the index stays unchanged. An entry is passed over when either of its prefectures is
// missing from the data or today's municipality from the index.
void AddressIndex::Builder::readOldNames(const AddressIndex& index, OldNames& into) {
    const auto slotNamed = [&index](TextView prefecture) -> std::optional<std::uint16_t> {
        const auto at = std::find(index.slotNames_.begin(), index.slotNames_.end(), prefecture);
        return at == index.slotNames_.end()
                   ? std::nullopt
                   : std::optional(static_cast<std::uint16_t>(at - index.slotNames_.begin()));
    };
    // Only names whose area lies in a prefecture the index holds are read.
    std::vector<std::string> held;
    // prefectures_ has just the slots read into the index, slotNames_ those of the whole data. So
    // the prefecture an old name belonged to must be in the data, but need not be in the index.
    for (const auto& [name, slot] : index.prefectures_) {
        held.push_back(toUtf8(index.slotNames_[slot]));
    }
    const auto isHeld = [&held](std::string_view prefecture) {
        return std::find(held.begin(), held.end(), prefecture) != held.end();
    };
    std::u16string today;
    std::u16string folded;
    for (const OldName& old : zipsearch::readOldNames(index.directory_, isHeld)) {
        const std::optional<std::uint16_t> todaySlot = slotNamed(old.todayPrefecture);
        const std::optional<std::uint16_t> oldSlot = slotNamed(old.prefecture);
        if (!todaySlot || !oldSlot) {
            continue;
        }
        // bySlot_ is keyed by folded names, so today's name is folded before it is looked up.
        foldName(narrowed(old.todayMunicipality), today);
        const std::uint32_t municipality =
            index.bySlot_.find(*todaySlot, std::u16string_view(today), index.names_);
        if (municipality == NameTable::kNone) {
            continue;  // a municipality this index does not hold
        }
        foldName(narrowed(old.name), folded);
        for (const std::u16string_view key :
             {std::u16string_view(folded), withoutDistrict(folded)}) {
            if (key.empty()) {
                continue;
            }
            bool newName = false;
            // One old name may lead to several places, so an entry holds a list of them.
            const std::uint32_t named = into.table.findOrAdd(0, key, into.pool, newName);
            if (newName) {
                into.named.emplace_back();
            }
            std::vector<OldNames::Place>& places = into.named[named];
            // The same name may come up again for the same municipality; one place for each pair
            // of municipality and former prefecture is enough.
            if (std::none_of(places.begin(), places.end(), [&](const OldNames::Place& place) {
                    return place.municipality == municipality && place.slot == *oldSlot;
                })) {
                places.push_back({municipality, *oldSlot});
            }
            into.longest = std::max(into.longest, key.size());
        }
    }
}

// Lays out the towns and their codes afresh from the pending codes, which it leaves as they are,
// so that it can run again when more have been added. The filter and the town starts depend on
// this layout and are rebuilt with it.
void AddressIndex::Builder::buildTowns() {
    const std::vector<PendingCode>& pending = pending_.codes;
    // By municipality, counted into place (they arrive nearly in order),
    // then within each municipality's few by name's hash, names of one hash
    // (rare) by the names themselves, each name's codes in data order (the
    // order they were added).
    std::vector<std::uint32_t> starts(index_.municipalities_.size() + 1, 0);
    // Counting one place further on makes the sums below starting places: counts of 2, 0 and 3
    // become 0, 2, 2, 5. Group m then ends where starts[m + 1] says.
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
        // A copy is advanced while filling, because starts is needed unchanged for the sorting.
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::uint32_t i = 0; i < pending.size(); ++i) {
            // The lower half is the entry's place in pending, which a cast to 32 bits gives back;
            // there must be fewer than 2^32 entries.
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
                // Without this, names A, B, A of one hash would keep that order, and the loop
                // below, which compares neighbours, would make two towns of A. The comparison sees
                // names alone, so stability is what keeps a name's codes in data order.
                std::stable_sort(run, end, [&](std::uint64_t a, std::uint64_t b) {
                    return index_.names_.view(pending[static_cast<std::uint32_t>(a)].name) <
                           index_.names_.view(pending[static_cast<std::uint32_t>(b)].name);
                });
            }
            run = end;
        }
    }

    index_.towns_.clear();
    index_.townHashes_.clear();
    index_.codes_.clear();
    index_.towns_.reserve(pending.size());
    prepareToWrite(index_.towns_.data(), pending.size() * sizeof(TownEntry));
    index_.townHashes_.reserve(pending.size());
    prepareToWrite(index_.townHashes_.data(), pending.size() * sizeof(std::uint32_t));
    index_.codes_.reserve(pending.size());
    prepareToWrite(index_.codes_.data(), pending.size() * sizeof(TownCode));
    // firstTown needs no reset: it is set with a municipality's first town and is not used while
    // the count is 0.
    for (Municipality& municipality : index_.municipalities_) {
        municipality.townCount = 0;
        municipality.longestTownName = 0;
    }
    const PendingCode* previous = nullptr;
    for (const std::uint64_t placed : std::span(order.get(), pending.size())) {
        const PendingCode& entry = pending[static_cast<std::uint32_t>(placed)];
        Municipality& municipality = index_.municipalities_[entry.municipality];
        // The names are compared too, as different names may share a hash. The same name in
        // another municipality is another town.
        const bool sameTown = previous != nullptr && previous->municipality == entry.municipality &&
                              previous->hash == entry.hash &&
                              index_.names_.view(previous->name) == index_.names_.view(entry.name);
        if (!sameTown) {
            if (municipality.townCount == 0) {
                municipality.firstTown = static_cast<std::uint32_t>(index_.towns_.size());
            }
            ++municipality.townCount;
            municipality.longestTownName =
                std::max(municipality.longestTownName, entry.name.length);
            // The town's first code is the next one to be added; its others follow without a gap,
            // since its entries are neighbours.
            index_.towns_.push_back(
                {entry.name, static_cast<std::uint32_t>(index_.codes_.size()), 0, false});
            index_.townHashes_.push_back(entry.hash);
        }
        // An entry without a record was added for its name alone, so a town may have no codes.
        if (entry.code.record != kNoRecord) {
            index_.codes_.push_back(entry.code);
            ++index_.towns_.back().codeCount;
        }
        previous = &entry;
    }
    buildTownFilter();
    buildTownStarts();
}

// Gives each municipality a stretch of bits and sets one for each town's hash. A clear bit proves
// that no town there has the hash; a set one may stem from another town, so the name still has to
// be compared.
void AddressIndex::Builder::buildTownFilter() {
    std::size_t words = 0;
    for (Municipality& municipality : index_.municipalities_) {
        // A power of two of bits, so that a hash's top bits choose one.
        std::uint32_t bits = 512;
        // With 16 bits or more for a town, at most one bit in sixteen is set. 40 towns ask for 640
        // bits and get 1024, which makes a shift of 22 and 16 words.
        while (bits < municipality.townCount * 16) {
            bits *= 2;
        }
        municipality.firstFilterWord = static_cast<std::uint32_t>(words);
        municipality.filterShift = 32 - static_cast<std::uint32_t>(std::countr_zero(bits));
        words += bits / 64;
    }
    index_.townFilter_.assign(words, 0);
    for (const Municipality& municipality : index_.municipalities_) {
        for (std::uint32_t town = municipality.firstTown;
             town < municipality.firstTown + municipality.townCount; ++town) {
            const std::size_t bit = townFilterBit(municipality, index_.townHashes_[town]);
            index_.townFilter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
}

// Lists, across the municipalities, which of them have a town with a given start hash. The hash
// stands above the municipality's id, so sorting puts the ids of one hash side by side.
void AddressIndex::Builder::buildTownStarts() {
    index_.townStarts_.clear();
    index_.townStarts_.reserve(index_.towns_.size());
    for (std::uint32_t id = 0; id < index_.municipalities_.size(); ++id) {
        const Municipality& municipality = index_.municipalities_[id];
        for (std::uint32_t town = municipality.firstTown;
             town < municipality.firstTown + municipality.townCount; ++town) {
            const std::uint64_t hash = townStartHash(index_.names_.view(index_.towns_[town].name));
            index_.townStarts_.push_back(hash << 32 | id);
        }
    }
    std::sort(index_.townStarts_.begin(), index_.townStarts_.end());
    // Towns of one municipality with equal start hashes give equal entries, of which one is
    // enough.
    index_.townStarts_.erase(std::unique(index_.townStarts_.begin(), index_.townStarts_.end()),
                             index_.townStarts_.end());
    index_.townStarts_.shrink_to_fit();
    // 1000 entries need 16000 bits and get 2^14, a shift of 18 and 256 words. The size stops at
    // 2^22 bits, so beyond 262144 entries the filter grows fuller instead of larger.
    unsigned log2 = 9;
    while ((std::size_t{1} << log2) < index_.townStarts_.size() * 16 && log2 < 22) {
        ++log2;
    }
    index_.townStartShift_ = 32 - log2;
    index_.townStartFilter_.assign((std::size_t{1} << log2) / 64, 0);
    for (const std::uint64_t entry : index_.townStarts_) {
        const std::size_t bit = index_.townStartBit(static_cast<std::uint32_t>(entry >> 32));
        index_.townStartFilter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    // This asks the index itself, so it comes after the towns and their starts are in place.
    for (Municipality& municipality : index_.municipalities_) {
        foldName(index_.names_.view(municipality.shown), folded_);
        municipality.beginsTownName = false;
        for (const std::u16string_view key :
             {std::u16string_view(folded_), withoutDistrict(folded_), wardWithoutCity(folded_)}) {
            // Names under three characters are not asked about, and the first hit settles the
            // answer. The widened copy lasts to the end of the statement, long enough for the view
            // on it.
            municipality.beginsTownName =
                municipality.beginsTownName ||
                (key.size() >= 3 &&
                 !index_.municipalitiesWithTownAt(TextView(widen(key)), std::nullopt, 3).empty());
        }
    }
}

// Enters the floor in up to two places: under the town its full name starts with, and under a town
// that bears the full name itself.
void AddressIndex::Builder::addFloor(const Floor& floor) {
    const auto addTo = [this, &floor](std::uint32_t town, std::u16string_view building) {
        std::vector<Building>& buildings = index_.buildings_[town];
        index_.towns_[town].hasBuildings = true;
        auto entry = std::find_if(buildings.begin(), buildings.end(),
                                  [&](const Building& b) { return b.name == building; });
        // Floors of one building share an entry. The iterator is taken anew after push_back, which
        // may move the buildings.
        if (entry == buildings.end()) {
            buildings.push_back({std::u16string(building), {}, {}});
            entry = buildings.end() - 1;
        }
        entry->floors.push_back(floor.code);
    };
    const std::u16string_view full = floor.fullName;
    if (const auto found = index_.townStarting(floor.municipality, full, true)) {
        // found->second is the number of characters the town takes: with the town 西新宿 it is 3, and
        // the rest is the building's name.
        addTo(found->first, full.substr(found->second));
    }
    // The building's own name as a town area (the default data write one
    // for the code of no floor given, as a line without its street number
    // reads): its floors follow it.
    if (const std::uint32_t named = index_.townNamed(floor.municipality, full, nameHash(full));
        named != NameTable::kNone) {
        // The empty name says that the town area is itself the building; finishBuildings treats it
        // apart.
        addTo(named, u"");
    }
}

// Needs the floors to be in place already. Named buildings get a form for comparing, while a town
// area that is itself a building hands its codes over to that building.
void AddressIndex::Builder::finishBuildings() {
    for (auto& [town, buildings] : index_.buildings_) {
        TownEntry& entry = index_.towns_[town];
        for (Building& building : buildings) {
            if (!building.name.empty()) {
                ZipText zip;
                // addFloor adds a floor with each new building, so there is a first one. Its
                // record supplies the address names for the whole building.
                const ZipRecord record = index_.record(building.floors.front().record, zip);
                building.compared =
                    readBuildingName(building.name, foldName(record.addr1), foldName(record.addr2),
                                     foldName(record.addr3));
            }
            if (!building.name.empty() || entry.codeCount == 0) {
                continue;
            }
            // The town area's own codes are the building's for no floor.
            for (std::uint32_t i = 0; i < entry.codeCount; ++i) {
                // The copy gets the note; the original stays in codes_ and leaves the town only
                // through the count set to 0 below. A town has at most one building of empty name,
                // so this happens once.
                TownCode code = index_.codes_[entry.firstCode + i];
                code.note = unknownFloorNote();
                building.floors.push_back(code);
            }
            entry.codeCount = 0;
        }
    }
}

// The codes that need this note share a single one, made at first use; kNone means there is none
// yet.
std::uint32_t AddressIndex::Builder::unknownFloorNote() {
    if (unknownFloor_ == NameTable::kNone) {
        unknownFloor_ = static_cast<std::uint32_t>(index_.notes_.size());
        TownNote unknown;
        unknown.kind = TownNote::Kind::kUnknownFloor;
        index_.notes_.push_back(std::move(unknown));
    }
    return unknownFloor_;
}

// Works on the data without an index, and gives the slots whose prefecture, municipality or former
// municipality the line may begin with. The result is sorted, has no repeats, and is empty when
// nothing matches.
std::vector<std::size_t> AddressIndex::slotsOfMunicipalityAt(DataSet& data, TextView line) {
    const FoldedText folded = fold(line);
    const TextView text = folded.text;
    // An empty name must not match: the functions that shorten names return one when there is
    // nothing to shorten, and it would fit any line. The length test keeps the comparison within
    // the text.
    const auto beginsWith = [](TextView text, std::u16string_view name) {
        return !name.empty() && name.size() <= text.size() &&
               std::equal(name.begin(), name.end(), text.begin(),
                          [](char16_t a, char32_t b) { return a == b; });
    };
    const auto begins = [&](std::u16string_view name) { return beginsWith(text, name); };
    std::vector<std::size_t> slots;
    std::u16string room;
    std::u16string foldedName;
    // An old name, where its 郡 may be any: the prefectures its area lies
    // in today.
    const std::size_t district = afterDistrict(text);
    // 0 means that the line has no 郡 to skip, and the empty view then matches no name.
    const TextView afterItsDistrict = district == 0 ? TextView() : text.substr(district);
    for (const OldName& old : readOldNames(data.directory())) {
        foldName(narrowed(old.name), foldedName);
        const std::u16string_view bare = withoutDistrict(foldedName);
        if (begins(foldedName) || begins(bare) || beginsWith(afterItsDistrict, bare) ||
            beginsWith(afterItsDistrict, foldedName)) {
            // Several old names may add the same slot; the repeats are removed at the end.
            if (const std::optional<std::uint16_t> slot = slotNamed(data, old.todayPrefecture)) {
                slots.push_back(*slot);
            }
        }
    }
    // A slot found through an old name is settled, so its table need not be read.
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        if (std::find(slots.begin(), slots.end(), slot) != slots.end()) {
            continue;
        }
        // 東京千代田区: the prefecture written without its 都.
        bool shortForm = false;
        if (prefectureNameLength(text, foldedPrefectureName(data.prefectures()[slot].name),
                                 shortForm, true) > 0) {
            slots.push_back(slot);
            continue;
        }
        const ZipTable& table = data.records(slot);
        std::string_view last;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string_view name = table.addr2Bytes(i);
            // Neighbouring records often share a municipality, and a repeated name is not decoded
            // again.
            if (i > 0 && name == last) {
                continue;
            }
            last = name;
            foldName(decodeCheckedInto(name, room), foldedName);
            const std::u16string_view ward = wardWithoutCity(foldedName);
            // Accepts the forms under which municipalityNamed enters a name, including the city of
            // a ward. One match settles the slot, so the rest of the table is left unread.
            if (begins(foldedName) || begins(withoutDistrict(foldedName)) || begins(ward) ||
                (!ward.empty() &&
                 begins(
                     std::u16string_view(foldedName).substr(0, foldedName.size() - ward.size())))) {
                slots.push_back(slot);
                break;
            }
        }
    }
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return slots;
}

}  // namespace zipsearch::address
