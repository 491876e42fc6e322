#include "lookup/matching.h"

#include "lookup/lookup_failures.h"
#include "runtime/conversions.h"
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

// True when the keyword stands at position start of addr2 followed by addr3.
bool occursAt(TextView addr2, TextView addr3, std::size_t start, TextView keyword) {
    const TextView inAddr2 = addr2.substr(start, keyword.size());
    return keyword.starts_with(inAddr2) && addr3.starts_with(keyword.substr(inAddr2.size()));
}

// True when the keyword occurs in Addr2 directly followed by Addr3.
bool addressMatches(const ZipRecord& record, TextView keyword) {
    const TextView addr2 = record.addr2;
    const TextView addr3 = record.addr3;
    if (addr2.empty() && addr3.empty()) {
        return false;
    }
    if (keyword.empty()) {
        return true;
    }
    // One pass over the two parts as if joined, trying only where the
    // keyword's first character stands.
    const char32_t first = keyword.front();
    for (std::size_t i = 0; i < addr2.size(); ++i) {
        if (addr2[i] == first && occursAt(addr2, addr3, i, keyword)) {
            return true;
        }
    }
    for (std::size_t i = 0; i < addr3.size(); ++i) {
        if (addr3[i] == first && addr3.substr(i).starts_with(keyword)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<const ZipRecord*> findMatches(const ZipTable& table, TextView keyword) {
    std::vector<const ZipRecord*> found;
    for (const ZipRecord& record : table) {
        toInt16(record.addr2.size() + record.addr3.size(), U"住所の文字数");
        if (addressMatches(record, keyword)) {
            found.push_back(&record);
        }
    }
    return found;
}

}  // namespace zipsearch
