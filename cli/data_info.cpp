/*
 * Reports on the postal data in a folder, either in full for a user who asks or as a short note
 * that they have aged. The full report takes its totals from the engine and its source lines from
 * readDataSources, and writes both to standard output; the note uses the same sources but looks
 * only at the oldest. Both measure age against today().
 */
#include "cli/data_info.h"

#include <unistd.h>

#include <optional>

#include "cli/batch.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "messages/messages.h"
#include "runtime/conversions.h"

namespace zipsearch::cli {
namespace {

using messages::format;
using messages::tr;

// "addresses: 124511 from ORIGIN (DATE, N days old)".
std::string describeSource(const DataSource& source, std::chrono::sys_days today) {
    const bool offices = source.kind == DataSource::Kind::kOffices;
    const std::string records = std::to_string(source.records);
    const std::optional<int> days = daysSince(source.date, today);
    // Without a day count the date is left out too, even if source.date holds text.
    if (!days) {
        return format(offices ? tr("offices: {1} from {2}") : tr("addresses: {1} from {2}"),
                      {records, source.origin});
    }
    return format(offices ? tr("offices: {1} from {2} ({3}, {4} days old)")
                          : tr("addresses: {1} from {2} ({3}, {4} days old)"),
                  {records, source.origin, source.date, std::to_string(*days)});
}

}  // namespace

Outcome showDataInfo(const std::string& directory, const std::string& why, StandardOutput& out) {
    engine::Engine engine(directory);
    FailureMessages failures;
    const std::optional<engine::DataTotals> totals = engine.totals(failures);
    // Checked before the first put, so that a failure leaves no part of the report on out.
    if (!totals) {
        return Outcome::kFailed;
    }
    out.put(format(tr("data folder: {1} ({2})"), {directory, why}) + "\n");
    out.put(format(tr("{1} prefectures, {2} records"),
                   {std::to_string(totals->prefectures), std::to_string(totals->records)}) +
            "\n");
    // Taken once, so that all sources are aged against the same day even if midnight passes
    // meanwhile.
    const std::chrono::sys_days now = today();
    for (const DataSource& source : readDataSources(directory)) {
        out.put(describeSource(source, now) + "\n");
    }
    return Outcome::kFound;
}

void noteStaleData(const std::string& directory) {
    // Comes first, so that a run with redirected messages does not read the sources at all.
    if (::isatty(STDERR_FILENO) != 1) {
        return;
    }
    const std::optional<DataAge> age = oldestSource(readDataSources(directory), today());
    // An age of exactly kStaleAfterDays is still quiet; the note starts one day later.
    if (!age || age->days <= kStaleAfterDays) {
        return;
    }
    report(
        format(tr("the postal data are {1} days old (of {2}); for Japan Post's current data: {3}"),
               {std::to_string(age->days), age->date, refreshCommand(directory)}));
}

}  // namespace zipsearch::cli
