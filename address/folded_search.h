#pragma once

#include "lookup/data_files.h"
#include "lookup/found_records.h"
#include "runtime/text.h"

namespace zipsearch::address {

// The keyword search with the address reader's folding (see folding.h)
// applied to the keyword and to each record's search text alike: 霞ヶ関 finds
// 霞が関, 1丁目 finds １丁目, spaces count for nothing. As the exact search
// does, it lists the records in table order, never one whose search text is
// empty, and every other one for an empty keyword.
FoundRecords findFolded(const ZipTable& table, TextView keyword);

}  // namespace zipsearch::address
