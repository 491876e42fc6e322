#include "cli/address_list.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/batch.h"
#include "engine/address_list.h"
#include "engine/engine.h"
#include "engine/list_layout_guess.h"
#include "messages/messages.h"
#include "runtime/whole_file.h"

namespace zipsearch::cli {
namespace {

using messages::format;
using messages::tr;

}  // namespace

std::optional<std::string> readList(const std::string& path) {
    std::variant<std::string, ReadError> read =
        path == "-" ? readWhole(STDIN_FILENO) : readWholeFile(path);
    const std::string name = path == "-" ? tr("standard input") : path;
    if (const ReadError* failed = std::get_if<ReadError>(&read)) {
        report(format(tr("cannot read {1}: {2}"), {name, messages::reason(failed->error)}));
        return std::nullopt;
    }
    if (!engine::holdsListText(std::get<std::string>(read))) {
        report(format(tr("{1} is not a comma-separated list (it holds NUL bytes): save it as CSV"),
                      {name}));
        return std::nullopt;
    }
    return std::move(std::get<std::string>(read));
}

Outcome annotateAddressList(const std::string& directory, const AddressList& list,
                            StandardOutput& out) {
    const std::optional<std::string> read = readList(list.path);
    if (!read) {
        return Outcome::kFailed;
    }
    engine::Engine engine(directory, engine::Engine::Queries::kManyAddressLines);
    // The data failing under a list stops it, with the failure's message.
    ReportedFailures failure;
    const Encoding encoding = encodingOf(*read, list.encoding);
    // An office's own code needs its name: without --name-column, the
    // column the header names so (会社名, 事業所名...), as the window reads it.
    std::size_t nameColumn = list.nameColumn;
    if (CsvRecord header; nameColumn == 0 && list.header && CsvReader(*read).next(header)) {
        nameColumn = engine::companyColumnOf(header, encoding);
    }
    const engine::ListLayout layout{list.columns, list.header, list.encoding, list.codeColumn,
                                    nameColumn};
    engine::StatusCounts summary;
    std::size_t undecided = 0;          // records without a barcode: not decided
    std::size_t municipalityCodes = 0;  // records without a barcode: a municipality's code
    bool first = true;
    std::string written;      // room reused for each record
    engine::ListShape shape;  // the first record gives it
    std::size_t longer = 0;   // records with more fields than the first
    const auto write = [&](engine::MatchedBatch batch) {
        if (first) {
            out.put(byteOrderMarkOf(*read));
            first = false;
        }
        for (std::size_t i = 0; i < batch.matches.size(); ++i) {
            const CsvRecord& record = batch.records[i];
            const engine::RecordMatch& match = batch.matches[i];
            switch (match.kind) {
                case engine::RecordMatch::Kind::kTooShort:
                    report(
                        format(tr("line {1}: {2} fields, where the address needs {3}"),
                               {std::to_string(record.line), std::to_string(record.fields.size()),
                                std::to_string(std::ranges::max(list.columns))}));
                    break;
                case engine::RecordMatch::Kind::kNotText:
                    report(format(tr("line {1}: the address is not text in the list's encoding"),
                                  {std::to_string(record.line)}));
                    break;
                case engine::RecordMatch::Kind::kHeader:
                case engine::RecordMatch::Kind::kBlank:
                case engine::RecordMatch::Kind::kAddress:
                    break;
            }
            written.clear();
            if (batch.first + i == 0) {
                shape = engine::listShape(record, list.header, encoding);
            } else if (match.counts() && record.fields.size() > shape.width &&
                       shape.addedFrom == 0) {
                ++longer;
            }
            const std::optional<std::string> chosen =
                engine::savedChoice(record, layout, shape, encoding);
            if (match.counts()) {
                summary.count(match.status);
                if (list.added.barcode) {
                    const engine::NoBarcode none = engine::whyNoBarcode(match, chosen);
                    undecided += none == engine::NoBarcode::kUndecided;
                    municipalityCodes += none == engine::NoBarcode::kMunicipalityCode;
                }
            }
            engine::writeRecord(written, record, match, chosen, layout, encoding, shape, {},
                                list.added);
            written.append(record.lineEnd);
            out.put(written);
        }
        if (list.flushEachRecord) {
            out.flush();
        }
    };
    // Records are written a few at a time, or each as it is matched for a
    // program that waits for it.
    constexpr std::size_t kRecordsPerWrite = 64;
    if (!engine::matchList(engine, *read, layout, list.flushEachRecord ? 1 : kRecordsPerWrite,
                           write, failure,
                           list.added.parts     ? engine::Candidates::kFirstAddress
                           : list.added.barcode ? engine::Candidates::kFirstNumber
                                                : engine::Candidates::kNone)) {
        return Outcome::kFailed;
    }
    std::string said = format(
        tr("{1} records: {2} decided, {3} ambiguous, {4} municipality only, {5} not found, {6} "
           "code differs, {7} corrected, {8} old names"),
        {std::to_string(summary.records), std::to_string(summary.decided),
         std::to_string(summary.ambiguous), std::to_string(summary.municipality),
         std::to_string(summary.notFound), std::to_string(summary.codeDiffers),
         std::to_string(summary.corrected), std::to_string(summary.oldName)});
    if (list.added.barcode) {
        said += format(tr("; no barcode for {1} not decided and {2} municipality codes"),
                       {std::to_string(undecided), std::to_string(municipalityCodes)});
    }
    // An encoding the program chose is said, so that a list read the wrong
    // way is seen for what it is.
    if (list.encoding == Encoding::kDetect) {
        said += format(tr("; read as {1}, as its bytes showed (--encoding to choose)"),
                       {encoding == Encoding::kUtf8 ? std::string_view("UTF-8")
                                                    : std::string_view("Shift_JIS (CP932)")});
    }
    // Where the added fields cannot stand under their names, it is said.
    if (longer > 0) {
        said += format(tr("; more fields than the first record in {1} (the added fields follow "
                          "theirs)"),
                       {std::to_string(longer)});
    }
    report(said);
    return summary.decided + summary.oldName == summary.records ? Outcome::kFound
                                                                : Outcome::kNotFound;
}

}  // namespace zipsearch::cli
