#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/answers.h"
#include "engine/engine.h"
#include "runtime/csv_records.h"
#include "runtime/input_encoding.h"

namespace zipsearch::engine {

// A list of addresses as a spreadsheet saves it (comma-separated values,
// see CsvReader), in UTF-8, with or without a byte-order mark, or in code
// page 932; the address in one field, or in several (prefecture,
// municipality, street, building) read in the list's order.
struct ListLayout {
    std::vector<std::size_t> columns{1};  // of the address, from 1, ascending
    bool header = false;                  // the first record names the columns
    Encoding encoding = Encoding::kDetect;
    // A column of the list that holds postal codes, from 1; 0 for none.
    // Its codes check the address's, and its empty cells are filled where
    // the list is written back, instead of a code being added.
    std::size_t codeColumn = 0;

    bool operator==(const ListLayout&) const = default;
};

// One record of a list, as matched.
struct ListedRecord {
    enum class Kind {
        kHeader,    // the first record, naming the columns
        kBlank,     // a blank line: no record, left as it is
        kTooShort,  // fewer fields than the address's column
        kNotText,   // the address is not text in the list's encoding
        kAddress,   // an address, matched
    };
    const CsvRecord& record;
    Kind kind;
    std::string code;       // the first candidate's, NNN-NNNN; empty when none
    std::size_t codes = 0;  // how many distinct codes the candidates have
    AddressStatus status = AddressStatus::kNotFound;
    bool chosenByHand = false;  // the code is the one a user chose among the candidates
};

// How many of a list's records there are, and of each status (blank lines
// and the header not counted).
struct StatusCounts {
    std::size_t records = 0;
    std::size_t decided = 0;
    std::size_t ambiguous = 0;
    std::size_t municipality = 0;
    std::size_t notFound = 0;
    std::size_t codeDiffers = 0;

    void count(AddressStatus status);
};

struct ListSummary : StatusCounts {
    Encoding encoding = Encoding::kUtf8;  // the one the list was read in
    bool guessed = false;                 // chosen by the program, not given
};

// Values a user gave a record's fields, by column from 1, in UTF-8.
using FieldValues = std::vector<std::pair<std::size_t, std::string>>;

// The value given to a column; null when none was.
const std::string* valueOf(const FieldValues& values, std::size_t column);

// The values with the column's replaced by value, or taken out for nothing.
FieldValues withValue(FieldValues values, std::size_t column, std::optional<std::string> value);

// The byte-order mark a list begins with, or nothing.
std::string_view byteOrderMarkOf(std::string_view list);

// The encoding a list is read in: the one given, else UTF-8 after a
// byte-order mark or where the whole list is valid UTF-8, else code page 932.
Encoding listEncoding(std::string_view list, Encoding given);

// Matches each address of the list through the engine, handing every record
// to take in order (the header and blank lines too); nothing, after giving
// failures the failure, when the data cannot be read.
std::optional<ListSummary> matchAddressList(Engine& engine, std::string_view list,
                                            const ListLayout& layout,
                                            const std::function<void(const ListedRecord&)>& take,
                                            FailureSink& failures);

// The fields a record gets when the list is written back, each after a
// comma, in the list's encoding: the header's names (郵便番号, 候補数,
// 状態); an address's code, count and status (決定, 複数候補, 市区町村のみ,
// 該当なし, 郵便番号相違, or 手動選択 for a code a user chose); for a
// record that could not be matched, no code, 0 and 該当なし; nothing for a
// blank line. With a code column, the code is not added.
std::string addedFields(const ListedRecord& listed, Encoding encoding, bool codeAdded = true);

// The status as a list's users read it (決定, 複数候補, ...).
std::string_view listStatusName(AddressStatus status);

// A record as the list is written back, without its line end: its fields
// as read, or the user's values in their place (changed, by column from 1,
// in UTF-8), the code column's empty cell filled with the code (or the
// cell replaced by a code chosen by hand), then the added fields. Every
// changed value must be text in the encoding (see encodable).
std::string writtenRecord(const ListedRecord& listed, const ListLayout& layout, Encoding encoding,
                          const FieldValues& changed = {});

// Whether UTF-8 text can be written in the encoding.
bool encodable(std::string_view utf8, Encoding encoding);

// The address a record of a list gives: its address fields' values joined
// by a blank, then the code column's value where it looks like a postal
// code (so that the line's code checks the address); changed values in
// place of the record's. Nothing when a field is not text in the encoding.
struct ListedAddress {
    enum class Outcome { kAddress, kTooShort, kNotText } outcome = Outcome::kAddress;
    Text line;
};
ListedAddress listedAddress(const CsvRecord& record, const ListLayout& layout, Encoding encoding,
                            const FieldValues& changed = {});

}  // namespace zipsearch::engine
