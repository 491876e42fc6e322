#include "tools/zipdata/skk_source.h"

#include "runtime/text_decoder.h"
#include "tools/zipdata/prefectures.h"
#include "tools/zipdata/text_lines.h"

namespace zipsearch::zipdata {
namespace {

// Hands each candidate of the dictionary to take, with its code and line,
// and returns the header's date.
template <typename Take>
std::string eachCandidate(const std::string& path, Take take) {
    const std::string bytes = readFileBytes(path);
    IconvDecoder decoder("EUC-JISX0213");
    const TextDecoder::Result decoded = decoder.decode(bytes);
    if (decoded.badByteOffset) {
        failAt(path, lineOfOffset(bytes, *decoded.badByteOffset),
               "EUC-JIS-2004 として読めない文字があります。");
    }
    std::string date;
    eachLine(decoded.text, [&](TextView line, std::int64_t lineNumber) {
        if (line.starts_with(U";;")) {
            constexpr TextView kStamp = U"Time-stamp: <";
            if (const std::size_t at = line.find(kStamp); at != TextView::npos && date.empty()) {
                const TextView rest = line.substr(at + kStamp.size());
                date = toUtf8(rest.substr(0, rest.find(U'>')));
            }
            return;
        }
        const std::size_t space = line.find(U' ');
        if (space == TextView::npos || line.size() < space + 3 || line[space + 1] != U'/' ||
            line.back() != U'/') {
            failAt(path, lineNumber, "「郵便番号 /候補/」の形ではありません。");
        }
        const TextView zip = line.substr(0, space);
        TextView candidates = line.substr(space + 2, line.size() - space - 3);
        for (std::size_t from = 0; from <= candidates.size();) {
            std::size_t slash = candidates.find(U'/', from);
            slash = slash == TextView::npos ? candidates.size() : slash;
            take(zip, candidates.substr(from, slash - from), lineNumber);
            from = slash + 1;
        }
    });
    return date;
}

// The record of an address that begins with its prefecture, all of the
// rest in the city until it is split.
PostalRecord recordOf(const std::string& path, TextView zip, TextView address,
                      std::int64_t lineNumber) {
    const Prefecture* prefecture = prefectureAtStartOf(address);
    if (prefecture == nullptr) {
        failAt(path, lineNumber, "住所「" + toUtf8(address) + "」が都道府県名で始まっていません。");
    }
    return {Text(zip),
            Text(prefecture->name),
            Text(address.substr(prefecture->name.size())),
            Text(),
            Text(),
            lineNumber};
}

}  // namespace

SourceData readSkkZipcode(const std::string& path) {
    SourceData source{path, {}, {}};
    source.date = eachCandidate(path, [&](TextView zip, TextView address, std::int64_t line) {
        source.records.push_back(recordOf(path, zip, address, line));
    });
    const MunicipalitySplitter splitter(source.records);
    for (PostalRecord& record : source.records) {
        splitter.split(record);
    }
    return source;
}

SourceData readSkkOffice(const std::string& path, const MunicipalitySplitter& splitter) {
    constexpr TextView kAt = U" @ ";
    SourceData source{path, {}, {}};
    source.date = eachCandidate(path, [&](TextView zip, TextView candidate, std::int64_t line) {
        const std::size_t at = candidate.find(kAt);
        if (at == TextView::npos || at == 0) {
            failAt(path, line,
                   "候補「" + toUtf8(candidate) + "」が「名前 @ 住所」の形ではありません。");
        }
        PostalRecord record = recordOf(path, zip, candidate.substr(at + kAt.size()), line);
        record.office = Text(candidate.substr(0, at));
        splitter.split(record);
        source.records.push_back(std::move(record));
    });
    return source;
}

}  // namespace zipsearch::zipdata
