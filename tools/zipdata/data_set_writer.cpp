#include "tools/zipdata/data_set_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "lookup/data_format.h"
#include "runtime/windows_forms.h"
#include "tools/zipdata/cp932_encoder.h"
#include "tools/zipdata/data_directory.h"

namespace zipsearch::zipdata {
namespace {

namespace fs = std::filesystem;

// A field as the reader takes it back: quoted when it holds a separator, a
// quote or blanks at its ends, which the reader would otherwise drop.
Text csvField(TextView value) {
    const bool needsQuotes = value.find_first_of(U",\"\r\n") != TextView::npos ||
                             (!value.empty() && (value.front() == U' ' || value.front() == U'\t' ||
                                                 value.back() == U' ' || value.back() == U'\t'));
    if (!needsQuotes) {
        return Text(value);
    }
    Text quoted = U"\"";
    for (char32_t c : value) {
        quoted += c;
        if (c == U'"') {
            quoted += c;
        }
    }
    quoted += U'"';
    return quoted;
}

std::string hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

std::vector<WrittenPrefecture> writeDataSet(std::span<const SourceData> sources,
                                            const std::string& directory) {
    const auto& all = prefectures();
    std::array<std::string, data_format::kIndexSlots> contents;
    std::array<std::size_t, data_format::kIndexSlots> counts{};
    Cp932Encoder encoder;
    for (const SourceData& source : sources) {
        const std::string& sourcePath = source.path;
        for (const PostalRecord& record : source.records) {
            if (!data_format::isPostalCode(record.zip)) {
                failAt(sourcePath, record.sourceLine,
                       "郵便番号「" + toUtf8(record.zip) + "」が 7 桁の数字ではありません。");
            }
            const Prefecture* prefecture = prefectureNamed(record.prefecture);
            if (prefecture == nullptr) {
                failAt(sourcePath, record.sourceLine,
                       "都道府県名「" + toUtf8(record.prefecture) + "」を知りません。");
            }
            const std::size_t slot = static_cast<std::size_t>(prefecture->code - 1);
            if (++counts[slot] > static_cast<std::size_t>(data_format::kMaxRecords)) {
                failAt(sourcePath, record.sourceLine,
                       toUtf8(prefecture->name) + "のレコードが " +
                           std::to_string(data_format::kMaxRecords) + " 件を超えました。");
            }
            const Text town =
                record.office.empty() ? record.town : record.town + U"【" + record.office + U"】";
            const Text line = csvField(record.zip) + U"," + csvField(record.prefecture) + U"," +
                              csvField(record.city) + U"," + csvField(town) + U"\r\n";
            const Cp932Encoder::Result encoded = encoder.encode(toWindowsForms(line));
            if (encoded.unrepresentable) {
                failAt(sourcePath, record.sourceLine,
                       "「" + toUtf8(Text(1, *encoded.unrepresentable)) + "」(" +
                           hex(*encoded.unrepresentable) + ") は Shift_JIS (CP932) で表せません。");
            }
            contents[slot] += encoded.bytes;
        }
    }

    DataDirectory target{fs::path(directory)};
    std::vector<WrittenPrefecture> written;
    std::vector<std::string> dataFiles;
    Text index;
    for (std::size_t slot = 0; slot < all.size(); ++slot) {
        if (counts[slot] == 0) {
            continue;
        }
        const Prefecture& prefecture = all[slot];
        const std::string stem = target.stemFor(prefecture.stem);
        target.stage(stem + ".txt", contents[slot]);
        dataFiles.push_back(stem + ".txt");
        index += Text(prefecture.name) + U"," + fromUtf8(stem) + U"," +
                 fromUtf8(std::to_string(counts[slot])) + U"\r\n";
        written.push_back({&prefecture, counts[slot]});
    }
    if (written.empty()) {
        std::string paths;
        for (const SourceData& source : sources) {
            paths += (paths.empty() ? "" : ", ") + source.path;
        }
        throw BuildError(paths + ": 住所のレコードがありません。");
    }
    target.stage(data_format::kIndexFileName, encoder.encode(index).bytes);
    target.publish(dataFiles);
    return written;
}

}  // namespace zipsearch::zipdata
