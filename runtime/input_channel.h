#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/file_bytes.h"
#include "runtime/input_file.h"
#include "runtime/text.h"

namespace zipsearch {

// Sequential input of comma-separated code page 932 text, one file at a time.
//
// A record is one line: its fields are separated by commas, and the line
// ends with CR LF, a lone LF, a lone CR or the end of the file. A field in
// double quotes may hold commas and line ends, and "" inside it stands for
// one quote. Blanks and tabs around a field are dropped; other spaces, such
// as the ideographic space, belong to the field. Blank lines between records
// are skipped, so a hand-edited file with an extra line end reads the same.
//
// The file is checked whole when it is opened, and then read as it is
// stored: a field is read as its bytes, and decoded only when it is asked for
// as text. Every character that ends or quotes a field is a byte of its own
// in code page 932, never part of a pair, so the fields are found in the
// bytes.
//
// Every failure is a Failure naming the file and, where there is one, the
// line. A failing operation closes the file, and so does the channel's end,
// so no failure leaves it open.
class InputChannel {
public:
    // Maps the file and checks that it is code page 932 text. Fails when the
    // channel is already in use, the file is missing or unreadable, or it
    // holds bytes that are not code page 932.
    void open(const std::string& path);
    // The same, read into the memory of a file read before (see FileBytes).
    void open(const std::string& path, FileBytes room);
    // The same for a file opened earlier, read from its start: what it held
    // then, even if it has since been removed. Its bytes are copied, as a
    // run that keeps them may last while the file is edited.
    void open(InputFile file);

    bool isOpen() const { return open_; }

    // True when no data remain but blank lines.
    bool atEnd() {
        skipBlankLines();
        return pos_ >= size_;
    }

    // Reads the next record's fields in order into texts, or as their bytes
    // in the file (see release()). Fails, and closes the file, when its line
    // holds another number of fields.
    template <typename... Fields>
    void readRecord(Fields&... fields) {
        skipBlankLines();
        std::array<std::string_view, sizeof...(Fields)> line;
        LowBytes low(low_.get(), pos_);
        if (!readPlainFields(low, line)) {
            readLine(line);
        }
        std::size_t i = 0;
        (assign(fields, line[i++]), ...);
    }

    // Reads records of N plain fields (see readPlainFields) one after another
    // as their bytes, handing each to take with the offset where it begins,
    // up to the end of the file or the first line that is not plain, which
    // readRecord() then reads: the fast way through a file of many records.
    template <std::size_t N, typename Take>
    void readPlainRecords(Take take);

    void close();

    // The file's bytes, which the fields read as bytes point into.
    const char* bytes() const { return file_.data(); }

    // Closes the file and hands over its bytes: a caller that keeps fields
    // read as bytes keeps these too.
    FileBytes release();

    // Where the next record begins (after atEnd() or readRecord()), as an
    // offset in the file and as a line.
    std::size_t offset() const { return pos_; }
    std::int64_t line() { return lineAt(pos_); }
    // The line that holds the byte at offset, counted as line ends go: from
    // the last offset asked for when this one lies beyond it, so that asking
    // for each record's line in turn reads the file once.
    std::int64_t lineAt(std::size_t offset);

    const std::string& path() const { return path_; }

private:
    // What a low byte does on a plain line, looked up: every mark is one.
    enum Stop : unsigned char { kInField, kComma, kLineEnd, kNotPlain };
    static constexpr std::array<Stop, ',' + 1> kStops = [] {
        std::array<Stop, ',' + 1> stops{};
        stops[','] = kComma;
        stops['\r'] = kLineEnd;
        stops['\n'] = kLineEnd;
        stops['"'] = kNotPlain;
        stops[' '] = kNotPlain;
        stops['\t'] = kNotPlain;
        return stops;
    }();

    // The places of the low bytes the check marked, in order, from a place
    // on.
    class LowBytes {
    public:
        LowBytes(const std::uint64_t* words, std::size_t from)
            : words_(words),
              word_(from / 64),
              bits_(words[word_] & (~std::uint64_t{0} << (from % 64))) {}

        std::size_t next() {
            while (bits_ == 0) {
                bits_ = words_[++word_];
            }
            const std::size_t place =
                word_ * 64 + static_cast<std::size_t>(std::countr_zero(bits_));
            bits_ &= bits_ - 1;
            return place;
        }

    private:
        const std::uint64_t* words_;
        std::size_t word_;
        std::uint64_t bits_;
    };

    // The common case in one pass: the line at pos_ as N fields, each plain
    // or in quotes with no quote inside, with no blanks or tabs around them.
    // Every separator and quote is a marked low byte, so the line is read by
    // going from mark to mark, past marks of other low bytes in a field and
    // past commas and line ends inside quotes; low stands at pos_ and moves
    // on with it. Reads nothing and returns false for any other line, which
    // readLine() then takes field by field. Inline and sized at compile time,
    // as every record of a search goes through it.
    template <std::size_t N>
    bool readPlainFields(LowBytes& low, std::array<std::string_view, N>& fields) {
        const char* const data = file_.data();
        const std::size_t size = size_;
        std::size_t at = pos_;
        if (at >= size) {
            return false;
        }
        const auto kindAt = [&](std::size_t place) {
            return place < size ? kStops[static_cast<unsigned char>(data[place])] : kLineEnd;
        };
        LowBytes marks = low;
        std::size_t mark = at;
        for (std::size_t field = 0; field < N; ++field) {
            if (at < size && data[at] == '"') {
                marks.next();  // the opening quote
                do {
                    mark = marks.next();
                } while (mark < size && data[mark] != '"');
                if (mark >= size) {
                    return false;  // no closing quote: the general way says so
                }
                const std::size_t close = mark;
                mark = marks.next();
                // A quote doubled inside, or text after the closing quote.
                if (mark != close + 1) {
                    return false;
                }
                fields[field] = std::string_view(data + at + 1, close - at - 1);
            } else {
                do {
                    mark = marks.next();
                } while (kindAt(mark) == kInField);
                fields[field] = std::string_view(data + at, std::min(mark, size) - at);
            }
            if (kindAt(mark) != (field + 1 == N ? kLineEnd : kComma)) {
                return false;  // another number of fields, or not plain
            }
            at = mark + 1;
        }
        if (mark < size && data[mark] == '\r' && at < size && data[at] == '\n') {
            marks.next();
            ++at;
        }
        pos_ = std::min(at, size);
        low = marks;
        return true;
    }

    // Any line, field by field; fails unless it holds fields.size() fields.
    void readLine(std::span<std::string_view> fields);

    static void assign(std::string_view& field, std::string_view bytes) { field = bytes; }
    static void assign(Text& field, std::string_view bytes);

    enum class FieldEnd { kComma, kLineEnd, kFileEnd };

    // The next field, as its bytes in the file, and what ended it.
    std::string_view nextField(std::size_t recordStart, FieldEnd& end);
    void skipBlankLines() {
        // The usual case: the line starts with its first field.
        if (!(pos_<size_&& static_cast<unsigned char>(file_.data()[pos_])> ' ')) {
            skipBlankLinesFrom();
        }
    }
    void skipBlankLinesFrom();
    void skipBlanks();
    void consumeLineEnd();
    // Checks a file's bytes and reads from them.
    void openBytes(const std::string& path, FileBytes bytes);

    bool open_ = false;
    std::string path_;
    FileBytes file_;
    // Bit i set where the byte at i lies at or below ",", and past the end.
    std::unique_ptr<std::uint64_t[]> low_;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    std::size_t countedTo_ = 0;  // lines are counted up to here
    std::int64_t countedLines_ = 1;
};

template <std::size_t N, typename Take>
void InputChannel::readPlainRecords(Take take) {
    LowBytes low(low_.get(), pos_);
    std::array<std::string_view, N> fields;
    for (std::size_t start = pos_; readPlainFields(low, fields); start = pos_) {
        take(fields, start);
    }
}

// A field as InputChannel reads it back, the data files' dialect: quoted
// when it holds a comma, a quote or a line end, or blanks at its ends,
// which the reader would otherwise drop.
Text dataFileField(TextView value);

}  // namespace zipsearch
