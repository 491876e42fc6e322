// The address reader on any line, over a small data set with every kind of
// note and floor: it answers without crashing, its candidates come most
// specific first with no record twice, and the rest lies in the line
// (fuzz/address_answer.h).
// fuzz/run.sh gives each input a time limit, so a line that takes more than
// linear time fails too.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "address/address_index.h"
#include "address/folding.h"
#include "fuzz/address_answer.h"
#include "fuzz/fuzz_support.h"
#include "lookup/data_set.h"
#include "runtime/cp932_encoder.h"

namespace {

using namespace zipsearch;

std::string toCp932(const std::string& utf8) {
    std::optional<std::string> bytes = Cp932Encoder().fromUtf8Text(utf8);
    if (!bytes) {
        std::abort();
    }
    return std::move(*bytes);
}

const address::AddressIndex& index() {
    static const std::unique_ptr<address::AddressIndex> built = [] {
        const auto& directory = fuzzing::scratchDirectory();
        fuzzing::writeFile(directory / "pref.txt",
                           toCp932("長野県,20nagano,12\r\n北海道,01hokkaido,3\r\n"
                                   "京都府,26kyoto,2\r\n"));
        fuzzing::writeFile(directory / "20nagano.txt",
                           toCp932("3800000,長野県,長野市,\r\n"
                                   "3800801,長野県,長野市,箱清水\r\n"
                                   "3800802,長野県,長野市,旭ケ丘（１～５丁目）\r\n"
                                   "3800803,長野県,長野市,旭ケ丘（その他）\r\n"
                                   "3800804,長野県,長野市,大字安茂里（１２、３４～３６番地）\r\n"
                                   "3800808,長野県,長野市,大字安茂里（「２１１番地」を除く）\r\n"
                                   "3994601,長野県,上伊那郡箕輪町,中箕輪（第１地割～第５地割）\r\n"
                                   "3800805,長野県,長野市,箱清水ビル（２階）\r\n"
                                   "3800806,長野県,長野市,箱清水ビル（地階・階層不明）\r\n"
                                   "3800807,長野県,長野市,箱清水タワー２７階\r\n"
                                   "3800809,長野県,長野市,箱清水タワー\r\n"));
        fuzzing::writeFile(directory / "01hokkaido.txt",
                           toCp932("0600000,北海道,札幌市中央区,\r\n"
                                   "0600001,北海道,札幌市中央区,北一条西\r\n"
                                   "0600063,北海道,札幌市中央区,南三条西\r\n"));
        fuzzing::writeFile(directory / "26kyoto.txt",
                           toCp932("6040000,京都府,京都市中京区,\r\n"
                                   "6048153,京都府,京都市中京区,笋町\r\n"));
        DataSet data(directory.string());
        return std::make_unique<address::AddressIndex>(data);
    }();
    return *built;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Text line = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    const address::FoldedText folded = address::fold(line);
    if (folded.origin.size() != folded.text.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < folded.origin.size(); ++i) {
        if (folded.origin[i] >= line.size() || (i > 0 && folded.origin[i] < folded.origin[i - 1])) {
            std::abort();
        }
    }

    fuzzing::answer(index(), line);
    return 0;
}
