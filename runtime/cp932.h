#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "runtime/text.h"

namespace zipsearch {

// Decodes Japanese Windows text (code page 932, Shift_JIS with the NEC and IBM
// extensions) through the platform's converter, so that every character comes
// out as Windows itself reads it.
class Cp932Decoder {
  public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    struct Result {
        Text text;
        // Offset of the first byte that is not code page 932; text then holds
        // what came before it.
        std::optional<std::size_t> badByteOffset;
    };

    Result decode(std::string_view bytes);

  private:
    iconv_t converter_;
};

}  // namespace zipsearch
