#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/address_list.h"
#include "engine/engine.h"

namespace zipsearch::engine {

// The records of a list as read, never changed, so that the thread that
// matches them and the one that shows them may share them.
class ListRecords {
public:
    explicit ListRecords(std::string bytes);
    ListRecords(const ListRecords&) = delete;
    ListRecords& operator=(const ListRecords&) = delete;

    std::string_view bytes() const { return bytes_; }
    std::string_view byteOrderMark() const { return byteOrderMarkOf(bytes_); }
    const std::vector<CsvRecord>& records() const { return records_; }
    // The most fields a record has.
    std::size_t widest() const { return widest_; }
    // The encoding the bytes show (see listEncoding).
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

// One of an address's candidates, as a list window offers it.
struct ListCandidate {
    std::string code;     // NNN-NNNN
    std::string address;  // as the data write it, Japan Post's note and all
};

// What matching gave one record of a list.
struct RecordMatch {
    ListedRecord::Kind kind = ListedRecord::Kind::kBlank;
    std::string code;  // the first candidate's, NNN-NNNN
    std::size_t codes = 0;
    AddressStatus status = AddressStatus::kNotFound;
    std::string remainder;  // the part of the address that named no place
    // Every candidate, for a user to choose from, unless the code is decided.
    std::vector<ListCandidate> candidates;
};

// Matches one record of a list as the layout reads it, with a user's
// values in place of its own; nothing, after giving failures the failure,
// when the data cannot be read.
std::optional<RecordMatch> matchRecord(Engine& engine, const CsvRecord& record, bool header,
                                       const ListLayout& layout, Encoding encoding,
                                       const FieldValues& changed, FailureSink& failures);

// Matches one address line as a list window's line box shows it: every
// candidate, even the one of a decided line.
std::optional<RecordMatch> matchLine(Engine& engine, TextView line, FailureSink& failures);

// How many of a list's records have each status; those a user changed (a
// value or a chosen code) are counted once more, as changed by hand.
struct ListCounts : StatusCounts {
    std::size_t changedByHand = 0;
};

// An address list open for work: its records, their matches as they come,
// the codes a user chose and the values a user changed, and the bytes the
// list is written back as (as the command line writes a list: every byte
// read in its place, the fields added or the code column filled).
class ListDocument {
public:
    ListDocument(std::shared_ptr<const ListRecords> records, const ListLayout& layout);

    const std::shared_ptr<const ListRecords>& records() const { return records_; }
    std::size_t size() const { return records_->records().size(); }
    const ListLayout& layout() const { return layout_; }
    // The encoding the list is read in: the layout's, or the one its bytes show.
    Encoding encoding() const { return encoding_; }
    // A new layout forgets every match; the user's changes stay.
    void setLayout(const ListLayout& layout);

    bool isHeader(std::size_t record) const { return layout_.header && record == 0; }
    bool isBlank(std::size_t record) const;
    // A field's value as the user sees it (the user's, where changed); nothing
    // when it is not text in the list's encoding.
    std::optional<std::string> field(std::size_t record, std::size_t column) const;
    // The same, as the list holds it, whatever the user gave.
    std::optional<std::string> ownField(std::size_t record, std::size_t column) const;

    // Null until the record is matched. Records are matched first in the
    // list's order, then again in any.
    const RecordMatch* match(std::size_t record) const;
    void setMatch(std::size_t record, RecordMatch match);
    bool matchedWhole() const { return matches_.size() == size(); }

    const FieldValues& changedFields(std::size_t record) const;
    // The user's value of a field; nothing gives it back its own.
    void setField(std::size_t record, std::size_t column, std::optional<std::string> value);
    const std::optional<std::string>& chosenCode(std::size_t record) const;
    void choose(std::size_t record, std::optional<std::string> code);
    bool changedByHand(std::size_t record) const;

    ListCounts counts() const;
    // The list as it is written back; every record must be matched.
    std::string written() const;

private:
    struct Changes {
        FieldValues fields;
        std::optional<std::string> chosen;
    };
    Changes& changesOf(std::size_t record);
    void forgetIfUnchanged(std::size_t record);

    std::shared_ptr<const ListRecords> records_;
    ListLayout layout_;
    Encoding encoding_;
    std::vector<RecordMatch> matches_;  // of the records from the first on
    std::unordered_map<std::size_t, Changes> changes_;
};

}  // namespace zipsearch::engine
