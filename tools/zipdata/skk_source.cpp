/*
 * Reads the two SKK dictionaries into postal records. eachCandidate decodes a file, takes the date
 * from its comment lines and passes every candidate to a callback, which makes a record of it with
 * recordOf. The address dictionary is read to its end before its records are split, since they are
 * what the splitter learns from; the office dictionary needs a finished splitter and splits each
 * record as it comes. A malformed line or candidate ends the whole read with an error that names
 * path and line.
 */
#include "tools/zipdata/skk_source.h"

#include <cstdio>
#include <iterator>
#include <string_view>

#include "messages/messages.h"
#include "runtime/text_decoder.h"
#include "tools/zipdata/prefectures.h"
#include "tools/zipdata/text_lines.h"

namespace zipsearch::zipdata {
namespace {

using messages::format;
using messages::tr;

// A dictionary's time stamp ("04 May 2022") as an ISO 8601 date
// (2022-05-04), the form the archives' dates take; a stamp of another form
// as it stands.
std::string isoDate(const std::string& stamp) {
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int day = 0;
    int year = 0;
    char month[4] = {};
    char rest = 0;
    // The last %c is there to catch trailing text: "04 May 2022" fills three fields, while "04 May
    // 2022 10:15" also fills rest, gives 4 and is returned unchanged. The widths keep the month
    // within its four chars.
    if (std::sscanf(stamp.c_str(), "%2d %3s %4d%c", &day, month, &year, &rest) != 3) {
        return stamp;
    }
    for (std::size_t m = 0; m < std::size(kMonths); ++m) {
        if (kMonths[m] == month && day >= 1 && day <= 31) {
            char iso[16];
            std::snprintf(iso, sizeof iso, "%04d-%02zu-%02d", year, m + 1, day);
            return iso;
        }
    }
    return stamp;
}

// Hands each candidate of the dictionary to take, with its code and line,
// and returns the header's date.
template <typename Take>
std::string eachCandidate(const std::string& path, Take take) {
    const std::string bytes = readFileBytes(path);
    IconvDecoder decoder("EUC-JISX0213");
    const TextDecoder::Result decoded = decoder.decode(bytes);
    // The offset counts raw bytes, so the line is looked up in bytes and not in the decoded text.
    if (decoded.badByteOffset) {
        failAt(path, lineOfOffset(bytes, *decoded.badByteOffset),
               tr("bytes that are not EUC-JIS-2004"));
    }
    std::string date;
    eachLine(decoded.text, [&](TextView line, std::int64_t lineNumber) {
        if (line.starts_with(U";;")) {
            constexpr TextView kStamp = U"Time-stamp: <";
            // Once a date is found, later stamps do not replace it.
            if (const std::size_t at = line.find(kStamp); at != TextView::npos && date.empty()) {
                const TextView rest = line.substr(at + kStamp.size());
                date = isoDate(toUtf8(rest.substr(0, rest.find(U'>'))));
            }
            return;
        }
        const std::size_t space = line.find(U' ');
        // The length is tested before line[space + 1] is read, and it also makes the opening and
        // the closing slash two different characters.
        if (space == TextView::npos || line.size() < space + 3 || line[space + 1] != U'/' ||
            line.back() != U'/') {
            failAt(path, lineNumber, tr("not a line of the form \"CODE /CANDIDATE/.../\""));
        }
        const TextView zip = line.substr(0, space);
        // Drops the code, the space and the outer slashes. In "1234567 /A/B/" the space is at 7
        // and the length is 13, so 3 characters from index 9 remain: "A/B".
        TextView candidates = line.substr(space + 2, line.size() - space - 3);
        // With <= an empty candidate, as in "//", still reaches take, and both callbacks refuse
        // it. For "A/B" from goes 0, 2, 4 and the loop ends.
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
        failAt(
            path, lineNumber,
            format(tr("the address \"{1}\" does not begin with a prefecture"), {toUtf8(address)}));
    }
    // The views point into text that eachCandidate frees on return, so the record takes copies.
    // 長野県岡谷市 gives the prefecture 長野県 and the city 岡谷市.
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
    // Must be built from all records and before the first split, because it expects the unsplit
    // address in city.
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
        // An empty name is refused because an empty office marks a plain address. The first " @ "
        // divides the candidate; a later one stays in the address.
        if (at == TextView::npos || at == 0) {
            failAt(path, line,
                   format(tr("the candidate \"{1}\" is not of the form \"NAME @ ADDRESS\""),
                          {toUtf8(candidate)}));
        }
        PostalRecord record = recordOf(path, zip, candidate.substr(at + kAt.size()), line);
        record.office = Text(candidate.substr(0, at));
        splitter.split(record);
        source.records.push_back(std::move(record));
    });
    return source;
}

}  // namespace zipsearch::zipdata
