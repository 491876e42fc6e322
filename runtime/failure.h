#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "runtime/text.h"

namespace zipsearch {

// A failure of an operation: a stable number and a Japanese description for
// the user. Only a lookup run catches these.
class Failure : public std::exception {
public:
    Failure(int number, Text description);

    int number() const { return number_; }
    const Text& description() const { return description_; }
    const char* what() const noexcept override { return whatUtf8_.c_str(); }

private:
    int number_;
    Text description_;
    std::string whatUtf8_;
};

// The failures of the run-time services, numbered once and for good: users
// quote these numbers, so a number is never reused for another meaning. The
// search's own failures (2xx) are numbered beside the search.
namespace failures {

enum Number : int {
    kFileNotFound = 101,
    kChannelInUse = 102,
    kFileUnreadable = 103,
    kUndecodableBytes = 104,
    kEndsInsideRecord = 105,
    kUnterminatedQuote = 106,
    kSavedAsUtf8 = 107,
    kWrongFieldCount = 108,
    kInvalidPattern = 301,
    kOverflow = 302,
    kUnexpected = 901,
};

// Paths are the file system's bytes (UTF-8 here); lines count from 1.
Failure fileNotFound(const std::string& path);
Failure channelInUse(const std::string& path);
Failure fileUnreadable(const std::string& path);
Failure undecodableBytes(const std::string& path, std::int64_t line);
Failure endsInsideRecord(const std::string& path, std::int64_t line);
Failure unterminatedQuote(const std::string& path, std::int64_t line);
Failure savedAsUtf8(const std::string& path);
Failure wrongFieldCount(const std::string& path, std::int64_t line, std::size_t found,
                        std::size_t expected);
Failure invalidPattern(TextView pattern);
Failure overflow(TextView what);
// Anything the platform throws that none of the above covers.
Failure unexpected(const char* what);

// What a lookup caught, as a Failure: a Failure itself, anything else as
// unexpected.
Failure caught(const std::exception& error);

// The most characters of its input a message quotes: a longer input (a
// pasted file, a line of binary data) is cut there and its length said, so
// that a message stays a message.
inline constexpr std::size_t kMostQuoted = 200;

// Helpers for catalogues of failures built on these. A text in 「」, cut
// after kMostQuoted characters: 「…」（N文字）.
Text quoted(TextView text);
Text quoted(const std::string& path);
// "ファイル「path」のN行目"
Text fileAndLine(const std::string& path, std::int64_t line);

}  // namespace failures
}  // namespace zipsearch
