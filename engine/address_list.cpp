#include "engine/address_list.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/result_line.h"
#include "runtime/cp932_encoder.h"
#include "runtime/postal_code.h"

namespace zipsearch::engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An address's candidates as a list shows them: the first one's code and
// the rest of the line, then every candidate unless the answer is decided
// and they are not asked for.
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
            match_.rest = toUtf8(detail->rest);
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

// A field's value as text: the user's where changed, else the record's.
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

// A value that reads as a whole postal code, as the line reader reads one:
// seven digits of either width, with or without 〒 and any dash a keyboard
// or an input method gives.
bool looksLikeCode(TextView value) {
    const std::optional<std::u16string> digits = codeQuery(value);
    return digits && digits->size() == 7;
}

// A field as written: quoted where its value holds a comma, a quote or a
// line end, or where the field it replaces was quoted.
std::string csvField(std::string value, bool quoted) {
    if (!quoted && value.find_first_of(",\"\r\n") == std::string::npos) {
        return value;
    }
    std::string field = "\"";
    for (const char c : value) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + '"';
}

// Fields, each after a comma.
std::string fields(std::initializer_list<std::string_view> values) {
    std::string added;
    for (const std::string_view value : values) {
        added.append(1, ',').append(value);
    }
    return added;
}

constexpr std::string_view kChosenByHand = "手動選択";

// A record's status as the list writes it, in the list's encoding. Every
// record writes one of these few words: each is encoded once, not once a
// record.
const std::string& statusField(const RecordMatch& match, bool chosenByHand, Encoding encoding) {
    constexpr std::array kStatuses{AddressStatus::kDecided, AddressStatus::kAmbiguous,
                                   AddressStatus::kMunicipality, AddressStatus::kNotFound,
                                   AddressStatus::kCodeDiffers};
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

}  // namespace

const std::string* valueOf(const FieldValues& values, std::size_t column) {
    const auto found = std::find_if(values.begin(), values.end(),
                                    [column](const auto& value) { return value.first == column; });
    return found == values.end() ? nullptr : &found->second;
}

FieldValues withValue(FieldValues values, std::size_t column, std::optional<std::string> value) {
    std::erase_if(values, [column](const auto& field) { return field.first == column; });
    if (value) {
        values.emplace_back(column, std::move(*value));
    }
    return values;
}

void StatusCounts::count(AddressStatus status) {
    ++records;
    switch (status) {
        case AddressStatus::kDecided:
            ++decided;
            break;
        case AddressStatus::kAmbiguous:
            ++ambiguous;
            break;
        case AddressStatus::kMunicipality:
            ++municipality;
            break;
        case AddressStatus::kNotFound:
            ++notFound;
            break;
        case AddressStatus::kCodeDiffers:
            ++codeDiffers;
            break;
    }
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
            break;
    }
    return "郵便番号相違";
}

ListedAddress listedAddress(const CsvRecord& record, const ListLayout& layout, Encoding encoding,
                            const FieldValues& changed) {
    ListedAddress address;
    if (layout.columns.empty() || record.fields.size() < layout.columns.back()) {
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
    if (layout.codeColumn != 0) {
        const std::optional<Text> code = fieldText(record, layout.codeColumn, encoding, changed);
        if (code && looksLikeCode(*code)) {
            address.line += U' ';
            address.line += *code;
        }
    }
    return address;
}

std::string_view byteOrderMarkOf(std::string_view list) {
    return list.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
}

Encoding listEncoding(std::string_view list, Encoding given) {
    if (given == Encoding::kDetect && !byteOrderMarkOf(list).empty()) {
        return Encoding::kUtf8;
    }
    return encodingOf(list, given);
}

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

bool holdsListText(std::string_view bytes) {
    return bytes.find('\0') == std::string_view::npos;
}

std::optional<RecordMatch> matchRecord(Engine& engine, const CsvRecord& record, bool header,
                                       const ListLayout& layout, Encoding encoding,
                                       const FieldValues& changed, FailureSink& failures) {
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
    CandidateList candidates(match, false);
    if (!engine.run(AddressQuery{std::move(address.line)}, candidates, failures)) {
        return std::nullopt;
    }
    return match;
}

std::optional<RecordMatch> matchLine(Engine& engine, TextView line, FailureSink& failures) {
    RecordMatch match;
    match.kind = RecordMatch::Kind::kAddress;
    CandidateList candidates(match, true);
    if (!engine.run(AddressQuery{Text(line)}, candidates, failures)) {
        return std::nullopt;
    }
    return match;
}

bool matchList(Engine& engine, const ListRecords& records, const ListLayout& layout,
               const ChangedRecords& changed, std::size_t batchSize,
               const std::function<void(MatchedBatch)>& take, FailureSink& failures,
               std::stop_token stop) {
    if (!engine.open(failures)) {
        return false;
    }
    const Encoding encoding = records.encodingFor(layout.encoding);
    const std::size_t size = records.records().size();
    const FieldValues none;
    MatchedBatch batch;
    batch.matches.reserve(std::min(batchSize, size));
    for (std::size_t record = 0; record < size; ++record) {
        if (stop.stop_requested()) {
            return true;
        }
        const auto values = changed.find(record);
        std::optional<RecordMatch> match =
            matchRecord(engine, records.records()[record], layout.header && record == 0, layout,
                        encoding, values == changed.end() ? none : values->second, failures);
        if (!match) {
            return false;
        }
        batch.matches.push_back(std::move(*match));
        if (batch.matches.size() == batchSize || record + 1 == size) {
            take(std::exchange(batch, MatchedBatch{record + 1, {}}));
            batch.matches.reserve(std::min(batchSize, size - record - 1));
        }
    }
    if (size == 0) {
        take(std::move(batch));
    }
    return true;
}

std::string addedFields(const RecordMatch& match, const std::optional<std::string>& chosen,
                        Encoding encoding, bool codeAdded) {
    switch (match.kind) {
        case RecordMatch::Kind::kHeader: {
            const std::string names =
                fields({encodeText("候補数", encoding), encodeText("状態", encoding)});
            return codeAdded ? fields({encodeText("郵便番号", encoding)}) + names : names;
        }
        case RecordMatch::Kind::kBlank:
            return {};
        case RecordMatch::Kind::kTooShort:
        case RecordMatch::Kind::kNotText:
        case RecordMatch::Kind::kAddress:
            break;
    }
    const std::string added =
        fields({std::to_string(match.codes), statusField(match, chosen.has_value(), encoding)});
    return codeAdded ? fields({chosen ? *chosen : match.code}) + added : added;
}

bool encodable(std::string_view utf8, Encoding encoding) {
    return encoding != Encoding::kCp932 || Cp932Encoder().fromUtf8Text(utf8).has_value();
}

std::string writtenRecord(const CsvRecord& record, const RecordMatch& match,
                          const std::optional<std::string>& chosen, const ListLayout& layout,
                          Encoding encoding, const FieldValues& changed) {
    const bool codeAdded = layout.codeColumn == 0;
    const std::string& code = chosen ? *chosen : match.code;
    const bool fillsCode =
        !codeAdded && match.counts() && !code.empty() && layout.codeColumn <= record.fields.size();
    if (changed.empty() && !fillsCode) {
        return std::string(record.text) + addedFields(match, chosen, encoding, codeAdded);
    }
    std::string written;
    for (std::size_t column = 1; column <= record.fields.size(); ++column) {
        const std::string_view field = record.fields[column - 1];
        if (column > 1) {
            written += ',';
        }
        const bool quoted = field.starts_with('"');
        if (const std::string* value = valueOf(changed, column)) {
            // Only text the encoding can hold is ever changed (see encodable).
            std::string bytes = encoding == Encoding::kCp932
                                    ? Cp932Encoder().fromUtf8Text(*value).value_or(std::string())
                                    : *value;
            written += csvField(std::move(bytes), quoted);
        } else if (fillsCode && column == layout.codeColumn &&
                   (chosen || csvFieldValue(field).find_first_not_of(" ") == std::string::npos)) {
            written += csvField(code, quoted);
        } else {
            written += field;
        }
    }
    return written + addedFields(match, chosen, encoding, codeAdded);
}

}  // namespace zipsearch::engine
