#pragma once

#include <string>
#include <variant>

namespace zipsearch {

// Why a file could not be read: the system's errno value (EISDIR for a
// folder).
struct ReadError {
    int error = 0;
};

// The whole of a file, read into memory taken once where its size is known
// (a regular file), grown as it comes otherwise (a pipe, a terminal).
std::variant<std::string, ReadError> readWholeFile(const std::string& path);

// The same for a descriptor already open, read from where it stands (the
// standard input); it stays open.
std::variant<std::string, ReadError> readWhole(int descriptor);

}  // namespace zipsearch
