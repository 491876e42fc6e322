/*
 * Turns the decoded CSV of offices into postal records in file order, dropping the abolished ones
 * and failing at the first row with a wrong column count or an unknown prefecture.
 */
#include "tools/zipdata/jigyosyo_source.h"

#include "tools/zipdata/csv_text.h"
#include "tools/zipdata/prefectures.h"
#include "tools/zipdata/source_file.h"

namespace zipsearch::zipdata {
namespace {

constexpr std::size_t kColumns = 13;
constexpr TextView kAbolished = U"5";

}  // namespace

SourceData readJigyosyo(const std::string& path) {
    return readJigyosyo(path, readSourceFile(path));
}

SourceData readJigyosyo(const std::string& path, const SourceFile& file) {
    const Text text = decodeCsvText(path, file.bytes);
    SourceData source{path, {}, file.date};
    eachCsvRecord(text, [&](std::vector<Text>& fields, std::int64_t lineNumber) {
        if (fields.size() != kColumns) {
            failColumns(path, lineNumber, fields.size(), kColumns);
        }
        // Tested before the prefecture, so an abolished row is left out even if its prefecture is
        // unknown.
        if (fields[12] == kAbolished) {
            return;
        }
        if (prefectureNamed(fields[3]) == nullptr) {
            failUnknownPrefecture(path, lineNumber, fields[3]);
        }
        // Joins the town area and the rest of the address. The other fields are moved out, so they
        // must not be read afterwards.
        source.records.push_back({std::move(fields[7]), std::move(fields[3]), std::move(fields[4]),
                                  fields[5] + fields[6], std::move(fields[2]), lineNumber,
                                  std::move(fields[0])});
    });
    return source;
}

}  // namespace zipsearch::zipdata
