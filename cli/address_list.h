#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/outcome.h"
#include "cli/standard_output.h"
#include "engine/address_list.h"
#include "runtime/input_encoding.h"

namespace zipsearch::cli {

// A list of addresses as a spreadsheet exports it: comma-separated values,
// fields in double quotes with "" inside, commas and line ends inside
// quotes, CR LF or LF.
struct AddressList {
    std::string path;                     // "-" for standard input
    std::vector<std::size_t> columns{1};  // of the address, from 1: joined in this order
    bool header = false;                  // the first record names the columns
    std::size_t codeColumn = 0;           // the field of postal codes, from 1; 0 for none
    std::size_t nameColumn = 0;           // the field of addressees' names, from 1; 0 for none
    Encoding encoding = Encoding::kDetect;
    bool flushEachRecord = false;  // for a program that waits for each record
    engine::AddedColumns added;    // the barcode's data, the address in its parts
};

// The whole of a list, from a file or standard input for "-"; nothing,
// after a message, when it cannot be read or is no text a list is saved as.
std::optional<std::string> readList(const std::string& path);

// Writes the list back as it is, each record's own bytes in the input's
// encoding and line ends, with three fields appended (see addedFields): the
// first candidate's code as NNN-NNNN (empty when there is none), the number
// of distinct codes among the candidates and the answer's status; a header
// gets 郵便番号, 候補数 and 状態. A record with fewer fields than the
// address's last column gets a message naming its line. Nothing is dropped,
// reordered or quoted anew. The columns asked for follow (see AddedColumns).
// Ends with a summary on standard error counting each status, and the
// records left without a barcode, by why. kFound when every address was decided, kNotFound when one
// was not, kFailed when the list or the data could not be read.
Outcome annotateAddressList(const std::string& directory, const AddressList& list,
                            StandardOutput& out);

}  // namespace zipsearch::cli
