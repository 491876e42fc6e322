#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/text.h"

namespace zipsearch::address {

// Folded text without the 大字 and 字 people (and Japan Post's office
// addresses) write inside a town area's name (保原町字舟橋 for 保原町舟橋),
// up to its first digit; for each character, its place in the text. Nothing
// when the text holds neither. A reader takes this form only where it names
// more than the text as written: a name that holds 字 (万字, 十文字) is
// found as written.
struct WithoutAza {
    Text text;
    std::vector<std::size_t> origin;
};

inline std::optional<WithoutAza> withoutAza(TextView text) {
    // Most lines hold no 字: nothing is built for them.
    const std::size_t aza = text.find(U'字', 1);
    if (aza == TextView::npos ||
        std::any_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(aza),
                    [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
        return std::nullopt;
    }
    WithoutAza out;
    bool removed = false;
    bool digits = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        digits = digits || (text[i] >= U'0' && text[i] <= U'9');
        if (!digits) {
            if (text.substr(i).starts_with(U"大字")) {
                removed = true;
                ++i;
                continue;
            }
            if (text[i] == U'字') {
                removed = true;
                continue;
            }
        }
        out.text += text[i];
        out.origin.push_back(i);
    }
    if (!removed) {
        return std::nullopt;
    }
    return out;
}

}  // namespace zipsearch::address
