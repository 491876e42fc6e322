#include "cli/queries.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "lookup/code_query.h"
#include "lookup/data_set.h"
#include "lookup/matching.h"
#include "runtime/conversions.h"

namespace zipsearch::cli {

const char kCodeForms[] =
    "a postal code is 3 to 7 digits, with or without a hyphen after the third and a "
    "leading 〒: 3800801, 380-0801, 〒３８０－０８０１, 380";

namespace {

// The records a query finds, prefecture by prefecture, handed to write.
template <typename Write>
void eachCodeMatch(DataSet& data, std::u16string_view digits, Write write) {
    for (const PrefEntry& entry : data.prefectures()) {
        for (const ZipRecord& record : findByCode(data.records(entry), digits)) {
            write(record);
        }
    }
}

template <typename Write>
void eachKeywordMatch(DataSet& data, const PrefEntry& entry, TextView keyword, Write write) {
    for (const ZipRecord& record : findMatches(data.records(entry), keyword)) {
        write(record);
    }
}

// Runs a lookup that counts what it writes, with the search's messages.
template <typename Lookup>
LookupOutcome withMessages(MessageSink& messages, Lookup lookup) {
    std::size_t found = 0;
    try {
        lookup(found);
    } catch (const std::exception& error) {
        messages.showMessage(ErrorReport(error), Text(kApplicationTitle));
        return LookupOutcome::kFailed;
    }
    messages.showMessage(
        toDecimal(static_cast<std::int64_t>(found)) + U"件のデータが見つかりました。", U"検索結果");
    if (found > 0) {
        return LookupOutcome::kFound;
    }
    messages.showMessage(U"見つかりません。", Text(kApplicationTitle));
    return LookupOutcome::kNotFound;
}

}  // namespace

LookupOutcome findCode(const std::string& directory, TextView code, RecordWriter& writer,
                       MessageSink& messages) {
    const std::u16string digits = codeQuery(code).value();
    return withMessages(messages, [&](std::size_t& found) {
        DataSet data(directory, false);
        eachCodeMatch(data, digits, [&](const ZipRecord& record) {
            writer.write(record);
            ++found;
        });
    });
}

LookupOutcome findEverywhere(const std::string& directory, TextView keyword, RecordWriter& writer,
                             MessageSink& messages) {
    return withMessages(messages, [&](std::size_t& found) {
        DataSet data(directory, false);
        for (const PrefEntry& entry : data.prefectures()) {
            eachKeywordMatch(data, entry, keyword, [&](const ZipRecord& record) {
                writer.write(record);
                ++found;
            });
        }
    });
}

namespace {

void reportLine(std::int64_t line, const std::string& what) {
    std::fprintf(stderr, "zipsearch-cli: line %lld: %s\n", static_cast<long long>(line),
                 what.c_str());
}

// One line of a batch, without its line end; nullopt at the end of input.
std::optional<std::string> readLine(std::FILE* input) {
    std::string line;
    int c;
    while ((c = std::fgetc(input)) != EOF && c != '\n') {
        line += static_cast<char>(c);
    }
    if (c == EOF && line.empty()) {
        return std::nullopt;
    }
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

LookupOutcome runBatch(const std::string& directory, std::FILE* input, RecordWriter& writer) {
    std::unique_ptr<DataSet> data;
    try {
        data = std::make_unique<DataSet>(directory, true);
    } catch (const std::exception& error) {
        reportLine(0, toUtf8(withUnixLineEnds(ErrorReport(error))));
        return LookupOutcome::kFailed;
    }
    bool anyFailed = false;
    bool anyNotFound = false;
    std::int64_t number = 0;
    while (const std::optional<std::string> line = readLine(input)) {
        ++number;
        if (line->find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        if (!isValidUtf8(*line)) {
            reportLine(number, "not valid UTF-8");
            anyFailed = true;
            continue;
        }
        // Written only once the query has run whole: a query that fails
        // shows nothing but its message.
        std::vector<ZipRecord> found;
        const auto write = [&found](const ZipRecord& record) { found.push_back(record); };
        try {
            const Text query = fromUtf8(*line);
            if (const std::size_t tab = query.find(U'\t'); tab != Text::npos) {
                const PrefEntry& entry = data->choose(TextView(query).substr(0, tab));
                eachKeywordMatch(*data, entry, TextView(query).substr(tab + 1), write);
            } else if (const std::optional<std::u16string> digits = codeQuery(query)) {
                eachCodeMatch(*data, *digits, write);
            } else {
                reportLine(number,
                           "neither PREFECTURE<TAB>KEYWORD nor a code: " + std::string(kCodeForms));
                anyFailed = true;
                continue;
            }
        } catch (const std::exception& error) {
            const Text report = ErrorReport(error);
            reportLine(number, toUtf8(report.substr(0, report.find(U'\r'))) + " " +
                                   toUtf8(report.substr(report.find(U'\n') + 1)));
            anyFailed = true;
            continue;
        }
        for (const ZipRecord& record : found) {
            writer.write(record, number);
        }
        anyNotFound = anyNotFound || found.empty();
    }
    if (anyFailed) {
        return LookupOutcome::kFailed;
    }
    return anyNotFound ? LookupOutcome::kNotFound : LookupOutcome::kFound;
}

}  // namespace zipsearch::cli
