#pragma once

#include <string>

#include "tools/zipdata/municipality_splitter.h"
#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

// The SKK zipcode dictionaries (EUC-JIS-2004): after ";;" comments, lines
// "ZIP /candidate/candidate/". The header's "Time-stamp: <…>" is the date.

// SKK-JISYO.zipcode: each candidate an address that begins with its
// prefecture. City and town area are split where the dictionary itself shows
// the city (see MunicipalitySplitter); elsewhere the whole rest is the city.
SourceData readSkkZipcode(const std::string& path);

// SKK-JISYO.office.zipcode: each candidate "NAME @ ADDRESS", an office with
// a code of its own. The address is split with the cities that the address
// records show.
SourceData readSkkOffice(const std::string& path, const MunicipalitySplitter& splitter);

}  // namespace zipsearch::zipdata
