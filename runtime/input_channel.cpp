#include "runtime/input_channel.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "runtime/failure.h"

namespace zipsearch {
namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

std::string readWholeFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw failures::fileNotFound(path);
    }
    if (error || status.type() == std::filesystem::file_type::directory) {
        throw failures::fileUnreadable(path);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw failures::fileUnreadable(path);
    }
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        throw failures::fileUnreadable(path);
    }
    return bytes;
}

}  // namespace

void InputChannel::open(const std::string& path) {
    if (open_) {
        throw failures::channelInUse(path);
    }
    const std::string bytes = readWholeFile(path);
    Cp932Decoder::Result decoded = decoder_.decode(bytes);
    if (decoded.badByteOffset) {
        throw failures::undecodableBytes(path, lineOfOffset(bytes, *decoded.badByteOffset));
    }
    data_ = std::move(decoded.text);
    path_ = path;
    pos_ = 0;
    line_ = 1;
    atLineStart_ = true;
    open_ = true;
}

bool InputChannel::atEnd() {
    skipBlankLines();
    return pos_ >= data_.size();
}

void InputChannel::close() {
    open_ = false;
    data_ = Text();
    pos_ = 0;
}

bool InputChannel::atLineEnd() const {
    return pos_ >= data_.size() || data_[pos_] == U'\r' || data_[pos_] == U'\n';
}

void InputChannel::consumeLineEnd() {
    if (pos_ >= data_.size()) {
        return;
    }
    if (data_[pos_] == U'\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == U'\n') {
        ++pos_;
    }
    ++pos_;
    ++line_;
}

void InputChannel::skipBlanks() {
    while (pos_ < data_.size() && isBlank(data_[pos_])) {
        ++pos_;
    }
}

void InputChannel::skipBlankLines() {
    if (!atLineStart_) {
        return;
    }
    for (;;) {
        std::size_t end = pos_;
        while (end < data_.size() && isBlank(data_[end])) {
            ++end;
        }
        if (end >= data_.size() || (data_[end] != U'\r' && data_[end] != U'\n')) {
            return;
        }
        pos_ = end;
        consumeLineEnd();
    }
}

void InputChannel::readField(Text& field, std::int64_t recordLine) {
    skipBlankLines();
    if (atLineStart_ && pos_ >= data_.size()) {
        throw failures::endsInsideRecord(path_, recordLine);
    }
    skipBlanks();
    field.clear();
    if (pos_ < data_.size() && data_[pos_] == U'"') {
        const std::int64_t quoteLine = line_;
        ++pos_;
        for (;;) {
            const std::size_t quote = data_.find(U'"', pos_);
            if (quote == Text::npos) {
                throw failures::unterminatedQuote(path_, quoteLine);
            }
            for (std::size_t i = pos_; i < quote; ++i) {
                line_ += data_[i] == U'\n' || (data_[i] == U'\r' && data_[i + 1] != U'\n');
            }
            field.append(data_, pos_, quote - pos_);
            pos_ = quote + 1;
            if (pos_ < data_.size() && data_[pos_] == U'"') {
                field += U'"';
                ++pos_;
            } else {
                break;
            }
        }
    }
    // Text after a closing quote, or an unquoted field, runs to the separator.
    const std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != U',' && data_[pos_] != U'\r' &&
           data_[pos_] != U'\n') {
        ++pos_;
    }
    std::size_t end = pos_;
    while (end > start && isBlank(data_[end - 1])) {
        --end;
    }
    field.append(data_, start, end - start);

    if (pos_ < data_.size() && data_[pos_] == U',') {
        ++pos_;
        atLineStart_ = false;
    } else {
        consumeLineEnd();
        atLineStart_ = true;
    }
}

}  // namespace zipsearch
