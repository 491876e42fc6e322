/*
 * Decodes a CSV file's bytes whole, trying CP932 only when detection does not answer UTF-8, so a
 * failure there means neither encoding fits.
 */
#include "tools/zipdata/csv_text.h"

#include "messages/messages.h"
#include "runtime/input_encoding.h"
#include "runtime/text_decoder.h"
#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

Text decodeCsvText(const std::string& path, std::string_view bytes) {
    bytes.remove_prefix(byteOrderMarkOf(bytes).size());
    if (encodingOf(bytes, Encoding::kDetect) == Encoding::kUtf8) {
        return fromUtf8(bytes);
    }
    Cp932Decoder cp932;
    const TextDecoder::Result decoded = cp932.decode(bytes);
    if (decoded.badByteOffset) {
        // The offset counts from after any byte-order mark, so it is looked up in the same
        // shortened view.
        failAt(path, lineOfOffset(bytes, *decoded.badByteOffset),
               messages::tr("bytes that are neither UTF-8 nor Shift_JIS (CP932)"));
    }
    return decoded.text;
}

}  // namespace zipsearch::zipdata
