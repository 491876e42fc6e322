#include "engine/list_document.h"

#include <algorithm>
#include <stdexcept>

#include "engine/result_line.h"

namespace zipsearch::engine {
namespace {

// An address's candidates as a list window offers them.
class CandidateList : public AnswerSink {
public:
    CandidateList(RecordMatch& match, bool keepDecided)
        : match_(match), keepDecided_(keepDecided) {}

    void found(const ZipRecord& record, const AddressDetail* detail) override {
        ListCandidate candidate;
        candidate.code = shownCode(record.zip);
        candidate.address = toUtf8(record.addr1) + toUtf8(record.addr2) + toUtf8(record.addr3);
        if (match_.candidates.empty() && detail != nullptr) {
            match_.code = candidate.code;
            match_.remainder = toUtf8(detail->remainder);
        }
        match_.candidates.push_back(std::move(candidate));
    }
    void addressAnswered(const AddressOutcome& outcome) override {
        match_.status = outcome.status;
        match_.codes = outcome.codes;
        if (outcome.status == AddressStatus::kDecided && !keepDecided_) {
            match_.candidates.clear();
            match_.candidates.shrink_to_fit();
        }
    }

private:
    RecordMatch& match_;
    bool keepDecided_;
};

const FieldValues kNoValues;
const std::optional<std::string> kNoCode;

}  // namespace

ListRecords::ListRecords(std::string bytes)
    : bytes_(std::move(bytes)), detected_(listEncoding(bytes_, Encoding::kDetect)) {
    std::string_view list = bytes_;
    list.remove_prefix(byteOrderMarkOf(list).size());
    CsvReader reader(list);
    for (CsvRecord record; reader.next(record);) {
        widest_ = std::max(widest_, record.fields.size());
        records_.push_back(record);
    }
}

std::optional<RecordMatch> matchRecord(Engine& engine, const CsvRecord& record, bool header,
                                       const ListLayout& layout, Encoding encoding,
                                       const FieldValues& changed, FailureSink& failures) {
    RecordMatch match;
    if (header) {
        match.kind = ListedRecord::Kind::kHeader;
        return match;
    }
    if (record.text.empty()) {
        return match;
    }
    ListedAddress address = listedAddress(record, layout, encoding, changed);
    switch (address.outcome) {
        case ListedAddress::Outcome::kTooShort:
            match.kind = ListedRecord::Kind::kTooShort;
            return match;
        case ListedAddress::Outcome::kNotText:
            match.kind = ListedRecord::Kind::kNotText;
            return match;
        case ListedAddress::Outcome::kAddress:
            break;
    }
    match.kind = ListedRecord::Kind::kAddress;
    CandidateList candidates(match, false);
    if (!engine.run(AddressQuery{std::move(address.line)}, candidates, failures)) {
        return std::nullopt;
    }
    return match;
}

std::optional<RecordMatch> matchLine(Engine& engine, TextView line, FailureSink& failures) {
    RecordMatch match;
    match.kind = ListedRecord::Kind::kAddress;
    CandidateList candidates(match, true);
    if (!engine.run(AddressQuery{Text(line)}, candidates, failures)) {
        return std::nullopt;
    }
    return match;
}

ListDocument::ListDocument(std::shared_ptr<const ListRecords> records, const ListLayout& layout)
    : records_(std::move(records)) {
    setLayout(layout);
}

void ListDocument::setLayout(const ListLayout& layout) {
    layout_ = layout;
    encoding_ = records_->encodingFor(layout.encoding);
    matches_.clear();
}

bool ListDocument::isBlank(std::size_t record) const {
    return !isHeader(record) && records_->records()[record].text.empty();
}

std::optional<std::string> ListDocument::field(std::size_t record, std::size_t column) const {
    if (const std::string* value = valueOf(changedFields(record), column)) {
        return *value;
    }
    return ownField(record, column);
}

std::optional<std::string> ListDocument::ownField(std::size_t record, std::size_t column) const {
    const CsvRecord& csv = records_->records()[record];
    if (column > csv.fields.size()) {
        return std::string();
    }
    const std::optional<Text> text = decodeText(csvFieldValue(csv.fields[column - 1]), encoding_);
    if (!text) {
        return std::nullopt;
    }
    return toUtf8(*text);
}

const RecordMatch* ListDocument::match(std::size_t record) const {
    return record < matches_.size() ? &matches_[record] : nullptr;
}

void ListDocument::setMatch(std::size_t record, RecordMatch match) {
    if (record < matches_.size()) {
        matches_[record] = std::move(match);
    } else if (record == matches_.size()) {
        matches_.push_back(std::move(match));
    } else {
        throw std::logic_error("a list's records are matched first in order");
    }
}

const FieldValues& ListDocument::changedFields(std::size_t record) const {
    const auto found = changes_.find(record);
    return found == changes_.end() ? kNoValues : found->second.fields;
}

ListDocument::Changes& ListDocument::changesOf(std::size_t record) {
    return changes_[record];
}

void ListDocument::forgetIfUnchanged(std::size_t record) {
    const auto found = changes_.find(record);
    if (found != changes_.end() && found->second.fields.empty() && !found->second.chosen) {
        changes_.erase(found);
    }
}

void ListDocument::setField(std::size_t record, std::size_t column,
                            std::optional<std::string> value) {
    FieldValues& fields = changesOf(record).fields;
    fields = withValue(std::move(fields), column, std::move(value));
    forgetIfUnchanged(record);
}

const std::optional<std::string>& ListDocument::chosenCode(std::size_t record) const {
    const auto found = changes_.find(record);
    return found == changes_.end() ? kNoCode : found->second.chosen;
}

void ListDocument::choose(std::size_t record, std::optional<std::string> code) {
    changesOf(record).chosen = std::move(code);
    forgetIfUnchanged(record);
}

bool ListDocument::changedByHand(std::size_t record) const {
    return changes_.contains(record);
}

ListCounts ListDocument::counts() const {
    ListCounts counts;
    for (std::size_t record = 0; record < size(); ++record) {
        const RecordMatch* matched = match(record);
        if (matched == nullptr || matched->kind == ListedRecord::Kind::kHeader ||
            matched->kind == ListedRecord::Kind::kBlank) {
            continue;
        }
        counts.count(matched->status);
        counts.changedByHand += changedByHand(record);
    }
    return counts;
}

std::string ListDocument::written() const {
    std::string written(records_->byteOrderMark());
    for (std::size_t record = 0; record < size(); ++record) {
        const CsvRecord& csv = records_->records()[record];
        const RecordMatch& matched = matches_[record];
        ListedRecord listed{csv, matched.kind, matched.code, matched.codes, matched.status};
        if (const std::optional<std::string>& chosen = chosenCode(record)) {
            listed.code = *chosen;
            listed.chosenByHand = true;
        }
        written += writtenRecord(listed, layout_, encoding_, changedFields(record));
        written += csv.lineEnd;
    }
    return written;
}

}  // namespace zipsearch::engine
