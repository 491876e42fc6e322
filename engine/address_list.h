#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/answers.h"
#include "engine/customer_barcode.h"
#include "engine/engine.h"
#include "runtime/csv_records.h"
#include "runtime/input_encoding.h"

namespace zipsearch::engine {

// A list of addresses as a spreadsheet saves it (comma-separated values,
// see CsvReader), in UTF-8, with or without a byte-order mark, or in code
// page 932; the address in one field, or in several (prefecture,
// municipality, street, building) read in the list's order.
struct ListLayout {
    std::vector<std::size_t> columns{1};  // of the address, from 1, joined in this order
    bool header = false;                  // the first record names the columns
    Encoding encoding = Encoding::kDetect;
    // A column of the list that holds postal codes, from 1; 0 for none.
    // Its codes check the address's (a cell that is no code is flagged),
    // and its empty cells take a decided code where the list is written
    // back, instead of a code being added.
    std::size_t codeColumn = 0;
    // A column of the list that names the addressee, a company's or a
    // facility's name, from 1; 0 for none. Read after the address, so that
    // an office with a code of its own gets it.
    std::size_t nameColumn = 0;

    bool operator==(const ListLayout&) const = default;
};

// One of an address's candidates, as a list offers it.
struct ListCandidate {
    std::string code;     // NNN-NNNN
    std::string address;  // as the data write it, Japan Post's note and all
    // As an address is written: without the note, and without the words
    // Japan Post writes for no town area (以下に掲載がない場合, 一円,
    // 岡谷市の次に番地がくる場合).
    std::string place;
};

// What matching gave one record of a list: the one record type of every
// face's list.
struct RecordMatch {
    enum class Kind {
        kHeader,    // the first record, naming the columns
        kBlank,     // a blank line: no record, left as it is
        kTooShort,  // fewer fields than the address's last column
        kNotText,   // the address is not text in the list's encoding
        kAddress,   // an address, matched
    };
    Kind kind = Kind::kBlank;
    std::string code;       // the first candidate's, NNN-NNNN; empty when none
    std::size_t codes = 0;  // how many distinct codes the candidates have
    AddressStatus status = AddressStatus::kNotFound;
    std::string rest;  // the part of the address that named no place
    // The address number a customer barcode takes from the rest (see
    // addressNumber).
    std::string addressNumber;
    // How far the first candidate matched.
    address::MatchLevel level = address::MatchLevel::kMunicipality;
    // A decided address (an old name's as it is today) in its parts, as
    // Japan Post writes them: the town area without its note; empty for
    // any other.
    struct Parts {
        std::string prefecture;
        std::string municipality;
        std::string town;
    } parts;
    // The code column's cell holds something that is no postal code (未定,
    // 100-005): the status is then code-differs, whatever the address gave.
    bool notACode = false;
    // Every candidate, for a user to choose from, unless the code is decided.
    std::vector<ListCandidate> candidates;

    // Whether the record counts among the list's addresses (every record
    // but the header and blank lines).
    bool counts() const { return kind != Kind::kHeader && kind != Kind::kBlank; }
};

// The address a record read by an old name has today, or the one a record
// written with a slip was read as, as Japan Post writes it, with the rest
// of the address as written: for a list to take instead of its own. Empty
// for any other record, and where the candidates' codes are several.
std::string revisedAddress(const RecordMatch& match);

// A record's address in its parts, as a list adds them: prefecture,
// municipality, town area and the rest as typed, where the record's code
// is decided (an old name's as it is today); all empty for any other
// record, and for one whose code a user chose, which the parts may not be.
std::array<std::string_view, 4> addressParts(const RecordMatch& match,
                                             const std::optional<std::string>& chosen);

// The customer barcode of a record, with the code a user chose (which a
// person has checked) where there is one; and only why it gets none.
BarcodeData recordBarcode(const RecordMatch& match, const std::optional<std::string>& chosen);
NoBarcode whyNoBarcode(const RecordMatch& match, const std::optional<std::string>& chosen);

// The fields a list may be written back with beyond the code, count and
// status, after them and in this order.
struct AddedColumns {
    bool barcode = false;  // カスタマバーコード: the barcode's data (see BarcodeData)
    // 都道府県, 市区町村, 町域, 番地以降: a decided address in its parts
    // (see RecordMatch::parts), then the rest as typed.
    bool parts = false;

    bool operator==(const AddedColumns&) const = default;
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
    std::size_t corrected = 0;
    std::size_t oldName = 0;

    void count(AddressStatus status);
    std::size_t of(AddressStatus status) const;

private:
    static std::size_t StatusCounts::*counter(AddressStatus status);
};

// Values a user gave a record's fields, by column from 1, in UTF-8.
using FieldValues = std::vector<std::pair<std::size_t, std::string>>;

// The value given to a column; null when none was.
const std::string* valueOf(const FieldValues& values, std::size_t column);

// A field's value as text, from 1: the user's where changed, else the
// record's; empty for a column the record lacks; nothing where it is not
// text in the encoding.
std::optional<Text> fieldText(const CsvRecord& record, std::size_t column, Encoding encoding,
                              const FieldValues& changed = {});

// The values with the column's replaced by value, or taken out for nothing.
FieldValues withValue(FieldValues values, std::size_t column, std::optional<std::string> value);

// A list as read, never changed, so that the thread that matches it and
// the one that shows it may share it: its bytes and their records.
class ListRecords {
public:
    explicit ListRecords(std::string bytes);
    ListRecords(const ListRecords&) = delete;
    ListRecords& operator=(const ListRecords&) = delete;

    std::string_view byteOrderMark() const { return byteOrderMarkOf(bytes_); }
    const std::vector<CsvRecord>& records() const { return records_; }
    // The most fields a record has.
    std::size_t widest() const { return widest_; }
    // The encoding the bytes show (see encodingOf).
    Encoding detectedEncoding() const { return detected_; }
    // The encoding the list is read in with a layout's choice.
    Encoding encodingFor(Encoding given) const {
        return given == Encoding::kDetect ? detected_ : given;
    }

private:
    std::string bytes_;  // its records are views into it
    std::vector<CsvRecord> records_;
    std::size_t widest_ = 0;
    Encoding detected_;
};

// Whether a file can be a list at all: no text a list is saved as holds a
// NUL byte, while a spreadsheet's own file, a picture and UTF-16 text do.
// Every face refuses such a file whole; a record that is not text in the
// list's encoding is only that record's trouble (RecordMatch::Kind::kNotText).
bool holdsListText(std::string_view bytes);

// Which candidates a record's match keeps: none (a list written back needs
// only the first code: the rest of the line, how far it matched and the
// address's parts are not kept either), none but how far the first matched
// and the address number of the rest (a list written back with its
// barcodes), none but those, the rest and the first's address in parts
// (with its addresses in parts), those of an answer not decided (for a user
// to choose from), or every one (a line a user is typing).
enum class Candidates { kNone, kFirstNumber, kFirstAddress, kUndecided, kAll };

// Matches one record of a list as the layout reads it, with a user's
// values in place of its own: the one place that tells a header, a blank
// line, a record too short and one that is not text from an address;
// nothing, after giving failures the failure, when the data cannot be read.
std::optional<RecordMatch> matchRecord(Engine& engine, const CsvRecord& record, bool header,
                                       const ListLayout& layout, Encoding encoding,
                                       const FieldValues& changed, FailureSink& failures,
                                       Candidates keep = Candidates::kUndecided);

// Matches one address line as a list window's line box shows it: every
// candidate, even the one of a decided line.
std::optional<RecordMatch> matchLine(Engine& engine, TextView line, FailureSink& failures);

// The values a user gave a list's records, by record from 0.
using ChangedRecords = std::unordered_map<std::size_t, FieldValues>;

// A run of a list's matched records: their number in the list from 0,
// the records (valid while the batch is handed on) and their matches.
struct MatchedBatch {
    std::size_t first = 0;
    std::span<const CsvRecord> records;
    std::vector<RecordMatch> matches;
};

// Matches every record of a list in order, the header and blank lines too,
// and hands them to take a batch at a time (batchSize records, fewer at the
// end; one empty batch for a list of none), as every face matches a list.
// Stops at once, giving nothing more, when stop is requested. False, after
// giving failures the failure, when the data cannot be read: every record
// after would fail the same way.
bool matchList(Engine& engine, const ListRecords& records, const ListLayout& layout,
               const ChangedRecords& changed, std::size_t batchSize,
               const std::function<void(MatchedBatch)>& take, FailureSink& failures,
               std::stop_token stop = {}, Candidates keep = Candidates::kUndecided);

// The same for a list's bytes, byte-order mark and all, read a batch at a
// time (for a list written back as it is matched, which need not hold
// every record at once), in the layout's encoding or the one its bytes show.
bool matchList(Engine& engine, std::string_view list, const ListLayout& layout,
               std::size_t batchSize, const std::function<void(MatchedBatch)>& take,
               FailureSink& failures, Candidates keep = Candidates::kUndecided);

// The fields a record gets when the list is written back, each after a
// comma, in the list's encoding: the header's names (郵便番号, 候補数,
// 状態); an address's code, count and status (決定, 複数候補, 市区町村のみ,
// 該当なし, 郵便番号相違, or 手動選択 where a user chose the code); for a
// record that could not be matched, no code, 0 and 該当なし; nothing for a
// blank line. With a code column, the first is 見つかった郵便番号 instead:
// the code the address gave where it differs from the column's, else
// nothing. Then the columns added.
std::string addedFields(const RecordMatch& match, const std::optional<std::string>& chosen,
                        Encoding encoding, bool codeAdded = true, AddedColumns added = {});

// The status as a list's users read it (決定, 複数候補, ...).
std::string_view listStatusName(AddressStatus status);

// The shape of a list as its first record gives it: how many fields a
// record has, and, for a list saved here before (its header ending in
// 郵便番号 or 見つかった郵便番号, 候補数, 状態, and the names of the columns
// added, if any), the column from which the fields that save added begin,
// to be replaced, not added again.
struct ListShape {
    std::size_t width = 0;
    std::size_t addedFrom = 0;  // from 1; 0 for none
    AddedColumns added;         // the columns that save added beyond the status
};
ListShape listShape(const CsvRecord& first, bool header, Encoding encoding);

// The code a user chose by hand in a list saved here before (status
// 手動選択): the code saved, or the code column's where the list has one;
// nothing for any other record.
std::optional<std::string> savedChoice(const CsvRecord& record, const ListLayout& layout,
                                       const ListShape& shape, Encoding encoding);

// A record as the list is written back, appended to written, without its
// line end: its fields, as many as the list's width (a shorter record is
// filled with empty ones, a longer keeps its own; the fields a save here
// added before are left out),
// as read, or the user's values in their place (changed, by column from 1,
// in UTF-8), the code column's empty cell filled with the code (or the
// cell replaced by a code chosen by hand), then the added fields. Every
// changed value must be text in the encoding (see encodable).
void writeRecord(std::string& written, const CsvRecord& record, const RecordMatch& match,
                 const std::optional<std::string>& chosen, const ListLayout& layout,
                 Encoding encoding, const ListShape& shape, const FieldValues& changed = {},
                 AddedColumns added = {});

// Whether UTF-8 text can be written in the encoding.
bool encodable(std::string_view utf8, Encoding encoding);

// The address a record of a list gives: its address fields' values joined
// by a blank, then the code column's value where it looks like a postal
// code (so that the line's code checks the address), or word that the cell
// is no code; changed values in place of the record's. Nothing when a field
// is not text in the encoding.
struct ListedAddress {
    enum class Outcome { kAddress, kTooShort, kNotText } outcome = Outcome::kAddress;
    Text line;
    bool notACode = false;  // the code column's cell holds something that is no code
    Text name;              // the name column's value, after the address: no part of its rest
};
ListedAddress listedAddress(const CsvRecord& record, const ListLayout& layout, Encoding encoding,
                            const FieldValues& changed = {});

}  // namespace zipsearch::engine
