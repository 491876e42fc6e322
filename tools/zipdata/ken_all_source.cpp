#include "tools/zipdata/ken_all_source.h"

#include <algorithm>

#include "runtime/text_decoder.h"
#include "tools/zipdata/prefectures.h"

namespace zipsearch::zipdata {
namespace {

constexpr std::size_t kColumns = 15;

// The file as text: UTF-8 when it decodes as UTF-8 (a byte-order mark
// dropped), otherwise code page 932.
Text decodeKenAll(const std::string& path) {
    std::string_view bytes;
    const std::string contents = readFileBytes(path);
    bytes = contents;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    IconvDecoder utf8("UTF-8");
    TextDecoder::Result decoded = utf8.decode(bytes);
    if (!decoded.badByteOffset) {
        return std::move(decoded.text);
    }
    Cp932Decoder cp932;
    decoded = cp932.decode(bytes);
    if (decoded.badByteOffset) {
        failAt(path, lineOfOffset(bytes, *decoded.badByteOffset),
               "UTF-8 としても Shift_JIS (CP932) としても読めない文字があります。");
    }
    return std::move(decoded.text);
}

std::vector<Text> splitCsvLine(TextView line) {
    std::vector<Text> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (c == U'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == U'"') {
                fields.back() += U'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == U',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

bool hasOpenParenthesis(TextView town) {
    return std::count(town.begin(), town.end(), U'（') >
           std::count(town.begin(), town.end(), U'）');
}

Text townArea(const Text& town) {
    if (town == U"以下に掲載がない場合" || town.ends_with(U"の次に番地がくる場合")) {
        return {};
    }
    return town;
}

}  // namespace

std::vector<PostalRecord> readKenAll(const std::string& path) {
    const Text text = decodeKenAll(path);
    std::vector<PostalRecord> records;
    bool continuing = false;
    std::int64_t lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find(U'\n', pos);
        end = end == Text::npos ? text.size() : end;
        TextView line = TextView(text).substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        std::vector<Text> fields = splitCsvLine(line);
        if (fields.size() != kColumns) {
            failAt(path, lineNumber,
                   std::to_string(fields.size()) + " 列あります。15 列のはずです。");
        }
        Text& zip = fields[2];
        Text& prefecture = fields[6];
        Text& town = fields[8];
        if (prefectureNamed(prefecture) == nullptr) {
            failAt(path, lineNumber, "都道府県名「" + toUtf8(prefecture) + "」を知りません。");
        }
        if (continuing && records.back().zip == zip) {
            records.back().town += town;
        } else {
            records.push_back({std::move(zip), std::move(prefecture), std::move(fields[7]),
                               std::move(town), lineNumber});
        }
        continuing = hasOpenParenthesis(records.back().town);
    }
    for (PostalRecord& record : records) {
        record.town = townArea(record.town);
    }
    return records;
}

}  // namespace zipsearch::zipdata
