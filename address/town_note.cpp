#include "address/town_note.h"

#include <algorithm>

#include "address/folding.h"
#include "address/kyoto_street.h"

namespace zipsearch::address {
namespace {

using Kind = TownNote::Kind;

// Whether a number (with its sub-number, where the line gives one) lies in
// the ranges; without a sub-number, a range of some of a number's
// sub-numbers may hold it.
bool within(const std::vector<TownNote::Range>& ranges, unsigned long value,
            std::optional<unsigned long> sub = std::nullopt) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const TownNote::Range& range) {
        if (!sub) {
            return value >= range.first && value <= range.last;
        }
        const auto at = std::pair(value, *sub);
        return at >= std::pair(range.first, range.firstSub) &&
               at <= std::pair(range.last, range.lastSub);
    });
}

// The numbers of a list such as 1~19, 12、34~36、78, 381以上, 1以下, where
// each item may carry a counter (丁目, 番地, 地割) and a sub-number (88-2,
// 5363-7~8 for 5363-7 to 5363-8, 5445~5446-4). Nothing when an item holds no
// number.
std::optional<std::vector<TownNote::Range>> readRanges(TextView list) {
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
    const auto number = [&](unsigned long& value, std::optional<unsigned long>& sub) {
        if (at < list.size() && list[at] == U'第') {
            ++at;
        }
        const std::size_t digits = readDigits(list.substr(at), value);
        at += digits;
        sub.reset();
        if (digits > 0 && at < list.size() && list[at] == U'-') {
            unsigned long subNumber = 0;
            if (const std::size_t subDigits = readDigits(list.substr(at + 1), subNumber)) {
                at += 1 + subDigits;
                sub = subNumber;
            }
        }
        skipCounters();
        return digits > 0;
    };
    while (at < list.size()) {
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
        } else if (list.substr(at).starts_with(U"以上")) {
            at += 2;
            range.last = static_cast<unsigned long>(-1);
        } else if (list.substr(at).starts_with(U"以下")) {
            at += 2;
            range.first = 0;
        }
        ranges.push_back(range);
        if (at < list.size() && (list[at] == U'、' || list[at] == U',')) {
            ++at;
        } else if (at < list.size()) {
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
// １０～２７番) come out of the list into parts; the rest of the list is
// left.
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
            chome + 2 < item.size() && item.ends_with(U"番")) {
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
    Text list(included);
    if (read.kind == Kind::kChome) {
        read.chomeBanchi = takeChomeParts(list);
        included = list;
    }
    if (!included.empty()) {
        const auto ranges = readRanges(included);
        if (!ranges) {
            read.kind = Kind::kNotUnderstood;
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
            return value && within(ranges, *value, sub) && !within(excluded, *value, sub);
        }
        case Kind::kChiwari:
            value = number.chiwari ? number.chiwari : number.chomeOrFirst();
            break;
        default:
            return false;
    }
    return value && within(ranges, *value) && !within(excluded, *value);
}

bool TownNote::mayCover(const HouseNumber& number) const {
    if (covers(number)) {
        return true;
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
