#pragma once

#include <span>
#include <utility>

#include "engine/engine.h"
#include "engine/query.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace zipsearch {

// The window's search and what it talks to: the window itself, or a test.
// A run asks its source for the two texts, gives the records found to its
// result sink, and shows its messages through its message sink.

// Where a run takes the user's two texts from, each at its step.
using LookupSource = engine::KeywordSource;

// A source of two texts known beforehand: a test's, or a benchmark's.
class FixedSource : public LookupSource {
public:
    FixedSource(Text prefectureText, Text keyword)
        : prefectureText_(std::move(prefectureText)), keyword_(std::move(keyword)) {}
    Text prefectureText() override { return prefectureText_; }
    Text keyword() override { return keyword_; }

private:
    Text prefectureText_;
    Text keyword_;
};

// Receives the records a search found, in file order, to show in place of
// what was shown before. The records live until the call returns.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void showResult(std::span<const ZipRecord> records) = 0;
};

// Where modal message boxes go: the window shows them and waits for OK.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Text& prompt, const Text& title) = 0;

    // The failure that ended a search: its error report under the
    // application's title.
    void showFailure(const Failure& failure);
};

enum class LookupOutcome { kFound, kNotFound, kFailed };

// One search of the window, answered by the engine's keyword query (a new
// engine for each search reads the files as they are at that search). In
// this order it reads the prefecture text (once the index is loaded), reads
// the keyword (once the chosen data file is loaded), shows the count
// message, shows the records found (only when there are some) and shows
// the not-found message (only when there are none). A failure anywhere ends
// the run with one failure shown; the result is then left as it was.
LookupOutcome LookupRun(engine::Engine& engine, LookupSource& source, ResultSink& results,
                        MessageSink& messages);

}  // namespace zipsearch
