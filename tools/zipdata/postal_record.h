#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "lookup/numbers_after_names.h"
#include "runtime/text.h"

namespace zipsearch::zipdata {

// One address with its code, as a source gives it, or an office with a code
// of its own and its address.
struct PostalRecord {
    Text zip;
    Text prefecture;
    Text city;    // city, ward, town or village
    Text town;    // town area (and, for an office, the rest of its address)
    Text office;  // the office's name; empty for an address
    std::int64_t sourceLine = 0;
    Text localCode{};  // the municipality's five-digit local government code, where the source
                       // gives it
    // How the prefecture, city and town area (without its note) are read, in
    // katakana, where the source gives it.
    Text prefectureReading{};
    Text cityReading{};
    Text townReading{};
};

// What one input file gave.
struct SourceData {
    std::string path;
    std::vector<PostalRecord> records;
    std::string date;  // as the source states it; empty where it does not
    // The codes of a house number right after a name (KEN_ALL's
    // 「岡谷市の次に番地がくる場合」), whose records have no town area.
    std::vector<NumberAfterName> numbersAfterNames{};
};

// A reason the data set cannot be built, for the user: names the input file
// and line where there is one.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failAt(const std::string& path, std::int64_t line, const std::string& what);

// A record's prefecture that is none of the 47.
[[noreturn]] void failUnknownPrefecture(const std::string& path, std::int64_t line,
                                        TextView prefecture);

// A CSV line with another number of columns than its file's records have.
[[noreturn]] void failColumns(const std::string& path, std::int64_t line, std::size_t found,
                              std::size_t expected);

// Reads a whole file; fails when it cannot be read.
std::string readFileBytes(const std::string& path);

}  // namespace zipsearch::zipdata
