#include "address/prefecture_names.h"

#include <string>

#include "address/folding.h"

namespace zipsearch::address {

PrefectureNames::PrefectureNames(DataSet& data) {
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        // A prefecture's name is code page 932 text, all in 16 bits.
        std::u16string name;
        for (const char32_t c : data.prefectures()[slot].name) {
            name += static_cast<char16_t>(c);
        }
        const std::u16string folded = foldName(name);
        // A slot without a name (a damaged index) begins no line.
        if (!folded.empty()) {
            names_.emplace_back(Text(folded.begin(), folded.end()), slot);
        }
    }
}

std::optional<std::size_t> PrefectureNames::slotOf(TextView line) const {
    const FoldedText folded = fold(line);
    const TextView text = folded.text;
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (const auto& [name, slot] : names_) {
        if (text.starts_with(name) && name.size() > bestLength) {
            best = slot;
            bestLength = name.size();
        }
    }
    return best;
}

}  // namespace zipsearch::address
