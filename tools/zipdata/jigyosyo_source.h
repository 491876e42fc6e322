#pragma once

#include <string>

#include "tools/zipdata/postal_record.h"
#include "tools/zipdata/source_file.h"

namespace zipsearch::zipdata {

// Reads Japan Post's JIGYOSYO.CSV, the offices with codes of their own (code
// page 932, the NEC and IBM extensions included), or the .zip archive that
// holds it: 13 columns, the name in the 3rd, prefecture, municipality, town
// area and the rest of the address in the 4th to 7th, the code in the 8th.
// A record whose last column, the change code, is 5 has been abolished and
// is left out.
SourceData readJigyosyo(const std::string& path);
// The same from a file already read or unpacked (a download), named by name.
SourceData readJigyosyo(const std::string& name, const SourceFile& file);

}  // namespace zipsearch::zipdata
