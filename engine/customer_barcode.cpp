#include "engine/customer_barcode.h"

#include <algorithm>
#include <vector>

#include "address/fold_character.h"
#include "address/folding.h"
#include "runtime/dashes.h"

namespace zipsearch::engine {
namespace {

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool isLetter(char32_t c) {
    return c >= U'A' && c <= U'Z';
}

// The words after which kanji numerals are a number, and turn into digits.
constexpr std::u32string_view kCounters[] = {U"丁", U"番", U"号", U"地割", U"線", U"の", U"ノ"};

bool counterAt(TextView text, std::size_t at) {
    return std::any_of(
        std::begin(kCounters), std::end(kCounters),
        [&](std::u32string_view counter) { return text.substr(at).starts_with(counter); });
}

// The rest as the rules read it: ASCII for full-width letters and digits,
// capital letters, "-" for every dash (and for the long-vowel mark between
// digits, as an input method types a hyphen), kanji numerals before a
// counter as digits, and & / ・ . taken out.
Text readable(TextView rest) {
    Text text;
    text.reserve(rest.size());
    bool numerals = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char32_t c = address::widthForm(rest[i]);
        if (c >= U'a' && c <= U'z') {
            c -= U'a' - U'A';
        }
        if (c == U'&' || c == U'/' || c == U'・' || c == U'.') {
            continue;
        }
        const bool longVowelDash = c == U'ー' && !text.empty() && isDigit(text.back()) &&
                                   i + 1 < rest.size() && isDigit(address::widthForm(rest[i + 1]));
        text.push_back(isDash(c) || longVowelDash ? U'-' : c);
        numerals = numerals || address::isKanjiNumeral(c);
    }
    if (!numerals) {
        return text;
    }
    Text numbers;
    numbers.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size() && address::isKanjiNumeral(text[end])) {
            ++end;
        }
        if (end > i && counterAt(text, end)) {
            for (const char digit :
                 std::to_string(address::kanjiValue(TextView(text).substr(i, end - i)))) {
                numbers.push_back(static_cast<char32_t>(digit));
            }
            i = end;
            continue;
        }
        numbers.push_back(text[i++]);
    }
    return numbers;
}

// Whether the rules keep the character at i: a digit, a hyphen, or a
// letter standing alone, but for an F after a digit, which writes a floor.
bool kept(TextView text, std::size_t i) {
    const char32_t c = text[i];
    if (isDigit(c) || c == U'-') {
        return true;
    }
    if (!isLetter(c)) {
        return false;
    }
    const bool alone =
        (i == 0 || !isLetter(text[i - 1])) && (i + 1 == text.size() || !isLetter(text[i + 1]));
    const bool floor = c == U'F' && i > 0 && isDigit(text[i - 1]);
    return alone && !floor;
}

// The places a character of the data takes: a digit or a hyphen one, a
// letter two (its control code and a digit); any other none.
void appendPlaces(std::vector<BarcodeCharacter>& places, char c) {
    const auto character = [](int value) { return static_cast<BarcodeCharacter>(value); };
    if (c == '-') {
        places.push_back(BarcodeCharacter::kHyphen);
    } else if (c >= 'A' && c <= 'J') {
        places.push_back(BarcodeCharacter::kCc1);
        places.push_back(character(c - 'A'));
    } else if (c >= 'K' && c <= 'T') {
        places.push_back(BarcodeCharacter::kCc2);
        places.push_back(character(c - 'K'));
    } else if (c >= 'U' && c <= 'Z') {
        places.push_back(BarcodeCharacter::kCc3);
        places.push_back(character(c - 'U'));
    } else if (c >= '0' && c <= '9') {
        places.push_back(character(c - '0'));
    }
}

// Each character's three bars (two for the start and stop codes), by
// check value.
constexpr std::array<std::string_view, 21> kCharacterBars = {
    "144", "114", "132", "312", "123", "141", "321", "213", "231", "411", "414",
    "324", "342", "234", "432", "243", "423", "441", "111", "13",  "31",
};

// Millimetres a size's unit is: a bar's width and the space between bars.
double unit(double points) {
    return 0.06 * points;
}

// The data of a record that gets a barcode: the code's digits, then the
// address number unless the code is an office's own.
std::string joinedData(std::string_view code, address::MatchLevel level, std::string_view number) {
    std::string data;
    std::copy_if(code.begin(), code.end(), std::back_inserter(data),
                 [](char c) { return c != '-'; });
    if (level != address::MatchLevel::kOffice) {
        data += number;
    }
    return data;
}

}  // namespace

std::string addressNumber(TextView rest) {
    const Text text = readable(rest);
    std::string number;
    number.reserve(text.size());
    bool separated = false;  // something not kept stands since the last kept character
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!kept(text, i)) {
            separated = true;
            continue;
        }
        const char c = static_cast<char>(text[i]);
        if ((separated || c == '-') && !number.empty() && number.back() != '-') {
            number += '-';
        }
        if (c != '-') {
            number += c;
        }
        separated = false;
    }
    // A hyphen that ends the number separates nothing.
    if (!number.empty() && number.back() == '-') {
        number.pop_back();
    }
    // A hyphen beside a letter is dropped: 9-7-6-A1-1 is 9-7-6A1-1.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const bool besideLetter =
            number[i] == '-' && ((kept > 0 && isLetter(number[kept - 1])) ||
                                 (i + 1 < number.size() && isLetter(number[i + 1])));
        if (!besideLetter) {
            number[kept++] = number[i];
        }
    }
    number.resize(kept);
    return number;
}

NoBarcode whyNoBarcode(std::string_view code, AddressStatus status, address::MatchLevel level) {
    // A code a list's user typed may be anything: only seven digits are one.
    const bool sevenDigits =
        std::count_if(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) == 7 &&
        std::all_of(code.begin(), code.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    if (!isDecided(status) || !sevenDigits) {
        return NoBarcode::kUndecided;
    }
    return level != address::MatchLevel::kOffice && code.ends_with("00")
               ? NoBarcode::kMunicipalityCode
               : NoBarcode::kNone;
}

BarcodeData barcodeData(std::string_view code, AddressStatus status, address::MatchLevel level,
                        TextView rest) {
    if (const NoBarcode none = whyNoBarcode(code, status, level); none != NoBarcode::kNone) {
        return {{}, none};
    }
    const bool office = level == address::MatchLevel::kOffice;
    return {joinedData(code, level, office ? std::string() : addressNumber(rest))};
}

BarcodeData barcodeData(std::string_view code, AddressStatus status, address::MatchLevel level,
                        std::string_view number) {
    if (const NoBarcode none = whyNoBarcode(code, status, level); none != NoBarcode::kNone) {
        return {{}, none};
    }
    return {joinedData(code, level, number)};
}

BarcodeSymbol barcodeSymbol(std::string_view data) {
    std::vector<BarcodeCharacter> places;
    places.reserve(kDataPlaces + 1);
    for (const char c : data) {
        if (places.size() >= kDataPlaces) {
            break;
        }
        appendPlaces(places, c);
    }
    // A letter on the 20th place keeps its control code there, not its digit.
    places.resize(std::min(places.size(), kDataPlaces));
    places.resize(kDataPlaces, BarcodeCharacter::kCc4);

    BarcodeSymbol symbol;
    symbol.front() = BarcodeCharacter::kStart;
    int sum = 0;
    for (std::size_t i = 0; i < kDataPlaces; ++i) {
        symbol[i + 1] = places[i];
        sum += static_cast<int>(places[i]);
    }
    // The check value brings the sum to a multiple of 19.
    symbol[kDataPlaces + 1] = static_cast<BarcodeCharacter>((19 - sum % 19) % 19);
    symbol.back() = BarcodeCharacter::kStop;
    return symbol;
}

Bars barsOf(const BarcodeSymbol& symbol) {
    Bars bars;
    std::size_t at = 0;
    for (const BarcodeCharacter character : symbol) {
        for (const char bar : kCharacterBars[static_cast<std::size_t>(character)]) {
            bars[at++] = bar == '1'   ? Bar::kLong
                         : bar == '2' ? Bar::kUpper
                         : bar == '3' ? Bar::kLower
                                      : Bar::kTiming;
        }
    }
    return bars;
}

BarRectangle barRectangle(std::size_t index, Bar bar, double points) {
    // Six units from top to bottom: the timing bar is the middle two, a
    // semi-long bar four.
    const double u = unit(points);
    const double x = 2 * u * static_cast<double>(index);
    switch (bar) {
        case Bar::kLong:
            return {x, 0, u, 6 * u};
        case Bar::kUpper:
            return {x, 0, u, 4 * u};
        case Bar::kLower:
            return {x, 2 * u, u, 4 * u};
        case Bar::kTiming:
            break;
    }
    return {x, 2 * u, u, 2 * u};
}

double symbolWidth(double points) {
    return unit(points) * (2 * kSymbolBars - 1);
}

double symbolHeight(double points) {
    return unit(points) * 6;
}

}  // namespace zipsearch::engine
