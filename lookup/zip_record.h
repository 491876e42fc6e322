#pragma once

#include "runtime/text.h"

namespace zipsearch {

// One record of a prefecture's data file, as views into the file's decoded
// text: the seven-digit code and the three parts of the address.
struct ZipRecord {
    FileTextView zip;
    FileTextView addr1;
    FileTextView addr2;
    FileTextView addr3;
};

}  // namespace zipsearch
