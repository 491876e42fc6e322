/*
 * Writes place readings as tab-indented text and reads them back. Formatting walks prefecture,
 * municipality and town at depths 0, 1 and 2. Reading rebuilds the tree by hanging a line on the
 * latest one a level above it, so the order of lines carries the structure. A prefecture is handed
 * on once the next begins or the file ends, since its towns are not complete before.
 */
#include "lookup/readings.h"

#include <fstream>
#include <optional>

#include "lookup/data_files.h"

namespace zipsearch {
namespace {

void appendPlace(std::string& text, std::size_t depth, const PlaceReading& place) {
    text.append(depth, '\t')
        .append(toUtf8(place.name))
        .append(1, '\t')
        .append(toUtf8(place.reading))
        .append(1, '\n');
}

}  // namespace

std::string formatReadings(std::span<const PrefectureReadings> prefectures) {
    std::string text;
    for (const PrefectureReadings& prefecture : prefectures) {
        appendPlace(text, 0, prefecture.prefecture);
        for (const MunicipalityReadings& municipality : prefecture.municipalities) {
            appendPlace(text, 1, municipality.municipality);
            for (const PlaceReading& town : municipality.towns) {
                appendPlace(text, 2, town);
            }
        }
    }
    return text;
}

void eachPrefectureReadings(const std::string& directory,
                            const std::function<void(const PrefectureReadings&)>& take) {
    std::optional<PrefectureReadings> prefecture;
    std::ifstream file(appDirOf(directory) + std::string(kReadingsFileName));
    for (std::string line; std::getline(file, line);) {
        // An empty line, or one of tabs alone, gives npos here. That is above 2, so the check
        // below drops it before substr could throw.
        const std::size_t depth = line.find_first_not_of('\t');
        const std::size_t tab = line.find('\t', depth);
        if (depth > 2 || tab == std::string::npos || tab == depth || tab + 1 == line.size()) {
            continue;
        }
        PlaceReading place{fromUtf8(std::string_view(line).substr(depth, tab - depth)),
                           fromUtf8(std::string_view(line).substr(tab + 1))};
        if (depth == 0) {
            if (prefecture) {
                take(*prefecture);
            }
            // Starts with no municipalities, so a town line directly under a prefecture finds
            // nothing to hang on and is dropped.
            prefecture = PrefectureReadings{std::move(place), {}};
        } else if (!prefecture) {
            continue;
        } else if (depth == 1) {
            prefecture->municipalities.push_back({std::move(place), {}});
        } else if (!prefecture->municipalities.empty()) {
            prefecture->municipalities.back().towns.push_back(std::move(place));
        }
    }
    // The last prefecture has no successor to hand it over; an absent or empty file leaves nothing
    // to give.
    if (prefecture) {
        take(*prefecture);
    }
}

std::vector<PrefectureReadings> readReadings(const std::string& directory) {
    std::vector<PrefectureReadings> prefectures;
    eachPrefectureReadings(directory, [&](const PrefectureReadings& prefecture) {
        prefectures.push_back(prefecture);
    });
    return prefectures;
}

}  // namespace zipsearch
