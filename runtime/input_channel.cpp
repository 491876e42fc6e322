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

// Opens a regular file: a folder, a device or a pipe (which could keep a
// search waiting for a writer) is unreadable before it is opened.
std::ifstream openRegularFile(const std::string& path, std::uintmax_t& size) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw failures::fileNotFound(path);
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
        throw failures::fileUnreadable(path);
    }
    size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        throw failures::fileUnreadable(path);
    }
    return file;
}

// Reads the file a piece at a time and decodes each piece as it comes, so
// that its bytes are never held whole: a search touches less memory.
void decodeFile(const std::string& path, TextDecoder& decoder, Text& text) {
    std::uintmax_t size = 0;
    std::ifstream file = openRegularFile(path, size);
    // Every character takes at least one byte: the most the text can need.
    text.reserve(static_cast<std::size_t>(size));
    decoder.restart();
    char buffer[1 << 15];
    std::size_t carried = 0;  // a character cut off at the end of the last piece
    for (bool first = true;; first = false) {
        file.read(buffer + carried, static_cast<std::streamsize>(sizeof buffer - carried));
        if (file.bad()) {
            throw failures::fileUnreadable(path);
        }
        const bool lastPiece = file.eof();
        const std::string_view bytes(buffer, carried + static_cast<std::size_t>(file.gcount()));
        // Editors that save UTF-8 mark it so; decoded as code page 932 it
        // would give garbled names rather than a clear message.
        if (first && bytes.starts_with("\xEF\xBB\xBF")) {
            throw failures::savedAsUtf8(path);
        }
        const TextDecoder::Step step = decoder.decodeSome(bytes, text);
        if (step.badByte || (lastPiece && step.decoded < bytes.size())) {
            throw failures::undecodableBytes(path, lineOfOffset(TextView(text), text.size()));
        }
        if (lastPiece) {
            return;
        }
        carried = bytes.size() - step.decoded;
        std::copy(bytes.begin() + step.decoded, bytes.end(), buffer);
    }
}

}  // namespace

void InputChannel::open(const std::string& path) {
    if (open_) {
        throw failures::channelInUse(path);
    }
    auto text = std::make_unique<Text>();
    decodeFile(path, decoder_, *text);
    data_ = std::move(text);
    path_ = path;
    pos_ = 0;
    line_ = 1;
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

void InputChannel::readLine(std::span<TextView> fields) {
    const std::int64_t recordLine = line_;
    try {
        std::size_t found = 0;
        for (FieldEnd end = FieldEnd::kComma; end == FieldEnd::kComma; ++found) {
            const TextView field = nextField(recordLine, end);
            if (found < fields.size()) {
                fields[found] = field;
            }
            // A short last line with no line end: a file cut off in the
            // middle of a record, rather than a line written wrong.
            if (end == FieldEnd::kFileEnd && found + 1 < fields.size()) {
                throw failures::endsInsideRecord(path_, recordLine);
            }
        }
        if (found != fields.size()) {
            throw failures::wrongFieldCount(path_, recordLine, found, fields.size());
        }
    } catch (...) {
        close();
        throw;
    }
}

TextView InputChannel::nextField(std::int64_t recordLine, FieldEnd& end) {
    skipBlanks();
    Text& data = *data_;
    char32_t* const chars = data.data();
    const std::size_t size = data.size();
    const std::size_t fieldStart = pos_;
    std::size_t fieldEnd = pos_;

    // A quoted field is unquoted in place: its characters move left over its
    // quotes, so the field stays one view into the data.
    const bool quoted = pos_ < size && chars[pos_] == U'"';
    if (quoted) {
        ++pos_;
        for (;;) {
            const std::size_t quote = data.find(U'"', pos_);
            if (quote == Text::npos) {
                throw failures::unterminatedQuote(path_, recordLine);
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
    std::size_t stop = pos_;  // a local, so the scan stays in registers
    while (stop < size && !endsField(chars[stop])) {
        ++stop;
    }
    pos_ = stop;
    std::size_t restEnd = stop;
    while (restEnd > restStart && isBlank(chars[restEnd - 1])) {
        --restEnd;
    }
    fieldEnd =
        quoted ? std::copy(chars + restStart, chars + restEnd, chars + fieldEnd) - chars : restEnd;

    if (pos_ >= size) {
        end = FieldEnd::kFileEnd;
    } else if (chars[pos_] == U',') {
        ++pos_;
        end = FieldEnd::kComma;
    } else {
        consumeLineEnd();
        end = FieldEnd::kLineEnd;
    }
    return TextView(chars + fieldStart, fieldEnd - fieldStart);
}

}  // namespace zipsearch
