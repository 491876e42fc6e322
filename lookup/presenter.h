#pragma once

#include <span>
#include <utility>

#include "lookup/zip_record.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace zipsearch {

// What a search talks to: the window, the command line, a test. A run asks
// its source for the two texts, gives the records it found to its result
// sink, and shows its messages through its message sink.

// The title of a message box that has none of its own.
inline constexpr TextView kApplicationTitle = U"郵便番号検索";

// Where a run takes the user's two texts from: the window's boxes, or the
// command line's arguments. Each is asked for once, at its step of the run.
class LookupSource {
public:
    virtual ~LookupSource() = default;
    virtual Text prefectureText() = 0;
    virtual Text keyword() = 0;
};

// A source of two texts known beforehand: the command line's arguments, or a
// benchmark's.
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

// The error report of a failure: its number in decimal, CR LF and its
// description.
Text ErrorReport(const Failure& failure);

// Where modal message boxes go: the window shows them and waits for OK, the
// command line writes them to standard error.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Text& prompt, const Text& title) = 0;

    // The failure that ended a lookup. Unless a presenter writes failures
    // its own way, the error report under the application's title.
    virtual void showFailure(const Failure& failure);
};

// The messages that end every lookup that did not fail: the count of
// records found, then, when there are none, the not-found message. kFound
// or kNotFound by the count.
enum class LookupOutcome { kFound, kNotFound, kFailed };
LookupOutcome showCount(std::size_t found, MessageSink& messages);

}  // namespace zipsearch
