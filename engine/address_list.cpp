#include "engine/address_list.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/result_line.h"
#include "runtime/cp932_encoder.h"

namespace zipsearch::engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An address's candidates as a list shows them: the first one's code, and
// how many distinct codes there are.
class ListedCodes : public AnswerSink {
public:
    void found(const ZipRecord& record, const AddressDetail*) override {
        if (first.empty()) {
            first = shownCode(record.zip);
        }
    }
    void addressAnswered(const AddressOutcome& answered) override { outcome = answered; }

    std::string first;
    AddressOutcome outcome{AddressStatus::kNotFound, 0, {}};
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

// A value that reads as a postal code: seven digits, with or without 〒,
// a dash and blanks, in either width.
bool looksLikeCode(TextView value) {
    std::size_t digits = 0;
    for (const char32_t c : value) {
        if ((c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９')) {
            ++digits;
        } else if (c != U'〒' && c != U'-' && c != U'－' && c != U'ー' && c != U'‐' && c != U' ' &&
                   c != U'　') {
            return false;
        }
    }
    return digits == 7;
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
const std::string& statusField(const ListedRecord& listed, Encoding encoding) {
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
    return listed.chosenByHand ? words.back() : words[static_cast<std::size_t>(listed.status)];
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

std::optional<ListSummary> matchAddressList(Engine& engine, std::string_view list,
                                            const ListLayout& layout,
                                            const std::function<void(const ListedRecord&)>& take,
                                            FailureSink& failures) {
    if (!engine.open(failures)) {
        return std::nullopt;
    }
    ListSummary summary;
    summary.guessed = layout.encoding == Encoding::kDetect;
    summary.encoding = listEncoding(list, layout.encoding);
    list.remove_prefix(byteOrderMarkOf(list).size());

    CsvReader reader(list);
    CsvRecord record;
    for (bool first = true; reader.next(record); first = false) {
        if (first && layout.header) {
            take({record, ListedRecord::Kind::kHeader, {}, 0});
            continue;
        }
        if (record.text.empty()) {
            take({record, ListedRecord::Kind::kBlank, {}, 0});
            continue;
        }
        ListedRecord listed{record, ListedRecord::Kind::kAddress, {}, 0};
        ListedAddress address = listedAddress(record, layout, summary.encoding);
        switch (address.outcome) {
            case ListedAddress::Outcome::kTooShort:
                listed.kind = ListedRecord::Kind::kTooShort;
                break;
            case ListedAddress::Outcome::kNotText:
                listed.kind = ListedRecord::Kind::kNotText;
                break;
            case ListedAddress::Outcome::kAddress: {
                ListedCodes codes;
                // The data failing under a list stops it: every record after
                // would fail the same way.
                if (!engine.run(AddressQuery{std::move(address.line)}, codes, failures)) {
                    return std::nullopt;
                }
                listed.code = std::move(codes.first);
                listed.codes = codes.outcome.codes;
                listed.status = codes.outcome.status;
                break;
            }
        }
        summary.count(listed.status);
        take(listed);
    }
    return summary;
}

std::string addedFields(const ListedRecord& listed, Encoding encoding, bool codeAdded) {
    switch (listed.kind) {
        case ListedRecord::Kind::kHeader: {
            const std::string names =
                fields({encodeText("候補数", encoding), encodeText("状態", encoding)});
            return codeAdded ? fields({encodeText("郵便番号", encoding)}) + names : names;
        }
        case ListedRecord::Kind::kBlank:
            return {};
        case ListedRecord::Kind::kTooShort:
        case ListedRecord::Kind::kNotText:
        case ListedRecord::Kind::kAddress:
            break;
    }
    const std::string added = fields({std::to_string(listed.codes), statusField(listed, encoding)});
    return codeAdded ? fields({listed.code}) + added : added;
}

bool encodable(std::string_view utf8, Encoding encoding) {
    return encoding != Encoding::kCp932 || Cp932Encoder().fromUtf8Text(utf8).has_value();
}

std::string writtenRecord(const ListedRecord& listed, const ListLayout& layout, Encoding encoding,
                          const FieldValues& changed) {
    const bool codeAdded = layout.codeColumn == 0;
    const CsvRecord& record = listed.record;
    const bool fillsCode = !codeAdded && listed.kind != ListedRecord::Kind::kHeader &&
                           listed.kind != ListedRecord::Kind::kBlank && !listed.code.empty() &&
                           layout.codeColumn <= record.fields.size();
    if (changed.empty() && !fillsCode) {
        return std::string(record.text) + addedFields(listed, encoding, codeAdded);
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
                   (listed.chosenByHand ||
                    csvFieldValue(field).find_first_not_of(" ") == std::string::npos)) {
            written += csvField(listed.code, quoted);
        } else {
            written += field;
        }
    }
    return written + addedFields(listed, encoding, codeAdded);
}

}  // namespace zipsearch::engine
