#include "cli/address_queries.h"

#include <exception>
#include <optional>

#include "address/address_index.h"
#include "address/address_match.h"
#include "cli/batch.h"
#include "lookup/data_set.h"
#include "messages/messages.h"

namespace zipsearch::cli {
namespace {

using address::AddressIndex;
using address::AddressMatch;

// The part of a line that named no place, without the blanks around it.
std::string remainderOf(TextView line, std::size_t from) {
    TextView rest = line.substr(std::min(from, line.size()));
    const auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; };
    while (!rest.empty() && blank(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && blank(rest.back())) {
        rest.remove_suffix(1);
    }
    return toUtf8(rest);
}

// Writes a line's candidates; how many there were.
std::size_t writeCandidates(const AddressIndex& index, TextView line, RecordWriter& writer,
                            std::int64_t number) {
    const AddressMatch match = address::matchAddress(index, line);
    const std::string remainder = remainderOf(line, match.remainder);
    for (const address::Candidate& candidate : match.candidates) {
        const std::string_view extra[] = {address::levelName(candidate.level), remainder};
        AddressIndex::ZipText zip;
        writer.write(index.record(candidate.record, zip), number, extra);
    }
    return match.candidates.size();
}

}  // namespace

LookupOutcome findAddress(const std::string& directory, TextView line, RecordWriter& writer,
                          MessageSink& messages) {
    std::size_t found = 0;
    try {
        // A line that names its prefecture needs only that prefecture's
        // data; the others are never read.
        DataSet data(directory);
        const AddressIndex index(data, AddressIndex::prefectureOfLine(data, line));
        found = writeCandidates(index, line, writer, 0);
    } catch (const std::exception& error) {
        messages.showFailure(failures::caught(error));
        return LookupOutcome::kFailed;
    }
    return showCount(found, messages);
}

std::unique_ptr<AddressIndex> loadAddressIndex(const std::string& directory) {
    try {
        DataSet data(directory);
        return std::make_unique<AddressIndex>(data);
    } catch (const std::exception& error) {
        report(describe(failures::caught(error)));
    }
    return nullptr;
}

LookupOutcome runAddressBatch(const std::string& directory, InputLines& input, RecordWriter& writer,
                              const BatchOptions& options) {
    const std::unique_ptr<AddressIndex> index = loadAddressIndex(directory);
    if (!index) {
        return LookupOutcome::kFailed;
    }
    return answerLines(input, writer, options,
                       [&](std::int64_t number, const std::string& line,
                           Encoding encoding) -> std::optional<bool> {
                           const std::optional<Text> text = lineText(number, line, encoding);
                           if (!text) {
                               return std::nullopt;
                           }
                           return writeCandidates(*index, *text, writer, number) > 0;
                       });
}

}  // namespace zipsearch::cli
