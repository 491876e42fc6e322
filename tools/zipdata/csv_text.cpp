#include "tools/zipdata/csv_text.h"

#include "messages/messages.h"
#include "runtime/text_decoder.h"
#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

Text decodeCsvText(const std::string& path, std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    IconvDecoder utf8("UTF-8");
    TextDecoder::Result decoded = utf8.decode(bytes);
    if (!decoded.badByteOffset) {
        return std::move(decoded.text);
    }
    Cp932Decoder cp932;
    decoded = cp932.decode(bytes);
    if (decoded.badByteOffset) {
        failAt(path, lineOfOffset(bytes, *decoded.badByteOffset),
               messages::tr("bytes that are neither UTF-8 nor Shift_JIS (CP932)"));
    }
    return std::move(decoded.text);
}

}  // namespace zipsearch::zipdata
