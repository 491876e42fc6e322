/*
 * Gathers municipality names from address records, then uses them to move whatever follows the
 * municipality in a record's city into its town; with no names gathered, records stay as they are.
 */
#include "tools/zipdata/municipality_splitter.h"

namespace zipsearch::zipdata {
namespace {

bool endsWithMunicipalitySuffix(TextView name) {
    return !name.empty() && (name.back() == U'市' || name.back() == U'区' || name.back() == U'町' ||
                             name.back() == U'村');
}

// Looks at the last two digits alone: 0600000 passes, 0600001 does not.
bool isWholeCityCode(TextView zip) {
    return zip.size() == 7 && zip.substr(5) == U"00";
}

}  // namespace

MunicipalitySplitter::MunicipalitySplitter(const std::vector<PostalRecord>& records) {
    for (const PostalRecord& record : records) {
        if (isWholeCityCode(record.zip) && endsWithMunicipalitySuffix(record.city)) {
            municipalities_.insert(record.prefecture + record.city);
        }
    }
}

void MunicipalitySplitter::split(PostalRecord& record) const {
    const Text address = record.prefecture + record.city;
    const std::size_t start = record.prefecture.size();
    std::size_t cut = 0;
    for (std::size_t end = start + 1; end <= address.size(); ++end) {
        if (!municipalities_.contains(address.substr(0, end))) {
            continue;
        }
        // A match ending in 市 keeps the search going, since a longer one may add the ward: with
        // 札幌市 and 札幌市中央区 both known, 札幌市中央区北一条 is cut before 北一条.
        if (cut == 0) {
            cut = end;
            if (address[end - 1] != U'市') {
                break;
            }
        } else if (address[end - 1] == U'区') {
            cut = end;  // the ward of a city with wards
            break;
        }
    }
    // The remainder goes in front of any town already there.
    if (cut != 0) {
        record.town = address.substr(cut) + record.town;
        record.city = address.substr(start, cut - start);
    }
}

}  // namespace zipsearch::zipdata
