#include "engine/address_list.h"

#include <initializer_list>

namespace zipsearch::engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The code as people write it, NNN-NNNN.
std::string shownCode(FileTextView zip) {
    std::string code = toUtf8(zip);
    code.insert(3, 1, '-');
    return code;
}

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

// A status as a list shows it, in the words of the list's users.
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

// Fields, each after a comma.
std::string fields(std::initializer_list<std::string_view> values) {
    std::string added;
    for (const std::string_view value : values) {
        added.append(1, ',').append(value);
    }
    return added;
}

}  // namespace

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
        ++summary.records;
        ListedRecord listed{record, ListedRecord::Kind::kAddress, {}, 0};
        if (record.fields.size() < layout.column) {
            listed.kind = ListedRecord::Kind::kTooShort;
        } else if (const std::optional<Text> text = decodeText(
                       csvFieldValue(record.fields[layout.column - 1]), summary.encoding)) {
            ListedCodes codes;
            // The data failing under a list stops it: every record after
            // would fail the same way.
            if (!engine.run(AddressQuery{*text}, codes, failures)) {
                return std::nullopt;
            }
            listed.code = std::move(codes.first);
            listed.codes = codes.outcome.codes;
            listed.status = codes.outcome.status;
        } else {
            listed.kind = ListedRecord::Kind::kNotText;
        }
        switch (listed.status) {
            case AddressStatus::kDecided:
                ++summary.decided;
                break;
            case AddressStatus::kAmbiguous:
                ++summary.ambiguous;
                break;
            case AddressStatus::kMunicipality:
                ++summary.municipality;
                break;
            case AddressStatus::kNotFound:
                ++summary.notFound;
                break;
            case AddressStatus::kCodeDiffers:
                ++summary.codeDiffers;
                break;
        }
        take(listed);
    }
    return summary;
}

std::string addedFields(const ListedRecord& listed, Encoding encoding) {
    switch (listed.kind) {
        case ListedRecord::Kind::kHeader:
            return fields({encodeText("郵便番号", encoding), encodeText("候補数", encoding),
                           encodeText("状態", encoding)});
        case ListedRecord::Kind::kBlank:
            return {};
        case ListedRecord::Kind::kTooShort:
        case ListedRecord::Kind::kNotText:
        case ListedRecord::Kind::kAddress:
            break;
    }
    return fields({listed.code, std::to_string(listed.codes),
                   encodeText(listStatusName(listed.status), encoding)});
}

}  // namespace zipsearch::engine
