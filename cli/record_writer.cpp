#include "cli/record_writer.h"

#include <string>
#include <type_traits>

#include "lookup/result_line.h"

namespace zipsearch::cli {

template <typename Char>
void RecordWriter::putField(std::basic_string_view<Char> field) {
    const bool tsv = format_ == Format::kTsv;
    std::size_t plain = 0;  // start of the run not yet written
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(field[i]);
        if (c > u'\\') {
            continue;  // Japanese text, far above every character escaped
        }
        const char* escape = c == u'\r'          ? "\\r"
                             : c == u'\n'        ? "\\n"
                             : tsv && c == u'\t' ? "\\t"
                             : tsv && c == u'\\' ? "\\\\"
                                                 : nullptr;
        if (escape != nullptr) {
            out_.put(field.substr(plain, i - plain));
            out_.put(std::string_view(escape));
            plain = i + 1;
        }
    }
    out_.put(field.substr(plain));
}

void RecordWriter::write(const ZipRecord& record, std::int64_t queryLine,
                         std::span<const std::string_view> extra) {
    if (queryLine > 0) {
        out_.put(std::to_string(queryLine));
        out_.put('\t');
    }
    if (format_ == Format::kTsv) {
        putField(record.zip);
        for (const FileTextView field : {record.addr1, record.addr2, record.addr3}) {
            out_.put('\t');
            putField(field);
        }
        for (const std::string_view field : extra) {
            out_.put('\t');
            putField(field);
        }
    } else {
        for (const FileTextView part : resultLineParts(record)) {
            putField(part);
        }
    }
    out_.put('\n');
}

}  // namespace zipsearch::cli
