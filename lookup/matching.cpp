#include "lookup/matching.h"

#include <cstdint>
#include <optional>
#include <span>

#include "lookup/lookup_failures.h"
#include "runtime/conversions.h"
#include "runtime/like.h"
#include "runtime/prepare_to_write.h"
#include "runtime/windows_forms.h"

namespace zipsearch {

std::size_t choosePrefecture(const PrefTable& table, TextView prefectureText,
                             const std::string& indexPath) {
    const Text typed = toWindowsForms(prefectureText);
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        const PrefEntry& entry = table[slot];
        if (entry.name.empty()) {
            continue;
        }
        try {
            if (like(typed, U"*" + entry.name + U"*")) {
                return slot;
            }
        } catch (const Failure&) {
            throw failures::invalidNamePattern(indexPath, entry.line, entry.name);
        }
    }
    throw failures::prefectureNotFound(prefectureText);
}

namespace {

// True when the keyword stands at position start of addr2 followed by addr3.
bool occursAt(FileTextView addr2, FileTextView addr3, std::size_t start, FileTextView keyword) {
    const FileTextView inAddr2 = addr2.substr(start, keyword.size());
    return keyword.starts_with(inAddr2) && addr3.starts_with(keyword.substr(inAddr2.size()));
}

// True when the keyword occurs in Addr2 directly followed by Addr3.
bool addressMatches(FileTextView addr2, FileTextView addr3, FileTextView keyword) {
    if (addr2.empty() && addr3.empty()) {
        return false;
    }
    if (keyword.empty()) {
        return true;
    }
    // One pass over the two parts as if joined, trying only where the
    // keyword's first character stands.
    const char16_t first = keyword.front();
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

// The keyword in the units of file text, each character as code page 932
// decodes it; nothing when it holds a character that file text cannot (one
// beyond the Basic Multilingual Plane), as it then occurs in no address.
std::optional<std::u16string> asFileText(TextView keyword) {
    std::u16string units;
    for (const char32_t c : keyword) {
        const char32_t form = toWindowsForm(c);
        if (form > 0xFFFF) {
            return std::nullopt;
        }
        units += static_cast<char16_t>(form);
    }
    return units;
}

// The records at the places given, in memory of their exact size: fewer
// fresh pages than a list of records growing as they are found.
std::vector<ZipRecord> recordsAt(const ZipTable& table, std::span<const std::uint32_t> places) {
    std::vector<ZipRecord> found;
    found.reserve(places.size());
    prepareToWrite(found.data(), places.size() * sizeof(ZipRecord));
    for (const std::uint32_t i : places) {
        found.push_back(table[i]);
    }
    return found;
}

}  // namespace

std::vector<ZipRecord> findMatches(const ZipTable& table, TextView keyword) {
    const std::optional<std::u16string> units = asFileText(keyword);
    std::vector<std::uint32_t> places;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const FileTextView addr2 = table.addr2(i);
        const FileTextView addr3 = table.addr3(i);
        toInt16(addr2.size() + addr3.size(), U"住所の文字数");
        if (units && addressMatches(addr2, addr3, *units)) {
            places.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return recordsAt(table, places);
}

std::vector<ZipRecord> findByCode(const ZipTable& table, std::u16string_view digits) {
    std::vector<std::uint32_t> places;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table.zip(i).starts_with(digits)) {
            places.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return recordsAt(table, places);
}

}  // namespace zipsearch
