#include "cli/answer_lines.h"

#include <string_view>

namespace zipsearch::cli {

void AnswerLines::found(const ZipRecord& record, const engine::AddressDetail* detail) {
    if (detail == nullptr) {
        writer_.write(record, queryLine_);
        return;
    }
    const std::string remainder = toUtf8(detail->remainder);
    const std::string_view extra[] = {address::levelName(detail->level), remainder};
    writer_.write(record, queryLine_, extra);
}

void HeldAnswers::found(const ZipRecord& record, const engine::AddressDetail* detail) {
    Held& held = held_.emplace_back(Held{std::u16string(record.zip),
                                         std::u16string(record.addr1),
                                         std::u16string(record.addr2),
                                         std::u16string(record.addr3),
                                         std::nullopt,
                                         {}});
    if (detail != nullptr) {
        held.remainder = Text(detail->remainder);
        held.detail = engine::AddressDetail{detail->level, {}};
    }
}

void HeldAnswers::writeTo(AnswerLines& lines) const {
    for (const Held& held : held_) {
        std::optional<engine::AddressDetail> detail = held.detail;
        if (detail) {
            detail->remainder = held.remainder;
        }
        lines.found({held.zip, held.addr1, held.addr2, held.addr3}, detail ? &*detail : nullptr);
    }
}

}  // namespace zipsearch::cli
