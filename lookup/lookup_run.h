#pragma once

#include <string>
#include <utility>

#include "runtime/message_box.h"
#include "runtime/text.h"

namespace zipsearch {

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

// Receives the result lines, each ending in CR LF, replacing what was shown.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void showResult(const Text& resultText) = 0;
};

enum class LookupOutcome { kFound, kNotFound, kFailed };

// One search: loads the prefecture index and the chosen prefecture's data
// file from the application directory, and lists every record whose address
// holds the keyword. In this order it reads the prefecture text, reads the
// keyword, shows the count message, shows the result (only when something was
// found) and shows the not-found message (only when nothing was). A failure
// anywhere ends the run with one error report message, its number, CR LF and
// its description, under the application's title; the result is then left as
// it was.
LookupOutcome LookupRun(const std::string& applicationDirectory, LookupSource& source,
                        ResultSink& results, MessageSink& messages);

// The text of the error report message for a failure.
Text ErrorReport(int number, TextView description);

}  // namespace zipsearch
