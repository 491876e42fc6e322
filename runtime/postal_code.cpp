/*
 * Reduces a typed postal code, or the start of one, to plain ASCII digits. Outer blanks and a
 * leading mark are stripped first, then one pass collects digits and refuses whatever else it
 * meets, apart from one well-placed hyphen.
 */
#include "runtime/postal_code.h"

#include "runtime/dashes.h"

namespace zipsearch {
namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Dashes as people type them between the digits, and the long-vowel mark
// that Japanese input methods give for "-".
bool isHyphen(char32_t c) {
    return isDash(c) || c == U'ー' || c == U'ｰ';
}

std::optional<char16_t> digit(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<char16_t>(c);
    }
    if (c >= U'０' && c <= U'９') {
        // The offset from full-width zero carries over: '８' is 8 past it and gives '8'.
        return static_cast<char16_t>(u'0' + (c - U'０'));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::u16string> codeQuery(TextView text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.starts_with(U'〒')) {
        text.remove_prefix(1);
        while (!text.empty() && isBlank(text.front())) {
            text.remove_prefix(1);
        }
    }
    std::u16string digits;
    bool hyphen = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The hyphen needs exactly three digits before it and something after it: "380-0" gives
        // "3800", but "380-" and "38-00801" are refused.
        if (const std::optional<char16_t> d = digit(text[i])) {
            digits += *d;
        } else if (isHyphen(text[i]) && !hyphen && digits.size() == 3 && i + 1 < text.size()) {
            hyphen = true;
        } else {
            return std::nullopt;
        }
    }
    // The loop sets no upper limit, so eight digits are refused here.
    if (digits.size() < 3 || digits.size() > 7) {
        return std::nullopt;
    }
    return digits;
}

}  // namespace zipsearch
