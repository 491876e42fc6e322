#include "runtime/failure.h"

#include <utility>

namespace zipsearch {

Failure::Failure(int number, Text description)
    : number_(number), description_(std::move(description)), whatUtf8_(toUtf8(description_)) {}

namespace failures {
namespace {

Text quoted(TextView text) {
    Text out = U"「";
    out += text;
    out += U"」";
    return out;
}

Text quoted(const std::string& path) {
    return quoted(TextView(fromUtf8(path)));
}

Text number(std::int64_t n) {
    return fromUtf8(std::to_string(n));
}

Text at(const std::string& path, std::int64_t line) {
    return U"ファイル" + quoted(path) + U"の" + number(line) + U"行目";
}

}  // namespace

Failure fileNotFound(const std::string& path) {
    return {kFileNotFound, U"ファイル" + quoted(path) + U"が見つかりません。"};
}

Failure channelInUse(const std::string& path) {
    return {kChannelInUse,
            U"ファイル" + quoted(path) + U"を開けません。別のファイルを読み込み中です。"};
}

Failure fileUnreadable(const std::string& path) {
    return {kFileUnreadable, U"ファイル" + quoted(path) + U"を読み込めません。"};
}

Failure undecodableBytes(const std::string& path, std::int64_t line) {
    return {kUndecodableBytes, at(path, line) + U"に Shift_JIS として読めない文字があります。"};
}

Failure endsInsideRecord(const std::string& path, std::int64_t line) {
    return {kEndsInsideRecord, at(path, line) + U"で項目が足りないままファイルが終わっています。"};
}

Failure unterminatedQuote(const std::string& path, std::int64_t line) {
    return {kUnterminatedQuote, at(path, line) + U"の引用符「\"」が閉じられていません。"};
}

Failure savedAsUtf8(const std::string& path) {
    return {kSavedAsUtf8,
            U"ファイル" + quoted(path) +
                U"は UTF-8 で保存されています。Shift_JIS (CP932) で保存してください。"};
}

Failure tooManyRecords(const std::string& path, std::int64_t line, std::int64_t slots) {
    return {kTooManyRecords,
            at(path, line) + U"：レコードが" + number(slots) + U"件を超えています。"};
}

Failure countNotNumber(const std::string& indexPath, std::int64_t line, TextView count) {
    return {kCountNotNumber,
            at(indexPath, line) + U"：件数" + quoted(count) + U"が数値ではありません。"};
}

Failure countOutOfRange(const std::string& indexPath, std::int64_t line, TextView count) {
    return {kCountOutOfRange,
            at(indexPath, line) + U"：件数" + quoted(count) + U"が 1～32767 の範囲にありません。"};
}

Failure invalidFileStem(const std::string& indexPath, std::int64_t line, TextView stem) {
    return {kInvalidFileStem, at(indexPath, line) + U"：ファイル名" + quoted(stem) +
                                  U"は使えません。フォルダーの区切りや「..」を含められません。"};
}

Failure prefectureNotFound(TextView prefectureText) {
    return {kPrefectureNotFound,
            U"都道府県名" + quoted(prefectureText) + U"に当てはまる都道府県が見つかりません。"};
}

Failure invalidPattern(TextView pattern) {
    return {kInvalidPattern,
            U"パターン" + quoted(pattern) + U"の「[」に対応する「]」がありません。"};
}

Failure invalidNamePattern(const std::string& indexPath, std::int64_t line, TextView name) {
    return {kInvalidPattern, at(indexPath, line) + U"：都道府県名" + quoted(name) +
                                 U"の「[」に対応する「]」がありません。"};
}

Failure overflow(TextView what) {
    return {kOverflow, Text(what) + U"が 32767 を超えました。"};
}

Failure unexpected(const char* what) {
    return {kUnexpected, U"予期しないエラーが発生しました：" + fromUtf8(what)};
}

}  // namespace failures
}  // namespace zipsearch
