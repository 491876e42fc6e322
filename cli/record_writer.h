#pragma once

#include <cstdint>

#include "cli/command_line.h"
#include "cli/standard_output.h"
#include "lookup/zip_record.h"

namespace zipsearch::cli {

// Writes found records one a line in the format asked for:
//   lines  the window's line form, 〒NNN-NNNN 住所 : and the address;
//   tsv    the code's seven digits, prefecture, municipality and the rest,
//          tab-separated.
// A query's line number, where there is one, comes first, then a tab. No
// field can break a line or add a column: inside a field a line end is
// written \r or \n, and in tsv a tab \t and a backslash \\ as well.
class RecordWriter {
public:
    RecordWriter(StandardOutput& out, Format format) : out_(out), format_(format) {}

    void write(const ZipRecord& record, std::int64_t queryLine = 0);

    // Writes out what was written so far.
    void flush() { out_.flush(); }

private:
    void putField(FileTextView field);

    StandardOutput& out_;
    Format format_;
};

}  // namespace zipsearch::cli
