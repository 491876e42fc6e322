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

std::vector<Text> splitCsvLine(TextView line) {
    std::vector<Text> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (c == U'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == U'"') {
                fields.back() += U'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == U',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace zipsearch::zipdata
