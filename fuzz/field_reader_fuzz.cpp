// The field reader on any file: it reads records or fails with a Failure,
// and a failure always leaves the channel closed.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "runtime/failure.h"
#include "runtime/input_channel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zipsearch;
    const std::string path = (fuzzing::scratchDirectory() / "records.txt").string();
    fuzzing::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    InputChannel channel;
    try {
        channel.open(path);
        while (!channel.atEnd()) {
            std::string_view zip, addr1, addr2;
            Text addr3;
            channel.readRecord(zip, addr1, addr2, addr3);
        }
        channel.close();
    } catch (const Failure&) {
        if (channel.isOpen()) {
            std::abort();
        }
    }
    return 0;
}
