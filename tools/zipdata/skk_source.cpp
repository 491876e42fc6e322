#include "tools/zipdata/skk_source.h"

#include "runtime/text_decoder.h"
#include "tools/zipdata/municipality_splitter.h"
#include "tools/zipdata/prefectures.h"

namespace zipsearch::zipdata {

std::vector<PostalRecord> readSkkZipcode(const std::string& path) {
    const std::string bytes = readFileBytes(path);
    IconvDecoder decoder("EUC-JISX0213");
    const TextDecoder::Result decoded = decoder.decode(bytes);
    if (decoded.badByteOffset) {
        failAt(path, lineOfOffset(bytes, *decoded.badByteOffset),
               "EUC-JIS-2004 として読めない文字があります。");
    }

    std::vector<PostalRecord> records;
    const TextView text = decoded.text;
    std::int64_t lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find(U'\n', pos);
        end = end == TextView::npos ? text.size() : end;
        TextView line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.starts_with(U";;")) {
            continue;
        }
        const std::size_t space = line.find(U' ');
        if (space == TextView::npos || line.size() < space + 3 || line[space + 1] != U'/' ||
            line.back() != U'/') {
            failAt(path, lineNumber, "「郵便番号 /住所/」の形ではありません。");
        }
        const TextView zip = line.substr(0, space);
        TextView candidates = line.substr(space + 2, line.size() - space - 3);
        for (std::size_t from = 0; from <= candidates.size();) {
            std::size_t slash = candidates.find(U'/', from);
            slash = slash == TextView::npos ? candidates.size() : slash;
            const TextView address = candidates.substr(from, slash - from);
            from = slash + 1;
            const Prefecture* prefecture = prefectureAtStartOf(address);
            if (prefecture == nullptr) {
                failAt(path, lineNumber,
                       "住所「" + toUtf8(address) + "」が都道府県名で始まっていません。");
            }
            records.push_back({Text(zip), Text(prefecture->name),
                               Text(address.substr(prefecture->name.size())), Text(), lineNumber});
        }
    }

    const MunicipalitySplitter splitter(records);
    for (PostalRecord& record : records) {
        splitter.split(record);
    }
    return records;
}

}  // namespace zipsearch::zipdata
