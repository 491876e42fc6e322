#include "engine/engine.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <set>
#include <span>
#include <type_traits>
#include <vector>

#include "address/folded_search.h"
#include "address/kana.h"
#include "address/line_code.h"
#include "address/reading_index.h"
#include "lookup/matching.h"

namespace zipsearch::engine {
namespace {

// Gives a search's records, counting them.
std::size_t give(FoundRecords records, AnswerSink& answers) {
    const std::size_t count = records.size();
    answers.foundAll(std::move(records));
    return count;
}

// The two texts of a keyword query known beforehand.
class GivenKeywords : public KeywordSource {
public:
    explicit GivenKeywords(const KeywordQuery& query) : query_(query) {}
    Text prefectureText() override { return query_.prefecture; }
    Text keyword() override { return query_.keyword; }

private:
    const KeywordQuery& query_;
};

}  // namespace

Engine::Engine(const std::string& directory, Queries queries, KeywordMatch keywordMatch)
    : data_(directory, queries == Queries::kOne    ? DataSet::Tables::kKeepLast
                       : queries == Queries::kMany ? DataSet::Tables::kKeepAll
                                                   : DataSet::Tables::kOpenAll),
      keywordMatch_(keywordMatch),
      indexes_(std::make_shared<AddressIndexes>(
          queries == Queries::kOne ? AddressIndexes::Lines::kOne : AddressIndexes::Lines::kMany)) {}

Engine::Engine(const std::string& directory, std::shared_ptr<AddressIndexes> indexes)
    : data_(directory, DataSet::Tables::kOpenAll),
      keywordMatch_(KeywordMatch::kExact),
      indexes_(std::move(indexes)) {}

Engine::~Engine() = default;

bool Engine::open(FailureSink& failures) {
    try {
        data_.index();
        return true;
    } catch (const std::exception& error) {
        failures.failed(failures::caught(error));
    }
    return false;
}

std::optional<DataTotals> Engine::totals(FailureSink& failures) {
    try {
        DataTotals totals;
        for (std::size_t slot = 0; slot < data_.prefectures().size(); ++slot) {
            totals.records += data_.records(slot).size();
            ++totals.prefectures;
        }
        return totals;
    } catch (const std::exception& error) {
        failures.failed(failures::caught(error));
    }
    return std::nullopt;
}

std::optional<std::size_t> Engine::run(const Query& query, AnswerSink& answers,
                                       FailureSink& failures) {
    const KeywordSearch search =
        keywordMatch_ == KeywordMatch::kFolded ? address::findFolded : findMatches;
    try {
        return std::visit(
            [&](const auto& q) -> std::size_t {
                using Q = std::decay_t<decltype(q)>;
                std::size_t found = 0;
                if constexpr (std::is_same_v<Q, KeywordQuery>) {
                    GivenKeywords source(q);
                    found = answerKeyword(source, answers);
                } else if constexpr (std::is_same_v<Q, CodeQuery>) {
                    for (std::size_t slot = 0; slot < data_.prefectures().size(); ++slot) {
                        found += give(findByCode(data_.records(slot), q.digits), answers);
                    }
                } else if constexpr (std::is_same_v<Q, CountryQuery>) {
                    for (std::size_t slot = 0; slot < data_.prefectures().size(); ++slot) {
                        found += give(search(data_.records(slot), q.keyword), answers);
                    }
                } else {
                    static_assert(std::is_same_v<Q, AddressQuery>);
                    found = answerAddress(q.line, answers);
                }
                return found;
            },
            query);
    } catch (const std::exception& error) {
        failures.failed(failures::caught(error));
    }
    return std::nullopt;
}

std::optional<std::size_t> Engine::run(KeywordSource& source, AnswerSink& answers,
                                       FailureSink& failures) {
    try {
        return answerKeyword(source, answers);
    } catch (const std::exception& error) {
        failures.failed(failures::caught(error));
    }
    return std::nullopt;
}

std::size_t Engine::answerKeyword(KeywordSource& source, AnswerSink& answers) {
    const KeywordSearch search =
        keywordMatch_ == KeywordMatch::kFolded ? address::findFolded : findMatches;
    data_.index();
    const Text prefectureText = source.prefectureText();
    const ZipTable& table = data_.records(data_.choose(prefectureText));
    return give(search(table, source.keyword()), answers);
}

namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

}  // namespace

const char* statusName(AddressStatus status) {
    switch (status) {
        case AddressStatus::kDecided:
            return "decided";
        case AddressStatus::kAmbiguous:
            return "ambiguous";
        case AddressStatus::kMunicipality:
            return "municipality";
        case AddressStatus::kNotFound:
            return "not-found";
        case AddressStatus::kCodeDiffers:
            return "code-differs";
        case AddressStatus::kCorrected:
            return "corrected";
        case AddressStatus::kOldName:
            break;
    }
    return "old-name";
}

std::size_t Engine::answerAddress(TextView given, AnswerSink& answers) {
    const address::ReadableLine readable(given);
    TextView line = readable.text();
    // A line written in kana or romaji is read as it is spelled in the
    // data's names; the rest is then that of the spelling.
    std::vector<Text> spellings;
    if (address::isWrittenAsRead(line)) {
        spellings = indexes_->readings(data_)->spell(line);
    }
    // Held for the line: an index another engine replaces stays until then.
    std::shared_ptr<const address::AddressIndex> held =
        spellings.empty() ? indexes_->indexFor(data_, line) : indexes_->indexFor(data_, spellings);
    address::AddressMatch match;
    if (spellings.empty()) {
        match = address::matchAddress(*held, readable);
    } else {
        address::SpelledMatch spelled = address::matchSpellings(*held, spellings);
        match = std::move(spelled.match);
        match.code = readable.code();
        line = spellings[spelled.spelling];
    }
    // A prefecture that is not the municipality's, or a municipality left
    // out, leads the line to an index without its place: the
    // municipality's prefecture's, or the country's, reads it.
    if (match.candidates.empty() && spellings.empty()) {
        if (std::shared_ptr<const address::AddressIndex> other =
                indexes_->indexForUnread(data_, line)) {
            held = std::move(other);
            match = address::matchAddress(*held, readable);
        }
    }
    const address::AddressIndex& index = *held;
    const std::optional<address::LineCode>& code = match.code;
    // The part that named no place, without the blanks around it.
    TextView rest = line.substr(std::min(match.rest, line.size()));
    while (!rest.empty() && isBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && isBlank(rest.back())) {
        rest.remove_suffix(1);
    }

    AddressOutcome outcome{AddressStatus::kNotFound, 0, code ? code->digits : std::u16string()};
    // Where the line's own code is one of several candidates' codes, it
    // chooses among them: the address and the code agree on those.
    std::span<const address::Candidate> candidates = match.candidates;
    std::vector<address::Candidate> picked;
    const auto zipOf = [&index](const address::Candidate& candidate) {
        address::AddressIndex::ZipText zip;
        return std::u16string(index.record(candidate.record, zip).zip);
    };
    std::set<std::u16string> codes;
    for (const address::Candidate& candidate : candidates) {
        codes.emplace(zipOf(candidate));
    }
    if (code && codes.size() > 1 && codes.contains(code->digits)) {
        std::copy_if(
            candidates.begin(), candidates.end(), std::back_inserter(picked),
            [&](const address::Candidate& candidate) { return zipOf(candidate) == code->digits; });
        candidates = picked;
        codes = {code->digits};
    }
    outcome.codes = codes.size();
    if (!codes.empty()) {
        outcome.status = code && !codes.contains(code->digits) ? AddressStatus::kCodeDiffers
                         : match.corrected                     ? AddressStatus::kCorrected
                         : candidates.front().level == address::MatchLevel::kMunicipality
                             ? AddressStatus::kMunicipality
                         : codes.size() > 1 ? AddressStatus::kAmbiguous
                         : match.oldName    ? AddressStatus::kOldName
                                            : AddressStatus::kDecided;
    }
    for (const address::Candidate& candidate : candidates) {
        address::AddressIndex::ZipText zip;
        const AddressDetail detail{candidate.level, rest, outcome.status};
        answers.found(index.record(candidate.record, zip), &detail);
    }
    answers.addressAnswered(outcome);
    return candidates.size();
}

}  // namespace zipsearch::engine
