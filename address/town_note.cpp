#include "address/town_note.h"

#include <algorithm>

#include "address/folding.h"
#include "address/kyoto_street.h"

namespace zipsearch::address {
namespace {

using Kind = TownNote::Kind;

// Whether a number (with its sub-number, where the line gives one) lies in
// the ranges. Without a sub-number, a range of some of a number's
// sub-numbers (376-10) holds it only in part: where whole is asked, not.
bool within(const std::vector<TownNote::Range>& ranges, unsigned long value,
            std::optional<unsigned long> sub = std::nullopt, bool whole = false) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const TownNote::Range& range) {
        if (!sub) {
            return value >= range.first && value <= range.last &&
                   (!whole || ((value > range.first || range.firstSub == 0) &&
                               (value < range.last || range.lastSub == TownNote::kAnySub)));
        }
        const auto at = std::pair(value, *sub);
        return at >= std::pair(range.first, range.firstSub) &&
               at <= std::pair(range.last, range.lastSub);
    });
}

// The numbers of a list such as 1~19, 12、34~36、78, 381以上, 1以下, where
// each item may carry a counter (丁目, 番地, 地割) and a sub-number (88-2 or
// 88ノ2, 5363-7~8 for 5363-7 to 5363-8, 5445~5446-4, 832ノ2・4 for 832-2 and
// 832-4); 3000以降 and 1000~ run on without end, 513ノ1以内 and 500未満 stop
// there. Items that hold no number (the places of the town area that the
// code covers besides: 小竹（１～１９５３、相川、椿）, 菩提山町（１７３～２５７番地
// 「鉢伏峠」）) are passed over, so that a line that writes only a number is
// decided by the numbers. Nothing when an item holds a number among other
// words (新田１７－２), or no item holds one.
std::optional<std::vector<TownNote::Range>> readRanges(TextView list, bool* namesPlaces = nullptr) {
    std::vector<TownNote::Range> ranges;
    std::size_t at = 0;
    const auto skipCounters = [&] {
        for (bool skipped = true; skipped;) {
            skipped = false;
            for (const std::u32string_view word : {U"丁目", U"番地", U"地割", U"番", U"号"}) {
                if (list.substr(at).starts_with(word)) {
                    at += word.size();
                    skipped = true;
                }
            }
        }
    };
    const auto subSign = [&] {
        return at < list.size() && (list[at] == U'-' || list[at] == U'ノ');
    };
    const auto number = [&](unsigned long& value, std::optional<unsigned long>& sub) {
        if (at < list.size() && list[at] == U'第') {
            ++at;
        }
        const std::size_t digits = readDigits(list.substr(at), value);
        at += digits;
        sub.reset();
        if (digits > 0 && subSign()) {
            unsigned long subNumber = 0;
            if (const std::size_t subDigits = readDigits(list.substr(at + 1), subNumber)) {
                at += 1 + subDigits;
                sub = subNumber;
            }
        }
        skipCounters();
        return digits > 0;
    };
    const auto separator = [&] {
        if (at < list.size() && (list[at] == U'、' || list[at] == U',')) {
            ++at;
            return true;
        }
        if (list.substr(at).starts_with(U"及ビ") || list.substr(at).starts_with(U"及び")) {
            at += 2;
            return true;
        }
        return false;
    };
    // A place's name in 「」 after an item's numbers names where they lie.
    const auto skipPlaceName = [&] {
        if (at < list.size() && list[at] == U'「') {
            const std::size_t close = list.find(U'」', at);
            if (close != TextView::npos &&
                std::none_of(list.begin() + static_cast<std::ptrdiff_t>(at),
                             list.begin() + static_cast<std::ptrdiff_t>(close),
                             [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
                at = close + 1;
            }
        }
    };
    const auto endsItem = [&] {
        return at == list.size() || list[at] == U'、' || list[at] == U',';
    };
    while (at < list.size()) {
        // An item without a number: a place's name.
        const std::size_t itemEnd = std::min(list.find_first_of(U"、,", at), list.size());
        const TextView item = list.substr(at, itemEnd - at);
        if (std::none_of(item.begin(), item.end(),
                         [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
            if (namesPlaces != nullptr) {
                *namesPlaces = true;
            }
            at = itemEnd;
            separator();
            continue;
        }
        unsigned long first = 0;
        std::optional<unsigned long> firstSub;
        if (!number(first, firstSub)) {
            return std::nullopt;
        }
        TownNote::Range range{first, first};
        if (firstSub) {
            range.firstSub = range.lastSub = *firstSub;
        }
        if (at < list.size() && (list[at] == U'~' || list[at] == U'〜')) {
            ++at;
            if (endsItem()) {
                range.last = static_cast<unsigned long>(-1);  // 1000~
                range.lastSub = TownNote::kAnySub;
            } else {
                unsigned long last = 0;
                std::optional<unsigned long> lastSub;
                if (!number(last, lastSub)) {
                    return std::nullopt;
                }
                if (firstSub && !lastSub) {
                    range.lastSub = last;  // 5363-7~8: to 5363-8
                } else {
                    range.last = last;
                    range.lastSub = lastSub.value_or(TownNote::kAnySub);
                }
            }
        } else if (list.substr(at).starts_with(U"以上") || list.substr(at).starts_with(U"以降")) {
            at += 2;
            range.last = static_cast<unsigned long>(-1);
            range.lastSub = TownNote::kAnySub;
        } else if (list.substr(at).starts_with(U"以下") || list.substr(at).starts_with(U"以内")) {
            at += 2;
            range.first = 0;
            range.firstSub = 0;
        } else if (list.substr(at).starts_with(U"未満")) {
            at += 2;
            if (first == 0) {
                return std::nullopt;
            }
            range = {0, first - 1};
        }
        ranges.push_back(range);
        // 832ノ2・4: more sub-numbers of the same number.
        while (firstSub && range.first == range.last && at + 1 < list.size() && list[at] == U'・' &&
               list[at + 1] >= U'0' && list[at + 1] <= U'9') {
            unsigned long sub = 0;
            at += 1 + readDigits(list.substr(at + 1), sub);
            ranges.push_back({first, first, sub, sub});
            skipCounters();
        }
        skipPlaceName();
        if (!separator() && at < list.size()) {
            return std::nullopt;
        }
    }
    if (ranges.empty()) {
        return std::nullopt;
    }
    return ranges;
}

// The kind of numbers a note lists, by the counter it uses.
Kind numberKind(TextView note) {
    if (note.find(U"丁目") != TextView::npos) {
        return Kind::kChome;
    }
    if (note.find(U"地割") != TextView::npos) {
        return Kind::kChiwari;
    }
    return Kind::kBanchi;
}

// Items of a note that cover part of one 丁目 (４丁目１～１４番, ４丁目１～２番・
// １０～２７番, ５丁目１番地, ３丁目２８３番以上) come out of the list into parts; the rest of the
// list is left.
std::vector<TownNote::ChomeBanchi> takeChomeParts(Text& list) {
    std::vector<TownNote::ChomeBanchi> parts;
    Text rest;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(U'、', start);
        end = end == Text::npos ? list.size() : end;
        const TextView item = TextView(list).substr(start, end - start);
        const std::size_t chome = item.find(U"丁目");
        unsigned long number = 0;
        bool part = false;
        if (chome != TextView::npos && chome > 0 && readDigits(item, number) == chome &&
            chome + 2 < item.size() &&
            (item.ends_with(U"番") || item.ends_with(U"番地") || item.ends_with(U"以上") ||
             item.ends_with(U"以降"))) {
            Text banchi(item.substr(chome + 2));
            std::replace(banchi.begin(), banchi.end(), U'・', U'、');
            if (const auto ranges = readRanges(banchi)) {
                parts.push_back({number, *ranges});
                part = true;
            }
        }
        if (!part && !item.empty()) {
            rest += rest.empty() ? U"" : U"、";
            rest += item;
        }
        start = end + 1;
    }
    if (!parts.empty()) {
        list = rest;
    }
    return parts;
}

// A note whose numbers all count one word other than a house number's:
// 区, 線, 条 or 号 after each (１区, １～１２線, １条～３条, 第１号).
std::optional<TownNote> readCounted(TextView note) {
    for (const char32_t counter : {U'区', U'線', U'条', U'号'}) {
        Text list;
        bool counted = false;
        for (std::size_t i = 0; i < note.size(); ++i) {
            if (note[i] == counter && i > 0 && note[i - 1] >= U'0' && note[i - 1] <= U'9') {
                counted = true;
            } else {
                list += note[i];
            }
        }
        if (!counted) {
            continue;
        }
        // Every number counted: none left without the word.
        if (std::optional<std::vector<TownNote::Range>> ranges = readRanges(list);
            ranges && list.find_first_of(U"ノ-") == Text::npos &&
            list.find_first_not_of(U"0123456789~〜、第") == Text::npos) {
            TownNote read;
            read.kind = Kind::kBanchi;
            read.ranges = std::move(*ranges);
            read.counter = counter;
            return read;
        }
    }
    return std::nullopt;
}

TownNote readNote(TextView note) {
    TownNote read;
    // Notes are read folded: の is ノ.
    if (note == U"そノ他") {
        read.kind = Kind::kOther;
        return read;
    }
    // Notes that say how the town area numbers its addresses, not which it
    // covers: the whole town area.
    if (note == U"丁目" || note == U"番地" || note == U"無番地") {
        return read;
    }
    if (note == U"地階・階層不明") {
        read.kind = Kind::kUnknownFloor;
        return read;
    }
    if (note.ends_with(U"階")) {
        unsigned long floor = 0;
        if (readDigits(note, floor) == note.size() - 1) {
            read.kind = Kind::kFloor;
            read.floor = floor;
            return read;
        }
    }
    // Kyoto's streets: every item names a direction.
    if (afterKyotoDirections(note) != TextView::npos) {
        for (std::size_t start = 0; start <= note.size();) {
            std::size_t end = note.find(U'、', start);
            end = end == TextView::npos ? note.size() : end;
            const TextView street = note.substr(start, end - start);
            if (afterKyotoDirections(street) == TextView::npos) {
                read.streets.clear();
                break;
            }
            read.streets.push_back(kyotoStreetKey(street));
            start = end + 1;
        }
        if (!read.streets.empty()) {
            read.kind = Kind::kStreets;
            return read;
        }
    }
    TextView included = note;
    TextView excluded;
    Text joined;
    if (const std::size_t except = note.find(U"を除く"); except != TextView::npos) {
        // 「２１１番地」を除く, or a whole note that is an exclusion.
        std::size_t open = note.rfind(U'「', except);
        open = open == TextView::npos ? 0 : open;
        excluded = note.substr(open, except - open);
        if (!excluded.empty() && excluded.front() == U'「') {
            excluded.remove_prefix(1);
        }
        if (!excluded.empty() && excluded.back() == U'」') {
            excluded.remove_suffix(1);
        }
        included = note.substr(0, open);
        while (!included.empty() && (included.back() == U'、' || included.back() == U',')) {
            included.remove_suffix(1);
        }
        // A list may go on after its exclusion: （１～１９番地「５番地」を除く、２１番地）.
        TextView rest = note.substr(except + 3);
        while (!rest.empty() && (rest.front() == U'、' || rest.front() == U',')) {
            rest.remove_prefix(1);
        }
        if (!rest.empty()) {
            joined = Text(included) + (included.empty() ? U"" : U"、") + Text(rest);
            included = joined;
        }
    }
    read.kind = numberKind(note);
    if (read.kind == Kind::kBanchi && excluded.empty() && note.find(U'番') == TextView::npos) {
        if (std::optional<TownNote> counted = readCounted(note)) {
            return std::move(*counted);
        }
    }
    Text list(included);
    if (read.kind == Kind::kChome) {
        read.chomeBanchi = takeChomeParts(list);
        included = list;
    }
    if (!included.empty()) {
        bool namesPlaces = false;
        const auto ranges = readRanges(included, &namesPlaces);
        read.namesPlaces = ranges.has_value() && namesPlaces;
        if (!ranges) {
            read.kind = Kind::kNotUnderstood;
            read.placesOnly =
                excluded.empty() && std::none_of(note.begin(), note.end(),
                                                 [](char32_t c) { return c >= U'0' && c <= U'9'; });
            if (read.placesOnly) {
                read.places = Text(note);
            }
            return read;
        }
        read.ranges = *ranges;
    } else if (read.chomeBanchi.empty()) {
        read.ranges = {{0, static_cast<unsigned long>(-1)}};
    }
    if (!excluded.empty()) {
        const auto ranges = readRanges(excluded);
        if (!ranges) {
            read.kind = Kind::kNotUnderstood;
            read.ranges.clear();
            return read;
        }
        read.excluded = *ranges;
    }
    return read;
}

// A town area's 地割 written into its name, outside brackets, as Japan Post
// writes some of Iwate's: 越中畑６４地割～越中畑６６地割, 穴明２２地割、穴明２３地割,
// 種市第１５地割～第２１地割. The name without them, and the note they make;
// nothing for any other name.
std::optional<TownNote> chiwariInName(std::u16string& name) {
    if (name.find(u"地割") == std::u16string::npos ||
        name.find_first_of(u"~〜、") == std::u16string::npos) {
        return std::nullopt;
    }
    const auto isNumber = [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'第'; };
    const auto first = std::find_if(name.begin(), name.end(), isNumber);
    if (first == name.begin() || first == name.end()) {
        return std::nullopt;
    }
    const std::u16string stem(name.begin(), first);
    // The list without the name each item repeats.
    Text list;
    for (std::size_t at = stem.size(); at < name.size();) {
        if (name.compare(at, stem.size(), stem) == 0 &&
            (list.empty() || list.back() == U'、' || list.back() == U'~' || list.back() == U'〜')) {
            at += stem.size();
            continue;
        }
        list += name[at++];
    }
    const std::optional<std::vector<TownNote::Range>> ranges = readRanges(list);
    if (!ranges) {
        return std::nullopt;
    }
    TownNote note;
    note.kind = Kind::kChiwari;
    note.ranges = *ranges;
    name = stem;
    return note;
}

}  // namespace

bool TownNote::covers(const HouseNumber& number) const {
    if (counter != 0) {
        return !number.empty() && number.firstUnit == counter &&
               within(ranges, number.numbers.front());
    }
    std::optional<unsigned long> value;
    switch (kind) {
        case Kind::kChome:
            value = number.chomeOrFirst();
            // 4丁目5番 or 4-5: the 番 is the number after the 丁目.
            for (const ChomeBanchi& part : chomeBanchi) {
                if (value && *value == part.chome && number.numbers.size() > 1 &&
                    within(part.banchi, number.numbers[1])) {
                    return !within(excluded, *value);
                }
            }
            break;
        case Kind::kBanchi: {
            value = number.banchi();
            // The sub-number follows the 番地: 88-2, 88番地2.
            const std::size_t at = number.chome ? 2 : 1;
            const std::optional<unsigned long> sub =
                at < number.numbers.size() ? std::optional(number.numbers[at]) : std::nullopt;
            return value && within(ranges, *value, sub, true) && !within(excluded, *value, sub);
        }
        case Kind::kChiwari:
            value = number.chiwari ? number.chiwari : number.chomeOrFirst();
            break;
        default:
            return false;
    }
    return value && within(ranges, *value) && !within(excluded, *value);
}

bool TownNote::coversAsWritten(const HouseNumber& number) const {
    switch (kind) {
        case Kind::kChome:
            return number.chome && covers(number);
        case Kind::kChiwari:
            return number.chiwari && covers(number);
        case Kind::kBanchi:
            return counter != 0 && covers(number);
        default:
            return false;
    }
}

bool TownNote::mayCover(const HouseNumber& number) const {
    if (covers(number)) {
        return true;
    }
    if (counter != 0) {
        // A line that writes no such word may lie in any of them.
        const TextView counters = U"区線条号";
        return !number.empty() && counters.find(number.firstUnit) == TextView::npos;
    }
    if (kind == Kind::kBanchi) {
        // 376 where the note takes 376-10, or leaves it out.
        const std::optional<unsigned long> value = number.banchi();
        const std::size_t at = number.chome ? 2 : 1;
        if (!value || at < number.numbers.size() || !within(ranges, *value)) {
            return false;
        }
        const auto partly = [&](const std::vector<Range>& list) {
            return within(list, *value) && !within(list, *value, std::nullopt, true);
        };
        return partly(ranges) || partly(excluded);
    }
    const std::optional<unsigned long> chome = number.chomeOrFirst();
    return kind == Kind::kChome && chome && number.numbers.size() == 1 &&
           std::ranges::any_of(chomeBanchi,
                               [&](const ChomeBanchi& part) { return part.chome == *chome; });
}

TownNote readTownArea(FileTextView townArea, std::u16string& name) {
    // A floor written into the name is read before folding, which drops
    // the space that may stand between a building's number and its floor
    // (サンシャイン６０　１階).
    TownNote note;
    if (townArea.ends_with(u"地階")) {
        note.kind = Kind::kUnknownFloor;
        townArea.remove_suffix(2);
    } else if (townArea.ends_with(u"階")) {
        const auto digit = [](char16_t c) {
            return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
        };
        std::size_t start = townArea.size() - 1;
        unsigned long floor = 0;
        while (start > 0 && digit(townArea[start - 1])) {
            --start;
        }
        if (start > 0 && start < townArea.size() - 1) {
            for (std::size_t i = start; i + 1 < townArea.size(); ++i) {
                const char16_t c = townArea[i];
                floor = floor * 10 + (c >= u'０' ? c - u'０' : c - u'0');
            }
            note.kind = Kind::kFloor;
            note.floor = floor;
            townArea = townArea.substr(0, start);
        }
    }
    foldName(townArea, name);
    if (note.kind != Kind::kNone) {
        return note;
    }
    // A note is the last parenthesised part; the name is what comes before.
    if (!name.empty() && name.back() == u')') {
        if (const std::size_t open = name.rfind(u'('); open != std::u16string::npos && open > 0) {
            const Text text(name.begin() + static_cast<std::ptrdiff_t>(open + 1), name.end() - 1);
            name.resize(open);
            // 種市第１５地割～第２１地割（鹿糠、小路合…）: the 地割 decide; the
            // note names the places they hold.
            if (std::optional<TownNote> chiwari = chiwariInName(name)) {
                return std::move(*chiwari);
            }
            return readNote(text);
        }
    }
    if (std::optional<TownNote> chiwari = chiwariInName(name)) {
        return std::move(*chiwari);
    }
    return note;
}

}  // namespace zipsearch::address
