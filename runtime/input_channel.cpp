/*
 * Loads a file, checks it whole and then takes its records apart by moving pos_ through the bytes.
 * openBytes() sets up the bytes and the low-byte marks; readRecord() tries the marks first and
 * falls back on readLine(), which calls nextField() until a field does not end in a comma. Fields
 * are views into file_, so they last only as long as its bytes. Line numbers are counted only when
 * asked for, mostly for failures.
 */
#include "runtime/input_channel.h"

#include <algorithm>

#include "runtime/cp932_bytes.h"
#include "runtime/csv_records.h"
#include "runtime/failure.h"
#include "runtime/input_encoding.h"
#include "runtime/prepare_to_write.h"
#include "runtime/text_decoder.h"

namespace zipsearch {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool endsField(char c) {
    return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

void InputChannel::open(const std::string& path) {
    // Tested before the new file is touched, so a refused call leaves the current file open at its
    // place.
    if (open_) {
        throw failures::channelInUse(path);
    }
    InputFile file(path);
    openBytes(path, FileBytes(file, FileBytes::Hold::kMapped));
}

void InputChannel::open(const std::string& path, FileBytes room) {
    if (open_) {
        throw failures::channelInUse(path);
    }
    InputFile file(path);
    openBytes(path, FileBytes(file, std::move(room)));
}

void InputChannel::open(InputFile file) {
    if (open_) {
        throw failures::channelInUse(file.path());
    }
    openBytes(file.path(), FileBytes(file, FileBytes::Hold::kCopied));
}

void InputChannel::openBytes(const std::string& path, FileBytes bytes) {
    const std::string_view text = bytes.view();
    // Editors that save UTF-8 mark it so; read as code page 932 it would
    // give garbled names rather than a clear message.
    if (!byteOrderMarkOf(text).empty()) {
        throw failures::savedAsUtf8(path);
    }
    // Checking every byte marks where the fields can end on the way.
    const std::size_t words = cp932::lowBitWords(text.size());
    auto low = std::make_unique_for_overwrite<std::uint64_t[]>(words);
    prepareToWrite(low.get(), words * sizeof(std::uint64_t));
    if (const std::optional<std::size_t> bad = cp932::checkText(text, low.get())) {
        // lineAt() cannot be used yet, as it counts in file_, which is not set until the checks
        // have passed.
        throw failures::undecodableBytes(path, lineOfOffset(text, *bad));
    }
    // Members change only from here on, so a failed check leaves the channel closed and the bytes
    // are freed with the parameter.
    file_ = std::move(bytes);
    low_ = std::move(low);
    size_ = file_.size();
    path_ = path;
    pos_ = 0;
    countedTo_ = 0;
    countedLines_ = 1;
    open_ = true;
}

void InputChannel::close() {
    // The returned bytes are dropped at once, so fields read as bytes must not be used after this.
    release();
}

FileBytes InputChannel::release() {
    open_ = false;
    low_.reset();
    pos_ = 0;
    size_ = 0;
    return std::move(file_);
}

std::int64_t InputChannel::lineAt(std::size_t offset) {
    if (offset < countedTo_) {
        countedTo_ = 0;
        countedLines_ = 1;
    }
    const std::string_view rest(file_.data() + countedTo_, size_ - countedTo_);
    countedLines_ += lineOfOffset(rest, offset - countedTo_) - 1;
    countedTo_ = offset;
    return countedLines_;
}

void InputChannel::assign(Text& field, std::string_view bytes) {
    // Checked when the file was opened, so every byte decodes.
    field = Cp932Decoder().decode(bytes).text;
}

// Steps over one line end, CR LF as a single one. Callers make sure pos_ stands on a line end, as
// any other byte would be skipped too.
void InputChannel::consumeLineEnd() {
    const char* const data = file_.data();
    if (pos_ >= size_) {
        return;
    }
    if (data[pos_] == '\r' && pos_ + 1 < size_ && data[pos_ + 1] == '\n') {
        ++pos_;
    }
    ++pos_;
}

void InputChannel::skipBlanks() {
    while (pos_ < size_ && isBlank(file_.data()[pos_])) {
        ++pos_;
    }
}

void InputChannel::skipBlankLinesFrom() {
    const char* const data = file_.data();
    for (;;) {
        std::size_t end = pos_;
        while (end < size_ && isBlank(data[end])) {
            ++end;
        }
        if (end >= size_ || (data[end] != '\r' && data[end] != '\n')) {
            return;
        }
        // Blanks are passed only once a line end proves the line blank: in "  \r\n  a" pos_ stops
        // at 4, before the second line's blanks.
        pos_ = end;
        consumeLineEnd();
    }
}

void InputChannel::readLine(std::span<std::string_view> fields) {
    const std::size_t recordStart = pos_;
    try {
        std::size_t found = 0;
        for (FieldEnd end = FieldEnd::kComma; end == FieldEnd::kComma; ++found) {
            const std::string_view field = nextField(recordStart, end);
            // Surplus fields are counted but not stored, so that the message can give the number
            // found.
            if (found < fields.size()) {
                fields[found] = field;
            }
            // A short last line with no line end: a file cut off in the
            // middle of a record, rather than a line written wrong.
            if (end == FieldEnd::kFileEnd && found + 1 < fields.size()) {
                throw failures::endsInsideRecord(path_, lineAt(recordStart));
            }
        }
        // With three fields wanted, "a,b" and a line end comes here with 2 found; the same text at
        // the end of the file has failed above.
        if (found != fields.size()) {
            throw failures::wrongFieldCount(path_, lineAt(recordStart), found, fields.size());
        }
    } catch (...) {
        // The failure already carries its line number, which had to be counted while the bytes
        // were still here.
        close();
        throw;
    }
}

// Leaves pos_ past the separator. Unquoting may rewrite the record's bytes, so a field cannot be
// parsed a second time; recordStart serves only the failure's line.
std::string_view InputChannel::nextField(std::size_t recordStart, FieldEnd& end) {
    skipBlanks();
    char* const data = file_.data();
    const std::size_t size = size_;
    const std::size_t fieldStart = pos_;
    std::size_t fieldEnd = pos_;

    // A quoted field is unquoted in place where it must be: its bytes move
    // left over its quotes, so the field stays one run of the file's bytes.
    const bool quoted = pos_ < size && data[pos_] == '"';
    std::size_t valueStart = fieldStart;
    if (quoted) {
        ++pos_;
        valueStart = pos_;
        fieldEnd = pos_;
        for (;;) {
            const std::size_t quote = std::string_view(data, size).find('"', pos_);
            if (quote == std::string_view::npos) {
                throw failures::unterminatedQuote(path_, lineAt(recordStart));
            }
            // Up to the first doubled quote nothing has to move. In "a""b" the a stays at 1, one
            // quote is written at 2 and b moves from 4 to 3, giving a"b. Copying forward is right
            // for the overlap, as the target lies to the left.
            if (fieldEnd != pos_) {
                std::copy(data + pos_, data + quote, data + fieldEnd);
            }
            fieldEnd += quote - pos_;
            pos_ = quote + 1;
            if (pos_ < size && data[pos_] == '"') {
                data[fieldEnd++] = '"';
                ++pos_;
            } else {
                break;
            }
        }
    }
    // Text after a closing quote, or an unquoted field, runs to the separator.
    const std::size_t restStart = pos_;
    std::size_t stop = pos_;
    // A quote after the field's start is ordinary text here: a"b,c is the two fields a"b and c.
    while (stop < size && !endsField(data[stop])) {
        ++stop;
    }
    pos_ = stop;
    std::size_t restEnd = stop;
    // Stops at restStart, so blanks inside the quotes are kept.
    while (restEnd > restStart && isBlank(data[restEnd - 1])) {
        --restEnd;
    }
    if (!quoted) {
        fieldEnd = restEnd;
    } else if (restEnd > restStart) {
        // Joins the rest to the value over the closing quote: "a"b becomes ab.
        fieldEnd = std::copy(data + restStart, data + restEnd, data + fieldEnd) - data;
    }

    if (pos_ >= size) {
        end = FieldEnd::kFileEnd;
    } else if (data[pos_] == ',') {
        ++pos_;
        // A comma as the file's last byte still promises a field: the next call finds no bytes and
        // returns an empty one with kFileEnd.
        end = FieldEnd::kComma;
    } else {
        consumeLineEnd();
        end = FieldEnd::kLineEnd;
    }
    return std::string_view(data + valueStart, fieldEnd - valueStart);
}

Text dataFileField(TextView value) {
    // Only the blanks the reader drops count; an ideographic space at an end needs no quotes.
    const bool blankAtAnEnd = !value.empty() && (value.front() == U' ' || value.front() == U'\t' ||
                                                 value.back() == U' ' || value.back() == U'\t');
    return csvField(value, blankAtAnEnd);
}

}  // namespace zipsearch
