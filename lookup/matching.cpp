#include "lookup/matching.h"

#include "runtime/failure.h"
#include "runtime/like.h"

namespace zipsearch {

const PrefEntry* choosePrefecture(const PrefTable& table, TextView prefectureText,
                                  const std::string& indexPath) {
    for (const PrefEntry& entry : table) {
        if (entry.name.empty()) {
            continue;
        }
        try {
            if (like(prefectureText, U"*" + entry.name + U"*")) {
                return &entry;
            }
        } catch (const Failure&) {
            throw failures::invalidNamePattern(indexPath, entry.line, entry.name);
        }
    }
    return nullptr;
}

namespace {

bool endsWith(TextView text, TextView tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool startsWith(TextView text, TextView head) {
    return text.size() >= head.size() && text.substr(0, head.size()) == head;
}

}  // namespace

bool addressMatches(const ZipRecord& record, TextView keyword) {
    const TextView addr2 = record.addr2;
    const TextView addr3 = record.addr3;
    if (addr2.empty() && addr3.empty()) {
        return false;
    }
    if (addr2.find(keyword) != TextView::npos || addr3.find(keyword) != TextView::npos) {
        return true;
    }
    // The keyword may also straddle the seam between the two parts.
    for (std::size_t split = 1; split < keyword.size(); ++split) {
        if (endsWith(addr2, keyword.substr(0, split)) && startsWith(addr3, keyword.substr(split))) {
            return true;
        }
    }
    return false;
}

namespace {
constexpr TextView kAddressLabel = U" 住所 : ";
}

std::size_t resultLineLength(const ZipRecord& record) {
    return TextView(U"〒NNN-NNNN").size() + kAddressLabel.size() + record.addr1.size() +
           record.addr2.size() + record.addr3.size() + TextView(U"\r\n").size();
}

void appendResultLine(Text& resultText, const ZipRecord& record) {
    resultText += U"〒";
    resultText += left(record.zip, 3);
    resultText += U"-";
    resultText += right(record.zip, 4);
    resultText += kAddressLabel;
    resultText += record.addr1;
    resultText += record.addr2;
    resultText += record.addr3;
    resultText += U"\r\n";
}

}  // namespace zipsearch
