#include "cli/record_writer.h"

#include <string>

#include "engine/result_line.h"

namespace zipsearch::cli {

void RecordWriter::putField(std::string_view field) {
    const bool tsv = format_ == Format::kTsv;
    std::size_t plain = 0;  // start of the run not yet written
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c > '\\') {
            continue;  // Japanese text, far above every character escaped
        }
        const char* escape = c == '\r'          ? "\\r"
                             : c == '\n'        ? "\\n"
                             : tsv && c == '\t' ? "\\t"
                             : tsv && c == '\\' ? "\\\\"
                                                : nullptr;
        if (escape != nullptr) {
            out_.put(field.substr(plain, i - plain));
            out_.put(std::string_view(escape));
            plain = i + 1;
        }
    }
    out_.put(field.substr(plain));
}

namespace {

// File text as UTF-8 at out, escaping as putField does for UTF-8 text; out
// has room for three bytes a character (file text is code page 932 decoded,
// all in the Basic Multilingual Plane, so a character takes at most three
// bytes, and an escape two). Returns where the text ends.
char* putFileText(FileTextView text, bool tsv, char* out) {
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n' || (tsv && (c == u'\t' || c == u'\\'))) {
            out[0] = '\\';
            out[1] = c == u'\r' ? 'r' : c == u'\n' ? 'n' : c == u'\t' ? 't' : '\\';
            out += 2;
        } else {
            out = putUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

// Straight into the output's buffer, a piece at a time: every record found
// goes through here.
void RecordWriter::putText(FileTextView text) {
    const bool tsv = format_ == Format::kTsv;
    constexpr std::size_t kPiece = StandardOutput::kMaxRoom / 3;
    for (std::size_t from = 0; from < text.size(); from += kPiece) {
        const FileTextView piece = text.substr(from, kPiece);
        out_.wrote(putFileText(piece, tsv, out_.room(3 * piece.size())));
    }
}

void RecordWriter::write(const ZipRecord& record, std::int64_t queryLine,
                         std::span<const std::string_view> extra) {
    if (queryLine > 0) {
        out_.put(std::to_string(queryLine));
        out_.put('\t');
    }
    if (format_ == Format::kTsv) {
        putText(record.zip);
        for (const FileTextView field : {record.addr1, record.addr2, record.addr3}) {
            out_.put('\t');
            putText(field);
        }
        for (const std::string_view field : extra) {
            out_.put('\t');
            putField(field);
        }
    } else {
        // A result line, as every search writes them, in one piece where it
        // fits the buffer.
        const auto parts = resultLineParts(record);
        std::size_t room = 1;
        for (const FileTextView part : parts) {
            room += 3 * part.size();
        }
        if (room <= StandardOutput::kMaxRoom) {
            char* out = out_.room(room);
            for (const FileTextView part : parts) {
                out = putFileText(part, false, out);
            }
            *out++ = '\n';
            out_.wrote(out);
            return;
        }
        for (const FileTextView part : parts) {
            putText(part);
        }
    }
    out_.put('\n');
}

void RecordWriter::writeEmpty(std::int64_t queryLine, std::span<const std::string_view> extra) {
    out_.put(std::to_string(queryLine));
    out_.put('\t');
    if (format_ == Format::kTsv) {
        out_.put(std::string_view("\t\t\t"));
        for (const std::string_view field : extra) {
            out_.put('\t');
            putField(field);
        }
    }
    out_.put('\n');
}

}  // namespace zipsearch::cli
