#pragma once

#include "engine/address_list.h"
#include "engine/engine.h"
#include "engine/list_document.h"

namespace zipsearch::engine {

// The layout a list most likely has, as a user would read it: a header
// where the first record names columns as lists name them (住所, 氏名,
// 郵便番号...) and holds no data (a number, a code, an address); the
// address's columns by those names (住所, 所在地, 都道府県, 市区町村, 番地,
// 建物...), else the column whose first values read best as addresses,
// with the columns beside it that make them read better still; a column of
// postal codes by its name (郵便番号, 〒, 郵便, ZIP), and one of company
// or facility names (会社名, 事業所名, 勤務先...); the encoding the bytes
// show. A layout is a guess: the user may change every part of it.
ListLayout guessListLayout(Engine& engine, const ListRecords& records);

// The column a list's header names as the addressees' company or facility
// (会社名, 事業所名, 勤務先...: an office's own code is read from it), from 1;
// 0 where none does, or the first record is none (a header is told).
std::size_t companyColumnOf(const CsvRecord& header, Encoding encoding);

}  // namespace zipsearch::engine
