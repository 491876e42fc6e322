#pragma once

#include <functional>
#include <string>

#include "cli/record_writer.h"
#include "lookup/data_set.h"
#include "lookup/matching.h"
#include "lookup/presenter.h"

namespace zipsearch::cli {

// The lookups of the command line beyond the window's search. Each writes
// the records it finds as it goes, then, as the search does, the count
// message and, when nothing was found, the not-found message; a failure is
// shown as the search's is.

// Every record of every prefecture in the index whose code is or begins with
// the digits (see codeQuery), in index order then file order.
LookupOutcome findCode(const std::string& directory, std::u16string_view digits,
                       RecordWriter& writer, MessageSink& messages);

// A keyword test (the window's, or the folded one) over every prefecture in
// the index, in order.
LookupOutcome findEverywhere(const std::string& directory, TextView keyword, KeywordSearch search,
                             RecordWriter& writer, MessageSink& messages);

// The records of every prefecture whose code is or begins with the digits,
// and the records of one prefecture that hold the keyword, handed to take a
// prefecture's at a time, in index order, then file order.
void eachCodeMatch(DataSet& data, std::u16string_view digits,
                   const std::function<void(FoundRecords)>& take);
void eachKeywordMatch(DataSet& data, std::size_t slot, TextView keyword, KeywordSearch search,
                      const std::function<void(FoundRecords)>& take);

}  // namespace zipsearch::cli
