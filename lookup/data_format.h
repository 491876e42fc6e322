#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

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
    return text.size() == kZipLength &&
           std::all_of(text.begin(), text.end(), [](auto c) { return c >= '0' && c <= '9'; });
}

}  // namespace zipsearch::data_format
