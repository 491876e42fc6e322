#include "engine/address_list.h"

#include <set>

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
        distinct_.emplace(record.zip);
    }
    std::size_t count() const { return distinct_.size(); }

    std::string first;

private:
    std::set<std::u16string> distinct_;
};

// Two fields, each after a comma.
std::string fields(std::string_view first, std::string_view second) {
    std::string added;
    added.reserve(first.size() + second.size() + 2);
    added.append(1, ',').append(first).append(1, ',').append(second);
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
            listed.codes = codes.count();
        } else {
            listed.kind = ListedRecord::Kind::kNotText;
        }
        summary.decided += listed.codes == 1;
        summary.ambiguous += listed.codes > 1;
        summary.notFound += listed.codes == 0;
        take(listed);
    }
    return summary;
}

std::string addedFields(const ListedRecord& listed, Encoding encoding) {
    switch (listed.kind) {
        case ListedRecord::Kind::kHeader:
            return fields(encodeText("郵便番号", encoding), encodeText("候補数", encoding));
        case ListedRecord::Kind::kBlank:
            return {};
        case ListedRecord::Kind::kTooShort:
        case ListedRecord::Kind::kNotText:
        case ListedRecord::Kind::kAddress:
            break;
    }
    return fields(listed.code, std::to_string(listed.codes));
}

}  // namespace zipsearch::engine
