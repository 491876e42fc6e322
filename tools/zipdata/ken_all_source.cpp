#include "tools/zipdata/ken_all_source.h"

#include <algorithm>

#include "tools/zipdata/csv_text.h"
#include "tools/zipdata/prefectures.h"
#include "tools/zipdata/source_file.h"

namespace zipsearch::zipdata {
namespace {

constexpr std::size_t kColumns = 15;

bool hasOpenParenthesis(TextView town) {
    return std::count(town.begin(), town.end(), U'（') >
           std::count(town.begin(), town.end(), U'）');
}

}  // namespace

SourceData readKenAll(const std::string& path) {
    return readKenAll(path, readSourceFile(path));
}

SourceData readKenAll(const std::string& path, const SourceFile& file) {
    const Text text = decodeCsvText(path, file.bytes);
    SourceData source{path, {}, file.date};
    std::vector<PostalRecord>& records = source.records;
    bool continuing = false;
    eachCsvRecord(text, [&](std::vector<Text>& fields, std::int64_t lineNumber) {
        if (fields.size() != kColumns) {
            failColumns(path, lineNumber, fields.size(), kColumns);
        }
        Text& zip = fields[2];
        Text& prefecture = fields[6];
        Text& town = fields[8];
        if (prefectureNamed(prefecture) == nullptr) {
            failUnknownPrefecture(path, lineNumber, prefecture);
        }
        if (continuing && records.back().zip == zip) {
            records.back().town += town;
        } else {
            // A note continued over rows continues its reading too: the town
            // area's own reading is the first row's, before the note.
            Text& townReading = fields[5];
            townReading = townReading.substr(0, townReading.find_first_of(U"(（"));
            records.push_back({std::move(zip), std::move(prefecture), std::move(fields[7]),
                               std::move(town), Text(), lineNumber, std::move(fields[0]),
                               std::move(fields[3]), std::move(fields[4]), std::move(townReading)});
        }
        continuing = hasOpenParenthesis(records.back().town);
    });
    // The rows that stand for the rest of a municipality, and for a house
    // number right after a name, have no town area: they show and are
    // searched as the municipality; the name a number follows is kept
    // beside them.
    for (PostalRecord& record : records) {
        if (record.town.ends_with(kNumberFollowsWords)) {
            source.numbersAfterNames.push_back(
                {record.prefecture, record.city, record.zip,
                 record.town.substr(0, record.town.size() - kNumberFollowsWords.size())});
            record.town.clear();
        } else if (record.town == U"以下に掲載がない場合") {
            record.town.clear();
        }
    }
    return source;
}

}  // namespace zipsearch::zipdata
