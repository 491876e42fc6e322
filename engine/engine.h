#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/address_indexes.h"
#include "engine/answers.h"
#include "engine/query.h"
#include "lookup/data_format.h"
#include "lookup/data_set.h"

namespace zipsearch::engine {

// Answers queries over the data set of one folder, for any face: the
// command line, a list window, a test. Made for many queries, it reads and
// checks every data file at most once, from the data set as it was at the
// first query, however long it lasts; made for one, it keeps only the data
// file in use. The address reader's index is built when an address
// line first needs it, and only for what the line can name (see
// AddressIndexes); engines on several threads may share their indexes.
//
// An engine answers one query at a time; several threads use one each.
struct DataTotals {
    std::size_t prefectures = 0;
    std::size_t records = 0;
};

class Engine {
public:
    // What the engine is made for: one query; many; or many address lines,
    // whose index keeps what it reads, so that the data files' records
    // need not be kept besides.
    enum class Queries { kOne, kMany, kManyAddressLines };
    explicit Engine(const std::string& directory, Queries queries = Queries::kOne,
                    KeywordMatch keywordMatch = KeywordMatch::kExact);
    // An engine for many address lines whose indexes are shared with other
    // engines of the same folder (each on a thread of its own).
    Engine(const std::string& directory, std::shared_ptr<AddressIndexes> indexes);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Reads the data set's index and, made for many queries, opens every
    // data file it names; false, after giving failures the failure, when
    // the data cannot be read. (A query does it too, when it is not done.)
    bool open(FailureSink& failures);

    // How many prefectures and records the data set holds, every file read
    // and checked as a search reads it (a set a search would fail on is
    // never counted whole); nothing, after giving failures the failure,
    // when one cannot be read.
    std::optional<DataTotals> totals(FailureSink& failures);

    // Gives every record the query finds to answers, in order, and returns
    // how many; nothing, after giving failures the failure, when the query
    // failed.
    std::optional<std::size_t> run(const Query& query, AnswerSink& answers, FailureSink& failures);

    // The same for a keyword query whose texts are taken from source at
    // their steps (see KeywordSource): the window's search.
    std::optional<std::size_t> run(KeywordSource& source, AnswerSink& answers,
                                   FailureSink& failures);

private:
    std::size_t answerKeyword(KeywordSource& source, AnswerSink& answers);
    std::size_t answerAddress(TextView line, AnswerSink& answers);

    DataSet data_;
    KeywordMatch keywordMatch_;
    std::shared_ptr<AddressIndexes> indexes_;
};

}  // namespace zipsearch::engine
