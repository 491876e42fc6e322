/*
 * Runs one search and turns its end into messages and an outcome. The engine fills one of two
 * local holders, records or a failure, and the boolean it returns says which one to read. A thrown
 * standard exception ends in the same failure message and outcome as a failure the engine reports.
 */
#include "window/lookup_run.h"

#include <exception>
#include <optional>

#include "messages/search_messages.h"

namespace zipsearch {
namespace {

// A keyword query's records, kept whole to be shown after the count message.
class HeldRecords : public engine::AnswerSink {
public:
    // A keyword query gives its records whole (foundAll), never one by one.
    void found(const ZipRecord&, const engine::AddressDetail*) override {}
    void foundAll(FoundRecords records) override { records_ = std::move(records); }
    const FoundRecords& records() const { return records_; }

private:
    FoundRecords records_;
};

class HeldFailure : public engine::FailureSink {
public:
    void failed(const Failure& failure) override { failure_ = failure; }
    // Call only after failed() has stored a value, since dereferencing an empty optional is
    // undefined; LookupRun reads it only when run returns false.
    const Failure& failure() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

}  // namespace

void MessageSink::showFailure(const Failure& failure) {
    showMessage(messages::ErrorReport(failure), Text(messages::kApplicationTitle));
}

LookupOutcome LookupRun(engine::Engine& engine, LookupSource& source, ResultSink& results,
                        MessageSink& messages) {
    try {
        HeldRecords found;
        HeldFailure failure;
        if (!engine.run(source, found, failure)) {
            messages.showFailure(failure.failure());
            return LookupOutcome::kFailed;
        }
        // A count of 0 is announced too, so an empty search shows two messages.
        const std::size_t count = found.records().size();
        messages.showMessage(messages::countPrompt(count), Text(messages::kResultTitle));
        if (count > 0) {
            results.showResult(found.records());
            return LookupOutcome::kFound;
        }
        messages.showMessage(Text(messages::kNotFoundPrompt), Text(messages::kApplicationTitle));
        return LookupOutcome::kNotFound;
    } catch (const std::exception& error) {
        // Exceptions from the sinks also land here, so this message can follow a count already
        // shown.
        messages.showFailure(failures::caught(error));
        return LookupOutcome::kFailed;
    }
}

}  // namespace zipsearch
