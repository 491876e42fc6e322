#pragma once

#include <memory>
#include <string>

#include "address/address_index.h"

#include "cli/batch.h"
#include "cli/input_lines.h"
#include "cli/record_writer.h"
#include "lookup/presenter.h"

namespace zipsearch::cli {

// The postal codes of whole address lines as people write them. Each
// candidate record of a line is written in the format asked for; in tsv two
// columns follow the record's four: how far the line matched (municipality,
// town, block, floor) and the rest of the line that named no place, as
// typed.

// The index of the data set in the folder; nothing, after the failure's
// message on standard error, when the data cannot be read.
std::unique_ptr<address::AddressIndex> loadAddressIndex(const std::string& directory);

// One line (--address LINE), with the search's count and not-found messages.
LookupOutcome findAddress(const std::string& directory, TextView line, RecordWriter& writer,
                          MessageSink& messages);

// One address a line (--batch --address), each candidate after its line's
// number; a line that is not UTF-8 gets a message naming it. kNotFound when
// a line got no candidate.
LookupOutcome runAddressBatch(const std::string& directory, InputLines& input, RecordWriter& writer,
                              const BatchOptions& options);

}  // namespace zipsearch::cli
