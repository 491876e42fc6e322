/*
 * Builds the failures of a search, pairing a fixed number with a Japanese message; those about a
 * file's contents begin with its path and line. The functions only return the failure, and
 * throwing it is left to the caller, as choosePrefecture does.
 */
#include "lookup/lookup_failures.h"

#include "runtime/conversions.h"

namespace zipsearch::failures {

// slots is the limit that was passed, not the number of records met: the message says there are
// more than that many.
Failure tooManyRecords(const std::string& path, std::int64_t line, std::int64_t slots) {
    return {kTooManyRecords,
            fileAndLine(path, line) + U"：レコードが" + toDecimal(slots) + U"件を超えています。"};
}

Failure countNotNumber(const std::string& indexPath, std::int64_t line, TextView count) {
    return {kCountNotNumber,
            fileAndLine(indexPath, line) + U"：件数" + quoted(count) + U"が数値ではありません。"};
}

Failure countOutOfRange(const std::string& indexPath, std::int64_t line, TextView count) {
    return {kCountOutOfRange, fileAndLine(indexPath, line) + U"：件数" + quoted(count) +
                                  U"が 1～32767 の範囲にありません。"};
}

Failure invalidFileStem(const std::string& indexPath, std::int64_t line, TextView stem) {
    return {kInvalidFileStem, fileAndLine(indexPath, line) + U"：ファイル名" + quoted(stem) +
                                  U"は使えません。フォルダーの区切りや「..」を含められません。"};
}

// Has no path or line, as the text at fault is the user's; choosePrefecture hands it over as
// typed, not in the converted form it matches with.
Failure prefectureNotFound(TextView prefectureText) {
    return {kPrefectureNotFound,
            U"都道府県名" + quoted(prefectureText) + U"に当てはまる都道府県が見つかりません。"};
}

// Takes the place of the failure like() throws, which is given only the two texts and so cannot
// tell the index line.
Failure invalidNamePattern(const std::string& indexPath, std::int64_t line, TextView name) {
    return {kInvalidPattern, fileAndLine(indexPath, line) + U"：都道府県名" + quoted(name) +
                                 U"の「[」に対応する「]」がありません。"};
}

Failure invalidZip(const std::string& path, std::int64_t line, TextView zip) {
    return {kInvalidZip,
            fileAndLine(path, line) + U"：郵便番号" + quoted(zip) + U"が7桁の数字ではありません。"};
}

}  // namespace zipsearch::failures
