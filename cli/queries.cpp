/*
 * Looks records up by code or by keyword across the prefectures of a data folder, writes them out
 * and reports how the lookup ended. The each... functions walk the data and hand the matches of
 * one prefecture at a time to a callback. The find... functions supply callbacks that write and
 * count, and run inside withMessages, which turns the count or an exception into messages and an
 * outcome.
 */
#include "cli/queries.h"

#include <exception>

#include "lookup/matching.h"

namespace zipsearch::cli {

void eachCodeMatch(DataSet& data, std::u16string_view digits,
                   const std::function<void(FoundRecords)>& take) {
    // take is called once for each slot, also when nothing there matched, so callbacks must accept
    // an empty result.
    for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
        take(findByCode(data.records(slot), digits));
    }
}

void eachKeywordMatch(DataSet& data, std::size_t slot, TextView keyword, KeywordSearch search,
                      const std::function<void(FoundRecords)>& take) {
    take(search(data.records(slot), keyword));
}

namespace {

// Runs a lookup that counts what it writes, with the search's messages.
template <typename Lookup>
LookupOutcome withMessages(MessageSink& messages, Lookup lookup) {
    std::size_t found = 0;
    try {
        lookup(found);
    } catch (const std::exception& error) {
        // The count so far is dropped, but records already handed to the writer are not taken
        // back.
        messages.showFailure(failures::caught(error));
        return LookupOutcome::kFailed;
    }
    return showCount(found, messages);
}

}  // namespace

LookupOutcome findCode(const std::string& directory, std::u16string_view digits,
                       RecordWriter& writer, MessageSink& messages) {
    return withMessages(messages, [&](std::size_t& found) {
        // Opened inside the lookup, so that an exception from the data folder is caught by
        // withMessages too.
        DataSet data(directory);
        eachCodeMatch(data, digits, [&](const FoundRecords& records) {
            for (const ZipRecord& record : records) {
                writer.write(record);
            }
            found += records.size();
        });
    });
}

LookupOutcome findEverywhere(const std::string& directory, TextView keyword, KeywordSearch search,
                             RecordWriter& writer, MessageSink& messages) {
    return withMessages(messages, [&](std::size_t& found) {
        DataSet data(directory);
        for (std::size_t slot = 0; slot < data.prefectures().size(); ++slot) {
            eachKeywordMatch(data, slot, keyword, search, [&](const FoundRecords& records) {
                for (const ZipRecord& record : records) {
                    writer.write(record);
                }
                // Adds up over the slots: 2, 0 and 3 matches make 5, and only a total of 0 means
                // nothing was found.
                found += records.size();
            });
        }
    });
}

}  // namespace zipsearch::cli
