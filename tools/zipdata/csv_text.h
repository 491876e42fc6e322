#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/csv_records.h"
#include "runtime/text.h"

namespace zipsearch::zipdata {

// Japan Post's CSV files as text: UTF-8 when they decode as UTF-8 (a
// byte-order mark dropped), otherwise code page 932; fails naming the line
// of a byte that is neither.
Text decodeCsvText(const std::string& path, std::string_view bytes);

// Hands each record of CSV text that is not a blank line to take, its
// fields' values (see CsvReader) and the number of the line it starts on.
template <typename Take>
void eachCsvRecord(TextView text, Take take) {
    BasicCsvReader<char32_t> reader(text);
    BasicCsvRecord<char32_t> record;
    std::vector<Text> fields;
    while (reader.next(record)) {
        if (record.text.empty()) {
            continue;
        }
        fields.clear();
        for (const TextView field : record.fields) {
            fields.push_back(csvFieldValue(field));
        }
        take(fields, record.line);
    }
}

}  // namespace zipsearch::zipdata
