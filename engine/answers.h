#pragma once

#include "address/address_match.h"
#include "lookup/zip_record.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace zipsearch::engine {

// What an address query adds to each record it gives: how far the line
// matched, and the part of the line that named no place (house number,
// building, room), as typed.
struct AddressDetail {
    address::MatchLevel level;
    TextView remainder;
};

// Where the engine gives what it found, a record at a time, in the order
// of the query's answer. The views live until the call returns.
class AnswerSink {
public:
    virtual ~AnswerSink() = default;
    // detail is null for every query but an address line's.
    virtual void found(const ZipRecord& record, const AddressDetail* detail) = 0;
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
