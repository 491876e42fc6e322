#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "runtime/input_encoding.h"

namespace zipsearch::cli {

// The lines of an input stream, without their line ends (LF or CR LF); the
// last line may lack one. A read error is not the end of the input: it
// throws ReadError, so a folder or a closed descriptor never passes for an
// empty input.
class InputLines {
public:
    // name is what messages call the input.
    InputLines(std::FILE* input, std::string name) : input_(input), name_(std::move(name)) {}
    ~InputLines();
    InputLines(const InputLines&) = delete;
    InputLines& operator=(const InputLines&) = delete;

    // The next line; nothing at the end of the input.
    std::optional<std::string> next();

    // The encoding of the whole input as far as it shows before its first
    // line is read: UTF-8 after a byte-order mark; for a file, the one the
    // first line of its first 64 KiB that reads in only one encoding shows;
    // nothing where that is not known, as for a stream, which shows it only
    // line by line as it is read.
    std::optional<Encoding> encodingAhead();

    struct ReadError {
        std::string message;  // in the user's language, naming the input
    };

private:
    std::FILE* input_;
    std::string name_;
    char* buffer_ = nullptr;
    bool first_ = true;
    bool byteOrderMark_ = false;
    std::size_t capacity_ = 0;
};

}  // namespace zipsearch::cli
