#pragma once

#include <cstdint>
#include <string>

#include "runtime/failure.h"
#include "runtime/text.h"

namespace zipsearch {

// The search's own failures, numbered once and for good beside the run-time
// services' (1xx, 3xx, 9xx): a number is never reused for another meaning.
namespace failures {

enum LookupNumber : int {
    kTooManyRecords = 201,
    kCountNotNumber = 202,
    kCountOutOfRange = 203,
    kInvalidFileStem = 204,
    kPrefectureNotFound = 205,
    kInvalidZip = 206,
};

Failure tooManyRecords(const std::string& path, std::int64_t line, std::int64_t slots);
Failure countNotNumber(const std::string& indexPath, std::int64_t line, TextView count);
Failure countOutOfRange(const std::string& indexPath, std::int64_t line, TextView count);
Failure invalidFileStem(const std::string& indexPath, std::int64_t line, TextView stem);
Failure prefectureNotFound(TextView prefectureText);
Failure invalidNamePattern(const std::string& indexPath, std::int64_t line, TextView name);
Failure invalidZip(const std::string& path, std::int64_t line, TextView zip);

}  // namespace failures
}  // namespace zipsearch
