/*
 * Carries one search from the prefecture text to its messages, and turns a standard exception from
 * any step into one shown failure and kFailed.
 */
#include "lookup/lookup_run.h"

#include <exception>

#include "lookup/matching.h"
#include "runtime/failure.h"

namespace zipsearch {

LookupOutcome LookupRun(DataSet& data, LookupSource& source, ResultSink& results,
                        MessageSink& messages, KeywordSearch search) {
    try {
        // Asked for first, so that an index that fails to load ends the run before the source is
        // asked for either text.
        data.index();
        const Text prefectureText = source.prefectureText();
        const ZipTable& table = data.records(data.choose(prefectureText));
        const FoundRecords found = search(table, source.keyword());
        const LookupOutcome outcome = showCount(found.size(), messages);
        if (!found.empty()) {
            results.showResult(found);
        }
        return outcome;
    } catch (const std::exception& error) {
        messages.showFailure(failures::caught(error));
        return LookupOutcome::kFailed;
    }
}

}  // namespace zipsearch
