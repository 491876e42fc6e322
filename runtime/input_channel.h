#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/input_file.h"
#include "runtime/low_characters.h"
#include "runtime/text.h"
#include "runtime/text_decoder.h"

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
// Every failure is a Failure naming the file and, where there is one, the
// line. A failing operation closes the file, and so does the channel's end,
// so no failure leaves it open.
class InputChannel {
public:
    // Decodes through the decoding table, or through the decoder given.
    InputChannel() : InputChannel(std::make_unique<Cp932Decoder>()) {}
    explicit InputChannel(std::unique_ptr<Cp932PieceDecoder> decoder)
        : decoder_(std::move(decoder)) {}

    // Reads and decodes the whole file. Fails when the channel is already in
    // use, the file is missing or unreadable, or it holds bytes that are not
    // code page 932.
    void open(const std::string& path);
    // The same for a file opened earlier, read from its start: what it held
    // then, even if it has since been removed.
    void open(InputFile file);

    bool isOpen() const { return open_; }

    // True when no data remain but blank lines.
    bool atEnd() {
        skipBlankLines();
        return pos_ >= size_;
    }

    // Reads the next record's fields in order into texts, or into views of the
    // decoded file (see release()). Fails, and closes the file, when its line
    // holds another number of fields.
    template <typename... Fields>
    void readRecord(Fields&... fields) {
        skipBlankLines();
        std::array<FileTextView, sizeof...(Fields)> line;
        if (!readPlainLine(line)) {
            readLine(line);
        }
        std::size_t i = 0;
        (assign(fields, line[i++]), ...);
    }

    void close();

    // The decoded file that the views read from it point into.
    const char16_t* text() const { return data_.get(); }

    // Closes the file and hands over its decoded text, which the views read
    // from it point into: a caller that keeps the views keeps this too.
    std::unique_ptr<char16_t[]> release();

    // The line where the next record begins (after atEnd() or readRecord()).
    std::int64_t line() const { return line_; }

    const std::string& path() const { return path_; }

private:
    // The common case in one pass: a whole line of exactly N unquoted fields
    // with no blanks or tabs. Reads nothing and returns false for any other
    // line, which readLine() then takes field by field. Inline and sized at
    // compile time, as every record of a search goes through it.
    template <std::size_t N>
    bool readPlainLine(std::array<FileTextView, N>& fields) {
        const char16_t* const chars = data_.get();
        const std::size_t size = size_;
        if (pos_ >= size) {
            return false;
        }
        std::size_t fieldStart = pos_;
        std::size_t field = 0;
        for (std::size_t block = pos_;; block += kLowCharacterBlock) {
            std::uint32_t stops = lowCharacters(chars + block, size - block);
            for (; stops != 0; stops &= stops - 1) {
                const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(stops));
                const char16_t c = chars[at];  // the text's terminating NUL at its end
                if (c == u',') {
                    if (field + 1 == N) {
                        return false;  // more fields than the record has
                    }
                    fields[field++] = FileTextView(chars + fieldStart, at - fieldStart);
                    fieldStart = at + 1;
                } else if (c == u'\r' || c == u'\n' || at == size) {
                    if (field + 1 != N) {
                        return false;  // fewer fields on the line
                    }
                    fields[field] = FileTextView(chars + fieldStart, at - fieldStart);
                    pos_ = at;
                    consumeLineEnd();
                    return true;
                } else if (c == u'"' || c == u' ' || c == u'\t') {
                    return false;
                }
            }
        }
    }

    // Any line, field by field; fails unless it holds fields.size() fields.
    void readLine(std::span<FileTextView> fields);

    static void assign(FileTextView& field, FileTextView text) { field = text; }
    static void assign(Text& field, FileTextView text) { field.assign(text.begin(), text.end()); }

    enum class FieldEnd { kComma, kLineEnd, kFileEnd };

    // The next field, as a view into the decoded file, and what ended it.
    FileTextView nextField(std::int64_t recordLine, FieldEnd& end);
    void skipBlankLines() {
        // The usual case: the line starts with its first field.
        if (!(pos_ < size_ && data_[pos_] > u' ')) {
            skipBlankLinesFrom();
        }
    }
    void skipBlankLinesFrom();
    void skipBlanks();
    void consumeLineEnd();

    std::unique_ptr<Cp932PieceDecoder> decoder_;
    bool open_ = false;
    std::string path_;
    // The decoded file, ending in a NUL; on the heap, so views survive
    // release().
    std::unique_ptr<char16_t[]> data_;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    std::int64_t line_ = 1;
};

}  // namespace zipsearch
