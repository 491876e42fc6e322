#pragma once

#include <span>
#include <vector>

#include "lookup/readings.h"
#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

// The readings of the sources' addresses (lookup/readings.h), in the order
// they first come: each place once, each town area by its name without its
// note. Offices, town areas that stand for the rest of their municipality,
// lists and ranges of places and Japan Post's "…の次に番地がくる場合" have
// no reading of a place.
std::vector<PrefectureReadings> placeReadings(std::span<const SourceData> sources);

}  // namespace zipsearch::zipdata
