#include "engine/list_layout_guess.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace zipsearch::engine {
namespace {

// How many records are read to guess the address's columns.
constexpr std::size_t kSampledRecords = 40;

constexpr std::array<std::string_view, 9> kAddressNames = {
    "住所", "所在地", "都道府県", "市区町村", "町域", "番地", "建物", "アパート", "マンション"};
constexpr std::array<std::string_view, 14> kOtherNames = {
    "郵便", "〒",     "氏名", "名前",     "会社",     "電話", "TEL",
    "FAX",  "メール", "備考", "フリガナ", "ふりがな", "カナ", "番号"};
// Columns named like an address but holding something else.
constexpr std::array<std::string_view, 6> kNotAddressNames = {"郵便",     "〒",       "メール",
                                                              "フリガナ", "ふりがな", "カナ"};

bool holdsAny(std::string_view name, auto words) {
    return std::any_of(words.begin(), words.end(),
                       [name](std::string_view word) { return name.find(word) != name.npos; });
}

// A column of postal codes, by the names lists give one.
bool namesCode(std::string_view name) {
    while (name.ends_with(' ')) {
        name.remove_suffix(1);
    }
    while (name.starts_with(' ')) {
        name.remove_prefix(1);
    }
    return name == "〒" || name == "郵便" || name == "ZIP" || name == "zip" || name == "Zip" ||
           name.starts_with("郵便番号");
}

// A column of addressees' names that an office's own code may answer to.
bool namesCompany(std::string_view name) {
    constexpr std::array<std::string_view, 7> kCompanyNames = {"会社", "事業所", "勤務先", "施設",
                                                               "法人", "団体",   "企業"};
    constexpr std::array<std::string_view, 4> kReadings = {"カナ", "かな", "フリガナ", "ふりがな"};
    return holdsAny(name, kCompanyNames) && !holdsAny(name, kReadings);
}

bool namesAddress(std::string_view name) {
    return (holdsAny(name, kAddressNames) || name.find("ddress") != name.npos) &&
           !holdsAny(name, kNotAddressNames);
}

// How much of a line the engine read as an address, and how far.
class Reading : public AnswerSink, public FailureSink {
public:
    void found(const ZipRecord&, const AddressDetail* detail) override {
        if (!rest && detail != nullptr) {
            rest = detail->rest.size();
        }
    }
    void addressAnswered(const AddressOutcome& outcome) override { status = outcome.status; }
    void failed(const Failure&) override {}
    AddressStatus status = AddressStatus::kNotFound;
    std::optional<std::size_t> rest;
};

// Whether a value is data no header holds: a number (an ID, a phone or fax
// number, a postal code, with or without 〒 and dashes) or an address.
bool readsAsData(Engine& engine, TextView value) {
    bool digits = false;
    bool numberOnly = true;
    for (const char32_t c : value) {
        if ((c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９')) {
            digits = true;
        } else if (TextView(U" 　-‐−－ー()（）+＋〒").find(c) == TextView::npos) {
            numberOnly = false;
        }
    }
    if (digits && numberOnly) {
        return true;
    }
    Reading answer;
    return !value.empty() && engine.run(AddressQuery{Text(value)}, answer, answer) &&
           answer.status != AddressStatus::kNotFound;
}

// How well the columns' values read as addresses over the sampled records:
// most for a town area or finer, less for a municipality alone, and then
// by how many of their characters name places.
int score(Engine& engine, const ListRecords& records, std::size_t first, const ListLayout& layout,
          Encoding encoding) {
    int total = 0;
    const std::size_t end = std::min(records.records().size(), first + kSampledRecords);
    for (std::size_t record = first; record < end; ++record) {
        ListedAddress address = listedAddress(records.records()[record], layout, encoding);
        if (address.outcome != ListedAddress::Outcome::kAddress || address.line.empty()) {
            continue;
        }
        Reading answer;
        if (!engine.run(AddressQuery{address.line}, answer, answer)) {
            return 0;
        }
        // The characters read, blanks between columns aside.
        const TextView line =
            TextView(address.line)
                .substr(0, address.line.size() -
                               std::min(address.line.size(), answer.rest.value_or(0)));
        const int read = static_cast<int>(
            std::count_if(line.begin(), line.end(), [](char32_t c) { return c != U' '; }));
        switch (answer.status) {
            case AddressStatus::kDecided:
            case AddressStatus::kAmbiguous:
            case AddressStatus::kCodeDiffers:
            case AddressStatus::kCorrected:
            case AddressStatus::kOldName:
                total += 2000 + read;
                break;
            case AddressStatus::kMunicipality:
                total += 1000 + read;
                break;
            case AddressStatus::kNotFound:
                break;
        }
    }
    return total;
}

}  // namespace

std::size_t companyColumnOf(const CsvRecord& header, Encoding encoding) {
    for (std::size_t column = 1; column <= header.fields.size(); ++column) {
        const std::optional<Text> name =
            decodeText(csvFieldValue(header.fields[column - 1]), encoding);
        if (name && !namesAddress(toUtf8(*name)) && !namesCode(toUtf8(*name)) &&
            namesCompany(toUtf8(*name))) {
            return column;
        }
    }
    return 0;
}

ListLayout guessListLayout(Engine& engine, const ListRecords& records) {
    ListLayout layout;
    layout.encoding = Encoding::kDetect;
    const Encoding encoding = records.detectedEncoding();
    if (records.records().empty()) {
        return layout;
    }
    const CsvRecord& first = records.records().front();
    std::vector<std::string> names;
    bool data = false;
    for (const std::string_view field : first.fields) {
        const std::optional<Text> name = decodeText(csvFieldValue(field), encoding);
        names.push_back(name ? toUtf8(*name) : std::string());
        data = data || (name && readsAsData(engine, *name));
    }
    // A first record that holds data is data, whatever words it holds too.
    layout.header = !data && std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return namesAddress(name) || holdsAny(name, kOtherNames);
    });
    if (layout.header) {
        layout.columns.clear();
        // The fields a save here added before are none of the list's own.
        const std::size_t own = listShape(first, true, encoding).addedFrom;
        const std::size_t last = own != 0 ? own - 1 : names.size();
        for (std::size_t column = 1; column <= last; ++column) {
            if (namesAddress(names[column - 1])) {
                layout.columns.push_back(column);
            } else if (layout.codeColumn == 0 && namesCode(names[column - 1])) {
                layout.codeColumn = column;
            } else if (layout.nameColumn == 0 && namesCompany(names[column - 1])) {
                layout.nameColumn = column;
            }
        }
        if (!layout.columns.empty()) {
            return layout;
        }
    }
    const std::size_t sampled = layout.header ? 1 : 0;
    int best = -1;
    for (std::size_t column = 1; column <= records.widest(); ++column) {
        ListLayout one = layout;
        one.columns = {column};
        if (const int scored = score(engine, records, sampled, one, encoding); scored > best) {
            best = scored;
            layout.columns = one.columns;
        }
    }
    // Neighbouring columns join while they make the addresses read better
    // (prefecture, municipality and street split over columns).
    for (bool grew = true; grew && best > 0;) {
        grew = false;
        for (const std::size_t column : {layout.columns.front() - 1, layout.columns.back() + 1}) {
            if (column < 1 || column > records.widest()) {
                continue;
            }
            ListLayout wider = layout;
            wider.columns.push_back(column);
            std::sort(wider.columns.begin(), wider.columns.end());
            if (const int scored = score(engine, records, sampled, wider, encoding);
                scored > best) {
                best = scored;
                layout = wider;
                grew = true;
            }
        }
    }
    return layout;
}

}  // namespace zipsearch::engine
