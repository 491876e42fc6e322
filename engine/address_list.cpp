#include "engine/address_list.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/result_line.h"
#include "runtime/cp932_encoder.h"
#include "runtime/postal_code.h"

namespace zipsearch::engine {
namespace {

// A record's town area as an address writes it (see ListCandidate::place);
// for an office with a code of its own, the town area its address begins
// with (大手町 of 大手町２－３－１【日本郵便　株式会社】).
FileTextView writtenTown(const ZipRecord& record) {
    if (const std::size_t name = record.addr3.find(u'【'); name != FileTextView::npos) {
        const FileTextView address = record.addr3.substr(0, name);
        return address.substr(0, address.find_first_of(u"0123456789０１２３４５６７８９"));
    }
    FileTextView town = record.addr3.substr(0, record.addr3.find(u'（'));
    if (town.find(u"以下に掲載がない場合") != FileTextView::npos) {
        return {};
    }
    if (const std::u16string_view follows = u"の次に番地がくる場合"; town.ends_with(follows)) {
        town.remove_suffix(follows.size());
        return record.addr2.ends_with(town) ? FileTextView() : town;
    }
    if (const std::u16string_view whole = u"一円"; town.ends_with(whole)) {
        town.remove_suffix(whole.size());
        return record.addr2.ends_with(town) ? FileTextView() : town;
    }
    return town;
}

// An address's candidates as a list shows them: the first one's code, how
// far it matched, its parts where decided and the rest of the line (without
// the name read after the address), and the candidates asked for.
class CandidateList : public AnswerSink {
public:
    CandidateList(RecordMatch& match, Candidates keep, TextView name = {})
        : match_(match), keep_(keep), name_(name) {}

    void found(const ZipRecord& record, const AddressDetail* detail) override {
        if (first_ && detail != nullptr && keep_ != Candidates::kNone) {
            takeFirst(record, *detail);
        }
        first_ = false;
        if (keep_ == Candidates::kNone || keep_ == Candidates::kFirstNumber ||
            keep_ == Candidates::kFirstAddress) {
            if (match_.code.empty()) {
                match_.code = shownCode(record.zip);
            }
            return;
        }
        ListCandidate candidate;
        candidate.code = shownCode(record.zip);
        candidate.address = toUtf8(record.addr1) + toUtf8(record.addr2) + toUtf8(record.addr3);
        candidate.place = toUtf8(record.addr1) + toUtf8(record.addr2) + toUtf8(writtenTown(record));
        match_.candidates.push_back(std::move(candidate));
    }
    void addressAnswered(const AddressOutcome& outcome) override {
        match_.status = outcome.status;
        match_.codes = outcome.codes;
        if (outcome.status == AddressStatus::kDecided && keep_ == Candidates::kUndecided) {
            match_.candidates.clear();
            match_.candidates.shrink_to_fit();
        }
    }

private:
    void takeFirst(const ZipRecord& record, const AddressDetail& detail) {
        match_.code = shownCode(record.zip);
        match_.level = detail.level;
        TextView rest = detail.rest;
        if (!name_.empty() && rest.ends_with(name_)) {
            rest.remove_suffix(name_.size());
            rest = rest.substr(0, rest.find_last_not_of(U" \t\u3000") + 1);
        }
        match_.addressNumber = addressNumber(rest);
        if (keep_ == Candidates::kFirstNumber) {
            return;
        }
        match_.rest = toUtf8(rest);
        if (isDecided(detail.status)) {
            match_.parts = {toUtf8(record.addr1), toUtf8(record.addr2),
                            toUtf8(writtenTown(record))};
        }
    }

    RecordMatch& match_;
    Candidates keep_;
    TextView name_;
    bool first_ = true;
};

// A value that reads as a whole postal code, as the line reader reads one:
// seven digits of either width, with or without 〒 and any dash a keyboard
// or an input method gives.
bool looksLikeCode(TextView value) {
    const std::optional<std::u16string> digits = codeQuery(value);
    return digits && digits->size() == 7;
}

// The names of the fields a list is written back with, and the status of a
// code a user chose: what a list saved here is known by again.
constexpr std::string_view kCodeName = "郵便番号";
constexpr std::string_view kFoundCodeName = "見つかった郵便番号";
constexpr std::string_view kCountName = "候補数";
constexpr std::string_view kStatusName = "状態";
constexpr std::string_view kChosenByHand = "手動選択";
constexpr std::string_view kBarcodeName = "カスタマバーコード";
constexpr std::array<std::string_view, 4> kPartNames = {"都道府県", "市区町村", "町域", "番地以降"};

// A record's status as the list writes it, in the list's encoding. Every
// record writes one of these few words: each is encoded once, not once a
// record.
const std::string& statusField(const RecordMatch& match, bool chosenByHand, Encoding encoding) {
    constexpr std::array kStatuses{AddressStatus::kDecided,      AddressStatus::kAmbiguous,
                                   AddressStatus::kMunicipality, AddressStatus::kNotFound,
                                   AddressStatus::kCodeDiffers,  AddressStatus::kCorrected,
                                   AddressStatus::kOldName};
    using Words = std::array<std::string, kStatuses.size() + 1>;
    static const std::array<Words, 2> kWords = [&] {
        std::array<Words, 2> words;
        for (const Encoding written : {Encoding::kUtf8, Encoding::kCp932}) {
            Words& inEncoding = words[written == Encoding::kCp932];
            for (const AddressStatus status : kStatuses) {
                inEncoding[static_cast<std::size_t>(status)] =
                    encodeText(listStatusName(status), written);
            }
            inEncoding.back() = encodeText(kChosenByHand, written);
        }
        return words;
    }();
    const Words& words = kWords[encoding == Encoding::kCp932];
    return chosenByHand ? words.back() : words[static_cast<std::size_t>(match.status)];
}

// The added fields (see addedFields), appended to a record being written.
void appendAddedFields(std::string& written, const RecordMatch& match,
                       const std::optional<std::string>& chosen, Encoding encoding, bool codeAdded,
                       AddedColumns added) {
    switch (match.kind) {
        case RecordMatch::Kind::kHeader:
            written.append(1, ',').append(
                encodeText(codeAdded ? kCodeName : kFoundCodeName, encoding));
            written.append(1, ',').append(encodeText(kCountName, encoding));
            written.append(1, ',').append(encodeText(kStatusName, encoding));
            if (added.barcode) {
                written.append(1, ',').append(encodeText(kBarcodeName, encoding));
            }
            if (added.parts) {
                for (const std::string_view name : kPartNames) {
                    written.append(1, ',').append(encodeText(name, encoding));
                }
            }
            return;
        case RecordMatch::Kind::kBlank:
            return;
        case RecordMatch::Kind::kTooShort:
        case RecordMatch::Kind::kNotText:
        case RecordMatch::Kind::kAddress:
            break;
    }
    if (codeAdded) {
        written.append(1, ',').append(chosen ? *chosen : match.code);
    } else {
        // Beside the list's own code, the address's where they differ.
        written.append(1, ',').append(
            match.status == AddressStatus::kCodeDiffers && !chosen ? match.code : "");
    }
    written.append(1, ',').append(std::to_string(match.codes));
    written.append(1, ',').append(statusField(match, chosen.has_value(), encoding));
    if (added.barcode) {
        written.append(1, ',').append(recordBarcode(match, chosen).data);
    }
    if (added.parts) {
        for (const std::string_view part : addressParts(match, chosen)) {
            // The data's names and the list's own rest are text of the
            // list's encoding; a rest read through a spelling might not be.
            const std::string bytes =
                encodable(part, encoding) ? encodeText(part, encoding) : std::string();
            written.append(1, ',').append(csvField<char>(bytes));
        }
    }
}

}  // namespace

const std::string* valueOf(const FieldValues& values, std::size_t column) {
    const auto found = std::find_if(values.begin(), values.end(),
                                    [column](const auto& value) { return value.first == column; });
    return found == values.end() ? nullptr : &found->second;
}

std::optional<Text> fieldText(const CsvRecord& record, std::size_t column, Encoding encoding,
                              const FieldValues& changed) {
    if (const std::string* value = valueOf(changed, column)) {
        return fromUtf8(*value);
    }
    if (column > record.fields.size()) {
        return Text();
    }
    return decodeText(csvFieldValue(record.fields[column - 1]), encoding);
}

FieldValues withValue(FieldValues values, std::size_t column, std::optional<std::string> value) {
    std::erase_if(values, [column](const auto& field) { return field.first == column; });
    if (value) {
        values.emplace_back(column, std::move(*value));
    }
    return values;
}

std::size_t StatusCounts::*StatusCounts::counter(AddressStatus status) {
    switch (status) {
        case AddressStatus::kDecided:
            return &StatusCounts::decided;
        case AddressStatus::kAmbiguous:
            return &StatusCounts::ambiguous;
        case AddressStatus::kMunicipality:
            return &StatusCounts::municipality;
        case AddressStatus::kNotFound:
            return &StatusCounts::notFound;
        case AddressStatus::kCodeDiffers:
            return &StatusCounts::codeDiffers;
        case AddressStatus::kCorrected:
            return &StatusCounts::corrected;
        case AddressStatus::kOldName:
            break;
    }
    return &StatusCounts::oldName;
}

void StatusCounts::count(AddressStatus status) {
    ++records;
    ++(this->*counter(status));
}

std::size_t StatusCounts::of(AddressStatus status) const {
    return this->*counter(status);
}

std::string_view listStatusName(AddressStatus status) {
    switch (status) {
        case AddressStatus::kDecided:
            return "決定";
        case AddressStatus::kAmbiguous:
            return "複数候補";
        case AddressStatus::kMunicipality:
            return "市区町村のみ";
        case AddressStatus::kNotFound:
            return "該当なし";
        case AddressStatus::kCodeDiffers:
            return "郵便番号相違";
        case AddressStatus::kCorrected:
            return "要確認";
        case AddressStatus::kOldName:
            break;
    }
    return "旧地名";
}

ListedAddress listedAddress(const CsvRecord& record, const ListLayout& layout, Encoding encoding,
                            const FieldValues& changed) {
    ListedAddress address;
    // A record is too short for a column it lacks, unless a user gave it.
    const bool lacksColumn =
        std::any_of(layout.columns.begin(), layout.columns.end(), [&](std::size_t column) {
            return column > record.fields.size() && valueOf(changed, column) == nullptr;
        });
    if (layout.columns.empty() || lacksColumn) {
        address.outcome = ListedAddress::Outcome::kTooShort;
        return address;
    }
    for (const std::size_t column : layout.columns) {
        const std::optional<Text> value = fieldText(record, column, encoding, changed);
        if (!value) {
            address.outcome = ListedAddress::Outcome::kNotText;
            return address;
        }
        if (!value->empty() && !address.line.empty()) {
            address.line += U' ';
        }
        address.line += *value;
    }
    // A company's name after its address, as the reader finds offices; a
    // name that is not text only goes unread.
    if (layout.nameColumn != 0) {
        const std::optional<Text> name = fieldText(record, layout.nameColumn, encoding, changed);
        if (name && !name->empty()) {
            address.line += U' ';
            address.line += *name;
            address.name = *name;
        }
    }
    if (layout.codeColumn != 0) {
        const std::optional<Text> code = fieldText(record, layout.codeColumn, encoding, changed);
        if (code && looksLikeCode(*code)) {
            address.line += U' ';
            address.line += *code;
        } else {
            address.notACode = !code || code->find_first_not_of(U" \u3000") != Text::npos;
        }
    }
    return address;
}

ListRecords::ListRecords(std::string bytes)
    : bytes_(std::move(bytes)), detected_(encodingOf(bytes_, Encoding::kDetect)) {
    std::string_view list = bytes_;
    list.remove_prefix(byteOrderMarkOf(list).size());
    CsvReader reader(list);
    for (CsvRecord record; reader.next(record);) {
        widest_ = std::max(widest_, record.fields.size());
        records_.push_back(record);
    }
}

ListShape listShape(const CsvRecord& first, bool header, Encoding encoding) {
    ListShape shape{first.fields.size(), 0, {}};
    const std::size_t n = first.fields.size();
    if (!header || n < 3) {
        return shape;
    }
    const auto is = [&](std::size_t column, std::string_view name) {
        return column >= 1 && fieldText(first, column, encoding, {}) == fromUtf8(name);
    };
    // The columns added after the status, the last first.
    std::size_t status = n;
    bool parts = true;
    for (std::size_t i = 0; i < kPartNames.size(); ++i) {
        parts = parts && is(n - 3 + i, kPartNames[i]);
    }
    if (parts) {
        status -= kPartNames.size();
    }
    const bool barcode = is(status, kBarcodeName);
    if (barcode) {
        --status;
    }
    if (status >= 3 && (is(status - 2, kCodeName) || is(status - 2, kFoundCodeName)) &&
        is(status - 1, kCountName) && is(status, kStatusName)) {
        shape = {status - 3, status - 2, {barcode, parts}};
    }
    return shape;
}

std::optional<std::string> savedChoice(const CsvRecord& record, const ListLayout& layout,
                                       const ListShape& shape, Encoding encoding) {
    if (shape.addedFrom == 0 || record.fields.size() < shape.addedFrom + 2) {
        return std::nullopt;
    }
    if (fieldText(record, shape.addedFrom + 2, encoding, {}) != fromUtf8(kChosenByHand)) {
        return std::nullopt;
    }
    const std::size_t column = layout.codeColumn != 0 ? layout.codeColumn : shape.addedFrom;
    const Text code = fieldText(record, column, encoding, {}).value_or(Text());
    return code.empty() ? std::nullopt : std::optional(toUtf8(code));
}

bool holdsListText(std::string_view bytes) {
    return bytes.find('\0') == std::string_view::npos;
}

std::optional<RecordMatch> matchRecord(Engine& engine, const CsvRecord& record, bool header,
                                       const ListLayout& layout, Encoding encoding,
                                       const FieldValues& changed, FailureSink& failures,
                                       Candidates keep) {
    RecordMatch match;
    if (header) {
        match.kind = RecordMatch::Kind::kHeader;
        return match;
    }
    if (record.text.empty()) {
        return match;
    }
    ListedAddress address = listedAddress(record, layout, encoding, changed);
    switch (address.outcome) {
        case ListedAddress::Outcome::kTooShort:
            match.kind = RecordMatch::Kind::kTooShort;
            return match;
        case ListedAddress::Outcome::kNotText:
            match.kind = RecordMatch::Kind::kNotText;
            return match;
        case ListedAddress::Outcome::kAddress:
            break;
    }
    match.kind = RecordMatch::Kind::kAddress;
    CandidateList candidates(match, keep, address.name);
    if (!engine.run(AddressQuery{std::move(address.line)}, candidates, failures)) {
        return std::nullopt;
    }
    if (address.notACode) {
        match.notACode = true;
        match.status = AddressStatus::kCodeDiffers;
    }
    return match;
}

std::optional<RecordMatch> matchLine(Engine& engine, TextView line, FailureSink& failures) {
    RecordMatch match;
    match.kind = RecordMatch::Kind::kAddress;
    CandidateList candidates(match, Candidates::kAll);
    if (!engine.run(AddressQuery{Text(line)}, candidates, failures)) {
        return std::nullopt;
    }
    return match;
}

namespace {

// Matches runs of a list's records as every face's list is matched, and
// hands them on.
class ListMatcher {
public:
    ListMatcher(Engine& engine, const ListLayout& layout, Encoding encoding,
                const ChangedRecords& changed, Candidates keep,
                const std::function<void(MatchedBatch)>& take, FailureSink& failures,
                std::stop_token stop)
        : engine_(engine),
          layout_(layout),
          encoding_(encoding),
          changed_(changed),
          keep_(keep),
          take_(take),
          failures_(failures),
          stop_(std::move(stop)) {}

    // The records from the one numbered first, matched and handed on as one
    // batch; false, with nothing handed on, when the data failed or a stop
    // was requested (stopped() tells which).
    bool match(std::span<const CsvRecord> records, std::size_t first) {
        MatchedBatch batch{first, records, {}};
        batch.matches.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (stop_.stop_requested()) {
                return false;
            }
            const std::size_t record = first + i;
            const auto values = changed_.find(record);
            std::optional<RecordMatch> matched =
                matchRecord(engine_, records[i], layout_.header && record == 0, layout_, encoding_,
                            values == changed_.end() ? none_ : values->second, failures_, keep_);
            if (!matched) {
                return false;
            }
            batch.matches.push_back(std::move(*matched));
        }
        take_(std::move(batch));
        return true;
    }
    bool stopped() const { return stop_.stop_requested(); }

private:
    Engine& engine_;
    const ListLayout& layout_;
    Encoding encoding_;
    const ChangedRecords& changed_;
    Candidates keep_;
    const std::function<void(MatchedBatch)>& take_;
    FailureSink& failures_;
    std::stop_token stop_;
    const FieldValues none_;
};

}  // namespace

bool matchList(Engine& engine, const ListRecords& records, const ListLayout& layout,
               const ChangedRecords& changed, std::size_t batchSize,
               const std::function<void(MatchedBatch)>& take, FailureSink& failures,
               std::stop_token stop, Candidates keep) {
    if (!engine.open(failures)) {
        return false;
    }
    ListMatcher matcher(engine, layout, records.encodingFor(layout.encoding), changed, keep, take,
                        failures, stop);
    const std::span<const CsvRecord> all = records.records();
    std::size_t first = 0;
    do {
        const std::size_t count = std::min(std::max<std::size_t>(batchSize, 1), all.size() - first);
        if (!matcher.match(all.subspan(first, count), first)) {
            return matcher.stopped();
        }
        first += count;
    } while (first < all.size());
    return true;
}

bool matchList(Engine& engine, std::string_view list, const ListLayout& layout,
               std::size_t batchSize, const std::function<void(MatchedBatch)>& take,
               FailureSink& failures, Candidates keep) {
    if (!engine.open(failures)) {
        return false;
    }
    const ChangedRecords unchanged;
    ListMatcher matcher(engine, layout, encodingOf(list, layout.encoding), unchanged, keep, take,
                        failures, {});
    list.remove_prefix(byteOrderMarkOf(list).size());
    CsvReader reader(list);
    // The batch's records and their fields' room are reused from batch to batch.
    std::vector<CsvRecord> records(std::max<std::size_t>(batchSize, 1));
    for (std::size_t first = 0;;) {
        std::size_t count = 0;
        while (count < records.size() && reader.next(records[count])) {
            ++count;
        }
        if (count == 0 && first > 0) {
            return true;
        }
        if (!matcher.match(std::span<const CsvRecord>(records).first(count), first)) {
            return false;
        }
        if (count < records.size()) {
            return true;
        }
        first += count;
    }
}

std::string addedFields(const RecordMatch& match, const std::optional<std::string>& chosen,
                        Encoding encoding, bool codeAdded, AddedColumns added) {
    std::string fields;
    appendAddedFields(fields, match, chosen, encoding, codeAdded, added);
    return fields;
}

bool encodable(std::string_view utf8, Encoding encoding) {
    return encoding != Encoding::kCp932 || Cp932Encoder().fromUtf8Text(utf8).has_value();
}

void writeRecord(std::string& written, const CsvRecord& record, const RecordMatch& match,
                 const std::optional<std::string>& chosen, const ListLayout& layout,
                 Encoding encoding, const ListShape& shape, const FieldValues& changed,
                 AddedColumns added) {
    const bool codeAdded = layout.codeColumn == 0;
    const std::string& code = chosen ? *chosen : match.code;
    // The record's own fields, without those a save here added before.
    const std::size_t own = shape.addedFrom != 0
                                ? std::min(record.fields.size(), shape.addedFrom - 1)
                                : record.fields.size();
    // A short record is filled to the list's width, so that the added
    // fields stand under their names.
    const std::size_t columns = match.counts() ? std::max(own, shape.width) : own;
    // Only a decided code, or one a user chose, goes into the list's own
    // code column.
    const bool fillsCode = !codeAdded && match.counts() && !code.empty() &&
                           (chosen || isDecided(match.status)) && layout.codeColumn <= columns;
    if (changed.empty() && !fillsCode && columns == record.fields.size()) {
        written.append(record.text);
        appendAddedFields(written, match, chosen, encoding, codeAdded, added);
        return;
    }
    for (std::size_t column = 1; column <= columns; ++column) {
        const std::string_view field =
            column <= own ? record.fields[column - 1] : std::string_view();
        if (column > 1) {
            written += ',';
        }
        const bool quoted = field.starts_with('"');
        if (const std::string* value = valueOf(changed, column)) {
            // Only text the encoding can hold is ever changed (see encodable).
            std::string bytes = encoding == Encoding::kCp932
                                    ? Cp932Encoder().fromUtf8Text(*value).value_or(std::string())
                                    : *value;
            written += csvField<char>(bytes, quoted);
        } else if (fillsCode && column == layout.codeColumn &&
                   (chosen || csvFieldValue(field).find_first_not_of(" ") == std::string::npos)) {
            written += csvField<char>(code, quoted);
        } else {
            written += field;
        }
    }
    appendAddedFields(written, match, chosen, encoding, codeAdded, added);
}

std::array<std::string_view, 4> addressParts(const RecordMatch& match,
                                             const std::optional<std::string>& chosen) {
    const bool decided = !chosen && isDecided(match.status) && !match.parts.prefecture.empty();
    if (!decided) {
        return {};
    }
    return {match.parts.prefecture, match.parts.municipality, match.parts.town, match.rest};
}

BarcodeData recordBarcode(const RecordMatch& match, const std::optional<std::string>& chosen) {
    if (chosen) {
        // A person chose the code: the town area's, as far as the list knows.
        return barcodeData(*chosen, AddressStatus::kDecided, address::MatchLevel::kTown,
                           match.addressNumber);
    }
    if (match.kind != RecordMatch::Kind::kAddress) {
        return {{}, NoBarcode::kUndecided};
    }
    return barcodeData(match.code, match.status, match.level, match.addressNumber);
}

NoBarcode whyNoBarcode(const RecordMatch& match, const std::optional<std::string>& chosen) {
    if (chosen) {
        return whyNoBarcode(*chosen, AddressStatus::kDecided, address::MatchLevel::kTown);
    }
    if (match.kind != RecordMatch::Kind::kAddress) {
        return NoBarcode::kUndecided;
    }
    return whyNoBarcode(match.code, match.status, match.level);
}

std::string revisedAddress(const RecordMatch& match) {
    if ((match.status != AddressStatus::kOldName && match.status != AddressStatus::kCorrected) ||
        match.codes != 1 || match.candidates.empty()) {
        return {};
    }
    return match.candidates.front().place + match.rest;
}

}  // namespace zipsearch::engine
