#pragma once

#include <string>
#include <vector>

#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

// Reads the SKK zipcode dictionary (EUC-JIS-2004): after ";;" comments, lines
// "ZIP /address/address/", each address a record that begins with its
// prefecture. City and town area are split where the dictionary itself shows
// the city (see MunicipalitySplitter); elsewhere the whole rest is the city.
std::vector<PostalRecord> readSkkZipcode(const std::string& path);

}  // namespace zipsearch::zipdata
