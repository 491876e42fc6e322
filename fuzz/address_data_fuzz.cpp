// The address reader over broken data: the input holds, cut at 0xFF bytes,
// pref.txt, the data file "a.txt" and a line. Whatever the files hold, the
// index either is built or fails with the search's Failure (never a crash,
// a hang or room taken beyond the format's limits); once built, it answers
// the line as every answer must be, and an index of the line's own
// prefecture answers it as the whole set's does.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "address/address_index.h"
#include "address/address_match.h"
#include "address/prefecture_names.h"
#include "fuzz/address_answer.h"
#include "fuzz/fuzz_support.h"
#include "lookup/data_set.h"
#include "runtime/failure.h"

namespace {

using namespace zipsearch;

// The index of the set, or of one slot; none when the data fail as a
// search's would.
std::unique_ptr<address::AddressIndex> built(const std::string& directory,
                                             std::optional<std::size_t> slot) {
    try {
        DataSet data(directory);
        return std::make_unique<address::AddressIndex>(data, slot);
    } catch (const Failure&) {
        return nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces = fuzzing::splitInput(data, size, 3);
    const auto& directory = fuzzing::scratchDirectory();
    fuzzing::writeFile(directory / "pref.txt", pieces[0]);
    fuzzing::writeFile(directory / "a.txt", pieces[1]);
    const Text line = fromUtf8(pieces[2]);

    const std::unique_ptr<address::AddressIndex> whole = built(directory.string(), std::nullopt);
    if (whole == nullptr) {
        return 0;
    }
    const std::vector<std::string> answered = fuzzing::answer(*whole, line);
    DataSet dataSet(directory.string());
    if (const std::optional<std::size_t> slot = address::PrefectureNames(dataSet).slotOf(line)) {
        const std::unique_ptr<address::AddressIndex> alone = built(directory.string(), slot);
        if (alone == nullptr || fuzzing::answer(*alone, line) != answered) {
            std::abort();
        }
    }
    return 0;
}
