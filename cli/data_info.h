#pragma once

#include <string>

#include "cli/outcome.h"
#include "cli/standard_output.h"

namespace zipsearch::cli {

// Where the data come from, for --data-info: the folder and why it is the
// one in use, the prefectures and records its index counts, and the sources
// zipdata built it from (where it says). A data set that cannot be read is
// a failure, shown as the search's.
Outcome showDataInfo(const std::string& directory, const std::string& why, StandardOutput& out);

// For a search on a terminal over data that Japan Post has long replaced:
// once, on standard error, how old they are and the command that makes
// them current. Nothing in a pipe, where a script reads the messages.
void noteStaleData(const std::string& directory);

}  // namespace zipsearch::cli
