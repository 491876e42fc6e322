#include "address/line_code.h"

#include <algorithm>

#include "runtime/characters.h"
#include "runtime/dashes.h"
#include "runtime/postal_code.h"

namespace zipsearch::address {
namespace {

// What may stand among a code's digits.
bool isCodeCharacter(char32_t c) {
    return isDigit(c) || isDash(c) || c == U'ー' || c == U'ｰ';
}

// The seven digits of a whole code written in the text; nothing for
// anything else, a code's beginning included.
std::optional<std::u16string> wholeCode(TextView text) {
    std::optional<std::u16string> digits = codeQuery(text);
    if (!digits || digits->size() != 7) {
        return std::nullopt;
    }
    return digits;
}

// The run of a code's characters at the line's start (after blanks and
// 〒): where the line begins to hold it, where its digits begin and end,
// and whether 〒 marks it.
struct CodeRun {
    std::size_t begin;
    std::size_t digits;
    std::size_t end;
    bool marked;
};

CodeRun codeRunBefore(TextView line) {
    std::size_t begin = 0;
    while (begin < line.size() && isBlank(line[begin])) {
        ++begin;
    }
    std::size_t digits = begin;
    const bool marked = digits < line.size() && line[digits] == U'〒';
    if (marked) {
        ++digits;
        while (digits < line.size() && isBlank(line[digits])) {
            ++digits;
        }
    }
    std::size_t end = digits;
    while (end < line.size() && isCodeCharacter(line[end])) {
        ++end;
    }
    // The dash or long-vowel mark that follows belongs to what follows.
    while (end > digits && !isDigit(line[end - 1])) {
        --end;
    }
    return {begin, digits, end, marked};
}

std::optional<LineCode> codeBefore(TextView line) {
    const CodeRun run = codeRunBefore(line);
    if (const std::optional<std::u16string> code =
            wholeCode(line.substr(run.digits, run.end - run.digits))) {
        return LineCode{*code, run.begin, run.end};
    }
    return std::nullopt;
}

std::optional<LineCode> codeAfter(TextView line) {
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) {
        --end;
    }
    // The country after the code, as international forms end (…, Tokyo
    // 105-0004, Japan).
    constexpr std::u32string_view kCountry = U"japan";
    if (end > kCountry.size() &&
        std::equal(
            kCountry.begin(), kCountry.end(), line.begin() + (end - kCountry.size()),
            [](char32_t a, char32_t b) { return a == (b >= U'A' && b <= U'Z' ? b + 32 : b); }) &&
        (isBlank(line[end - kCountry.size() - 1]) || line[end - kCountry.size() - 1] == U',')) {
        end -= kCountry.size();
        while (end > 0 && (isBlank(line[end - 1]) || line[end - 1] == U',')) {
            --end;
        }
    }
    std::size_t digits = end;
    while (digits > 0 && isCodeCharacter(line[digits - 1])) {
        --digits;
    }
    std::size_t begin = digits;
    while (begin > 0 && isBlank(line[begin - 1])) {
        --begin;
    }
    if (begin > 0 && line[begin - 1] == U'〒') {
        --begin;
    } else if (begin == digits && digits > 0) {
        return std::nullopt;  // digits right after the address: its house number
    } else {
        begin = digits;
    }
    if (const std::optional<std::u16string> code = wholeCode(line.substr(digits, end - digits))) {
        return LineCode{*code, begin, end};
    }
    return std::nullopt;
}

// Where an old code of three or five digits (〒060, 060-42: the codes before
// 1998's seven) stands before the address, after 〒 or before a blank; it
// tells nothing the address does not, and is no part of it.
std::optional<std::pair<std::size_t, std::size_t>> oldCodeBefore(TextView line) {
    const CodeRun run = codeRunBefore(line);
    const TextView code = line.substr(run.digits, run.end - run.digits);
    const auto count = std::count_if(code.begin(), code.end(), isDigit);
    // Three digits together, then two: a house number written first
    // (1-2-3 Hakoshimizu) is none.
    const bool threeTogether =
        code.size() >= 3 && std::all_of(code.begin(), code.begin() + 3, isDigit);
    if ((count != 3 && count != 5) || !threeTogether ||
        (!run.marked && (run.end == line.size() || !isBlank(line[run.end])))) {
        return std::nullopt;
    }
    return std::pair{run.begin, run.end};
}

}  // namespace

std::optional<LineCode> postalCodeIn(TextView line) {
    if (std::optional<LineCode> before = codeBefore(line)) {
        return before;
    }
    return codeAfter(line);
}

ReadableLine::ReadableLine(TextView given)
    : given_(given),
      code_(postalCodeIn(given)),
      oldCode_(code_ ? std::nullopt : oldCodeBefore(given)),
      asGiven_(!code_ && !oldCode_ && std::none_of(given.begin(), given.end(), [](char32_t c) {
          return c == U'\r' || c == U'\n';
      })) {
    if (asGiven_) {
        return;
    }
    changed_ = Text(given);
    for (char32_t& c : changed_) {
        if (c == U'\r' || c == U'\n') {
            c = U' ';
        }
    }
    const auto blankOut = [this](std::size_t begin, std::size_t end) {
        std::fill(changed_.begin() + static_cast<std::ptrdiff_t>(begin),
                  changed_.begin() + static_cast<std::ptrdiff_t>(end), U' ');
    };
    if (code_) {
        blankOut(code_->begin, code_->end);
    }
    if (oldCode_) {
        blankOut(oldCode_->first, oldCode_->second);
    }
}

}  // namespace zipsearch::address
