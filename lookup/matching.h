#pragma once

#include <span>
#include <string>

#include "lookup/data_files.h"
#include "runtime/text.h"

namespace zipsearch {

// The first filled slot, in index order, whose Name occurs in the prefecture
// text (the text matches "*" + Name + "*"); nullptr when none does. Empty
// slots never match. Fails naming the index line when a Name is a malformed
// pattern.
const PrefEntry* choosePrefecture(const PrefTable& table, TextView prefectureText,
                                  const std::string& indexPath);

// True when the keyword occurs, character for character, in Addr2 directly
// followed by Addr3. A record with neither never matches; an empty keyword
// matches every other record.
bool addressMatches(const ZipRecord& record, TextView keyword);

// One line for each record, in order: "〒NNN-NNNN 住所 : " + Addr1 + Addr2 +
// Addr3 + CR LF, where NNN are the code's first three characters and NNNN
// its last four.
Text resultText(std::span<const ZipRecord* const> records);

}  // namespace zipsearch
