#pragma once

#include <cstddef>

#include "engine/answers.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace zipsearch::cli {

// How a run ended, for its exit status.
enum class Outcome { kFound, kNotFound, kFailed };

// A message the window's search would show, on standard error as
// "title: prompt".
void showMessage(TextView prompt, TextView title);

// The failure that ended a query, as the window's search reports it.
void showFailure(const Failure& failure);

// The messages that end every query that did not fail: the count of
// records found, then, when there are none, the not-found message. kFound
// or kNotFound by the count.
Outcome showCount(std::size_t found);

// The failure of a single query, as the window's search shows it.
class FailureMessages : public engine::FailureSink {
public:
    void failed(const Failure& failure) override { showFailure(failure); }
};

}  // namespace zipsearch::cli
