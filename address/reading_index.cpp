#include "address/reading_index.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "address/fold_character.h"
#include "address/kana.h"
#include "runtime/dashes.h"

namespace zipsearch::address {
namespace {

constexpr std::uint32_t kNoTown = UINT32_MAX;

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// A name read in parts (a 郡 and its town, a designated city and its ward),
// each read whole or without what its last kanji reads as.
struct Unit {
    Text whole;
    Text core;  // empty where the reading does not end in its kanji's
};

// A town area's name is read without its suffix (Hon-machi, Gakudensan-ku),
// never so that a number ends it (朝日町一区 is no 朝日町一).
enum class Naming { kDivision, kTownArea };

Unit unitOf(TextView name, TextView reading, Naming naming = Naming::kDivision) {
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
        if (name.empty() || name.back() != suffix.kanji || !reading.ends_with(suffix.reading) ||
            reading.size() <= suffix.reading.size()) {
            continue;
        }
        const TextView core = reading.substr(0, reading.size() - suffix.reading.size());
        if (naming == Naming::kDivision || !isDigit(core.back())) {
            unit.core = core;
        }
    }
    return unit;
}

// FNV-1a over a seed (a town area's municipality) and a key, a character
// at a time: the keys a line's text may begin with are hashed as it is
// read, each longer one from the one before.
class KeyHash {
public:
    explicit KeyHash(std::uint32_t seed) { add(seed); }
    void add(std::uint32_t unit) {
        hash_ ^= unit;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::uint64_t keyHash(std::uint32_t seed, std::u16string_view key) {
    KeyHash hash(seed);
    for (const char16_t c : key) {
        hash.add(c);
    }
    return hash.value();
}

// Adds value under every key of a name read in units: each unit whole or
// without its suffix, the first left out where it may be (a 郡); in romaji,
// and in kana, where a name is written whole but for a prefecture's
// suffix (ﾄｳｷｮｳ ﾁﾖﾀﾞｸ). A key's value says whether its last unit is read
// without its suffix (see ReadingIndex::Keys).
enum class KanaCores { kNone, kAll };

void addKeys(ReadingIndex::Keys& keys, std::uint32_t seed, std::span<const Unit> units,
             bool firstOptional, std::uint32_t value, KanaCores kanaCores = KanaCores::kNone) {
    // Each combination's reading, and its romaji word by word as a line
    // writes each unit a word of its own.
    struct Combination {
        Text reading;
        std::u16string romaji;
        bool cored = false;     // some unit read without its suffix
        bool lastCore = false;  // the last one
    };
    std::vector<Combination> combinations{{}};
    for (std::size_t u = 0; u < units.size(); ++u) {
        std::vector<Combination> next;
        if (u == 0 && firstOptional) {
            next = combinations;
        }
        for (const Text* reading : {&units[u].whole, &units[u].core}) {
            if (reading->empty()) {
                continue;
            }
            const std::u16string romaji = latinKey(hepburn(*reading));
            const bool core = reading == &units[u].core;
            for (const Combination& soFar : combinations) {
                next.push_back(
                    {soFar.reading + *reading, soFar.romaji + romaji, soFar.cored || core, core});
            }
        }
        combinations = std::move(next);
    }
    for (const Combination& combination : combinations) {
        // The units written as one word meet where they are read as one.
        const std::u16string kana = combination.cored && kanaCores == KanaCores::kNone
                                        ? std::u16string()
                                        : kanaKey(combination.reading);
        const std::u16string whole = latinKey(hepburn(combination.reading));
        const std::uint32_t flagged = value << 1 | (combination.lastCore ? 1 : 0);
        for (const std::u16string* key : {&kana, &combination.romaji, &whole}) {
            if (!key->empty()) {
                keys.add(keyHash(seed, *key), flagged);
                keys.longest = std::max(keys.longest, key->size());
            }
        }
    }
}

// A designated city's name before its ward's (札幌市 of 札幌市中央区); empty
// for any other municipality.
TextView cityOfWard(TextView name) {
    const std::size_t city = name.find(U'市');
    return city != TextView::npos && city + 1 < name.size() && name.back() == U'区'
               ? name.substr(0, city + 1)
               : TextView();
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0';
}

// What a word after a name says the name was (Nagano-ken, Nagano-shi,
// Chiyoda Ward, Hon-machi): it names nothing itself, but the name before
// it must be of that kind, and read without its own suffix.
enum class Kind : std::uint8_t { kNone, kPrefecture, kDivision, kTown, kNothing };

Kind kindOf(std::u16string_view word, bool afterNumber) {
    struct Word {
        std::u16string_view word;
        Kind kind;
    };
    static constexpr std::array<Word, 20> kWords = {{{u"to", Kind::kPrefecture},
                                                     {u"fu", Kind::kPrefecture},
                                                     {u"ken", Kind::kPrefecture},
                                                     {u"pref", Kind::kPrefecture},
                                                     {u"prefecture", Kind::kPrefecture},
                                                     {u"shi", Kind::kDivision},
                                                     {u"ku", Kind::kDivision},
                                                     {u"gun", Kind::kDivision},
                                                     {u"city", Kind::kDivision},
                                                     {u"ward", Kind::kDivision},
                                                     {u"district", Kind::kDivision},
                                                     {u"county", Kind::kDivision},
                                                     {u"machi", Kind::kTown},
                                                     {u"cho", Kind::kTown},
                                                     {u"mura", Kind::kTown},
                                                     {u"son", Kind::kTown},
                                                     {u"town", Kind::kTown},
                                                     {u"vilage", Kind::kTown},
                                                     {u"japan", Kind::kNothing},
                                                     {u"oaza", Kind::kNothing}}};
    // After a number a kind is part of a name (4-ku 1-jo, 旭川市の4区1条),
    // and only the counters of a house number name nothing (2-chome), and
    // the country (Tokyo 105-0004, Japan). 番 and 号 may be a town area's
    // own (Daimon 1-ban-cho, Minami 13-go).
    if (afterNumber) {
        return word == u"chome" || word == u"banchi" || word == u"japan" ? Kind::kNothing
                                                                         : Kind::kNone;
    }
    const auto found = std::find_if(kWords.begin(), kWords.end(),
                                    [&](const Word& known) { return known.word == word; });
    return found == kWords.end() ? Kind::kNone : found->kind;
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

// Whether the word after a municipality's name says the kind it is:
// Toshima-ku is 豊島区, never 利島村; Tateshina-machi a town or village.
bool saysKindOf(Kind said, TextView municipality) {
    switch (said) {
        case Kind::kDivision:
            return municipality.ends_with(U'市') || municipality.ends_with(U'区');
        case Kind::kTown:
            return municipality.ends_with(U'町') || municipality.ends_with(U'村');
        default:
            return true;
    }
}

// Which of a place's names a line's word may end: a word after it may say
// its kind (see Kind).
enum class Part { kPrefecture, kMunicipality, kTownArea };

}  // namespace

struct ReadingIndex::Stream {
    std::u16string text;
    std::vector<bool> wordEnd;  // for each place in text and its end
    std::vector<Kind> kinds;    // romaji: the kind the word ending there was said to be
    bool kana = false;          // a prefecture's or municipality's name may end anywhere
    // Romaji: the line's numbers in its order, and where those read as part
    // of a name (Kita 1-jo, Urausudai1) end in text.
    std::vector<Text> numbers;
    std::vector<std::pair<std::size_t, std::size_t>> namedNumbers;  // end in text, number
    Text rooms;  // romaji: the room's and floor's numbers (#201, #42F), after the house number

    // What follows the places named up to `end`: the house number, building;
    // in romaji, the words no place read first (Shimo-Uchigami where no
    // town area of the municipality reads so), so that the line is not
    // taken as all read.
    Text rest(std::size_t end) const {
        if (kana) {
            return restOfKana(std::u16string_view(text).substr(end));
        }
        Text rest;
        for (std::size_t i = end; i < text.size(); ++i) {
            if (!(text[i] >= u'0' && text[i] <= u'9')) {
                rest += text[i];
            }
        }
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            if (std::none_of(namedNumbers.begin(), namedNumbers.end(), [&](const auto& named) {
                    return named.second == n && named.first <= end;
                })) {
                rest += (rest.empty() || !isDigit(rest.back()) ? U"" : U"-") + numbers[n];
            }
        }
        return rest + rooms;
    }

    // Whether a name of the part, read whole or without its suffix (core),
    // may end at `at`.
    bool ends(std::size_t at, Part part, bool core) const {
        if (kana) {
            return part != Part::kTownArea || wordEnd[at];
        }
        if (!wordEnd[at]) {
            return false;
        }
        switch (kinds[at]) {
            case Kind::kNone:
                return true;
            case Kind::kPrefecture:
                return core && part == Part::kPrefecture;
            case Kind::kDivision:
                return core && part != Part::kPrefecture;  // a town area's 区 too (学田三区)
            case Kind::kTown:
                return core && part != Part::kPrefecture;
            case Kind::kNothing:
                break;
        }
        return false;
    }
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
    bool joined;    // to the token after it, by a hyphen or nothing (1-jo)
    bool attached;  // to the token before it, by nothing (Urausudai1)
    std::size_t group;
    Kind kind = Kind::kNone;  // what a word after it said it was
    // A number that a word says is a room's (Apt 201, #201) or a floor's
    // (42F, 42 Floor): no part of the house number, wherever it stands.
    enum class Part : std::uint8_t { kAddress, kRoom, kFloor } part = Part::kAddress;
};

// The words that say a room's number follows, and a floor's was before.
bool saysRoom(std::u16string_view word) {
    return word == u"apt" || word == u"apartment" || word == u"room" || word == u"rm" ||
           word == u"unit" || word == u"suite" || word == u"flat";
}

bool saysFloor(std::u16string_view word) {
    return word == u"f" || word == u"fl" || word == u"floor";
}

std::vector<Token> romajiTokens(TextView line) {
    std::vector<Token> tokens;
    Text word;
    bool number = false;
    bool separated = true;
    std::size_t group = 0;
    bool room = false;  // the next number is a room's
    const auto end = [&] {
        if (word.empty()) {
            return;
        }
        std::u16string lower;
        for (const char32_t c : word) {
            lower += static_cast<char16_t>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
        }
        if (!number && saysRoom(lower)) {
            room = true;
            word.clear();
            return;
        }
        // 5th Floor: the ordinal's ending says nothing.
        if (!number && !separated && !tokens.empty() && tokens.back().number &&
            (lower == u"st" || lower == u"nd" || lower == u"rd" || lower == u"th")) {
            word.clear();
            return;
        }
        if (!number && saysFloor(lower) && !tokens.empty() && tokens.back().number &&
            tokens.back().part == Token::Part::kAddress) {
            tokens.back().part = Token::Part::kFloor;
            word.clear();
            return;
        }
        std::u16string key = latinKey(word);
        word.clear();
        const bool afterNumber = !tokens.empty() && tokens.back().number;
        if (const Kind kind = number ? Kind::kNone : kindOf(key, afterNumber);
            kind != Kind::kNone) {
            if (!tokens.empty() && !tokens.back().number && kind != Kind::kNothing) {
                tokens.back().kind = kind;
            }
            return;
        }
        tokens.push_back({std::move(key), number, true, !separated, group});
        if (number && room) {
            tokens.back().part = Token::Part::kRoom;
            room = false;
        }
        separated = false;
    };
    for (const char32_t raw : line) {
        const char32_t c = widthForm(raw);
        const bool digit = isDigit(c);
        const bool letter = !digit && isRomajiLetter(raw);
        if ((digit || letter) && !word.empty() && digit != number) {
            end();
        }
        if (digit || letter) {
            number = digit;
            word.push_back(raw);
            continue;
        }
        end();
        separated = true;
        if (c == U'#') {
            room = true;
        }
        if (!tokens.empty() && !isDash(c)) {
            tokens.back().joined = false;
        }
        if (c == U',' || raw == U'、') {
            ++group;
        }
    }
    end();
    return tokens;
}

// Romaji is keyed word by word (see latinKey); with `joined`, two words of
// one group where no kind but a town's is said are keyed as one too
// (Higashi-Ikebukuro as higasikebukuro, Shimo-Ushigata as simosigata, as
// their readings are keyed; Kita-Ara-machi), which only some lines mean
// (Tokyo Ota-ku is no tokyota).
ReadingIndex::Stream romajiStream(const std::vector<const Token*>& named,
                                  const std::vector<const Token*>& numbers, bool joined = false) {
    ReadingIndex::Stream stream;
    stream.wordEnd.push_back(false);
    stream.kinds.push_back(Kind::kNone);
    for (const Token* token : numbers) {
        stream.numbers.emplace_back(token->key.begin(), token->key.end());
    }
    const Token* previous = nullptr;
    for (const Token* token : named) {
        std::u16string key = token->key;
        if (joined && previous != nullptr && previous->group == token->group &&
            previous->kind == Kind::kNone &&
            (token->kind == Kind::kNone || token->kind == Kind::kTown) && !previous->number &&
            !token->number) {
            // The two words keyed as one: shimo|ushigata as simosigata.
            Text both(previous->key.begin(), previous->key.end());
            both.append(key.begin(), key.end());
            if (const std::u16string combined = latinKey(both);
                combined.starts_with(previous->key)) {
                key = combined.substr(previous->key.size());
            }
        }
        previous = token;
        stream.text += key;
        stream.wordEnd.resize(stream.text.size() + 1, false);
        stream.wordEnd.back() = true;
        stream.kinds.resize(stream.text.size() + 1, Kind::kNone);
        stream.kinds.back() = token->kind;
        if (const auto number = std::find(numbers.begin(), numbers.end(), token);
            number != numbers.end()) {
            stream.namedNumbers.emplace_back(stream.text.size(),
                                             static_cast<std::size_t>(number - numbers.begin()));
        }
    }
    return stream;
}

// The orders a line in romaji may name its places in: as written (Nagano-ken
// Nagano-shi Hakoshimizu), by groups from the last (1-2-3 Hakoshimizu,
// Nagano-shi, Nagano) and word by word from the last. The numbers are the
// house number, but for one joined to a word, which may be part of a name
// (Kita 1-jo Nishi, Urausudai1) and is the house number where none is.
std::vector<ReadingIndex::Stream> romajiStreams(const std::vector<Token>& tokens) {
    std::vector<const Token*> named;
    std::vector<const Token*> numbers;
    Text rooms;  // after the house number: #201, #42F
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        if (token.part != Token::Part::kAddress) {
            rooms += U'#';
            rooms.append(token.key.begin(), token.key.end());
            rooms += token.part == Token::Part::kFloor ? U"F" : U"";
            continue;
        }
        if (token.number) {
            numbers.push_back(&token);
            const bool beforeWord = token.joined && t + 1 < tokens.size() &&
                                    !tokens[t + 1].number && tokens[t + 1].group == token.group;
            const bool afterWord = token.attached && t > 0 && !tokens[t - 1].number;
            if (!beforeWord && !afterWord) {
                continue;
            }
        }
        named.push_back(&token);
    }
    if (named.empty()) {
        return {};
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
    std::vector<ReadingIndex::Stream> streams;
    for (const std::vector<const Token*>* order :
         std::initializer_list<const std::vector<const Token*>*>{&named, &byGroup, &reversed}) {
        streams.push_back(romajiStream(*order, numbers));
        if (ReadingIndex::Stream joined = romajiStream(*order, numbers, true);
            joined.text != streams.back().text) {
            streams.push_back(std::move(joined));
        }
    }
    for (ReadingIndex::Stream& stream : streams) {
        stream.rooms = rooms;
    }
    return streams;
}

}  // namespace

void ReadingIndex::Keys::seal() {
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
    keys_.shrink_to_fit();
}

std::span<const ReadingIndex::Key> ReadingIndex::Keys::find(std::uint64_t hash) const {
    const auto first = std::lower_bound(keys_.begin(), keys_.end(), Key{hash, 0});
    const auto last = std::lower_bound(first, keys_.end(), Key{hash + 1, 0});
    return {first, last};
}

ReadingIndex::Place ReadingIndex::placeNamed(TextView name, std::uint32_t within) {
    const Place place{static_cast<std::uint32_t>(names_.size()),
                      static_cast<std::uint32_t>(name.size()), within};
    names_ += name;
    return place;
}

ReadingIndex::ReadingIndex(const std::string& directory) {
    eachPrefectureReadings(
        directory, [this](const PrefectureReadings& prefecture) { addPrefecture(prefecture); });
    for (Keys* keys : {&prefectureKeys_, &municipalityKeys_, &townKeys_}) {
        keys->seal();
    }
    names_.shrink_to_fit();
}

void ReadingIndex::addPrefecture(const PrefectureReadings& prefecture) {
    const auto slot = static_cast<std::uint32_t>(prefectures_.size());
    prefectures_.push_back(placeNamed(prefecture.prefecture.name, 0));
    const Unit unit = unitOf(prefecture.prefecture.name, katakana(prefecture.prefecture.reading));
    addKeys(prefectureKeys_, 0, std::span(&unit, 1), false, slot, KanaCores::kAll);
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
            const auto differ =
                std::mismatch(at->second.begin(), at->second.end(), reading.begin(), reading.end());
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

void ReadingIndex::addMunicipality(std::uint32_t prefecture, const MunicipalityReadings& readings,
                                   TextView cityReading) {
    const auto id = static_cast<std::uint32_t>(municipalities_.size());
    const TextView name = readings.municipality.name;
    municipalities_.push_back(placeNamed(name, prefecture));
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
    addKeys(municipalityKeys_, 0, units, districtFirst, id);
    for (const PlaceReading& town : readings.towns) {
        const auto townId = static_cast<std::uint32_t>(towns_.size());
        towns_.push_back(placeNamed(town.name, id));
        const Unit unit = unitOf(town.name, katakana(town.reading), Naming::kTownArea);
        addKeys(townKeys_, id, std::span(&unit, 1), false, townId);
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
    // Gives take each place of the part whose key, hashed, runs from the
    // start of the text read to `to`, with whether it reads the place's
    // last unit without its suffix.
    const auto places = [&](const Keys& keys, const KeyHash& hash, std::size_t to, Part part,
                            auto take) {
        for (const Key& value : keys.find(hash.value())) {
            if (stream.ends(to, part, (value.value & 1) != 0)) {
                take(value.value >> 1);
            }
        }
    };
    std::vector<std::pair<std::size_t, std::optional<std::uint32_t>>> starts{{0, std::nullopt}};
    KeyHash prefectureHash(0);
    for (std::size_t end = 1; end <= std::min(text.size(), prefectureKeys_.longest); ++end) {
        prefectureHash.add(text[end - 1]);
        places(prefectureKeys_, prefectureHash, end, Part::kPrefecture,
               [&](std::uint32_t prefecture) { starts.emplace_back(end, prefecture); });
    }
    std::vector<std::pair<std::uint32_t, std::size_t>> towns;  // the longest town areas read
    for (const auto& entry : starts) {
        // Named, not bound: a lambda below reads them.
        const std::size_t start = entry.first;
        const std::optional<std::uint32_t> prefecture = entry.second;
        const std::size_t longest = std::min(text.size(), start + municipalityKeys_.longest);
        KeyHash municipalityHash(0);
        for (std::size_t end = start + 1; end <= longest; ++end) {
            municipalityHash.add(text[end - 1]);
            places(municipalityKeys_, municipalityHash, end, Part::kMunicipality,
                   [&](std::uint32_t municipality) {
                       if (prefecture && municipalities_[municipality].within != *prefecture) {
                           return;
                       }
                       if (!stream.kana &&
                           !saysKindOf(stream.kinds[end], nameOf(municipalities_[municipality]))) {
                           return;
                       }
                       towns.clear();
                       KeyHash townHash(municipality);
                       const std::size_t townLongest =
                           std::min(text.size(), end + townKeys_.longest);
                       for (std::size_t townEnd = end + 1; townEnd <= townLongest; ++townEnd) {
                           townHash.add(text[townEnd - 1]);
                           places(townKeys_, townHash, townEnd, Part::kTownArea,
                                  [&](std::uint32_t town) {
                                      if (!towns.empty() && towns.front().second < townEnd) {
                                          towns.clear();
                                      }
                                      towns.emplace_back(town, townEnd);
                                  });
                       }
                       for (const auto& [town, townEnd] : towns) {
                           consider({municipality, town, townEnd});
                       }
                       if (towns.empty()) {
                           consider({municipality, kNoTown, end});
                       }
                   });
        }
    }
    return best;
}

std::vector<Text> ReadingIndex::spell(TextView line) const {
    if (!isWrittenAsRead(line)) {
        return {};
    }
    const bool kana = std::any_of(line.begin(), line.end(), isKana);
    const std::vector<Token> tokens = kana ? std::vector<Token>() : romajiTokens(line);
    const std::vector<Stream> streams =
        kana ? std::vector<Stream>{kanaStream(line)} : romajiStreams(tokens);
    // The parses that leave the least of the line unread, in whichever
    // stream (words keyed as one make a stream shorter).
    std::vector<Text> spellings;
    std::size_t leastLeft = std::numeric_limits<std::size_t>::max();
    for (const Stream& stream : streams) {
        for (const Parse& parse : this->parse(stream)) {
            const std::size_t left = stream.text.size() - parse.end;
            if (left > leastLeft) {
                continue;
            }
            if (left < leastLeft) {
                spellings.clear();
                leastLeft = left;
            }
            const Place& municipality = municipalities_[parse.municipality];
            Text spelled(nameOf(prefectures_[municipality.within]));
            spelled += nameOf(municipality);
            if (parse.town != kNoTown) {
                spelled += nameOf(towns_[parse.town]);
            }
            spelled += stream.rest(parse.end);
            if (std::find(spellings.begin(), spellings.end(), spelled) == spellings.end()) {
                spellings.push_back(std::move(spelled));
            }
        }
    }
    return spellings;
}

}  // namespace zipsearch::address
