#include "address/kyoto_street.h"

#include <array>
#include <string_view>
#include <utility>

namespace zipsearch::address {
namespace {

// Each way a direction is written, the longest first, and its one form.
constexpr std::array<std::pair<std::u32string_view, std::u32string_view>, 10> kDirections = {{
    {U"東入ル", U"東入"},
    {U"東入る", U"東入"},
    {U"西入ル", U"西入"},
    {U"西入る", U"西入"},
    {U"東入", U"東入"},
    {U"西入", U"西入"},
    {U"上ル", U"上"},
    {U"上る", U"上"},
    {U"下ル", U"下"},
    {U"下る", U"下"},
}};

}  // namespace

std::size_t afterKyotoDirections(TextView folded) {
    std::size_t after = TextView::npos;
    for (std::size_t at = 1; at < folded.size(); ++at) {
        // Every direction begins with one of four characters.
        const char32_t c = folded[at];
        if (c != U'上' && c != U'下' && c != U'東' && c != U'西') {
            continue;
        }
        for (const auto& [written, form] : kDirections) {
            if (folded.substr(at).starts_with(written)) {
                after = at + written.size();
                break;
            }
        }
    }
    // The street the direction turns into, counted (東入二筋目, folded as
    // 東入2筋目): the town area follows it.
    if (after != TextView::npos) {
        std::size_t counted = after;
        while (counted < folded.size() && folded[counted] >= U'0' && folded[counted] <= U'9') {
            ++counted;
        }
        if (counted > after && folded.substr(counted).starts_with(U"筋目")) {
            after = counted + 2;
        }
    }
    return after;
}

Text kyotoStreetKey(TextView street) {
    Text key;
    for (std::size_t at = 0; at < street.size();) {
        if (street[at] == U'通') {
            ++at;
            continue;
        }
        bool direction = false;
        for (const auto& [written, form] : kDirections) {
            if (street.substr(at).starts_with(written)) {
                key += form;
                at += written.size();
                direction = true;
                break;
            }
        }
        if (!direction) {
            key += street[at++];
        }
    }
    return key;
}

}  // namespace zipsearch::address
