#include "lookup/matching.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/byte_search.h"
#include "lookup/lookup_failures.h"
#include "runtime/conversions.h"
#include "runtime/cp932_bytes.h"
#include "runtime/like.h"
#include "runtime/text_decoder.h"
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

// True when the keyword occurs in Addr2 directly followed by Addr3, both
// decoded; the keyword is not empty.
bool decodedAddressMatches(FileTextView addr2, FileTextView addr3, FileTextView keyword) {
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

// The keyword as the data files store it.
struct EncodedKeyword {
    enum class Kind {
        kBytes,     // each character has one encoding: `bytes`
        kVariants,  // some character has several: compared decoded
        kNowhere,   // some character is not in the code page: found nowhere
    };
    Kind kind = Kind::kBytes;
    std::string bytes;
    // Where in `bytes` each character after the first starts: a keyword may
    // begin at the end of Addr2 and go on in Addr3 there.
    std::vector<std::size_t> innerStarts;
    // The first bytes of those characters.
    std::bitset<256> innerFirstBytes;
};

EncodedKeyword encodeKeyword(const std::optional<std::u16string>& units) {
    EncodedKeyword keyword;
    if (!units) {
        keyword.kind = EncodedKeyword::Kind::kNowhere;
        return keyword;
    }
    for (const char16_t c : *units) {
        const std::span<const std::uint32_t> encodings = cp932::encodingsOf(c);
        if (encodings.empty()) {
            keyword.kind = EncodedKeyword::Kind::kNowhere;
            return keyword;
        }
        if (encodings.size() > 1) {
            keyword.kind = EncodedKeyword::Kind::kVariants;
        }
        const std::uint16_t bytes = encodings.front() & 0xFFFF;
        if (!keyword.bytes.empty()) {
            keyword.innerStarts.push_back(keyword.bytes.size());
        }
        if (bytes > 0xFF) {
            keyword.bytes += static_cast<char>(bytes >> 8);
        }
        keyword.bytes += static_cast<char>(bytes & 0xFF);
    }
    for (const std::size_t start : keyword.innerStarts) {
        keyword.innerFirstBytes.set(static_cast<unsigned char>(keyword.bytes[start]));
    }
    return keyword;
}

// The records whose Addr2 or Addr3 holds the keyword as stored, in table
// order; the keyword is not empty. Its bytes are looked for in the whole
// file at once, and each place found is taken to the record it lies in.
std::vector<std::uint32_t> recordsHoldingWithin(const ZipTable& table, std::string_view keyword) {
    const std::string_view file = table.fileBytes();
    std::vector<std::uint32_t> places;
    std::size_t record = 0;
    std::size_t from = 0;
    while (record < table.size()) {
        const std::size_t at = findBytes(file, keyword, from);
        if (at == std::string_view::npos) {
            break;
        }
        const char* const start = file.data() + at;
        const char* const end = start + keyword.size();
        // The first record that reaches past the place found.
        while (record < table.size() &&
               table.addr3Bytes(record).data() + table.addr3Bytes(record).size() < end) {
            ++record;
        }
        if (record == table.size()) {
            break;
        }
        const auto within = [&](std::string_view field) {
            return start >= field.data() && end <= field.data() + field.size() &&
                   cp932::startsCharacter(field, static_cast<std::size_t>(start - field.data()));
        };
        const std::string_view addr3 = table.addr3Bytes(record);
        if (within(table.addr2Bytes(record)) || within(addr3)) {
            places.push_back(static_cast<std::uint32_t>(record));
            from = static_cast<std::size_t>(addr3.data() + addr3.size() - file.data());
            ++record;
        } else {
            from = at + 1;
        }
    }
    return places;
}

// True when the keyword as stored begins at the end of Addr2 and goes on at
// the start of Addr3.
bool spansTheSeam(std::string_view addr2, std::string_view addr3, const EncodedKeyword& keyword) {
    if (addr2.empty() || addr3.empty() ||
        !keyword.innerFirstBytes[static_cast<unsigned char>(addr3.front())]) {
        return false;
    }
    const std::string_view bytes = keyword.bytes;
    for (const std::size_t split : keyword.innerStarts) {
        if (addr3.starts_with(bytes.substr(split)) && addr2.ends_with(bytes.substr(0, split)) &&
            cp932::startsCharacter(addr2, addr2.size() - split)) {
            return true;
        }
    }
    return false;
}

// The length of a search text in characters, which must fit in 16 bits.
void checkSearchTextLength(std::string_view addr2, std::string_view addr3) {
    // A character takes one or two bytes: only a long text needs counting.
    if (addr2.size() + addr3.size() <= static_cast<std::size_t>(INT16_MAX)) {
        return;
    }
    std::size_t characters = 0;
    for (const std::string_view field : {addr2, addr3}) {
        for (std::size_t at = 0; at < field.size(); ++characters) {
            at += cp932::isLeadByte(static_cast<unsigned char>(field[at])) ? 2 : 1;
        }
    }
    toInt16(characters, U"住所の文字数");
}

}  // namespace

FoundRecords findMatches(const ZipTable& table, TextView keyword) {
    const std::optional<std::u16string> units = asFileText(keyword);
    const EncodedKeyword encoded = encodeKeyword(units);
    const bool asStored = encoded.kind == EncodedKeyword::Kind::kBytes && !units->empty();
    std::u16string addr2Room;
    std::u16string addr3Room;
    // Every record's length is checked; this finds the records the keyword
    // runs across Addr2 and Addr3 in, or, where the keyword is not compared
    // as stored, every record it matches.
    const auto matches = [&](std::string_view addr2, std::string_view addr3) {
        if ((addr2.empty() && addr3.empty()) || encoded.kind == EncodedKeyword::Kind::kNowhere) {
            return false;
        }
        if (asStored) {
            return spansTheSeam(addr2, addr3, encoded);
        }
        if (units->empty()) {
            return true;
        }
        return decodedAddressMatches(decodeCheckedInto(addr2, addr2Room),
                                     decodeCheckedInto(addr3, addr3Room), *units);
    };
    std::vector<std::uint32_t> places;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view addr2 = table.addr2Bytes(i);
        const std::string_view addr3 = table.addr3Bytes(i);
        checkSearchTextLength(addr2, addr3);
        if (matches(addr2, addr3)) {
            places.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (asStored) {
        const std::vector<std::uint32_t> within = recordsHoldingWithin(table, encoded.bytes);
        std::vector<std::uint32_t> all;
        all.reserve(places.size() + within.size());
        std::set_union(places.begin(), places.end(), within.begin(), within.end(),
                       std::back_inserter(all));
        places = std::move(all);
    }
    return table.decode(places);
}

FoundRecords findByCode(const ZipTable& table, std::u16string_view digits) {
    // The digits are ASCII, one byte each as in the stored code, which is
    // compared with them eight bytes at a time: the code's first bytes, as
    // many as there are digits, must be them.
    std::array<unsigned char, 8> wantedBytes{};
    std::array<unsigned char, 8> comparedBytes{};
    for (std::size_t i = 0; i < digits.size() && i < data_format::kZipLength; ++i) {
        wantedBytes[i] = static_cast<unsigned char>(digits[i]);
        comparedBytes[i] = 0xFF;
    }
    const auto wanted = std::bit_cast<std::uint64_t>(wantedBytes);
    const auto compared = std::bit_cast<std::uint64_t>(comparedBytes);
    std::vector<std::uint32_t> places;
    if (digits.size() <= data_format::kZipLength) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            if ((table.zipWord(i) & compared) == wanted) {
                places.push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    return table.decode(places);
}

}  // namespace zipsearch
