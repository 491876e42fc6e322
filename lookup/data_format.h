#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The limits of the data files, kept by the search that reads them and by
// zipdata that writes them.
namespace zipsearch::data_format {

// The index of prefectures, beside the data files.
inline constexpr const char* kIndexFileName = "pref.txt";

// The index has one slot for each of Japan's 47 prefectures, a fixed size:
// a 48th line is a file that no search could tell apart from a broken one.
inline constexpr std::size_t kIndexSlots = 47;

// A data file holds at most this many records, its Count: the records are
// counted and walked with 16-bit signed counters, and a file past it would
// overflow them.
inline constexpr std::int32_t kMaxRecords = 32767;

// A postal code is seven digits, written without a hyphen: the form in
// which it is shown (3 digits, "-", 4) and searched by its first digits.
inline constexpr std::size_t kZipLength = 7;

// True when text, in any character type, is a postal code as data files
// hold it: exactly seven ASCII digits.
template <typename TextLike>
bool isPostalCode(const TextLike& text) {
    if (text.size() != kZipLength) {
        return false;
    }
    for (const auto c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The same for a code as stored, in bytes: eight at a time, as every record
// read has one. A byte is a digit when its high half is 3 and adding 6 to
// its low half does not carry into the high one.
inline bool isPostalCode(std::string_view bytes) {
    if (bytes.size() != kZipLength) {
        return false;
    }
    std::uint64_t code = 0;
    std::memcpy(&code, bytes.data(), kZipLength);
    // Each constant's seven bytes lie where the code's do, in either byte
    // order.
    constexpr auto repeated = [](unsigned char byte) {
        std::array<unsigned char, 8> bytes{};
        bytes.fill(byte);
        bytes[kZipLength] = 0;
        return std::bit_cast<std::uint64_t>(bytes);
    };
    constexpr std::uint64_t highHalves = repeated(0xF0);
    constexpr std::uint64_t threes = repeated(0x30);
    constexpr std::uint64_t sixes = repeated(0x06);
    return (code & highHalves) == threes && ((code + sixes) & highHalves) == threes;
}

}  // namespace zipsearch::data_format
