#include "lookup/lookup_run.h"

#include <exception>
#include <vector>

#include "lookup/data_files.h"
#include "lookup/matching.h"
#include "runtime/conversions.h"
#include "runtime/failure.h"

namespace zipsearch {
namespace {

LookupOutcome run(const std::string& applicationDirectory, LookupSource& source,
                  ResultSink& results, MessageSink& messages, InputChannel& channel) {
    const std::string appDir = appDirOf(applicationDirectory);
    const PrefTable prefTable = loadPrefTable(channel, indexPath(appDir));
    const Text prefectureText = source.prefectureText();
    const DataFile chosen =
        dataFileOf(appDir, choosePrefecture(prefTable, prefectureText, indexPath(appDir)));

    ZipTable zipTable(chosen.count);
    loadZipTable(channel, chosen.path, zipTable);

    const std::vector<ZipRecord> found = findMatches(zipTable, source.keyword());

    // The table holds at most 32,767 records and a record is found at most
    // once, so the count never overflows the hit counter.
    messages.showMessage(toDecimal(found.size()) + U"件のデータが見つかりました。", U"検索結果");
    if (!found.empty()) {
        results.showResult(found);
        return LookupOutcome::kFound;
    }
    messages.showMessage(U"見つかりません。", U"郵便番号検索");
    return LookupOutcome::kNotFound;
}

}  // namespace

Text ErrorReport(int number, TextView description) {
    return toDecimal(number) + U"\r\n" + Text(description);
}

Text ErrorReport(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const Failure*>(&error)) {
        return ErrorReport(failure->number(), failure->description());
    }
    const Failure failure = failures::unexpected(error.what());
    return ErrorReport(failure.number(), failure.description());
}

LookupOutcome LookupRun(const std::string& applicationDirectory, LookupSource& source,
                        ResultSink& results, MessageSink& messages) {
    InputChannel channel;
    return LookupRun(applicationDirectory, source, results, messages, channel);
}

LookupOutcome LookupRun(const std::string& applicationDirectory, LookupSource& source,
                        ResultSink& results, MessageSink& messages, InputChannel& channel) {
    Text report;
    try {
        return run(applicationDirectory, source, results, messages, channel);
    } catch (const std::exception& error) {
        report = ErrorReport(error);
    }
    messages.showMessage(report, Text(kApplicationTitle));
    return LookupOutcome::kFailed;
}

}  // namespace zipsearch
