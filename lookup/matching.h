#pragma once

#include <string>
#include <vector>

#include "lookup/data_files.h"
#include "lookup/found_records.h"
#include "runtime/text.h"

namespace zipsearch {

// The first filled slot, in index order, whose Name occurs in the prefecture
// text (the text, in the characters code page 932 decodes to, matches
// "*" + Name + "*"). Empty slots never match. Fails
// when none does, and naming the index line when a Name is a malformed
// pattern.
std::size_t choosePrefecture(const PrefTable& table, TextView prefectureText,
                             const std::string& indexPath);

// The records whose search text, Addr2 directly followed by Addr3, holds the
// keyword character for character, in table order; the keyword is taken in
// the characters code page 932 decodes to (see toWindowsForm). A record with neither
// never matches; an empty keyword matches every other record. Fails with an
// overflow when a search text is longer than its 16-bit length allows.
//
// The keyword is looked for in the bytes as stored, encoded once, and found
// only where a character starts; a character the code page encodes in more
// than one way (the NEC and IBM forms of the same character) is found in
// each. Only the records found are decoded.
FoundRecords findMatches(const ZipTable& table, TextView keyword);

// A keyword test over a table: findMatches, or another that lists records
// the same way.
using KeywordSearch = FoundRecords (*)(const ZipTable& table, TextView keyword);

// The records whose code begins with the digits given, in table order.
FoundRecords findByCode(const ZipTable& table, std::u16string_view digits);

}  // namespace zipsearch
