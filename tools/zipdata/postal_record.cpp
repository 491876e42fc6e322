/*
 * Turns the failures of a data set build into BuildError messages and reads input files whole. The
 * two special failures word their message and hand it to failAt, which puts path and line in front
 * of it; none of the three returns.
 */
#include "tools/zipdata/postal_record.h"

#include <filesystem>
#include <variant>

#include "messages/messages.h"
#include "runtime/whole_file.h"

namespace zipsearch::zipdata {

using messages::format;
using messages::tr;

void failAt(const std::string& path, std::int64_t line, const std::string& what) {
    throw BuildError(path + ":" + std::to_string(line) + ": " + what);
}

void failUnknownPrefecture(const std::string& path, std::int64_t line, TextView prefecture) {
    failAt(path, line, format(tr("\"{1}\" is not a prefecture"), {toUtf8(prefecture)}));
}

void failColumns(const std::string& path, std::int64_t line, std::size_t found,
                 std::size_t expected) {
    failAt(path, line,
           format(tr("{1} columns where there should be {2}"),
                  {std::to_string(found), std::to_string(expected)}));
}

std::string readFileBytes(const std::string& path) {
    // With an error_code the check itself throws no filesystem_error: a missing path or a folder
    // simply gives false and becomes the BuildError below.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw BuildError(format(tr("{1}: not a file that can be read"), {path}));
    }
    std::variant<std::string, ReadError> read = readWholeFile(path);
    if (std::holds_alternative<ReadError>(read)) {
        throw BuildError(format(tr("{1}: reading failed"), {path}));
    }
    return std::move(std::get<std::string>(read));
}

}  // namespace zipsearch::zipdata
