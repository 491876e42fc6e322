/*
 * Builds numbered failures as finished Japanese sentences from paths, line numbers, counts and
 * texts. Paths and exception messages come in as UTF-8 and are joined as Text; the Failure
 * constructor then turns the whole sentence back into UTF-8 for what(). quoted() and fileAndLine()
 * word the parts the messages share, and caught() brings a standard exception back to a Failure.
 */
#include "runtime/failure.h"

#include <utility>

#include "runtime/conversions.h"

namespace zipsearch {

// whatUtf8_ is made from the member, as the parameter has been moved from by then; description_
// must stay declared before it.
Failure::Failure(int number, Text description)
    : number_(number), description_(std::move(description)), whatUtf8_(toUtf8(description_)) {}

namespace failures {

Text quoted(TextView text) {
    // A text of exactly 200 characters is quoted whole; one of 201 shows its first 200, then 201
    // as its length.
    if (text.size() <= kMostQuoted) {
        return U"「" + Text(text) + U"」";
    }
    return U"「" + Text(text.substr(0, kMostQuoted)) + U"…」（" + toDecimal(text.size()) +
           U"文字）";
}

Text quoted(const std::string& path) {
    // Decoded first, so that the cut counts characters and cannot split a multi-byte one.
    return quoted(TextView(fromUtf8(path)));
}

Text fileAndLine(const std::string& path, std::int64_t line) {
    return U"ファイル" + quoted(path) + U"の" + toDecimal(line) + U"行目";
}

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
    return {kUndecodableBytes,
            fileAndLine(path, line) + U"に Shift_JIS として読めない文字があります。"};
}

Failure endsInsideRecord(const std::string& path, std::int64_t line) {
    return {kEndsInsideRecord,
            fileAndLine(path, line) + U"で項目が足りないままファイルが終わっています。"};
}

// InputChannel passes the line where the record starts; the open quote may stand further down.
Failure unterminatedQuote(const std::string& path, std::int64_t line) {
    return {kUnterminatedQuote, fileAndLine(path, line) + U"の引用符「\"」が閉じられていません。"};
}

Failure savedAsUtf8(const std::string& path) {
    return {kSavedAsUtf8,
            U"ファイル" + quoted(path) +
                U"は UTF-8 で保存されています。Shift_JIS (CP932) で保存してください。"};
}

Failure wrongFieldCount(const std::string& path, std::int64_t line, std::size_t found,
                        std::size_t expected) {
    return {kWrongFieldCount, fileAndLine(path, line) + U"の項目が" +
                                  toDecimal(static_cast<std::int64_t>(found)) + U"個です。1行に" +
                                  toDecimal(static_cast<std::int64_t>(expected)) +
                                  U"個の項目をカンマで区切って書いてください。"};
}

Failure invalidPattern(TextView pattern) {
    return {kInvalidPattern,
            U"パターン" + quoted(pattern) + U"の「[」に対応する「]」がありません。"};
}

Failure overflow(TextView what) {
    return {kOverflow, Text(what) + U"が 32767 を超えました。"};
}

Failure unexpected(const char* what) {
    return {kUnexpected, U"予期しないエラーが発生しました：" + fromUtf8(what)};
}

Failure caught(const std::exception& error) {
    // The pointer form of the cast gives null for another type instead of throwing.
    if (const auto* failure = dynamic_cast<const Failure*>(&error)) {
        return *failure;
    }
    return unexpected(error.what());
}

}  // namespace failures
}  // namespace zipsearch
