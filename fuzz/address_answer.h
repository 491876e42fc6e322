/*
 * Runs a line through the address reader, aborts if the answer breaks a rule, and returns it as
 * strings so that two indexes' answers can be compared directly.
 */
#pragma once

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "address/address_index.h"
#include "address/address_match.h"
#include "lookup/data_format.h"

namespace zipsearch::fuzzing {

// The candidates' codes and levels, then the rest; aborts where the
// answer breaks what every answer keeps to.
inline std::vector<std::string> answer(const address::AddressIndex& index, TextView line) {
    const address::AddressMatch match = address::matchAddress(index, line);
    if (match.rest > line.size()) {
        std::abort();
    }
    std::vector<std::string> answered;
    std::set<address::RecordId> seen;
    for (const address::Candidate& candidate : match.candidates) {
        // A record may appear once only, and every candidate must share the first one's level.
        if (!seen.insert(candidate.record).second ||
            candidate.level != match.candidates.front().level) {
            std::abort();
        }
        address::AddressIndex::ZipText zip;
        const FileTextView code = index.record(candidate.record, zip).zip;
        if (!data_format::isPostalCode(code)) {
            std::abort();
        }
        // The level is joined to the code so that equal codes found at different levels compare as
        // different.
        answered.push_back(toUtf8(code) + address::levelName(candidate.level));
    }
    answered.push_back(std::to_string(match.rest));
    return answered;
}

}  // namespace zipsearch::fuzzing
