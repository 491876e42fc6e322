#pragma once

namespace zipsearch {

// The blanks people type between the words of an address: the space, the
// ideographic space and the tab.
constexpr bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// A digit of either width, as people type them: 0-9 or ０-９.
constexpr bool isDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

// The value of a digit of either width.
constexpr int digitValue(char32_t c) {
    return c <= U'9' ? int(c - U'0') : int(c - U'０');
}

}  // namespace zipsearch
