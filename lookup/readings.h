#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace zipsearch {

// How the data set's addresses are read aloud, beside the index, as Japan
// Post gives each place's reading (in full-width katakana, whichever width
// the source has): for lists that keep an address in kana or in romaji. In UTF-8, a
// line a place, tab-indented by its depth, its name as the data files
// write it and its reading:
//
//   長野県<TAB>ナガノケン
//   <TAB>長野市<TAB>ナガノシ
//   <TAB><TAB>箱清水<TAB>ハコシミズ
//
// A town area is named without its note, once a municipality however many
// codes it has. zipdata writes it from KEN_ALL; the address reader reads
// it for lines written in kana or romaji.
inline constexpr std::string_view kReadingsFileName = "readings.txt";

struct PlaceReading {
    Text name;
    Text reading;
};

struct MunicipalityReadings {
    PlaceReading municipality;
    std::vector<PlaceReading> towns;
};

struct PrefectureReadings {
    PlaceReading prefecture;
    std::vector<MunicipalityReadings> municipalities;
};

std::string formatReadings(std::span<const PrefectureReadings> prefectures);

// The readings of the data set in directory, given to take a prefecture at
// a time, as the file holds them: an index of the whole country's need not
// hold them all at once. None where it has no such file; lines that do not
// read are left out.
void eachPrefectureReadings(const std::string& directory,
                            const std::function<void(const PrefectureReadings&)>& take);

// All of them at once.
std::vector<PrefectureReadings> readReadings(const std::string& directory);

}  // namespace zipsearch
