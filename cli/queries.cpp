#include "cli/queries.h"

#include <exception>
#include <optional>
#include <vector>

#include "lookup/code_query.h"
#include "lookup/data_set.h"
#include "lookup/matching.h"

namespace zipsearch::cli {
namespace {

// The records a query finds, prefecture by prefecture, handed to write.
template <typename Write>
void eachCodeMatch(DataSet& data, std::u16string_view digits, Write write) {
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        for (const ZipRecord& record : findByCode(data.records(slot), digits)) {
            write(record);
        }
    }
}

template <typename Write>
void eachKeywordMatch(DataSet& data, std::size_t slot, TextView keyword, Write write) {
    for (const ZipRecord& record : findMatches(data.records(slot), keyword)) {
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
        messages.showFailure(failures::caught(error));
        return LookupOutcome::kFailed;
    }
    return showCount(found, messages);
}

}  // namespace

LookupOutcome findCode(const std::string& directory, std::u16string_view digits,
                       RecordWriter& writer, MessageSink& messages) {
    return withMessages(messages, [&](std::size_t& found) {
        DataSet data(directory);
        eachCodeMatch(data, digits, [&](const ZipRecord& record) {
            writer.write(record);
            ++found;
        });
    });
}

LookupOutcome findEverywhere(const std::string& directory, TextView keyword, RecordWriter& writer,
                             MessageSink& messages) {
    return withMessages(messages, [&](std::size_t& found) {
        DataSet data(directory);
        for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
            eachKeywordMatch(data, slot, keyword, [&](const ZipRecord& record) {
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

// A failure on one line: its number and its description.
void reportLine(std::int64_t line, const Failure& failure) {
    reportLine(line, std::to_string(failure.number()) + " " + toUtf8(failure.description()));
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
    DataSet data(directory, DataSet::Tables::kKeepAll);
    try {
        data.index();
    } catch (const std::exception& error) {
        reportLine(0, failures::caught(error));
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
                const std::size_t slot = data.choose(TextView(query).substr(0, tab));
                eachKeywordMatch(data, slot, TextView(query).substr(tab + 1), write);
            } else if (const std::optional<std::u16string> digits = codeQuery(query)) {
                eachCodeMatch(data, *digits, write);
            } else {
                reportLine(number,
                           "neither PREFECTURE<TAB>KEYWORD nor a code: " + std::string(kCodeForms));
                anyFailed = true;
                continue;
            }
        } catch (const std::exception& error) {
            reportLine(number, failures::caught(error));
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
