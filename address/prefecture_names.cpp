#include "address/prefecture_names.h"

#include <string>

#include "address/folding.h"

namespace zipsearch::address {

std::size_t prefectureNameLength(TextView line, TextView name, bool& shortForm, bool beforeCity) {
    shortForm = false;
    if (name.empty()) {
        return 0;
    }
    if (line.starts_with(name)) {
        return name.size();
    }
    const char32_t last = name.back();
    const TextView stem = name.substr(0, name.size() - 1);
    if ((last == U'都' || last == U'府' || last == U'県') && !stem.empty() &&
        line.starts_with(stem) && (beforeCity || !line.substr(stem.size()).starts_with(U'市'))) {
        shortForm = true;
        return stem.size();
    }
    return 0;
}

Text foldedPrefectureName(TextView name) {
    // A prefecture's name is code page 932 text, all in 16 bits.
    std::u16string wide;
    for (const char32_t c : name) {
        wide += static_cast<char16_t>(c);
    }
    const std::u16string folded = foldName(wide);
    return Text(folded.begin(), folded.end());
}

PrefectureNames::PrefectureNames(DataSet& data) {
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        Text folded = foldedPrefectureName(data.prefectures()[slot].name);
        // A slot without a name (a damaged index) begins no line.
        if (!folded.empty()) {
            names_.emplace_back(std::move(folded), slot);
        }
    }
}

std::optional<std::size_t> PrefectureNames::slotOf(TextView line) const {
    const FoldedText folded = fold(line);
    const TextView text = folded.text;
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    // Only a prefecture written whole: a name without its 県 may begin a
    // municipality of another prefecture (山形村 is in 長野県).
    for (const auto& [name, slot] : names_) {
        if (text.starts_with(name) && name.size() > bestLength) {
            best = slot;
            bestLength = name.size();
        }
    }
    // Nor one whose name begins a longer one's written without its 県 (a
    // hand-made index's 長 before 長野): the line may be the other's.
    for (const auto& [name, slot] : names_) {
        bool shortForm = false;
        if (prefectureNameLength(text, name, shortForm, true) > bestLength) {
            return std::nullopt;
        }
    }
    return best;
}

}  // namespace zipsearch::address
