#pragma once

#include <cstddef>
#include <string>

#include "address/address_match.h"
#include "lookup/found_records.h"
#include "lookup/zip_record.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace zipsearch::engine {

// How far an address line's answer can be trusted, the same in every face.
enum class AddressStatus {
    kDecided,       // one code, at town-area level or finer
    kAmbiguous,     // several codes, every candidate given
    kMunicipality,  // the municipality alone: its own code is a hint, never decided
    kNotFound,      // no candidate
    kCodeDiffers,   // the line carries a code that no candidate has
    kCorrected,     // a slip read past (a town area's name, a prefecture): for a person to check
    kOldName,       // one code, the municipality named by an old name: today's, counted as decided
};

// Whether the line's one code may be used without a check: decided, or
// decided under an old name (today's code).
constexpr bool isDecided(AddressStatus status) {
    return status == AddressStatus::kDecided || status == AddressStatus::kOldName;
}

// The status as scripts read it: decided, ambiguous, municipality,
// not-found, code-differs, corrected, old-name.
const char* statusName(AddressStatus status);

// What an address query adds to each record it gives: how far the line
// matched, the part of the line that named no place (house number,
// building, room) as typed, and the status of the line's whole answer.
struct AddressDetail {
    address::MatchLevel level;
    TextView rest;
    AddressStatus status;
};

// An address line's answer as a whole, given after its records.
struct AddressOutcome {
    AddressStatus status;
    std::size_t codes = 0;    // distinct codes among the candidates
    std::u16string lineCode;  // the code the line carried, seven digits; empty when none
};

// Where the engine gives what it found, a record at a time, in the order
// of the query's answer. The views live until the call returns.
class AnswerSink {
public:
    virtual ~AnswerSink() = default;
    // detail is null for every query but an address line's.
    virtual void found(const ZipRecord& record, const AddressDetail* detail) = 0;
    // The records one data file gave a keyword, code or country query, at
    // once, for a sink that keeps them whole (the window shows them after
    // its count message); by default each is given to found.
    virtual void foundAll(FoundRecords records) {
        for (const ZipRecord& record : records) {
            found(record, nullptr);
        }
    }
    // After an address line's records (none, when nothing was found).
    virtual void addressAnswered(const AddressOutcome&) {}
};

// Where the engine gives the failure that stopped a query (a data file
// missing or damaged, a query it cannot read): one per failed query, after
// the records given before it, which are all the query gives.
class FailureSink {
public:
    virtual ~FailureSink() = default;
    virtual void failed(const Failure& failure) = 0;
};

}  // namespace zipsearch::engine
