#include "address/address_match.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "address/aza.h"
#include "address/company_name.h"
#include "address/folding.h"
#include "address/high_rise.h"
#include "address/house_number.h"
#include "address/kana.h"
#include "address/kyoto_street.h"
#include "address/word_breaks.h"
#include "runtime/characters.h"

namespace zipsearch::address {

// Where each part of a line is read, in the order the parts come:
// - a postal code before or after the address: ReadableLine (line_code.cpp);
//   the engine checks it against the candidates;
// - the prefecture, with or without its 都, 府 or 県: matchReadable, through
//   AddressIndex::prefectureAt;
// - the municipality, with or without its 郡, and a designated city's ward
//   without its city (港区 for 名古屋市港区): AddressIndex::municipalitiesAt,
//   whose index holds each ward under its bare name as well (the builder's
//   wardWithoutCity), so that here a ward alone is one more municipality
//   answering the line;
// - several municipalities answering: matchReadable, the one that reads most;
// - the town area, after 大字 or 字, Kyoto's streets or Sapporo's short grid
//   forms: matchTowns, with townStarts, gridLongForm and joLongForm;
// - what follows the town area: decide, which asks matchOffices for an
//   office named after the address, matchHighRise for a high-rise's floor,
//   and the town area's notes (town_note.cpp) for the house number.
namespace {
AddressMatch matchReadable(const AddressIndex& index, TextView line);
}  // namespace

AddressMatch matchAddress(const AddressIndex& index, TextView given) {
    return matchAddress(index, ReadableLine(given));
}

AddressMatch matchAddress(const AddressIndex& index, const ReadableLine& line) {
    AddressMatch match = matchReadable(index, line.text());
    match.code = line.code();
    return match;
}

SpelledMatch matchSpellings(const AddressIndex& index, std::span<const Text> spellings) {
    // Spellings that read alike are alike to the line: every place any of
    // them names is a candidate, and one naming a town area more closely
    // than another does not decide between them. Only a municipality read
    // where another spelling found a town area gives way (not to a
    // village's code for its whole area, 利島村一円, which names none:
    // Toshima is 豊島区 as well).
    const auto wholeArea = [&index](const AddressMatch& match) {
        return std::all_of(match.candidates.begin(), match.candidates.end(),
                           [&](const Candidate& candidate) {
                               AddressIndex::ZipText zip;
                               return index.record(candidate.record, zip).addr3.ends_with(u"一円");
                           });
    };
    std::vector<std::pair<AddressMatch, std::size_t>> matches;
    bool town = false;
    for (std::size_t s = 0; s < spellings.size(); ++s) {
        AddressMatch match = matchAddress(index, spellings[s]);
        if (!match.candidates.empty()) {
            town = town || (match.candidates.front().level != MatchLevel::kMunicipality &&
                            !wholeArea(match));
            matches.emplace_back(std::move(match), s);
        }
    }
    SpelledMatch spelled;
    for (auto& [match, s] : matches) {
        if (town && match.candidates.front().level == MatchLevel::kMunicipality) {
            continue;
        }
        if (spelled.match.candidates.empty()) {
            spelled = {std::move(match), s};
            continue;
        }
        std::vector<Candidate>& kept = spelled.match.candidates;
        for (const Candidate& candidate : match.candidates) {
            if (std::none_of(kept.begin(), kept.end(), [&](const Candidate& held) {
                    return held.record == candidate.record;
                })) {
                kept.push_back(candidate);
            }
        }
        spelled.match.corrected = spelled.match.corrected || match.corrected;
    }
    std::stable_sort(spelled.match.candidates.begin(), spelled.match.candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.level < b.level; });
    return spelled;
}

std::size_t writtenPrefectureEnd(TextView folded) {
    for (std::size_t end = 2; end <= 3 && end < folded.size(); ++end) {
        if (const char32_t c = folded[end]; c == U'都' || c == U'道' || c == U'府' || c == U'県') {
            return end + 1;
        }
    }
    return 0;
}

const char* levelName(MatchLevel level) {
    switch (level) {
        case MatchLevel::kOffice:
            return "office";
        case MatchLevel::kFloor:
            return "floor";
        case MatchLevel::kBlock:
            return "block";
        case MatchLevel::kTown:
            return "town";
        case MatchLevel::kMunicipality:
            break;
    }
    return "municipality";
}

namespace {

using Kind = TownNote::Kind;

// The candidates one municipality gives a line, and how much of the folded
// text after the municipality's name they named.
struct TownMatch {
    std::vector<Candidate> candidates;
    std::size_t consumed = 0;
    bool corrected = false;  // a town area's name read after a slip
};

// Names compared as characters, whatever their width.
bool sameName(TextView a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char32_t x, char16_t y) { return x == static_cast<char32_t>(y); });
}

// Whether the text names a part of an organisation, as a department
// joined to its name ends.
bool isDepartment(TextView text) {
    for (const std::u32string_view part :
         {U"部", U"課", U"室", U"局", U"係", U"本社", U"支社", U"支店", U"営業所", U"事業所",
          U"事務所", U"工場", U"センター", U"本館", U"別館", U"庁舎", U"支所", U"出張所"}) {
        if (text.ends_with(part)) {
            return true;
        }
    }
    return false;
}

// An office of the town named by its whole name (its legal form aside) in
// what follows the house number, as one or more of the line's words (a
// building's name may come first), where the office's own house number
// agrees with the line's: a name inside a longer word (高島屋 in
// 日本橋高島屋三井ビルディング) is not the office's. Words are what the line's
// blanks part; after the name anything may follow (a department, a floor).
std::vector<Candidate> matchOffices(const Town& town, TextView after, const HouseNumber& number,
                                    const WordBreaks& breaks) {
    std::vector<Candidate> found;
    if (town.offices.empty() || number.length == after.size()) {
        return found;
    }
    const TextView named = after.substr(number.length);
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < named.size(); ++i) {
        if (breaks.before(number.length + i)) {
            starts.push_back(i);
        }
    }
    starts.push_back(named.size());
    // Every run of whole words, without the legal form: where it holds none,
    // as it stands in the line. (Room for every run is taken at once, so
    // that the runs made anew stay where their views point.)
    std::vector<TextView> runs;
    std::vector<TextView> written;  // the runs as the line writes them
    std::vector<Text> withoutForms;
    if (mayHoldLegalForm(named)) {
        withoutForms.reserve(starts.size() * starts.size() / 2);
    }
    for (std::size_t first = 0; first + 1 < starts.size(); ++first) {
        for (std::size_t last = first + 1; last < starts.size(); ++last) {
            const TextView run = named.substr(starts[first], starts[last] - starts[first]);
            written.push_back(run);
            if (mayHoldLegalForm(run)) {
                runs.push_back(withoutForms.emplace_back(withoutLegalForm(Text(run))));
            } else {
                runs.push_back(run);
            }
        }
    }
    // Where the line gives the office's whole house number, its name may
    // begin a run of words, as written or without its legal form, a
    // department or a part of its own joined to the run's last word
    // (衆議院事務局 at 永田町1-7-1; 日本経済新聞社 札幌支社本館); a building
    // named after the office (ＺＯＺＯＢＡＳＥ) is no department. (The runs
    // are taken in the order they were made.)
    std::vector<std::pair<TextView, std::size_t>> departments;  // run, its last word's length
    for (std::size_t first = 0, k = 0; first + 1 < starts.size(); ++first) {
        for (std::size_t last = first + 1; last < starts.size(); ++last, ++k) {
            if (!isDepartment(written[k])) {
                continue;  // most runs: no office's name begins them so
            }
            const TextView lastWord =
                named.substr(starts[last - 1], starts[last] - starts[last - 1]);
            departments.emplace_back(written[k], lastWord.size());
            departments.emplace_back(runs[k], mayHoldLegalForm(lastWord)
                                                  ? withoutLegalForm(Text(lastWord)).size()
                                                  : lastWord.size());
        }
    }
    const auto begins = [&departments](std::u16string_view name) {
        return !name.empty() &&
               std::any_of(departments.begin(), departments.end(), [name](const auto& entry) {
                   const auto& [run, within] = entry;
                   return run.size() > name.size() && run.size() - name.size() < within &&
                          sameName(run.substr(0, name.size()), name) &&
                          isDepartment(run.substr(name.size()));
               });
    };
    // The longest name the line holds, whole, without its bracketed parts
    // (北海道放送 for 北海道放送(HBC)) or with a department joined, wins
    // (名古屋大学 医学部 附属病院 is the hospital, not the faculty beside it;
    // 北海道教育庁 石狩教育局本館 the 教育局, not the 教育庁); of names as long,
    // one held whole (トヨタ自動車株式会社 is not its (本社技術部門)), then one
    // held without its parts, then one a department follows; every office
    // left is a candidate.
    std::pair<std::size_t, int> best{0, 0};  // length, how
    for (const Office& office : town.offices) {
        const std::u16string_view name(office.name);
        // Without its bracketed parts, made only for the few names with any.
        const std::u16string bareName = withoutBracketedParts(name);
        const auto held = [&](std::u16string_view n) {
            return !n.empty() && std::any_of(runs.begin(), runs.end(),
                                             [&](TextView run) { return sameName(run, n); });
        };
        const std::size_t common = std::min(number.numbers.size(), office.houseNumbers.size());
        const bool agrees = std::equal(number.numbers.begin(), number.numbers.begin() + common,
                                       office.houseNumbers.begin());
        // (An office without a house number, a village's office, has it whole.)
        const bool wholeNumber = number.numbers.size() >= office.houseNumbers.size();
        // How the line holds the name: whole, without its bracketed parts,
        // or with a department joined, to the name or to it without them.
        const int how = held(name)                        ? 4
                        : held(bareName)                  ? 3
                        : wholeNumber && begins(name)     ? 2
                        : wholeNumber && begins(bareName) ? 1
                                                          : 0;
        if (!agrees || how == 0) {
            continue;
        }
        const bool bare = how == 3 || how == 1;
        const std::pair<std::size_t, int> mine{bare ? bareName.size() : name.size(), how};
        if (mine < best) {
            continue;
        }
        if (best < mine) {
            found.clear();
            best = mine;
        }
        found.push_back({office.record, MatchLevel::kOffice});
    }
    return found;
}

// The codes of a town area for what follows its name: an office, a
// high-rise's floor, or the house number where a note decides it.
std::vector<Candidate> decide(const AddressIndex& index, const Town& town, TextView after,
                              const HouseNumber& number, const WordBreaks& breaks,
                              TextView street) {
    if (std::vector<Candidate> offices = matchOffices(town, after, number, breaks);
        !offices.empty()) {
        return offices;
    }
    // Kyoto: the codes whose notes list the street the line came by.
    if (!street.empty()) {
        const Text key = kyotoStreetKey(street);
        std::vector<Candidate> byStreet;
        for (const TownCode& code : town.codes) {
            const TownNote& note = index.note(code);
            if (note.kind == Kind::kStreets &&
                std::find(note.streets.begin(), note.streets.end(), key) != note.streets.end()) {
                byStreet.push_back({code.record, MatchLevel::kBlock});
            }
        }
        if (!byStreet.empty()) {
            return byStreet;
        }
    }
    if (auto floor = matchHighRise(index, town, after, number, breaks)) {
        return *floor;
    }
    // The part of a town area a note names, written right after the 丁目
    // (南郷通1丁目南 for 南郷通（南）): that note's code.
    if (number.chome && number.numbers.size() == 1) {
        const TextView next = after.substr(number.length);
        std::vector<Candidate> part;
        for (const TownCode& code : town.codes) {
            const TextView places = index.note(code).places;
            if (!places.empty() && next.starts_with(places) &&
                (next.size() == places.size() || isDigit(next[places.size()]) ||
                 breaks.before(number.length + places.size()))) {
                part.push_back({code.record, MatchLevel::kBlock});
            }
        }
        if (!part.empty()) {
            return part;
        }
    }
    std::vector<Candidate> found;
    if (!number.empty()) {
        // (Places named by a note hold no number another note counts in
        // the word the line wrote: 1丁目, 第2地割, 1区.)
        bool asWritten = true;
        for (const TownCode& code : town.codes) {
            if (const TownNote& note = index.note(code); note.covers(number)) {
                found.push_back({code.record, MatchLevel::kBlock});
                asWritten = asWritten && note.coversAsWritten(number);
            }
        }
        // A number no note lists may lie in a place a note names beside
        // its numbers (小竹（１～１９５３、相川、椿） for 小竹2000).
        const bool listed = !found.empty();
        asWritten = asWritten && listed;
        if (found.empty()) {
            for (const TownCode& code : town.codes) {
                if (index.note(code).kind == Kind::kOther) {
                    found.push_back({code.record, MatchLevel::kBlock});
                }
            }
        }
        // A code whose note the reader does not understand may cover the
        // number too, whether a note it understands covers it or その他
        // would, and so may one whose note asks for more than the line
        // gives (a 番 after the 丁目): each stays a candidate, and the
        // answer is not decided; after those the notes' numbers favour,
        // as the town area's.
        if (!found.empty()) {
            for (const TownCode& code : town.codes) {
                const TownNote& note = index.note(code);
                if ((note.kind == Kind::kNotUnderstood && !(asWritten && note.placesOnly)) ||
                    (!note.covers(number) &&
                     (note.mayCover(number) || (!listed && note.namesPlaces)))) {
                    found.push_back({code.record, MatchLevel::kTown});
                }
            }
        }
    }
    if (found.empty()) {
        for (const TownCode& code : town.codes) {
            found.push_back({code.record, MatchLevel::kTown});
        }
    }
    if (!town.buildings.empty()) {
        const std::vector<Candidate> buildings = highRisesNamedInPart(index, town, after, number);
        found.insert(found.end(), buildings.begin(), buildings.end());
    }
    return found;
}

std::vector<Candidate> decide(const AddressIndex& index, const Town& town, TextView after,
                              const WordBreaks& breaks, TextView street) {
    return decide(index, town, after, readHouseNumber(after), breaks, street);
}

// Whether what follows a town area's name goes on as an address goes on
// after one: nothing, a house number, a blank, a sign, a 字 name, a number
// in kanji, a lettered lot (甲12, イ12), or words that say the land has no
// number (地内); after a name that ends a word (…町, …村), a 小字 written
// without its 字: two kanji or more, then the house number (青野町綾部6-7),
// but never a 大字 (嬉野町大字上七見町: the 大字 is none of 嬉野町's), nor
// after a name read across a 大字 (佐屋大字町方町 is no 佐屋町 and 方町).
// A word that runs on from the name (原 after 稲 in 稲原) makes it a name the
// data lack, and the town area read only a guess.
bool accountsFor(TextView name, TextView after, const HouseNumber& number,
                 const WordBreaks& breaks) {
    if (after.empty() || !number.empty() || breaks.before(0)) {
        return true;
    }
    // 三和区大 before 字小滝: the name took the 大 of a 大字.
    if (name.ends_with(U'大') && after.starts_with(U'字')) {
        return false;
    }
    // (Letters too: a word of a line in romaji that no place read.)
    const char32_t first = after.front();
    if (!isKanji(first) && !isKana(first) && !isRomajiLetter(first)) {
        return true;
    }
    if ((name.ends_with(U'町') || name.ends_with(U'村')) && !after.starts_with(U"大字") &&
        name.find(U'字') == TextView::npos) {
        std::size_t word = 0;
        while (word < after.size() && isKanji(after[word])) {
            ++word;
        }
        if (word >= 2 && !readHouseNumber(after.substr(word)).empty()) {
            return true;
        }
    }
    for (const std::u32string_view words : {U"字", U"小字", U"地内", U"地先", U"番外", U"無番地"}) {
        if (after.starts_with(words)) {
            return true;
        }
    }
    const auto digitAt = [after](std::size_t i) {
        return i < after.size() && after[i] >= U'0' && after[i] <= U'9';
    };
    if (std::u32string_view(U"甲乙丙丁戊イロハニホヘト").find(first) != std::u32string_view::npos &&
        (digitAt(1) || (after.size() > 2 && after[1] == U'-' && digitAt(2)))) {
        return true;
    }
    // A number in kanji alone, to the end or a blank (五八1-2-3 is a name).
    std::size_t numerals = 0;
    while (numerals < after.size() && isKanjiNumeral(after[numerals])) {
        ++numerals;
    }
    return numerals > 0 && (numerals == after.size() || breaks.before(numerals));
}

// Where the town area may start in text: after a Kyoto street's last
// direction (the street's name is never a town area's where a town area
// follows it); at once; after a 大字 or 字 the data leave out. A 大字 or 字
// the text starts with is a word of its own: a name read at once must hold
// all of it and more (大字 is never the town area 大 and a 字).
struct TownStarts {
    std::array<std::size_t, 3> places{};
    std::size_t count = 0;
    std::size_t aza = 0;  // the length of the 大字 or 字 the text starts with
    const std::size_t* begin() const { return places.data(); }
    const std::size_t* end() const { return places.data() + count; }
};

TownStarts townStarts(TextView text) {
    TownStarts starts;
    if (const std::size_t kyoto = afterKyotoDirections(text); kyoto != TextView::npos) {
        starts.places[starts.count++] = kyoto;
    }
    starts.places[starts.count++] = 0;
    for (const std::u32string_view aza :
         {std::u32string_view(U"大字"), std::u32string_view(U"字")}) {
        if (text.starts_with(aza)) {
            starts.places[starts.count++] = aza.size();
            starts.aza = aza.size();
            break;
        }
    }
    return starts;
}

// Sapporo's short form 南3西4 for 南3条西4丁目.
std::optional<Text> gridLongForm(TextView text) {
    const auto isDirection = [](char32_t c) {
        return c == U'北' || c == U'南' || c == U'東' || c == U'西';
    };
    unsigned long ignored = 0;
    if (text.empty() || !isDirection(text[0])) {
        return std::nullopt;
    }
    const std::size_t first = readDigits(text.substr(1), ignored);
    if (first == 0 || 1 + first >= text.size() || !isDirection(text[1 + first])) {
        return std::nullopt;
    }
    const std::size_t second = readDigits(text.substr(2 + first), ignored);
    if (second == 0) {
        return std::nullopt;
    }
    Text longForm(text.substr(0, 1 + first));
    longForm += U"条";
    longForm += text.substr(1 + first, 1 + second);
    longForm += U"丁目";
    longForm += text.substr(2 + first + second);
    return longForm;
}

// Sapporo's 月寒東3-18-1 for 月寒東3条18丁目1: the name before the first
// number, then N条 and M丁目. Nothing when the text has no such form.
std::optional<Text> joLongForm(TextView text) {
    const auto digit =
        std::find_if(text.begin(), text.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
    const auto name = static_cast<std::size_t>(digit - text.begin());
    unsigned long ignored = 0;
    const std::size_t first = name == 0 ? 0 : readDigits(text.substr(name), ignored);
    if (first == 0 || name + first + 1 >= text.size() || text[name + first] != U'-') {
        return std::nullopt;
    }
    const std::size_t second = readDigits(text.substr(name + first + 1), ignored);
    if (second == 0) {
        return std::nullopt;
    }
    Text longForm(text.substr(0, name + first));
    longForm += U"条";
    longForm += text.substr(name + first + 1, second);
    longForm += U"丁目";
    longForm += text.substr(name + first + 1 + second);
    return longForm;
}

// The municipalities, of the prefecture given or of any, that may have a
// town area the text names, wherever a town area may start in it and in
// Sapporo's short forms.
std::vector<std::uint32_t> municipalitiesWithTownAt(const AddressIndex& index, TextView text,
                                                    std::optional<std::uint16_t> slot) {
    std::vector<std::uint32_t> found;
    const auto add = [&](TextView from) {
        const std::vector<std::uint32_t> more = index.municipalitiesWithTownAt(from, slot);
        found.insert(found.end(), more.begin(), more.end());
    };
    for (const std::size_t start : townStarts(text)) {
        add(text.substr(start));
    }
    if (const std::optional<WithoutAza> without = withoutAza(text)) {
        add(without->text);
    }
    for (const std::optional<Text>& longForm : {joLongForm(text), gridLongForm(text)}) {
        if (longForm) {
            add(*longForm);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The town area the text names in the municipality, and what follows it;
// where it names none, an office, or the municipality's own codes, unless
// only a town area will do (a line that leaves the municipality out).
TownMatch matchTowns(const AddressIndex& index, std::uint32_t municipality, TextView text,
                     const WordBreaks& breaks, bool townsOnly = false) {
    // The town area, where it starts and where it ends.
    std::optional<std::tuple<Town, std::size_t, std::size_t>> written;
    const TownStarts starts = townStarts(text);
    for (const std::size_t start : starts) {
        std::size_t length = 0;
        if (const std::optional<Town> town = index.townAt(municipality, text.substr(start), length);
            town && (start > 0 || length > starts.aza)) {
            written.emplace(*town, start, start + length);
            break;
        }
    }
    // 保原町字舟橋 for 保原町舟橋: where it names more than the text as
    // written.
    if (const std::optional<WithoutAza> without = withoutAza(text)) {
        std::size_t length = 0;
        if (const std::optional<Town> town = index.townAt(municipality, without->text, length)) {
            const std::size_t end = without->origin[length - 1] + 1;
            if (!written || end > std::get<2>(*written)) {
                written.emplace(*town, 0, end);
            }
        }
    }
    // Hokkaido: 月寒東3-18-1 where the data hold only 月寒東3条.
    const auto joTown = [&]() -> std::optional<TownMatch> {
        if (const std::optional<Text> longForm = joLongForm(text)) {
            std::size_t length = 0;
            if (const std::optional<Town> town = index.townAt(municipality, *longForm, length)) {
                const std::size_t jo = longForm->find(U'条');
                if (length == jo + 1) {
                    // Consumed in the line: the name, N and the dash.
                    return TownMatch{
                        decide(index, *town, TextView(*longForm).substr(length), WordBreaks(), {}),
                        jo + 1};
                }
            }
        }
        return std::nullopt;
    };
    // 丸の打1-1 for 丸の内: a town area's name with one slip, followed by a
    // house number or nothing, is offered for a person to check; only one
    // that reads further than `beyond`.
    const auto slippedTowns = [&](std::size_t beyond) {
        TownMatch slipped{{}, 0, true};
        for (const auto& [town, lengths] : index.townsAfterSlip(municipality, text)) {
            for (const std::size_t length : lengths) {
                const TextView after = text.substr(length);
                const HouseNumber number = readHouseNumber(after);
                if (length <= beyond || (!after.empty() && number.empty())) {
                    continue;
                }
                std::vector<Candidate> found =
                    decide(index, town, after, number, breaks.from(length), {});
                slipped.candidates.insert(slipped.candidates.end(), found.begin(), found.end());
                slipped.consumed = std::max(slipped.consumed, length);
                break;
            }
        }
        return slipped;
    };
    if (written) {
        const auto& [town, start, end] = *written;
        const TextView after = text.substr(end);
        const HouseNumber number = readHouseNumber(after);
        // 東茨戸1-2-314-15, where the data hold 東茨戸 and 東茨戸1条 both: four
        // numbers are 条, 丁目, 番 and 号, and make it the 条's (three may be
        // the plain town area's 丁目, 番 and 号).
        if (number.numbers.size() >= 4) {
            if (std::optional<TownMatch> jo = joTown(); jo && jo->consumed > end) {
                return std::move(*jo);
            }
        }
        TownMatch read{decide(index, town, after, number, breaks.from(end), text.substr(0, start)),
                       end};
        // 豊田一色 written with a slip (豊田ー色) begins with the name of
        // another town area, 豊田, and so does 太田1の通り (太田1ノ通り) of
        // 太田: where a word runs on from that name, or from one number
        // after it, the town area the slip reads is offered beside it, and
        // a person chooses (not where the rest named a building or an
        // office of the town area).
        const std::size_t afterStart = end;  // (clang 14 captures no binding)
        const auto wordAt = [&](std::size_t i) {
            return i < after.size() && !breaks.before(afterStart + i) &&
                   (isKanji(after[i]) || isKana(after[i]) || after[i] == U'・');
        };
        const MatchLevel level =
            read.candidates.empty() ? MatchLevel::kTown : read.candidates.front().level;
        const bool named = level == MatchLevel::kOffice || level == MatchLevel::kFloor;
        if (!townsOnly && !named && number.numbers.size() <= 1 && wordAt(number.length)) {
            if (TownMatch slipped = slippedTowns(end); !slipped.candidates.empty()) {
                read.candidates.insert(read.candidates.end(), slipped.candidates.begin(),
                                       slipped.candidates.end());
                read.corrected = true;
            }
        }
        // A name that runs on past the town area's is no decision: the
        // town area is offered for a person to check.
        read.corrected =
            read.corrected || (!named && !accountsFor(text.substr(start, end - start), after,
                                                      number, breaks.from(end)));
        return read;
    }
    if (std::optional<TownMatch> jo = joTown()) {
        return std::move(*jo);
    }
    if (const std::optional<Text> longForm = gridLongForm(text)) {
        std::size_t length = 0;
        if (const std::optional<Town> town = index.townAt(municipality, *longForm, length)) {
            // The town area's name holds the 条 the short form leaves out.
            return {decide(index, *town, TextView(*longForm).substr(length), WordBreaks(), {}),
                    length - 1};
        }
    }
    if (townsOnly) {
        return {};
    }
    // An office whose address names no town area of the data, by its name
    // after the municipality (雨竜町字フシコウリウ１０４番地 雨竜町役場).
    if (const std::span<const Office> offices = index.officesWithoutTown(municipality);
        !offices.empty()) {
        // Its house number is the first the text holds (字北野尻７９７７), if any.
        const Town withoutTown{{}, {}, offices};
        const std::size_t firstDigit = text.find_first_of(U"0123456789");
        const std::size_t digit = firstDigit == TextView::npos ? 0 : firstDigit;
        const TextView numbered = text.substr(digit);
        if (std::vector<Candidate> found =
                matchOffices(withoutTown, numbered, readHouseNumber(numbered), breaks.from(digit));
            !found.empty()) {
            return {std::move(found), 0};
        }
    }
    if (TownMatch slipped = slippedTowns(0); !slipped.candidates.empty()) {
        return slipped;
    }
    // 岡谷市1234: Japan Post gives a house number right after the name a
    // code of its own.
    if (const std::optional<RecordId> follows = index.numberFollowsCode(municipality);
        follows && !readHouseNumber(text).empty()) {
        return {{{*follows, MatchLevel::kTown}}, 0};
    }
    TownMatch own;
    const MatchLevel level =
        index.isWholeArea(municipality) ? MatchLevel::kTown : MatchLevel::kMunicipality;
    for (const RecordId record : index.ownCodes(municipality)) {
        own.candidates.push_back({record, level});
    }
    return own;
}

// Candidates the most specific first, then in data order, each once: a
// record read at two levels (by two readings) at the more specific.
void sortCandidates(std::vector<Candidate>& candidates) {
    const auto byLevel = [](const Candidate& a, const Candidate& b) {
        return std::tie(a.level, a.record) < std::tie(b.level, b.record);
    };
    const auto sameRecord = [](const Candidate& a, const Candidate& b) {
        return a.record == b.record;
    };
    // Ordered by the whole of a candidate: equal ones are one, so no stable
    // sort (and its buffer) is needed.
    std::sort(candidates.begin(), candidates.end(), byLevel);
    candidates.erase(std::unique(candidates.begin(), candidates.end(), sameRecord),
                     candidates.end());
    // Most lines' candidates are at one level, and so each once already.
    if (candidates.size() < 2 || candidates.front().level == candidates.back().level) {
        return;
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.record, a.level) < std::tie(b.record, b.level);
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end(), sameRecord),
                     candidates.end());
    std::sort(candidates.begin(), candidates.end(), byLevel);
}

// Adds the candidates of another reading of the line to a match's; but a
// reading that names only a municipality gives way to one that names a
// town area, and one that names less of the line to one that names more
// (奈良五條市中町 is 五條市中町, not 奈良 of 鬼北町 and a 5), a house number
// that follows read with the place (新富1-2-3 reads as far as 新富1条2-3).
void alsoRead(TextView line, AddressMatch& match, AddressMatch other) {
    if (other.candidates.empty()) {
        return;
    }
    if (match.candidates.empty()) {
        match = std::move(other);
        return;
    }
    const auto reach = [line](const AddressMatch& m) {
        const std::size_t rest = std::min(m.rest, line.size());
        const std::size_t place = fold(line.substr(0, rest)).text.size();
        const std::size_t number = readHouseNumber(fold(line.substr(rest)).text).length;
        return std::pair(m.candidates.front().level != MatchLevel::kMunicipality, place + number);
    };
    const auto mine = reach(match);
    const auto theirs = reach(other);
    if (theirs < mine) {
        return;
    }
    if (mine < theirs) {
        match = std::move(other);
        return;
    }
    match.candidates.insert(match.candidates.end(), other.candidates.begin(),
                            other.candidates.end());
    sortCandidates(match.candidates);
}

// The town areas the text names from at in the municipalities given (the
// line's, or a prefecture's every one where the line leaves its own out:
// then only a town area will do).
AddressMatch readMunicipalities(const AddressIndex& index, TextView line, const FoldedText& folded,
                                const std::vector<std::uint32_t>& municipalities, std::size_t at,
                                bool leftOut) {
    const TextView text = folded.text;
    AddressMatch match;
    // Where several municipalities answer (府中市, a ward without its city),
    // the one that reads more of the line wins: a building or an office over
    // a town area, a town area over the municipality alone, and between town
    // areas the longer name (神戸市北区山田町上谷上 over 名古屋市北区山田町). A
    // town area whose note decides the number is no better than one that has
    // no note: both hold the address. A town area read after a slip is worse
    // than one written right, and better than the municipality alone.
    const auto rank = [](const TownMatch& town) {
        const MatchLevel level = town.candidates.front().level;
        return 2 * static_cast<int>(level == MatchLevel::kBlock ? MatchLevel::kTown : level) +
               (town.corrected ? 1 : 0);
    };
    int best = 0;
    std::size_t consumed = 0;
    std::size_t reach = 0;
    for (const std::uint32_t id : municipalities) {
        TownMatch town =
            matchTowns(index, id, text.substr(at), WordBreaks(line, folded, at), leftOut);
        if (town.candidates.empty()) {
            continue;
        }
        // How far the reading reads the line. Without the municipality's
        // name, only a town area names it, and only one that a house number
        // or nothing follows (a town area found at the start of a misspelt
        // municipality's name, 長野し…, is none); the town area and its
        // number are read as one, so that 新富 with 1-2-3 (千歳市) and
        // 新富1条 with 2-3 (旭川市) are alike, and 春日丘1番町 with 1-2-3
        // (名張市) reads further than 春日丘 with 1番 (高岡市).
        std::size_t mine = town.consumed;
        if (leftOut) {
            const TextView after = text.substr(at + town.consumed);
            const std::size_t number = readHouseNumber(after).length;
            if (town.consumed == 0 || (!after.empty() && number == 0)) {
                continue;
            }
            mine += number;
        }
        const int level = rank(town);
        if (!match.candidates.empty()) {
            const bool worse = level > best || (level == best && mine < reach);
            const bool better = level < best || (level == best && mine > reach);
            if (worse) {
                continue;
            }
            if (better) {
                match.candidates.clear();
            }
        }
        if (match.candidates.empty()) {
            consumed = town.consumed;
            reach = mine;
            best = level;
            match.corrected = town.corrected;
        }
        consumed = std::min(consumed, town.consumed);
        match.candidates.insert(match.candidates.end(), town.candidates.begin(),
                                town.candidates.end());
    }
    sortCandidates(match.candidates);
    match.rest = folded.originOf(at + consumed, line.size());
    return match;
}

// A line that names its municipality by an old name: the rest read in
// today's municipalities that hold its area. The old town's name lives on
// at the start of many of today's town areas, whole (東磐井郡東山町長坂 is
// 一関市東山町長坂), by its stem (宇陀郡大宇陀町迫間 is 宇陀市大宇陀迫間), with
// another suffix (勢多郡黒保根村大字水沼 is 桐生市黒保根町水沼, 中頸城郡頸城村
// 大字飯田 上越市頸城区飯田), or with its suffix moved after the town area
// (神崎郡五個荘町大字金堂 is 東近江市五個荘金堂町); elsewhere what follows the
// old name is the town area (浜北市小林 is 浜松市浜名区小林). Of the readings,
// the one that names the most of the line wins, the old town's name first
// where they name as much; one read without a slip before one with; the
// municipality alone only where no town area is read. Where today's town
// areas carry the old name, a town area read after it without it is a
// namesake elsewhere in the city: offered for a check, never decided.
// Nothing where no reading finds a candidate.
AddressMatch readOldName(const AddressIndex& index, TextView line, const FoldedText& folded,
                         std::size_t at, const AddressIndex::OldNameAt& old) {
    const std::size_t start = folded.originOf(at + old.start, line.size());
    const std::size_t end = folded.originOf(at + old.end, line.size());
    const TextView name = line.substr(start, end - start);
    TextView stem = name;
    if (stem.size() >= 2 && (stem.ends_with(U"市") || stem.ends_with(U"町") ||
                             stem.ends_with(U"村") || stem.ends_with(U"区"))) {
        stem.remove_suffix(1);
    }
    // What the old name may have become, and where in the line the part it
    // stands for ends.
    struct Reading {
        Text kept;
        std::size_t until;
    };
    std::vector<Reading> readings{{Text(name), end}};
    if (stem.size() < name.size()) {
        // The stem alone only where it is long enough to say so (北 of 北村
        // begins many names).
        if (stem.size() >= 2) {
            readings.push_back({Text(stem), end});
        }
        for (const char32_t suffix : {U'町', U'区', U'村'}) {
            if (suffix != name.back()) {
                readings.push_back({Text(stem) + suffix, end});
            }
        }
        // The suffix after the town area: 五個荘町大字金堂 as 五個荘金堂町.
        std::size_t word = end;
        for (const std::u32string_view aza : {U"大字", U"字"}) {
            if (line.substr(word).starts_with(aza)) {
                word += aza.size();
                break;
            }
        }
        std::size_t wordEnd = word;
        while (wordEnd < line.size() && (isKanji(line[wordEnd]) || isKana(line[wordEnd])) &&
               !isKanjiNumeral(line[wordEnd])) {
            ++wordEnd;
        }
        if (wordEnd > word && line[word] != name.back()) {
            readings.push_back(
                {Text(stem) + Text(line.substr(word, wordEnd - word)) + name.back(), wordEnd});
        }
    }
    // Whether today's town areas carry the old name, by any of its forms
    // (the stem alone only where it is long enough to say so); asked only
    // of a town area read without it.
    const auto carried = [&] {
        return std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
            const Text key = fold(r.kept).text;
            return r.until == end && key.size() >= (r.kept.size() == stem.size() ? 3 : 2) &&
                   std::any_of(
                       old.municipalities.begin(), old.municipalities.end(),
                       [&](std::uint32_t id) { return index.hasTownStartingWith(id, key); });
        });
    };
    readings.push_back({Text(), end});
    const std::size_t before = fold(line.substr(0, start)).text.size();
    const auto rank = [](const AddressMatch& match) {
        return std::tuple(match.corrected,
                          match.candidates.front().level == MatchLevel::kMunicipality, ~match.rest);
    };
    AddressMatch best;
    for (const Reading& reading : readings) {
        Text rewritten(line.substr(0, start));
        rewritten += reading.kept;
        rewritten += line.substr(reading.until);
        const bool kept = !reading.kept.empty();
        // A form of the old name of three characters or more that begins no
        // town area of today's municipalities is passed over at once: most
        // are, and a reading that finds no town area tries every slip.
        if (const Text key = fold(reading.kept).text; key.size() >= 3) {
            const std::vector<std::uint32_t> may =
                index.municipalitiesWithTownAt(TextView(key).substr(0, 3), std::nullopt, 3);
            if (std::none_of(may.begin(), may.end(), [&](std::uint32_t id) {
                    return std::find(old.municipalities.begin(), old.municipalities.end(), id) !=
                           old.municipalities.end();
                })) {
                continue;
            }
        }
        const FoldedText foldedRewritten = fold(rewritten);
        AddressMatch match = readMunicipalities(index, rewritten, foldedRewritten,
                                                old.municipalities, before, false);
        // The old name's part must begin a town area's name, not hold a
        // shorter one (郡山 in 郡山町金生町).
        const std::size_t keptEnd = start + reading.kept.size();
        if (match.candidates.empty() ||
            (kept && (match.rest < keptEnd ||
                      match.candidates.front().level == MatchLevel::kMunicipality))) {
            continue;
        }
        // A town area the old name's reading ends inside a word (立田町 of
        // 立田 and 町方町; 松阪市嬉野町, the rest of old 嬉野町, before a word
        // of its own) is no decision: the word may be a namesake's elsewhere
        // in the city.
        if (kept && match.rest < rewritten.size()) {
            const TextView after = TextView(rewritten).substr(match.rest);
            const Text afterFolded = fold(after).text;
            if (after.front() != U' ' && after.front() != U'\u3000' &&
                !accountsFor({}, afterFolded, readHouseNumber(afterFolded), WordBreaks())) {
                match.corrected = true;
            }
        }
        match.rest = match.rest < keptEnd ? reading.until : match.rest - keptEnd + reading.until;
        match.oldName = true;
        match.corrected =
            match.corrected ||
            (!kept && match.candidates.front().level != MatchLevel::kMunicipality && carried());
        // Two readings of the old name that read as far (志津川大森 and
        // 志津川大森町 for 志津川町大字大森) leave the line to a person.
        if (best.candidates.empty() || rank(match) < rank(best)) {
            best = std::move(match);
        } else if (kept && rank(match) == rank(best) && match.rest == best.rest) {
            best.candidates.insert(best.candidates.end(), match.candidates.begin(),
                                   match.candidates.end());
            sortCandidates(best.candidates);
        }
    }
    return best;
}

AddressMatch matchReadable(const AddressIndex& index, TextView line) {
    const FoldedText folded = fold(line);
    const TextView text = folded.text;
    std::size_t at = 0;
    std::optional<std::uint16_t> slot;
    bool shortForm = false;
    if (const auto prefecture = index.prefectureAt(text)) {
        slot = prefecture->slot;
        at = prefecture->length;
        shortForm = prefecture->shortForm;
    }
    auto [municipalities, nameLength] = index.municipalitiesAt(text.substr(at), slot);
    // A prefecture's name without its 県 may begin a municipality's own
    // (山形村, 大阪狭山市): read so where the prefecture leads nowhere.
    if (municipalities.empty() && shortForm) {
        if (auto whole = index.municipalitiesAt(text, std::nullopt); !whole.first.empty()) {
            std::tie(municipalities, nameLength) = std::move(whole);
            at = 0;
        }
    }
    // And where the city reading leads nowhere, a prefecture without its 県
    // before a city's name (千葉市原市).
    if (municipalities.empty() && !slot) {
        if (const auto prefecture = index.prefectureAt(text, true)) {
            auto after = index.municipalitiesAt(text.substr(prefecture->length), prefecture->slot);
            if (!after.first.empty()) {
                std::tie(municipalities, nameLength) = std::move(after);
                at = prefecture->length;
            }
        }
    }
    // A municipality left out (長野県箱清水1-2-3, or with the prefecture too:
    // 中の島2-2-5-20): a town area of the prefecture's or the country's,
    // decided only where no other municipality there has one of that name;
    // after a prefecture without its 県, a town area's name may begin with
    // the prefecture's (佐賀市兵庫南 for 兵庫南). Given the length of a name
    // read where the municipality's stands, only a town area that begins
    // with that name.
    const auto readLeftOut = [&](std::optional<std::size_t> name) {
        const auto readFrom = [&](std::size_t from, std::optional<std::uint16_t> in) {
            const std::vector<std::uint32_t> municipalities =
                name ? index.municipalitiesWithTownAt(text.substr(from), in, *name)
                     : municipalitiesWithTownAt(index, text.substr(from), in);
            return municipalities.empty()
                       ? AddressMatch()
                       : readMunicipalities(index, line, folded, municipalities, from, true);
        };
        AddressMatch leftOut = readFrom(at, slot);
        if (shortForm) {
            alsoRead(line, leftOut, readFrom(0, std::nullopt));
        }
        return leftOut;
    };
    // A municipality's or an old one's name that begins a town area's name
    // elsewhere (錦町 of 球磨郡, and 錦町西 of 深川市; 新町 of 多野郡, today's
    // 高崎市新町, and a town area of many municipalities) leaves the line to
    // a person: both are read. (The town area then starts the line: not
    // after a Kyoto street's directions that follow the municipality.)
    if (!municipalities.empty()) {
        AddressMatch match =
            readMunicipalities(index, line, folded, municipalities, at + nameLength, false);
        if (nameLength < 3 ||
            std::any_of(municipalities.begin(), municipalities.end(),
                        [&index](std::uint32_t id) { return index.mayBeginTownName(id); })) {
            alsoRead(line, match, readLeftOut(nameLength));
        }
        return match;
    }
    if (const std::optional<AddressIndex::OldNameAt> old = index.oldNameAt(text.substr(at), slot)) {
        if (AddressMatch match = readOldName(index, line, folded, at, *old);
            !match.candidates.empty()) {
            alsoRead(line, match, readLeftOut(old->end));
            return match;
        }
    }
    // A designated city's ward left out (大阪市梅田1-1): a town area of one
    // of its wards, decided only where no other ward has one of that name.
    if (const auto [wards, length] = index.wardsAt(text.substr(at), slot); !wards.empty()) {
        if (AddressMatch match = readMunicipalities(index, line, folded, wards, at + length, true);
            !match.candidates.empty()) {
            return match;
        }
    }
    if (AddressMatch leftOut = readLeftOut(std::nullopt); !leftOut.candidates.empty()) {
        return leftOut;
    }
    // A prefecture that is not the municipality's (長野県水戸市, 茨木県水戸市):
    // the municipality's answer, for a person to check.
    if (const std::size_t end = slot ? at : writtenPrefectureEnd(text); end > 0) {
        if (auto [ids, length] = index.municipalitiesAt(text.substr(end), std::nullopt);
            !ids.empty()) {
            AddressMatch match = readMunicipalities(index, line, folded, ids, end + length, false);
            match.corrected = true;
            return match;
        }
    }
    // A municipality's name with a character wrong (船僑市): where a town
    // area of the one it may be follows, for a person to check.
    if (const auto [ids, length] = index.municipalitiesAfterSlip(text.substr(at), slot);
        !ids.empty()) {
        if (AddressMatch match = readMunicipalities(index, line, folded, ids, at + length, false);
            !match.candidates.empty() &&
            match.candidates.front().level != MatchLevel::kMunicipality) {
            match.corrected = true;
            return match;
        }
    }
    AddressMatch match;
    match.rest = folded.originOf(at, line.size());
    return match;
}

}  // namespace

}  // namespace zipsearch::address
