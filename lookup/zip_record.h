#pragma once

#include "runtime/text.h"

namespace zipsearch {

// One record of a prefecture's data file, as views into the file's decoded
// text: the seven-digit code and the three parts of the address.
struct ZipRecord {
    TextView zip;
    TextView addr1;
    TextView addr2;
    TextView addr3;
};

}  // namespace zipsearch
