#pragma once

#include <string>

#include "cli/input_lines.h"
#include "cli/record_writer.h"
#include "lookup/presenter.h"

namespace zipsearch::cli {

// One query a line of input, PREFECTURE<TAB>KEYWORD or a code, each answered
// as it would be alone, its records written after its line number. A query
// that fails gets one message on standard error naming its line and showing
// its text, and the run goes on; blank lines are skipped. Every data file is
// read and checked at most once, from the data set as it was at the start,
// however long the run lasts. With flushEachQuery, a query's lines are
// written as soon as it is answered, for a user at a terminal or a program
// that waits for them. kFailed when the input could not be read or any query
// failed, else kNotFound when any found nothing.
LookupOutcome runBatch(const std::string& directory, InputLines& input, RecordWriter& writer,
                       bool flushEachQuery);

}  // namespace zipsearch::cli
