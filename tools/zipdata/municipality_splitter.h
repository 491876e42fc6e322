#pragma once

#include <unordered_set>
#include <vector>

#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

// Splits an address after its prefecture into city and town area, by the
// whole-city records that Japan Post lists for every municipality: a record
// whose code ends in "00" and whose address ends in 市, 区, 町 or 村 names a
// city, ward, town or village. An address is split after the shortest such
// name it begins with, or after the ward when that name is a city with wards.
// Where no such name fits, the split is not sure and all stays in the city.
class MunicipalitySplitter {
public:
    // records hold the address after the prefecture in city, town empty.
    explicit MunicipalitySplitter(const std::vector<PostalRecord>& records);

    void split(PostalRecord& record) const;

private:
    std::unordered_set<Text> municipalities_;  // prefecture + city
};

}  // namespace zipsearch::zipdata
