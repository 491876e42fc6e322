#pragma once

#include <QIODevice>
#include <string>

#include "cli/command_line.h"
#include "cli/outcome.h"

namespace zipsearch::cli {

// Prints a list's records on the request's layout (--labels), as a PDF
// written to out: by default only those whose code is decided (an old
// name's too), the others named on standard error with why, and a summary
// after. kFound when every record was printed at a readable size, kNotFound
// when one was left out or flagged, kFailed when the list, the data or
// the output failed.
Outcome printLabels(const std::string& directory, const Request& request, QIODevice& out);

}  // namespace zipsearch::cli
