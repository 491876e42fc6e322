#pragma once

#include <cstdio>
#include <string>

#include "cli/record_writer.h"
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

// The window's keyword test over every prefecture in the index, in order.
LookupOutcome findEverywhere(const std::string& directory, TextView keyword, RecordWriter& writer,
                             MessageSink& messages);

// One query a line of input, PREFECTURE<TAB>KEYWORD or a code, each answered
// as it would be alone, its records written after its line number. A query
// that fails gets one message on standard error naming its line, and the
// run goes on; a data file is read and checked once however many queries
// use it. kFailed when any query failed, else kNotFound when any found
// nothing.
LookupOutcome runBatch(const std::string& directory, std::FILE* input, RecordWriter& writer);

}  // namespace zipsearch::cli
