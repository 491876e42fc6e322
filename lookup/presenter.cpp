/*
 * Words what a search tells the user, the count found or a failure's report, and sends it through
 * the showMessage each sink supplies.
 */
#include "lookup/presenter.h"

#include "runtime/conversions.h"

namespace zipsearch {

Text ErrorReport(const Failure& failure) {
    return toDecimal(failure.number()) + U"\r\n" + failure.description();
}

// A sink that defines only showMessage shows failures too, through this default.
void MessageSink::showFailure(const Failure& failure) {
    showMessage(ErrorReport(failure), Text(kApplicationTitle));
}

LookupOutcome showCount(std::size_t found, MessageSink& messages) {
    messages.showMessage(
        toDecimal(static_cast<std::int64_t>(found)) + U"件のデータが見つかりました。", U"検索結果");
    if (found > 0) {
        return LookupOutcome::kFound;
    }
    messages.showMessage(U"見つかりません。", Text(kApplicationTitle));
    return LookupOutcome::kNotFound;
}

}  // namespace zipsearch
