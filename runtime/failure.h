#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "runtime/text.h"

namespace zipsearch {

// A failure of a lookup run: a stable number and a Japanese description for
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

// Every failure the system reports, numbered once and for good: users quote
// these numbers, so a number is never reused for another meaning.
namespace failures {

enum Number : int {
    kFileNotFound = 101,
    kChannelInUse = 102,
    kFileUnreadable = 103,
    kUndecodableBytes = 104,
    kEndsInsideRecord = 105,
    kUnterminatedQuote = 106,
    kSavedAsUtf8 = 107,
    kTooManyRecords = 201,
    kCountNotNumber = 202,
    kCountOutOfRange = 203,
    kInvalidFileStem = 204,
    kPrefectureNotFound = 205,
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
Failure tooManyRecords(const std::string& path, std::int64_t line, std::int64_t slots);
Failure countNotNumber(const std::string& indexPath, std::int64_t line, TextView count);
Failure countOutOfRange(const std::string& indexPath, std::int64_t line, TextView count);
Failure invalidFileStem(const std::string& indexPath, std::int64_t line, TextView stem);
Failure prefectureNotFound(TextView prefectureText);
Failure invalidPattern(TextView pattern);
Failure invalidNamePattern(const std::string& indexPath, std::int64_t line, TextView name);
Failure overflow(TextView what);
// Anything the platform throws that none of the above covers.
Failure unexpected(const char* what);

}  // namespace failures
}  // namespace zipsearch
