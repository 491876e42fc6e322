#include "runtime/input_channel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    if (error || status.type() != std::filesystem::file_type::regular) {
        throw failures::fileUnreadable(path);  // a folder, a device, no access
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        throw failures::fileUnreadable(path);
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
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
    // Editors that save UTF-8 mark it so; decoded as code page 932 it would
    // give garbled names rather than a clear message.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        throw failures::savedAsUtf8(path);
    }
    TextDecoder::Result decoded = decoder_.decode(bytes);
    if (decoded.badByteOffset) {
        throw failures::undecodableBytes(path, lineOfOffset(bytes, *decoded.badByteOffset));
    }
    data_ = std::make_unique<Text>(std::move(decoded.text));
    path_ = path;
    pos_ = 0;
    line_ = 1;
    atLineStart_ = true;
    open_ = true;
}

void InputChannel::close() {
    release();
}

std::unique_ptr<const Text> InputChannel::release() {
    open_ = false;
    pos_ = 0;
    return std::move(data_);
}

void InputChannel::consumeLineEnd() {
    const Text& data = *data_;
    if (pos_ >= data.size()) {
        return;
    }
    if (data[pos_] == U'\r' && pos_ + 1 < data.size() && data[pos_ + 1] == U'\n') {
        ++pos_;
    }
    ++pos_;
    ++line_;
}

void InputChannel::skipBlanks() {
    const Text& data = *data_;
    while (pos_ < data.size() && isBlank(data[pos_])) {
        ++pos_;
    }
}

void InputChannel::skipBlankLinesFrom() {
    const Text& data = *data_;
    for (;;) {
        std::size_t end = pos_;
        while (end < data.size() && isBlank(data[end])) {
            ++end;
        }
        if (end >= data.size() || (data[end] != U'\r' && data[end] != U'\n')) {
            return;
        }
        pos_ = end;
        consumeLineEnd();
    }
}

namespace {

bool endsField(char32_t c) {
    return c == U',' || c == U'\r' || c == U'\n';
}

}  // namespace

TextView InputChannel::nextField(std::int64_t recordLine) {
    skipBlankLines();
    Text& data = *data_;
    if (atLineStart_ && pos_ >= data.size()) {
        throw failures::endsInsideRecord(path_, recordLine);
    }
    skipBlanks();
    char32_t* const chars = data.data();
    const std::size_t size = data.size();
    const std::size_t fieldStart = pos_;
    std::size_t fieldEnd = pos_;

    // A quoted field is unquoted in place: its characters move left over its
    // quotes, so the field stays one view into the data.
    const bool quoted = pos_ < size && chars[pos_] == U'"';
    if (quoted) {
        const std::int64_t quoteLine = line_;
        ++pos_;
        for (;;) {
            const std::size_t quote = data.find(U'"', pos_);
            if (quote == Text::npos) {
                throw failures::unterminatedQuote(path_, quoteLine);
            }
            for (std::size_t i = pos_; i < quote; ++i) {
                line_ += chars[i] == U'\n' || (chars[i] == U'\r' && chars[i + 1] != U'\n');
            }
            fieldEnd = std::copy(chars + pos_, chars + quote, chars + fieldEnd) - chars;
            pos_ = quote + 1;
            if (pos_ < size && chars[pos_] == U'"') {
                chars[fieldEnd++] = U'"';
                ++pos_;
            } else {
                break;
            }
        }
    }
    // Text after a closing quote, or an unquoted field, runs to the separator.
    const std::size_t restStart = pos_;
    std::size_t end = pos_;  // a local, so the scan stays in registers
    while (end < size && !endsField(chars[end])) {
        ++end;
    }
    pos_ = end;
    std::size_t restEnd = end;
    while (restEnd > restStart && isBlank(chars[restEnd - 1])) {
        --restEnd;
    }
    fieldEnd =
        quoted ? std::copy(chars + restStart, chars + restEnd, chars + fieldEnd) - chars : restEnd;

    if (pos_ < size && chars[pos_] == U',') {
        ++pos_;
        atLineStart_ = false;
    } else {
        consumeLineEnd();
        atLineStart_ = true;
    }
    return TextView(chars + fieldStart, fieldEnd - fieldStart);
}

}  // namespace zipsearch
