#include "runtime/input_channel.h"

#include <algorithm>

#include "runtime/failure.h"
#include "runtime/prepare_to_write.h"

namespace zipsearch {
namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Reads the file a piece at a time and decodes each piece as it comes,
// straight into the text the records will point into, so that its bytes are
// never held whole: a search touches less memory.
std::unique_ptr<char16_t[]> decodeFile(InputFile& file, Cp932PieceDecoder& decoder,
                                       std::size_t& length) {
    const std::string& path = file.path();
    const std::uint64_t size = file.size();
    // Every character takes at least one byte: the most the text can need,
    // and one more for the NUL that ends it. Left uninitialised, as the
    // decoder writes every character the text keeps.
    auto text = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(size) + 1);
    length = 0;
    decoder.restart();
    char buffer[1 << 15];
    std::size_t carried = 0;  // a character cut off at the end of the last piece
    for (bool first = true;; first = false) {
        const std::size_t room = sizeof buffer - carried;
        const std::size_t filled = file.read(buffer + carried, room);
        const bool lastPiece = filled < room;
        const std::string_view bytes(buffer, carried + filled);
        // Editors that save UTF-8 mark it so; decoded as code page 932 it
        // would give garbled names rather than a clear message.
        if (first && bytes.starts_with("\xEF\xBB\xBF")) {
            throw failures::savedAsUtf8(path);
        }
        // A file that grew since its size was taken is read as far as its
        // size went.
        const std::string_view fits = bytes.substr(0, static_cast<std::size_t>(size) - length);
        prepareToWrite(text.get() + length, fits.size() * sizeof(char16_t));
        const TextDecoder::Step step = decoder.decodeSome(fits, text.get() + length);
        length += step.written;
        if (step.badByte || (lastPiece && step.decoded < fits.size())) {
            throw failures::undecodableBytes(
                path, lineOfOffset(FileTextView(text.get(), length), length));
        }
        if (lastPiece || fits.size() < bytes.size()) {
            text[length] = u'\0';
            return text;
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
    open(InputFile(path));
}

void InputChannel::open(InputFile file) {
    if (open_) {
        throw failures::channelInUse(file.path());
    }
    data_ = decodeFile(file, *decoder_, size_);
    path_ = file.path();
    pos_ = 0;
    line_ = 1;
    open_ = true;
}

void InputChannel::close() {
    release();
}

std::unique_ptr<char16_t[]> InputChannel::release() {
    open_ = false;
    pos_ = 0;
    size_ = 0;
    return std::move(data_);
}

void InputChannel::consumeLineEnd() {
    const char16_t* const data = data_.get();
    if (pos_ >= size_) {
        return;
    }
    if (data[pos_] == u'\r' && data[pos_ + 1] == u'\n') {
        ++pos_;
    }
    ++pos_;
    ++line_;
}

void InputChannel::skipBlanks() {
    while (pos_ < size_ && isBlank(data_[pos_])) {
        ++pos_;
    }
}

void InputChannel::skipBlankLinesFrom() {
    const char16_t* const data = data_.get();
    for (;;) {
        std::size_t end = pos_;
        while (end < size_ && isBlank(data[end])) {
            ++end;
        }
        if (end >= size_ || (data[end] != u'\r' && data[end] != u'\n')) {
            return;
        }
        pos_ = end;
        consumeLineEnd();
    }
}

namespace {

bool endsField(char16_t c) {
    return c == u',' || c == u'\r' || c == u'\n';
}

}  // namespace

void InputChannel::readLine(std::span<FileTextView> fields) {
    const std::int64_t recordLine = line_;
    try {
        std::size_t found = 0;
        for (FieldEnd end = FieldEnd::kComma; end == FieldEnd::kComma; ++found) {
            const FileTextView field = nextField(recordLine, end);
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

FileTextView InputChannel::nextField(std::int64_t recordLine, FieldEnd& end) {
    skipBlanks();
    char16_t* const chars = data_.get();
    const std::size_t size = size_;
    const std::size_t fieldStart = pos_;
    std::size_t fieldEnd = pos_;

    // A quoted field is unquoted in place: its characters move left over its
    // quotes, so the field stays one view into the data.
    const bool quoted = pos_ < size && chars[pos_] == u'"';
    if (quoted) {
        ++pos_;
        for (;;) {
            const std::size_t quote = FileTextView(chars, size).find(u'"', pos_);
            if (quote == FileTextView::npos) {
                throw failures::unterminatedQuote(path_, recordLine);
            }
            for (std::size_t i = pos_; i < quote; ++i) {
                line_ += chars[i] == u'\n' || (chars[i] == u'\r' && chars[i + 1] != u'\n');
            }
            fieldEnd = std::copy(chars + pos_, chars + quote, chars + fieldEnd) - chars;
            pos_ = quote + 1;
            if (pos_ < size && chars[pos_] == u'"') {
                chars[fieldEnd++] = u'"';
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
    } else if (chars[pos_] == u',') {
        ++pos_;
        end = FieldEnd::kComma;
    } else {
        consumeLineEnd();
        end = FieldEnd::kLineEnd;
    }
    return FileTextView(chars + fieldStart, fieldEnd - fieldStart);
}

}  // namespace zipsearch
