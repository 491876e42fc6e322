#include "tools/zipdata/place_readings.h"

#include <set>
#include <tuple>

#include "address/fold_character.h"
#include "address/kana.h"
#include "runtime/dashes.h"
#include "runtime/windows_forms.h"

namespace zipsearch::zipdata {
namespace {

// A reading in full-width katakana with ASCII digits and signs and one
// hyphen, whichever widths and forms the source writes them in.
Text readingOf(TextView reading) {
    Text out = address::katakana(reading);
    for (char32_t& c : out) {
        c = address::widthForm(c);
        if (isDash(c)) {
            c = U'-';
        }
    }
    return out;
}

}  // namespace

std::vector<PrefectureReadings> placeReadings(std::span<const SourceData> sources) {
    std::vector<PrefectureReadings> prefectures;
    std::set<std::tuple<Text, Text, Text, Text>> seen;  // prefecture, city, town, reading
    for (const SourceData& source : sources) {
        for (const PostalRecord& record : source.records) {
            if (!record.office.empty() || record.prefectureReading.empty() ||
                record.cityReading.empty()) {
                continue;
            }
            if (prefectures.empty() || prefectures.back().prefecture.name != record.prefecture) {
                prefectures.push_back(
                    {{record.prefecture, readingOf(record.prefectureReading)}, {}});
            }
            std::vector<MunicipalityReadings>& municipalities = prefectures.back().municipalities;
            if (municipalities.empty() || municipalities.back().municipality.name != record.city) {
                municipalities.push_back({{record.city, readingOf(record.cityReading)}, {}});
            }
            // Named as the data files write it; a list or range of places
            // (穴明２２地割、穴明２３地割) is no one place's name.
            const Text town = toWindowsForms(record.town.substr(0, record.town.find(U'（')));
            Text reading = readingOf(record.townReading);
            if (town.empty() || reading.empty() ||
                town.find(U"の次に番地がくる場合") != Text::npos ||
                town.find_first_of(U"、～") != Text::npos ||
                !seen.emplace(record.prefecture, record.city, town, reading).second) {
                continue;
            }
            municipalities.back().towns.push_back({town, std::move(reading)});
        }
    }
    return prefectures;
}

}  // namespace zipsearch::zipdata
