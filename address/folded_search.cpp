#include "address/folded_search.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "address/folding.h"

namespace zipsearch::address {

FoundRecords findFolded(const ZipTable& table, TextView keyword) {
    const Text folded = fold(keyword).text;
    std::vector<std::uint32_t> found;
    std::u16string text;
    std::u16string searched;  // room reused for each record
    const FoundRecords records = table.decodeAll();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FileTextView addr2 = records[i].addr2;
        const FileTextView addr3 = records[i].addr3;
        if (addr2.empty() && addr3.empty()) {
            continue;
        }
        text.assign(addr2);
        text.append(addr3);
        foldName(text, searched);
        const auto at = std::search(searched.begin(), searched.end(), folded.begin(), folded.end(),
                                    [](char16_t a, char32_t b) { return a == b; });
        if (folded.empty() || at != searched.end()) {
            found.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return table.decode(found);
}

}  // namespace zipsearch::address
