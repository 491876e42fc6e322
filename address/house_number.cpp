#include "address/house_number.h"

#include <array>
#include <limits>

namespace zipsearch::address {

std::optional<unsigned long> HouseNumber::chomeOrFirst() const {
    if (chome) {
        return chome;
    }
    return numbers.empty() ? std::nullopt : std::optional(numbers.front());
}

std::optional<unsigned long> HouseNumber::banchi() const {
    const std::size_t at = chome ? 1 : 0;
    return at < numbers.size() ? std::optional(numbers[at]) : std::nullopt;
}

std::size_t readDigits(TextView text, unsigned long& value) {
    std::size_t length = 0;
    value = 0;
    while (length < text.size() && text[length] >= U'0' && text[length] <= U'9') {
        if (value < std::numeric_limits<unsigned long>::max() / 10 - 10) {
            value = value * 10 + (text[length] - U'0');
        }
        ++length;
    }
    return length;
}

HouseNumber readHouseNumber(TextView folded) {
    // What may stand after a number, and whether another number may follow.
    struct Unit {
        std::u32string_view text;
        bool chome;
        bool chiwari;
    };
    static constexpr std::array<Unit, 7> kUnits = {{{U"丁目", true, false},
                                                    {U"地割", false, true},
                                                    {U"番地", false, false},
                                                    {U"番", false, false},
                                                    {U"号", false, false},
                                                    {U"-", false, false},
                                                    {U"ノ", false, false}}};
    HouseNumber number;
    std::size_t at = 0;
    if (folded.starts_with(U'第')) {
        at = 1;
    }
    for (;;) {
        unsigned long value = 0;
        const std::size_t digits = readDigits(folded.substr(at), value);
        if (digits == 0) {
            break;
        }
        at += digits;
        number.numbers.push_back(value);
        number.length = at;
        const TextView rest = folded.substr(at);
        if (number.numbers.size() == 1 && !rest.empty()) {
            number.firstUnit = rest.front();
        }
        const Unit* unit = nullptr;
        for (const Unit& candidate : kUnits) {
            if (rest.starts_with(candidate.text)) {
                unit = &candidate;
                break;
            }
        }
        if (unit == nullptr) {
            break;
        }
        if (unit->chome) {
            number.chome = value;
        }
        if (unit->chiwari) {
            number.chiwari = value;
        }
        at += unit->text.size();
        // A counter belongs to the number; a lone separator only when a
        // number follows it.
        if (unit->text != U"-" && unit->text != U"ノ") {
            number.length = at;
        }
        // 2番地ノ3, 1丁目-2: a separator after a counter, before a number.
        if (unit->text != U"-" && unit->text != U"ノ" && at + 1 < folded.size() &&
            (folded[at] == U'-' || folded[at] == U'ノ') && folded[at + 1] >= U'0' &&
            folded[at + 1] <= U'9') {
            ++at;
        }
        if (folded.substr(at).starts_with(U'第')) {
            ++at;
        }
    }
    return number;
}

}  // namespace zipsearch::address
