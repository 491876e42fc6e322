/*
 * Turns a high-rise's name into the form lines are compared with. Compact shortens the text and
 * keeps each character's source position. readBuildingName takes over its text and cuts, collects
 * the places that may stand before the name, and uses them to leave the words that set the
 * building apart.
 */
#include "address/building_name.h"

#include <algorithm>

namespace zipsearch::address {

Compact::Compact(TextView source) {
    for (std::size_t i = 0; i < source.size();) {
        const TextView here = source.substr(i);
        if (here[0] == U'・' || here[0] == U'(' || here[0] == U')') {
            ++i;
            continue;
        }
        std::size_t length = 1;
        if (here.starts_with(U"ビルディング")) {
            length = 6;
        } else if (here.starts_with(U"ビルヂング")) {
            length = 5;
        }
        if (length > 1) {
            text += U"ビル";
            // The two characters kept map to the first two of the long form, so from stays in step
            // with text.
            from.insert(from.end(), {i, i + 1});
        } else {
            text += here[0];
            from.push_back(i);
        }
        i += length;
        if (std::any_of(kBuildingWords.begin(), kBuildingWords.end(),
                        [&](std::u32string_view word) { return text.ends_with(word); })) {
            // Measured in the shortened text: 梅田スカイビルタワーイースト gives 7 and 10.
            parts.push_back(text.size());
        }
    }
    from.push_back(source.size());
    // A cut at the very end would leave nothing after it.
    if (!parts.empty() && parts.back() == text.size()) {
        parts.pop_back();
    }
}

namespace {

Text wide(std::u16string_view name) {
    return Text(name.begin(), name.end());
}

}  // namespace

BuildingName readBuildingName(std::u16string_view name, std::u16string_view prefecture,
                              std::u16string_view municipality, std::u16string_view townArea) {
    BuildingName read;
    Compact compact(wide(name));
    read.text = std::move(compact.text);
    read.parts = std::move(compact.parts);
    const auto add = [&read](Text word) {
        if (word.size() >= 2) {
            read.places.push_back(std::move(word));
        }
    };
    Text stem = wide(prefecture);
    // 大阪府 becomes 大阪, but 北海道 stays whole because 北海 is not how it is written.
    if (stem.size() > 2 && stem != U"北海道") {
        stem.pop_back();
    }
    add(stem);
    const Text city = wide(municipality);
    std::size_t start = 0;
    for (std::size_t i = 0; i < city.size(); ++i) {
        if (city[i] == U'市' || city[i] == U'区' || city[i] == U'町' || city[i] == U'村') {
            // 大阪市北区 yields 大阪 and 北; add drops 北, as one character would match too much.
            add(city.substr(start, i - start));
            start = i + 1;
        }
    }
    const Text full = wide(townArea);
    // The search needs the name as given, not compacted, since townArea is not compacted either.
    if (const std::size_t at = full.find(wide(name)); at != Text::npos) {
        add(full.substr(0, at));
    }
    // The words that tell it apart.
    Text distinct = read.text;
    for (const Text& place : read.places) {
        // Only the first place that fits is removed, and never the whole name, so distinct keeps
        // at least one character.
        if (distinct.starts_with(place) && distinct.size() > place.size()) {
            distinct.erase(0, place.size());
            break;
        }
    }
    read.words.emplace_back();
    for (std::size_t i = 0; i < distinct.size();) {
        const auto word = std::find_if(
            kBuildingWords.begin(), kBuildingWords.end(),
            [&](std::u32string_view w) { return TextView(distinct).substr(i).starts_with(w); });
        if (word != kBuildingWords.end()) {
            read.words.emplace_back();
            i += word->size();
        } else {
            read.words.back() += distinct[i++];
        }
    }
    // Adjacent building words, or one at either end, leave empty pieces; single characters go too.
    std::erase_if(read.words, [](const Text& word) { return word.size() < 2; });
    if (read.words.empty()) {
        // 霞が関ビル loses 霞が関 and then ビル, so the whole name stands in and words is never empty.
        read.words.push_back(read.text);
    }
    return read;
}

}  // namespace zipsearch::address
