#include "address/high_rise.h"

#include <algorithm>

#include "runtime/characters.h"

namespace zipsearch::address {
namespace {

using Kind = TownNote::Kind;

bool isLatin(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// A floor written after a high-rise's name, other words between allowed.
struct WrittenFloor {
    bool basement = false;
    unsigned long number = 0;
};

// The first floor (27階, 27F) or basement (地下1階, B1F, B1, 地階) in text
// from a place on; a number that goes on from a digit, a dash or a letter
// without a blank is none (1-15階 is no 15th floor, 2-1-1 5階 is the 5th).
std::optional<WrittenFloor> floorIn(const Compact& text, std::size_t from, const auto& wordStarts) {
    const TextView rest = text.text;
    for (std::size_t i = from; i < rest.size(); ++i) {
        const TextView here = rest.substr(i);
        if (here.starts_with(U"地階") || here.starts_with(U"地下")) {
            return WrittenFloor{true};
        }
        const bool joined = i > 0 && !wordStarts(i) &&
                            (isDigit(rest[i - 1]) || rest[i - 1] == U'-' || isLatin(rest[i - 1]));
        if (here[0] == U'B' && !joined && here.size() > 1 && isDigit(here[1])) {
            return WrittenFloor{true};
        }
        if (!isDigit(here[0])) {
            continue;
        }
        unsigned long number = 0;
        const std::size_t digits = readDigits(here, number);
        if (!joined && digits < here.size() && (here[digits] == U'階' || here[digits] == U'F')) {
            return WrittenFloor{false, number};
        }
        i += digits - 1;
    }
    return std::nullopt;
}

// The building's codes for the floor written: that floor's, or the
// building's for floors not listed; the basement and no floor given its
// code for those. Where it has none of these, every code it has.
std::vector<Candidate> codesFor(const AddressIndex& index, const Building& building,
                                const std::optional<WrittenFloor>& floor, MatchLevel level) {
    std::vector<Candidate> found;
    std::vector<Candidate> unlisted;
    std::vector<Candidate> every;
    for (const TownCode& code : building.floors) {
        const TownNote& note = index.note(code);
        if (floor && !floor->basement && note.kind == Kind::kFloor && note.floor == floor->number) {
            found.push_back({code.record, level});
        }
        if (note.kind == Kind::kUnknownFloor) {
            unlisted.push_back({code.record, level});
        }
        every.push_back({code.record, level});
    }
    return !found.empty() ? found : !unlisted.empty() ? unlisted : every;
}

// What of a line follows the town area's name, compacted, and where in it
// words start: its start, after the house number, after a blank or a sign.
class Rest {
public:
    Rest(TextView after, const HouseNumber& number, const WordBreaks& breaks)
        : compact_(after), after_(after), number_(number.length), breaks_(breaks) {}

    const Compact& compact() const { return compact_; }

    bool wordStarts(std::size_t i) const {
        if (i == 0) {
            return true;
        }
        const std::size_t at = compact_.from[i];
        return at == number_ || breaks_.before(at) || after_[at - 1] == U',' ||
               after_[at - 1] == U'、' || compact_.from[i - 1] + 1 < at;
    }

    // The characters from a place that start no word of their own.
    std::size_t runFrom(std::size_t i) const {
        std::size_t end = i + 1;
        while (end < compact_.text.size() && !wordStarts(end)) {
            ++end;
        }
        return end;
    }

private:
    Compact compact_;
    TextView after_;
    std::size_t number_;
    const WordBreaks& breaks_;
};

// Whether a name found at a place of the rest starts there: a word starts
// there, or the word starts with a place's name right before it.
bool startsThere(const Rest& rest, std::size_t at, const std::vector<Text>& places) {
    if (rest.wordStarts(at)) {
        return true;
    }
    std::size_t start = at;
    while (start > 0 && !rest.wordStarts(start)) {
        --start;
    }
    const TextView before = TextView(rest.compact().text).substr(start, at - start);
    return std::find(places.begin(), places.end(), before) != places.end();
}

}  // namespace

std::optional<std::vector<Candidate>> matchHighRise(const AddressIndex& index, const Town& town,
                                                    TextView after, const HouseNumber& number,
                                                    const WordBreaks& breaks) {
    if (town.buildings.empty()) {
        return std::nullopt;
    }
    const Rest rest(after, number, breaks);
    const TextView text = rest.compact().text;
    const auto wordStarts = [&rest](std::size_t i) { return rest.wordStarts(i); };
    // The best name found wins, a name found whole over another's last
    // words (丸の内ビル over the end of 新丸の内ビル); names found alike are all
    // offered (梅田スカイビル for its two towers).
    std::vector<const Building*> named;
    std::size_t best = 0;
    std::size_t end = 0;
    const auto found = [&](const Building& building, std::size_t at, std::size_t length,
                           bool whole) {
        // Right after the name a word of the building's own may not go on
        // (新宿三井ビル別館 is another building): only a building word, the
        // floor, or a blank; nor may the next word name another wing
        // (新宿三井ビル 別館, … 東棟).
        const std::size_t after = at + length;
        if (after < text.size() && !rest.wordStarts(after) && !isDigit(text[after]) &&
            std::none_of(
                kBuildingWords.begin(), kBuildingWords.end(),
                [&](std::u32string_view word) { return text.substr(after).starts_with(word); })) {
            return;
        }
        if (after < text.size() && rest.wordStarts(after)) {
            const TextView next = text.substr(after, rest.runFrom(after) - after);
            if (next.ends_with(U"館") || next.ends_with(U"棟")) {
                return;
            }
        }
        const std::size_t rank = 2 * length + (whole ? 1 : 0);
        if (rank > best || named.empty()) {
            named.clear();
            best = rank;
        }
        if (rank == best && std::find(named.begin(), named.end(), &building) == named.end()) {
            named.push_back(&building);
            end = after;
        }
    };
    for (const Building& building : town.buildings) {
        if (building.name.empty()) {
            // The town area is the building (the default data write it so):
            // the floor follows its name or its house number.
            found(building, 0, 0, true);
            continue;
        }
        const BuildingName& name = building.compared;
        const std::vector<Text>& places = name.places;
        // The whole name, or its first building's where it names two, a
        // place's name allowed before it.
        std::vector<std::size_t> lengths = name.parts;
        lengths.push_back(name.text.size());
        for (const std::size_t length : lengths) {
            const TextView form = TextView(name.text).substr(0, length);
            for (std::size_t at = text.find(form); at != TextView::npos;
                 at = text.find(form, at + 1)) {
                if (startsThere(rest, at, places)) {
                    found(building, at, length, true);
                }
            }
        }
        // Its last words (アーク森ビル, 森タワー), at the start of a word.
        for (std::size_t start = 1; start + 3 <= name.text.size(); ++start) {
            const TextView tail = TextView(name.text).substr(start);
            if (std::find(kBuildingWords.begin(), kBuildingWords.end(), tail) !=
                kBuildingWords.end()) {
                continue;
            }
            for (std::size_t at = text.find(tail); at != TextView::npos;
                 at = text.find(tail, at + 1)) {
                if (rest.wordStarts(at)) {
                    found(building, at, tail.size(), false);
                }
            }
        }
    }
    if (named.empty()) {
        return std::nullopt;
    }
    const std::optional<WrittenFloor> floor = floorIn(rest.compact(), end, wordStarts);
    std::vector<Candidate> codes;
    for (const Building* building : named) {
        const std::vector<Candidate> own = codesFor(index, *building, floor, MatchLevel::kFloor);
        codes.insert(codes.end(), own.begin(), own.end());
    }
    return codes;
}

std::vector<Candidate> highRisesNamedInPart(const AddressIndex& index, const Town& town,
                                            TextView after, const HouseNumber& number) {
    const Compact rest(after.substr(number.length));
    const Text& text = rest.text;
    std::vector<Candidate> codes;
    // A building named in romaji (Mori Tower 42F) may be any of them: each
    // one's code for the floor written is offered (a postal code on the
    // line then chooses).
    const bool romaji = std::adjacent_find(text.begin(), text.end(), [](char32_t a, char32_t b) {
                            return isLatin(a) && isLatin(b);
                        }) != text.end();
    if (const std::optional<WrittenFloor> floor =
            romaji ? floorIn(rest, 0, [](std::size_t) { return false; }) : std::nullopt) {
        for (const Building& building : town.buildings) {
            const std::vector<Candidate> own = codesFor(index, building, floor, MatchLevel::kTown);
            codes.insert(codes.end(), own.begin(), own.end());
        }
        return codes;
    }
    for (const Building& building : town.buildings) {
        if (building.name.empty()) {
            continue;
        }
        // Four characters of a longer word that tells it from others, or
        // a short one whole.
        const std::vector<Text>& words = building.compared.words;
        const bool named = std::any_of(words.begin(), words.end(), [&](const Text& word) {
            const std::size_t window = std::min<std::size_t>(word.size(), 4);
            for (std::size_t at = 0; window >= 2 && at + window <= word.size(); ++at) {
                if (text.find(word.substr(at, window)) != Text::npos) {
                    return true;
                }
            }
            return false;
        });
        if (named) {
            const std::vector<Candidate> own = codesFor(index, building, {}, MatchLevel::kTown);
            codes.insert(codes.end(), own.begin(), own.end());
        }
    }
    return codes;
}

}  // namespace zipsearch::address
