#pragma once

#include "lookup/data_set.h"
#include "lookup/matching.h"
#include "lookup/presenter.h"

namespace zipsearch {

// One search: loads the prefecture index and the chosen prefecture's data
// file through the data set, and lists every record whose address holds the
// keyword. In this order it reads the prefecture text, reads the keyword,
// shows the count message, shows the records found (only when there are
// some) and shows the not-found message (only when there are none). A
// failure anywhere ends the run with one failure shown; the result is then
// left as it was. The data set is the run's: a new one for each search reads
// the files as they are at that search. The keyword test is the window's
// unless another is given.
LookupOutcome LookupRun(DataSet& data, LookupSource& source, ResultSink& results,
                        MessageSink& messages, KeywordSearch search = findMatches);

}  // namespace zipsearch
