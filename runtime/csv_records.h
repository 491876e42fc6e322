#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zipsearch {

// The two dialects of comma-separated values here, each read and written
// in one place: Excel's, for address lists and Japan Post's files (this
// header: CsvReader, csvFieldValue and csvField), and the data files'
// (InputChannel reads them, dataFileField writes a field: input_channel.h).
//
// Comma-separated values as Excel writes and reads them: fields separated
// by commas; a field in double quotes may hold commas, line ends and "" for
// a quote; records end with CR LF, LF or a lone CR; the last may have no
// end. Read as bytes (commas, quotes, CR and LF are never part of another
// character in UTF-8 or code page 932, so a file of either reads alike) or
// as decoded text.

// What makes a field need quotes: a comma, a quote or a line end.
template <typename Char>
inline constexpr Char csvSpecials[] = {Char(','), Char('"'), Char('\r'), Char('\n'), Char(0)};

// One record as the input holds it.
template <typename Char>
struct BasicCsvRecord {
    using View = std::basic_string_view<Char>;
    View text;                 // the record, without its line end
    View lineEnd;              // CR LF, LF, CR, or nothing at the end of the input
    std::int64_t line = 0;     // the line it starts on, from 1
    std::vector<View> fields;  // as written, quotes and all; one, empty, for a blank line
};

// The records of an input, one after another.
template <typename Char>
class BasicCsvReader {
public:
    using View = std::basic_string_view<Char>;

    explicit BasicCsvReader(View input) : input_(input) {}

    // The next record into record (its fields' room reused); false at the
    // end of the input.
    bool next(BasicCsvRecord<Char>& record) {
        if (pos_ >= input_.size()) {
            return false;
        }
        record.fields.clear();
        record.line = line_;
        const std::size_t start = pos_;
        for (;;) {
            const std::size_t fieldStart = pos_;
            if (pos_ < input_.size() && input_[pos_] == Char('"')) {
                skipQuoted();
            }
            while (pos_ < input_.size() && input_[pos_] != Char(',') &&
                   input_[pos_] != Char('\n') && input_[pos_] != Char('\r')) {
                ++pos_;
            }
            record.fields.push_back(input_.substr(fieldStart, pos_ - fieldStart));
            if (pos_ < input_.size() && input_[pos_] == Char(',')) {
                ++pos_;
                continue;
            }
            break;
        }
        record.text = input_.substr(start, pos_ - start);
        const std::size_t end = endOfLineAt(pos_);
        record.lineEnd = input_.substr(pos_, end);
        pos_ += end;
        line_ += end > 0;
        return true;
    }

private:
    // The length of the line end at a place: 2 for CR LF, 1 for LF or a
    // lone CR, 0 for none.
    std::size_t endOfLineAt(std::size_t at) const {
        if (at >= input_.size()) {
            return 0;
        }
        if (input_[at] == Char('\r')) {
            return at + 1 < input_.size() && input_[at + 1] == Char('\n') ? 2 : 1;
        }
        return input_[at] == Char('\n') ? 1 : 0;
    }

    // From an opening quote past its closing quote (or to the end), counting
    // the line ends inside.
    void skipQuoted() {
        for (++pos_; pos_ < input_.size();) {
            if (input_[pos_] == Char('"')) {
                if (pos_ + 1 < input_.size() && input_[pos_ + 1] == Char('"')) {
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return;
            }
            if (const std::size_t end = endOfLineAt(pos_); end > 0) {
                pos_ += end;
                ++line_;
                continue;
            }
            ++pos_;
        }
    }

    View input_;
    std::size_t pos_ = 0;
    std::int64_t line_ = 1;
};

using CsvRecord = BasicCsvRecord<char>;
using CsvReader = BasicCsvReader<char>;

// A field's value: without its quotes, "" as one quote; what follows a
// closing quote is kept, as Excel keeps it.
template <typename Char>
std::basic_string<Char> csvFieldValue(std::basic_string_view<Char> field) {
    if (field.empty() || field.front() != Char('"')) {
        return std::basic_string<Char>(field);
    }
    std::basic_string<Char> value;
    value.reserve(field.size());
    for (std::size_t from = 1;;) {
        const std::size_t quote = field.find(Char('"'), from);
        value.append(field.substr(from, quote - from));
        if (quote == std::basic_string_view<Char>::npos) {
            break;  // no closing quote: the rest is the value
        }
        if (quote + 1 < field.size() && field[quote + 1] == Char('"')) {
            value += Char('"');
            from = quote + 2;
            continue;
        }
        value.append(field.substr(quote + 1));
        break;
    }
    return value;
}

// A field as Excel writes it: quoted where its value holds a comma, a quote
// or a line end, or where asked (a field that replaces a quoted one).
template <typename Char>
std::basic_string<Char> csvField(std::basic_string_view<Char> value, bool quoted = false) {
    if (!quoted && value.find_first_of(std::basic_string_view<Char>(csvSpecials<Char>)) ==
                       std::basic_string_view<Char>::npos) {
        return std::basic_string<Char>(value);
    }
    std::basic_string<Char> field(1, Char('"'));
    for (const Char c : value) {
        field += c;
        if (c == Char('"')) {
            field += c;
        }
    }
    field += Char('"');
    return field;
}

}  // namespace zipsearch
