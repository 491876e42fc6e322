#pragma once

#include <exception>
#include <string>

#include "lookup/presenter.h"
#include "runtime/input_channel.h"
#include "runtime/text.h"

namespace zipsearch {

enum class LookupOutcome { kFound, kNotFound, kFailed };

// One search: loads the prefecture index and the chosen prefecture's data
// file from the application directory, and lists every record whose address
// holds the keyword. In this order it reads the prefecture text, reads the
// keyword, shows the count message, shows the records found (only when there
// are some) and shows the not-found message (only when there are none). A failure
// anywhere ends the run with one error report message, its number, CR LF and
// its description, under the application's title; the result is then left as
// it was.
LookupOutcome LookupRun(const std::string& applicationDirectory, LookupSource& source,
                        ResultSink& results, MessageSink& messages);

// The same run, reading its files through the channel given, such as one
// that decodes through another decoder, to compare the two.
LookupOutcome LookupRun(const std::string& applicationDirectory, LookupSource& source,
                        ResultSink& results, MessageSink& messages, InputChannel& channel);

// The text of the error report message for a failure.
Text ErrorReport(int number, TextView description);

// The same for what a run caught: a Failure, or anything else the platform
// threw, reported as unexpected.
Text ErrorReport(const std::exception& error);

}  // namespace zipsearch
