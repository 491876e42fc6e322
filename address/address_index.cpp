/*
 * Looks up folded address text in tables of prefectures, municipalities, town areas and offices
 * that a Builder fills in the constructors. A prefecture's slot narrows the municipalities, and a
 * municipality's number selects its run of town areas, codes and offices. Longest-name lookups
 * hash the text's prefixes and return the matched length, where reading can go on; the slip
 * lookups compare name by name. The tables then stay fixed, except that a municipality's offices
 * and the old names are filled once, on first use. Spans handed out point into the index, which
 * must outlive them.
 */
#include "address/address_index.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <span>

#include "address/address_index_builder.h"
#include "address/aza.h"
#include "address/company_name.h"
#include "address/folding.h"
#include "address/house_number.h"
#include "address/kyoto_street.h"
#include "address/look_alike_kanji.h"
#include "address/prefecture_names.h"
#include "address/town_name_hash.h"

namespace zipsearch::address {
namespace {

// Names compared as characters, whatever their width.
template <typename A, typename B>
bool sameName(std::basic_string_view<A> a, std::basic_string_view<B> b) {
    // The sizes are compared first because std::equal is given only the start of b and would read
    // past its end if b were shorter.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](A x, B y) {
               return static_cast<char32_t>(x) == static_cast<char32_t>(y);
           });
}

}  // namespace

// A municipality's offices, in the order of the town areas they stand in
// (each town area's in data order): a town area's are those from
// firstOfTown[its number within the municipality] to the next town area's.
struct AddressIndex::PlacedOffices {
    // A once_flag can be neither copied nor moved, which is why these are kept in a plain array of
    // fixed size and not in a vector.
    std::once_flag placed;
    std::vector<Office> byTown;
    // Holds one entry more than there are town areas, so that the last town area also has a next
    // entry to end at.
    std::vector<std::uint32_t> firstOfTown;
    // Offices whose address begins with no known town area name, in data order.
    std::vector<Office> withoutTown;
};

// A slot that the data set does not have leaves the list empty, so no data file is chosen.
AddressIndex::AddressIndex(DataSet& data, std::optional<std::size_t> onlySlot) {
    std::vector<std::size_t> slots;
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        if (!onlySlot || slot == *onlySlot) {
            slots.push_back(slot);
        }
    }
    Builder(*this).build(data, slots);
    // Must follow build(), which sets how many municipalities there are. The array is never
    // resized afterwards, so references to its elements stay good for the life of the index.
    offices_ = std::make_unique<PlacedOffices[]>(municipalities_.size());
    oldNames_ = std::make_unique<OldNames>();
}

AddressIndex::AddressIndex(DataSet& data, std::span<const std::size_t> slots) {
    Builder(*this).build(data, slots);
    offices_ = std::make_unique<PlacedOffices[]>(municipalities_.size());
    oldNames_ = std::make_unique<OldNames>();
}

// Defined here because the unique_ptr members delete types that the header only declares; they
// must be complete where the destructor is compiled.
AddressIndex::~AddressIndex() = default;

// Finds a town area by its whole name in three steps: one filter bit, a binary search for the
// hash, then a comparison of the names themselves. The hash must be that of exactly this name,
// computed as for townHashes_, or an existing town area is missed.
template <typename Char>
std::uint32_t AddressIndex::townNamed(std::uint32_t municipality, std::basic_string_view<Char> name,
                                      std::uint32_t hash) const {
    const Municipality& m = municipalities_[municipality];
    // A clear bit proves that no town area here has this hash. A set bit proves nothing, since
    // different hashes can share it, so the search still follows.
    if (const std::size_t bit = townFilterBit(m, hash);
        (townFilter_[bit / 64] >> (bit % 64) & 1) == 0) {
        return NameTable::kNone;
    }
    const auto first = townHashes_.begin() + m.firstTown;
    const auto last = first + m.townCount;
    // Different names can have the same hash, so the whole run of equal hashes is walked until a
    // name really matches.
    for (auto town = std::lower_bound(first, last, hash); town != last && *town == hash; ++town) {
        // townHashes_ and towns_ run in parallel, so the position of the hash is also the town
        // area's number across all municipalities.
        const auto id = static_cast<std::uint32_t>(town - townHashes_.begin());
        if (sameName(names_.view(towns_[id].name), name)) {
            return id;
        }
    }
    return NameTable::kNone;
}

// The builder's, for floors.
template std::uint32_t AddressIndex::townNamed(std::uint32_t, std::u16string_view,
                                               std::uint32_t) const;

// Precondition: `most` is no more than the text's length, because the text is read up to it
// without a further check.
template <typename Char>
std::optional<std::pair<std::uint32_t, std::size_t>> AddressIndex::longestTown(
    std::uint32_t municipality, std::basic_string_view<Char> text, std::size_t most) const {
    // Town area names run to a few dozen characters; a longer one is found
    // only by its first kLongestName.
    constexpr std::size_t kLongestName = 255;
    // No prefix longer than the municipality's longest name can match, so this bound saves hashing
    // the rest of the line. It is 0 for empty text, and then nothing is found.
    const std::size_t longest =
        std::min<std::size_t>({municipalities_[municipality].longestTownName, most, kLongestName});
    // The hash of every prefix in one pass, then the longest that names a town.
    std::array<std::uint32_t, kLongestName + 1> hashes;
    std::uint32_t h = kHashStart;
    // hashes[n] is the hash of the first n characters. Entry 0 is never set, and the loop below
    // stops before reading it.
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
    // Without this, a proper search of an empty name would compute 0 - 1, which wraps round to a
    // huge length.
    if (name.empty()) {
        return std::nullopt;
    }
    return longestTown(municipality, name, proper ? name.size() - 1 : name.size());
}

// Works from a const method because the unique_ptr gives access to what it points to. A second
// thread asking for the same municipality waits in call_once until the offices are in place, while
// other municipalities have flags of their own and are not held up.
const AddressIndex::PlacedOffices& AddressIndex::placeOffices(std::uint32_t municipality) const {
    PlacedOffices& placed = offices_[municipality];
    std::call_once(placed.placed, [&] {
        const Municipality& m = municipalities_[municipality];
        std::vector<std::pair<std::uint32_t, Office>> inTowns;  // town area, office
        std::u16string folded;
        for (std::uint32_t i = 0; i < m.officeCount; ++i) {
            const RecordId record = officeRecords_[m.firstOffice + i];
            // An office's town area holds its address, then its name in 【】.
            const std::u16string_view townArea = names_.view(records_[record].townArea);
            const std::size_t open = townArea.rfind(u'【');
            if (open == std::u16string_view::npos) {
                continue;  // a hand-written 】 with no name before it
            }
            // Takes what lies between the brackets: of the characters from 【 to the end, the count
            // leaves out the first and the last.
            foldName(townArea.substr(open + 1, townArea.size() - open - 2), folded);
            std::u16string name = withoutLegalForm(folded);
            // A name of one character would be found in too many lines.
            if (name.size() < 2) {
                continue;
            }
            // The buffer is used again for the address; the name has already been copied out of
            // it.
            foldName(townArea.substr(0, open), folded);
            // The town area it stands in, and where its house number starts;
            // its address may write 字 inside the town area's name
            // (保原町字舟橋１８０番地).
            const Text address(folded.begin(), folded.end());
            std::optional<std::pair<std::uint32_t, std::size_t>> town =
                townStarting(municipality, folded, false);
            // 寺町通御池上る上本能寺前町４８８番地: after Kyoto's directions.
            if (const std::size_t kyoto = afterKyotoDirections(address); kyoto != TextView::npos) {
                const TextView after = TextView(address).substr(kyoto);
                if (const auto found = longestTown(municipality, after, after.size())) {
                    town = std::pair{found->first, kyoto + found->second};
                }
            }
            // 字蟹田高銅屋４４－２, 大字合子沢字山崎１５３－４: the address may
            // begin with 大字 or 字, before or beside those inside it.
            const std::size_t lead = address.starts_with(U"大字") ? 2
                                     : address.starts_with(U"字") ? 1
                                                                  : 0;
            const TextView body = TextView(address).substr(lead);
            if (lead > 0) {
                // Of the readings with and without the leading characters, the one that reaches
                // farther into the address wins, as it leaves less of the name in front of the
                // house number.
                if (const auto found = longestTown(municipality, body, body.size());
                    found && (!town || lead + found->second > town->second)) {
                    town = std::pair{found->first, lead + found->second};
                }
            }
            // The match is made in text with characters taken out, so its end must be carried
            // back. For 大字合子沢字山崎１５３－４, lead is 2 and 合子沢山崎 matches 5 characters; the fifth, 崎,
            // stands at 5 in body, so the end is 2 + 5 + 1 = 8, where the house number starts.
            if (const std::optional<WithoutAza> without = withoutAza(body)) {
                if (const auto found =
                        longestTown(municipality, TextView(without->text), without->text.size())) {
                    // A match is at least one character long, so the index cannot fall below 0.
                    const std::size_t end = lead + without->origin[found->second - 1] + 1;
                    if (!town || end > town->second) {
                        town = std::pair{found->first, end};
                    }
                }
            }
            if (town) {
                inTowns.emplace_back(
                    town->first,
                    Office{std::move(name), record,
                           readHouseNumber(TextView(address).substr(town->second)).numbers});
            } else {
                // With no town area to tell where the name ends, the first digit is taken as the
                // start of the house number; an address without digits gets empty house numbers.
                const std::size_t digit = address.find_first_of(U"0123456789");
                placed.withoutTown.push_back(
                    {std::move(name), record,
                     digit == Text::npos
                         ? HouseNumbers()
                         : readHouseNumber(TextView(address).substr(digit)).numbers});
            }
        }
        // The sort must be stable, to keep the offices of one town area in data order.
        std::stable_sort(inTowns.begin(), inTowns.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Each town area's offices are counted one entry further on, and the running sum then
        // turns counts into starts. Counts of 2, 0 and 1 are stored as 0, 2, 0, 1 and become 0, 2,
        // 2, 3: the second town area runs from 2 to 2 and is empty.
        placed.firstOfTown.assign(m.townCount + 1, 0);
        for (const auto& [town, office] : inTowns) {
            ++placed.firstOfTown[town - m.firstTown + 1];
        }
        for (std::size_t i = 1; i < placed.firstOfTown.size(); ++i) {
            placed.firstOfTown[i] += placed.firstOfTown[i - 1];
        }
        placed.byTown.reserve(inTowns.size());
        for (auto& [town, office] : inTowns) {
            placed.byTown.push_back(std::move(office));
        }
    });
    return placed;
}

std::span<const Office> AddressIndex::officesWithoutTown(std::uint32_t municipality) const {
    return placeOffices(municipality).withoutTown;
}

// The names in the result point into the index and the code into the caller's array, so both must
// outlive it.
ZipRecord AddressIndex::record(RecordId id, ZipText& zip) const {
    const RecordText& text = records_[id];
    std::uint32_t value = text.zip;
    // Filled from the last digit back, so that a short number gets its leading zeros: 601 in five
    // places would give 00601.
    for (auto digit = zip.rbegin(); digit != zip.rend(); ++digit, value /= 10) {
        *digit = static_cast<char16_t>(u'0' + value % 10);
    }
    const Municipality& municipality = municipalities_[text.municipality];
    return {FileTextView(zip.data(), zip.size()), names_.view(prefectureShown_[municipality.slot]),
            names_.view(municipality.shown), names_.view(text.townArea)};
}

// Takes the town area's number across all municipalities, not the one within its own; the
// municipality must be the one that holds it.
Town AddressIndex::town(std::uint32_t municipality, std::uint32_t id) const {
    const TownEntry& entry = towns_[id];
    Town town{std::span<const TownCode>(codes_).subspan(entry.firstCode, entry.codeCount), {}, {}};
    if (entry.hasBuildings) {
        // The result of find is used unchecked: hasBuildings must be set only for town areas that
        // have an entry in buildings_.
        town.buildings = buildings_.find(id)->second;
    }
    // Asking for the count first avoids placing anything for a municipality without offices. For
    // the others, this is where the first town area returned sets off the placing.
    if (municipalities_[municipality].officeCount > 0) {
        const PlacedOffices& offices = placeOffices(municipality);
        const std::uint32_t within = id - municipalities_[municipality].firstTown;
        town.offices = std::span<const Office>(offices.byTown)
                           .subspan(offices.firstOfTown[within],
                                    offices.firstOfTown[within + 1] - offices.firstOfTown[within]);
    }
    return town;
}

// A name that only shares the first character gives length 0 and is passed over. On equal lengths
// the earlier name in sorted order stays.
std::optional<AddressIndex::PrefectureAt> AddressIndex::prefectureAt(TextView folded,
                                                                     bool beforeCity) const {
    std::optional<PrefectureAt> best;
    if (folded.empty()) {
        return best;
    }
    // Only the names that begin with the line's first character, which
    // stand together in the sorted names.
    const TextView first = folded.substr(0, 1);
    for (auto named = std::lower_bound(
             prefectures_.begin(), prefectures_.end(), first,
             [](const auto&entry, TextView key) { return TextView(entry.first) < key; });
         named != prefectures_.end() && TextView(named->first).starts_with(first); ++named) {
        const auto& [name, slot] = *named;
        bool shortForm = false;
        const std::size_t length = prefectureNameLength(folded, name, shortForm, beforeCity);
        if (length > 0 && (!best || length > best->length)) {
            best = PrefectureAt{slot, length, shortForm};
        }
    }
    return best;
}

std::pair<std::vector<std::uint32_t>, std::size_t> AddressIndex::municipalitiesAt(
    TextView folded, std::optional<std::uint16_t> slot) const {
    return longestNamed(municipalityNames_, municipalitiesNamed_, longestMunicipalityName_, folded,
                        slot);
}

// Compares every municipality name in turn, because a wrong character changes the hash and the
// tables could not find it. Several municipalities are returned when their names are equally long.
std::pair<std::vector<std::uint32_t>, std::size_t> AddressIndex::municipalitiesAfterSlip(
    TextView folded, std::optional<std::uint16_t> slot) const {
    std::vector<std::uint32_t> ids;
    std::size_t longest = 0;
    for (std::uint32_t id = 0; id < bySlot_.size(); ++id) {
        if (slot && bySlot_.owner(id) != *slot) {
            continue;
        }
        const std::u16string_view name = bySlot_.name(id, names_);
        // Names shorter than the best so far are skipped before any comparison, while equally long
        // ones still count.
        if (name.size() < 3 || name.size() > folded.size() || name.size() < longest) {
            continue;
        }
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < name.size() && wrong < 2; ++i) {
            wrong += static_cast<char32_t>(name[i]) != folded[i] ? 1 : 0;
        }
        // No difference at all means the text holds the name itself, which is not a slip; counting
        // stops at two because the name is then out anyway.
        if (wrong != 1) {
            continue;
        }
        // A longer name drops all the shorter ones collected before it.
        if (name.size() > longest) {
            ids.clear();
            longest = name.size();
        }
        ids.push_back(id);
    }
    return {std::move(ids), longest};
}

std::pair<std::vector<std::uint32_t>, std::size_t> AddressIndex::wardsAt(
    TextView folded, std::optional<std::uint16_t> slot) const {
    return longestNamed(cities_, citiesNamed_, longestCityName_, folded, slot);
}

// `take` can refuse an entry, and the search then goes on to shorter names. It is called from the
// longest name down, and no more once it has accepted one.
template <typename Take>
std::size_t AddressIndex::longestKey(const NameTable& table, const NamePool& pool,
                                     std::size_t longestName, TextView folded, Take take) {
    // Municipality names run to a dozen characters; the prefixes of a line
    // are looked up to far more than any.
    constexpr std::size_t kLongestName = 255;
    const std::size_t longest = std::min({longestName, folded.size(), kLongestName});
    std::array<std::uint32_t, kLongestName + 1> hashes;
    // One more than the longest length, since the hashes are indexed by length and that of the
    // empty prefix comes first.
    NameTable::prefixHashes(0, folded, std::span(hashes).first(longest + 1));
    for (std::size_t length = longest; length > 0; --length) {
        const std::uint32_t entry = table.find(0, folded.substr(0, length), hashes[length], pool);
        if (entry != NameTable::kNone && take(entry)) {
            return length;
        }
    }
    return 0;
}

std::pair<std::vector<std::uint32_t>, std::size_t> AddressIndex::longestNamed(
    const NameTable& table, const std::vector<std::vector<std::uint32_t>>& named,
    std::size_t longestName, TextView folded, std::optional<std::uint16_t> slot) const {
    std::vector<std::uint32_t> ids;
    const std::size_t length =
        longestKey(table, names_, longestName, folded, [&](std::uint32_t entry) {
            // A name that exists only in other prefectures adds nothing and is refused, so a
            // shorter name in the right prefecture can still be found. The list is therefore empty
            // whenever another name is tried.
            for (const std::uint32_t id : named[entry]) {
                if (!slot || municipalities_[id].slot == *slot) {
                    ids.push_back(id);
                }
            }
            return !ids.empty();
        });
    return {std::move(ids), length};
}

namespace {

// The lengths of the text's beginning that is the name but for one slip;
// none where none is, or where the text starts with the name itself (then
// the name was found without a slip). A name of two characters has only a
// look-alike kanji for a slip: any other would make most such names
// another's.
AddressIndex::SlipLengths slipLengths(std::u16string_view name, TextView text) {
    AddressIndex::SlipLengths slips;
    const std::size_t size = name.size();
    // The first place where name and text part is where the slip must be; each kind of slip is
    // then tested by whether the rest of the name fits from there.
    std::size_t common = 0;
    while (common < size && common < text.size() && name[common] == text[common]) {
        ++common;
    }
    if (common == size) {
        return slips;
    }
    // `common` is 0 or 1 here, so 1 - common is the other character. For 三輪 and 三輸 it is 1: the 三
    // must agree and the second pair must look alike.
    if (size == 2) {
        // The one character that differs, the other as written.
        const std::size_t other = 1 - common;
        if (text.size() >= 2 && name[other] == text[other] &&
            lookAlike(name[common], text[common])) {
            slips.lengths[slips.count++] = size;
        }
        return slips;
    }
    // Whether the name from n is the text from t.
    const auto restSame = [&](std::size_t n, std::size_t t) {
        for (; n < size; ++n, ++t) {
            if (t >= text.size() || name[n] != text[t]) {
                return false;
            }
        }
        return true;
    };
    const auto add = [&slips](std::size_t length) { slips.lengths[slips.count++] = length; };
    const bool swapped = common + 1 < size && common + 1 < text.size() &&
                         name[common] == text[common + 1] && name[common + 1] == text[common] &&
                         restSame(common + 2, common + 2);
    // A wrong character and a swap take up the same length, so they share one entry. That keeps
    // the lengths to three at most, which is all the array holds.
    if ((common < text.size() && restSame(common + 1, common + 1)) || swapped) {
        add(size);
    }
    // The kinds do not exclude each other. 本町通 against 本町の通 parts at 2 and gives all three: 3 with
    // の for 通, 2 with 通 missing, and 4 with の as an extra character.
    if (restSame(common + 1, common)) {
        add(size - 1);
    }
    if (common < text.size() && restSame(common, common + 1)) {
        add(size + 1);
    }
    return slips;
}

}  // namespace

// Goes through all the municipality's names, since neither the filter nor the hashes can find a
// misspelt one. Town areas are returned in the order of towns_, not by how well they fit.
std::vector<std::pair<Town, AddressIndex::SlipLengths>> AddressIndex::townsAfterSlip(
    std::uint32_t municipality, TextView folded) const {
    const Municipality& m = municipalities_[municipality];
    std::vector<std::pair<Town, SlipLengths>> found;
    for (std::uint32_t id = m.firstTown; id < m.firstTown + m.townCount; ++id) {
        const std::u16string_view name = names_.view(towns_[id].name);
        if (name.size() < 2) {
            continue;
        }
        if (const SlipLengths slips = slipLengths(name, folded); slips.count > 0) {
            found.emplace_back(town(municipality, id), slips);
        }
    }
    return found;
}

// Only a 郡 among the first five characters counts, and not one at the very start, which belongs to
// the name itself, as in 郡山市.
std::size_t AddressIndex::afterDistrict(TextView folded) {
    const std::size_t district = folded.substr(0, 5).find(U'郡');
    return district == TextView::npos || district == 0 ? 0 : district + 1;
}

const AddressIndex::OldNames& AddressIndex::oldNames() const {
    std::call_once(oldNames_->read, [this] { Builder::readOldNames(*this, *oldNames_); });
    return *oldNames_;
}

std::optional<AddressIndex::OldNameAt> AddressIndex::oldNameAt(
    TextView folded, std::optional<std::uint16_t> slot) const {
    const OldNames& old = oldNames();
    if (old.named.empty()) {
        return std::nullopt;
    }
    // At once, or after a 郡 the old names do not hold (Hokkaido's towns,
    // which e-Stat lists by their 支庁).
    const std::size_t district = afterDistrict(folded);
    // The text is tried whole first, so that a name held with its 郡 is preferred over the bare
    // name after it.
    for (const std::size_t start : {std::size_t{0}, district}) {
        OldNameAt found;
        const TextView text = folded.substr(start);
        const std::size_t length =
            longestKey(old.table, old.pool, old.longest, text, [&](std::uint32_t entry) {
                for (const OldNames::Place& place : old.named[entry]) {
                    if (!slot || place.slot == *slot) {
                        found.municipalities.push_back(place.municipality);
                    }
                }
                return !found.municipalities.empty();
            });
        if (length > 0) {
            // The matched name may itself contain a 郡, which is skipped as well. 東磐井郡東山町 thus
            // gives start 4 and end 7 whether it is held in full or only as 東山町.
            found.start = start + afterDistrict(text.substr(0, length));
            found.end = start + length;
            return found;
        }
        // With no 郡 both starts are 0, and a second round would only repeat the first.
        if (district == 0) {
            break;
        }
    }
    return std::nullopt;
}

// Answers from hashes alone and never compares names, so a municipality may be returned whose town
// areas do not fit; the caller has to look them up.
std::vector<std::uint32_t> AddressIndex::municipalitiesWithTownAt(TextView folded,
                                                                  std::optional<std::uint16_t> slot,
                                                                  std::size_t shortest) const {
    std::vector<std::uint32_t> found;
    // A name of one or two characters is under itself.
    for (std::size_t length = std::clamp<std::size_t>(shortest, 1, 3); length <= 3; ++length) {
        if (folded.size() < length) {
            break;
        }
        // Held in 64 bits so that the shift below keeps it whole. The hash sits above the
        // municipality's number, so hash << 32 is the lowest key it can have and the search lands
        // on its first entry.
        const std::uint64_t hash = townStartHash(folded.substr(0, length));
        if (const std::size_t bit = townStartBit(static_cast<std::uint32_t>(hash));
            (townStartFilter_[bit / 64] >> (bit % 64) & 1) == 0) {
            continue;
        }
        for (auto entry = std::lower_bound(townStarts_.begin(), townStarts_.end(), hash << 32);
             entry != townStarts_.end() && *entry >> 32 == hash; ++entry) {
            const auto municipality = static_cast<std::uint32_t>(*entry);
            if (!slot || municipalities_[municipality].slot == *slot) {
                found.push_back(municipality);
            }
        }
    }
    // A municipality can be reached through more than one length, so repeats are removed; unique
    // drops only neighbours and needs the sort.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::span<const RecordId> AddressIndex::ownCodes(std::uint32_t municipality) const {
    const Municipality& m = municipalities_[municipality];
    return std::span<const RecordId>(own_).subspan(m.firstOwn, m.ownCount);
}

// The names are read one by one because the hashes are of whole names and cannot find one by its
// beginning. Empty text is true for any municipality that has a town area.
bool AddressIndex::hasTownStartingWith(std::uint32_t municipality, TextView folded) const {
    const Municipality& m = municipalities_[municipality];
    for (std::uint32_t town = m.firstTown; town < m.firstTown + m.townCount; ++town) {
        const std::u16string_view name = names_.view(towns_[town].name);
        if (name.size() >= folded.size() &&
            std::equal(folded.begin(), folded.end(), name.begin(),
                       [](char32_t a, char16_t b) { return a == static_cast<char32_t>(b); })) {
            return true;
        }
    }
    return false;
}

// `length` is set in either case, to 0 when nothing is found, so a value left from an earlier call
// never remains.
std::optional<Town> AddressIndex::townAt(std::uint32_t municipality, TextView folded,
                                         std::size_t& length) const {
    const auto found = longestTown(municipality, folded, folded.size());
    if (!found) {
        length = 0;
        return std::nullopt;
    }
    length = found->second;
    return town(municipality, found->first);
}

}  // namespace zipsearch::address
