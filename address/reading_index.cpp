#include "address/reading_index.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "address/fold_character.h"
#include "address/kana.h"

namespace zipsearch::address {
namespace {

constexpr std::uint32_t kNoTown = UINT32_MAX;

// A name read in parts (a 郡 and its town, a designated city and its ward),
// each read whole or without what its last kanji reads as.
struct Unit {
    Text whole;
    Text core;  // empty where the reading does not end in its kanji's
};

Unit unitOf(TextView name, TextView reading) {
    struct Suffix {
        char32_t kanji;
        std::u32string_view reading;
    };
    static constexpr std::array<Suffix, 10> kSuffixes = {{{U'都', U"ト"},
                                                          {U'府', U"フ"},
                                                          {U'県', U"ケン"},
                                                          {U'市', U"シ"},
                                                          {U'区', U"ク"},
                                                          {U'郡', U"グン"},
                                                          {U'町', U"マチ"},
                                                          {U'町', U"チョウ"},
                                                          {U'村', U"ムラ"},
                                                          {U'村', U"ソン"}}};
    Unit unit{Text(reading), {}};
    for (const Suffix& suffix : kSuffixes) {
        if (!name.empty() && name.back() == suffix.kanji && reading.ends_with(suffix.reading) &&
            reading.size() > suffix.reading.size()) {
            unit.core = reading.substr(0, reading.size() - suffix.reading.size());
        }
    }
    return unit;
}

// Adds value under every key of a name read in units: each unit whole or
// without its suffix, the first left out where it may be (a 郡); in kana
// and in romaji.
void addKeys(ReadingIndex::Keys& keys, std::u16string_view prefix, std::span<const Unit> units,
             bool firstOptional, std::uint32_t value, std::size_t& longest) {
    std::vector<std::pair<std::u16string, std::u16string>> combinations{{}};  // kana, romaji
    for (std::size_t u = 0; u < units.size(); ++u) {
        std::vector<std::pair<std::u16string, std::u16string>> next;
        if (u == 0 && firstOptional) {
            next = combinations;
        }
        for (const Text* reading : {&units[u].whole, &units[u].core}) {
            if (reading->empty()) {
                continue;
            }
            const std::u16string kana = kanaKey(*reading);
            const std::u16string romaji = latinKey(hepburn(*reading));
            for (const auto& [kanaSoFar, romajiSoFar] : combinations) {
                next.emplace_back(kanaSoFar + kana, romajiSoFar + romaji);
            }
        }
        combinations = std::move(next);
    }
    for (const auto& [kana, romaji] : combinations) {
        for (const std::u16string* key : {&kana, &romaji}) {
            if (key->empty()) {
                continue;
            }
            std::vector<std::uint32_t>& values = keys[std::u16string(prefix) + *key];
            if (std::find(values.begin(), values.end(), value) == values.end()) {
                values.push_back(value);
            }
            longest = std::max(longest, key->size());
        }
    }
}

std::u16string townPrefix(std::uint32_t municipality) {
    return {static_cast<char16_t>(municipality >> 16),
            static_cast<char16_t>(municipality & 0xFFFF)};
}

// A designated city's name before its ward's (札幌市 of 札幌市中央区); empty
// for any other municipality.
TextView cityOfWard(TextView name) {
    const std::size_t city = name.find(U'市');
    return city != TextView::npos && city + 1 < name.size() && name.back() == U'区'
               ? name.substr(0, city + 1)
               : TextView();
}

const std::vector<std::uint32_t>* lookUp(const ReadingIndex::Keys& keys, std::u16string_view key) {
    const auto found = keys.find(key);
    return found == keys.end() ? nullptr : &found->second;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0';
}

// Words that say what kind of place the word before was, or that follow a
// number: read or not, they name nothing (Nagano-shi, Chiyoda Ward, 2-chome).
bool namesNothing(std::u16string_view word, bool afterNumber) {
    static constexpr std::array<std::u16string_view, 20> kKinds = {
        u"shi",  u"ku",         u"gun",      u"machi",  u"cho",   u"mura", u"son",
        u"ken",  u"to",         u"fu",       u"city",   u"ward",  u"town", u"vilage",
        u"pref", u"prefecture", u"district", u"county", u"japan", u"oaza"};
    static constexpr std::array<std::u16string_view, 5> kCounters = {u"chome", u"banchi", u"ban",
                                                                     u"go", u"aza"};
    return std::find(kKinds.begin(), kKinds.end(), word) != kKinds.end() ||
           (afterNumber && std::find(kCounters.begin(), kCounters.end(), word) != kCounters.end());
}

// Kana after the places named, with the counters read after a number
// written as the address reader reads them (1ﾁｮｳﾒ2ﾊﾞﾝ3ｺﾞｳ as 1丁目2番3号).
Text restOfKana(std::u16string_view tail) {
    static constexpr std::array<std::pair<std::u16string_view, std::u32string_view>, 5> kCounters =
        {{{u"チヨウメ", U"丁目"},
          {u"バンチ", U"番地"},
          {u"バン", U"番"},
          {u"ゴウ", U"号"},
          {u"ノ", U"の"}}};
    Text rest;
    for (std::size_t i = 0; i < tail.size();) {
        bool counted = false;
        if (!rest.empty() && isDigit(rest.back())) {
            for (const auto& [kana, kanji] : kCounters) {
                if (tail.substr(i).starts_with(kana)) {
                    rest += kanji;
                    i += kana.size();
                    counted = true;
                    break;
                }
            }
        }
        if (!counted) {
            rest.push_back(tail[i++]);
        }
    }
    return rest;
}

}  // namespace

struct ReadingIndex::Stream {
    std::u16string text;
    std::vector<bool> wordEnd;  // for each place in text and its end
    bool kana = false;          // a prefecture's or municipality's name may end anywhere
    Text rest;                  // romaji: the numbers it holds

    bool nameEnd(std::size_t at) const { return kana || wordEnd[at]; }
};

struct ReadingIndex::Parse {
    std::uint32_t municipality;
    std::uint32_t town;  // kNoTown where none is read
    std::size_t end;
};

namespace {

ReadingIndex::Stream kanaStream(TextView line) {
    ReadingIndex::Stream stream;
    stream.kana = true;
    std::vector<std::size_t> blanks;
    for (const char32_t c : katakana(line)) {
        if (isBlank(c)) {
            blanks.push_back(stream.text.size());
            continue;
        }
        stream.text += kanaKey(TextView(&c, 1));
    }
    const std::u16string& text = stream.text;
    stream.wordEnd.assign(text.size() + 1, false);
    stream.wordEnd[text.size()] = true;
    for (const std::size_t blank : blanks) {
        stream.wordEnd[blank] = true;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!isKana(text[i]) || !isKana(text[i - 1])) {
            stream.wordEnd[i] = true;
        }
    }
    return stream;
}

// The words and numbers of a line in romaji, each with its group (commas
// part groups: "1-2-3 Hakoshimizu, Nagano-shi, Nagano").
struct Token {
    std::u16string key;
    bool number;
    std::size_t group;
    std::size_t place;  // in the line's order
};

std::vector<Token> romajiTokens(TextView line) {
    std::vector<Token> tokens;
    Text word;
    bool number = false;
    std::size_t group = 0;
    const auto end = [&] {
        if (word.empty()) {
            return;
        }
        std::u16string key = latinKey(word);
        word.clear();
        const bool afterNumber = !tokens.empty() && tokens.back().number;
        if (!number && namesNothing(key, afterNumber)) {
            return;
        }
        tokens.push_back({std::move(key), number, group, tokens.size()});
    };
    for (const char32_t raw : line) {
        const char32_t c = widthForm(raw);
        const bool digit = isDigit(c);
        const bool letter = !digit && latinKey(TextView(&raw, 1)).size() == 1;
        if ((digit || letter) && !word.empty() && digit != number) {
            end();
        }
        if (digit || letter) {
            number = digit;
            word.push_back(raw);
            continue;
        }
        end();
        if (c == U',' || raw == U'、') {
            ++group;
        }
    }
    end();
    return tokens;
}

ReadingIndex::Stream romajiStream(const std::vector<const Token*>& tokens, const Text& numbers) {
    ReadingIndex::Stream stream;
    stream.wordEnd.push_back(false);
    for (const Token* token : tokens) {
        stream.text += token->key;
        stream.wordEnd.resize(stream.text.size() + 1, false);
        stream.wordEnd.back() = true;
    }
    stream.rest = numbers;
    return stream;
}

// The orders a line in romaji may name its places in: as written (Nagano-ken
// Nagano-shi Hakoshimizu), by groups from the last (1-2-3 Hakoshimizu,
// Nagano-shi, Nagano) and word by word from the last. The numbers at either
// end of a group are the house number; those inside a name stay (Kita 1-jo
// Nishi).
std::vector<ReadingIndex::Stream> romajiStreams(TextView line) {
    const std::vector<Token> tokens = romajiTokens(line);
    std::vector<const Token*> named;
    std::vector<const Token*> numbers;
    for (std::size_t t = 0; t < tokens.size();) {
        std::size_t groupEnd = t;
        while (groupEnd < tokens.size() && tokens[groupEnd].group == tokens[t].group) {
            ++groupEnd;
        }
        std::size_t first = t;
        std::size_t last = groupEnd;
        while (first < last && tokens[first].number) {
            numbers.push_back(&tokens[first++]);
        }
        while (last > first && tokens[last - 1].number) {
            numbers.push_back(&tokens[--last]);
        }
        for (std::size_t n = first; n < last; ++n) {
            named.push_back(&tokens[n]);
        }
        t = groupEnd;
    }
    if (named.empty()) {
        return {};
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const Token* a, const Token* b) { return a->place < b->place; });
    Text rest;
    for (const Token* number : numbers) {
        if (!rest.empty()) {
            rest.push_back(U'-');
        }
        for (const char16_t digit : number->key) {
            rest.push_back(digit);
        }
    }
    std::vector<const Token*> byGroup;
    for (auto group = named.rbegin(); group != named.rend();) {
        auto groupStart = group;
        while (groupStart != named.rend() && (*groupStart)->group == (*group)->group) {
            ++groupStart;
        }
        byGroup.insert(byGroup.end(), groupStart.base(), group.base());
        group = groupStart;
    }
    const std::vector<const Token*> reversed(named.rbegin(), named.rend());
    return {romajiStream(named, rest), romajiStream(byGroup, rest), romajiStream(reversed, rest)};
}

}  // namespace

ReadingIndex::ReadingIndex(std::span<const PrefectureReadings> readings) {
    for (const PrefectureReadings& prefecture : readings) {
        const auto slot = static_cast<std::uint32_t>(prefectures_.size());
        prefectures_.push_back(prefecture.prefecture.name);
        const Unit unit =
            unitOf(prefecture.prefecture.name, katakana(prefecture.prefecture.reading));
        addKeys(prefectureKeys_, {}, std::span(&unit, 1), false, slot, longestPrefecture_);
        // A designated city is read as what all its wards' readings begin
        // with, up to its シ.
        std::map<Text, Text> cities;
        for (const MunicipalityReadings& municipality : prefecture.municipalities) {
            const TextView city = cityOfWard(municipality.municipality.name);
            if (city.empty()) {
                continue;
            }
            const Text reading = katakana(municipality.municipality.reading);
            const auto [at, added] = cities.emplace(city, reading);
            if (!added) {
                const auto differ = std::mismatch(at->second.begin(), at->second.end(),
                                                  reading.begin(), reading.end());
                at->second.erase(differ.first, at->second.end());
            }
        }
        for (auto& [city, reading] : cities) {
            reading.erase(std::min(reading.size(), reading.rfind(U'シ') + 1));
        }
        for (const MunicipalityReadings& municipality : prefecture.municipalities) {
            const auto city = cities.find(Text(cityOfWard(municipality.municipality.name)));
            addMunicipality(slot, municipality, city == cities.end() ? TextView() : city->second);
        }
    }
}

void ReadingIndex::addMunicipality(std::uint32_t prefecture, const MunicipalityReadings& readings,
                                   TextView cityReading) {
    const auto id = static_cast<std::uint32_t>(municipalities_.size());
    const TextView name = readings.municipality.name;
    municipalities_.push_back({Text(name), prefecture});
    const Text reading = katakana(readings.municipality.reading);
    std::vector<Unit> units;
    bool districtFirst = false;
    const std::size_t district = name.find(U'郡');
    const std::size_t readDistrict = reading.find(U"グン");
    if (district != TextView::npos && district + 1 < name.size() && readDistrict != Text::npos) {
        units.push_back(
            unitOf(name.substr(0, district + 1), TextView(reading).substr(0, readDistrict + 2)));
        units.push_back(
            unitOf(name.substr(district + 1), TextView(reading).substr(readDistrict + 2)));
        districtFirst = true;
    } else if (!cityReading.empty() && reading.starts_with(cityReading) &&
               reading.size() > cityReading.size()) {
        const TextView city = cityOfWard(name);
        units.push_back(unitOf(city, cityReading));
        units.push_back(
            unitOf(name.substr(city.size()), TextView(reading).substr(cityReading.size())));
    } else {
        units.push_back(unitOf(name, reading));
    }
    addKeys(municipalityKeys_, {}, units, districtFirst, id, longestMunicipality_);
    const std::u16string prefix = townPrefix(id);
    for (const PlaceReading& town : readings.towns) {
        const auto townId = static_cast<std::uint32_t>(towns_.size());
        towns_.push_back({town.name, id});
        const Unit unit = unitOf(town.name, katakana(town.reading));
        addKeys(townKeys_, prefix, std::span(&unit, 1), false, townId, longestTown_);
    }
}

std::vector<ReadingIndex::Parse> ReadingIndex::parse(const Stream& stream) const {
    const std::u16string_view text = stream.text;
    std::vector<Parse> best;
    const auto consider = [&](const Parse& parse) {
        if (!best.empty() && parse.end < best.front().end) {
            return;
        }
        if (!best.empty() && parse.end > best.front().end) {
            best.clear();
        }
        best.push_back(parse);
    };
    std::vector<std::pair<std::size_t, std::optional<std::uint32_t>>> starts{{0, std::nullopt}};
    for (std::size_t end = 1; end <= std::min(text.size(), longestPrefecture_); ++end) {
        if (stream.nameEnd(end)) {
            if (const auto* found = lookUp(prefectureKeys_, text.substr(0, end))) {
                for (const std::uint32_t prefecture : *found) {
                    starts.emplace_back(end, prefecture);
                }
            }
        }
    }
    std::u16string townKey;
    for (const auto& [start, prefecture] : starts) {
        const std::size_t longest = std::min(text.size(), start + longestMunicipality_);
        for (std::size_t end = start + 1; end <= longest; ++end) {
            const auto* found = stream.nameEnd(end)
                                    ? lookUp(municipalityKeys_, text.substr(start, end - start))
                                    : nullptr;
            for (const std::uint32_t municipality : found ? *found : std::vector<std::uint32_t>()) {
                if (prefecture && municipalities_[municipality].within != *prefecture) {
                    continue;
                }
                bool town = false;
                townKey = townPrefix(municipality);
                for (std::size_t townEnd = std::min(text.size(), end + longestTown_);
                     townEnd > end && !town; --townEnd) {
                    if (!stream.wordEnd[townEnd]) {
                        continue;
                    }
                    townKey.resize(2);
                    townKey += text.substr(end, townEnd - end);
                    if (const auto* towns = lookUp(townKeys_, townKey)) {
                        for (const std::uint32_t id : *towns) {
                            consider({municipality, id, townEnd});
                        }
                        town = true;
                    }
                }
                if (!town) {
                    consider({municipality, kNoTown, end});
                }
            }
        }
    }
    return best;
}

std::vector<Text> ReadingIndex::spell(TextView line) const {
    if (!isWrittenAsRead(line)) {
        return {};
    }
    const bool kana = std::any_of(line.begin(), line.end(), isKana);
    const std::vector<Stream> streams =
        kana ? std::vector<Stream>{kanaStream(line)} : romajiStreams(line);
    std::vector<Text> spellings;
    std::size_t bestEnd = 0;
    for (const Stream& stream : streams) {
        for (const Parse& parse : this->parse(stream)) {
            if (parse.end < bestEnd) {
                continue;
            }
            if (parse.end > bestEnd) {
                spellings.clear();
                bestEnd = parse.end;
            }
            const Place& municipality = municipalities_[parse.municipality];
            Text spelled = prefectures_[municipality.within] + municipality.name;
            if (parse.town != kNoTown) {
                spelled += towns_[parse.town].name;
            }
            spelled += stream.kana ? restOfKana(std::u16string_view(stream.text).substr(parse.end))
                                   : stream.rest;
            if (std::find(spellings.begin(), spellings.end(), spelled) == spellings.end()) {
                spellings.push_back(std::move(spelled));
            }
        }
    }
    return spellings;
}

}  // namespace zipsearch::address
