#pragma once

#include <array>
#include <string>

#include "lookup/zip_record.h"
#include "runtime/text.h"

namespace zipsearch {

// A record's code as people write it, NNN-NNNN, in UTF-8: the one form
// every face shows and a list is written with.
inline std::string shownCode(FileTextView zip) {
    std::string code = toUtf8(zip);
    if (code.size() > 3) {
        code.insert(3, 1, '-');
    }
    return code;
}

// A found record as the user reads it: "〒", the code's first three
// characters, "-", its last four (a code has seven), " 住所 : ", then Addr1,
// Addr2 and Addr3. Each presenter ends the line its own way.
inline std::array<FileTextView, 8> resultLineParts(const ZipRecord& record) {
    return {u"〒",        record.zip.substr(0, 3),
            u"-",         record.zip.substr(3),
            u" 住所 : ",  record.addr1,
            record.addr2, record.addr3};
}

}  // namespace zipsearch
