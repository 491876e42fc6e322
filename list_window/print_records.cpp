/*
 * Splits a list's records into those to print and those to leave out, and words the reasons for
 * the latter. printRecords gathers candidate indices according to the settings, then walks them in
 * ascending order and asks the engine what, if anything, keeps each from being printed.
 * leftOutText takes the leftOut half of that result and looks each record up again for its line
 * and reason.
 */
#include "list_window/print_records.h"

#include <QStringList>
#include <algorithm>

#include "engine/mail_piece.h"

using zipsearch::engine::Unprintable;

PrintRecords printRecords(const zipsearch::engine::ListDocument& document,
                          const PrintSettings& settings, std::vector<std::size_t> selected,
                          std::vector<std::size_t> shown) {
    std::vector<std::size_t> chosen;
    switch (settings.records) {
        case PrintSettings::Records::kSelected:
            chosen = std::move(selected);
            break;
        case PrintSettings::Records::kShown:
            chosen = std::move(shown);
            break;
        case PrintSettings::Records::kList:
        case PrintSettings::Records::kRange:
            for (std::size_t record = 0; record < document.size(); ++record) {
                chosen.push_back(record);
            }
            break;
    }
    // The caller's indices may come in any order; sorting restores the list's order. A record
    // given twice stays twice.
    std::ranges::sort(chosen);
    PrintRecords records;
    int counted = 0;  // the list's records so far, for a range
    for (const std::size_t record : chosen) {
        const zipsearch::engine::RecordMatch* match = document.match(record);
        if (match == nullptr || !match->counts()) {
            continue;
        }
        // Counted before the range test, so a range numbers only the records that count. With
        // first 2 and last 3, and index 1 not counting, indices 0, 2 and 3 are counted as 1, 2 and
        // 3, and indices 2 and 3 are kept.
        ++counted;
        if (settings.records == PrintSettings::Records::kRange &&
            (counted < settings.first || counted > settings.last)) {
            continue;
        }
        const Unprintable why =
            zipsearch::engine::whyUnprintable(*match, document.chosenCode(record));
        // undecidedToo lifts kNotDecided alone; a record with another reason is left out even
        // then.
        const bool printed =
            why == Unprintable::kNone || (why == Unprintable::kNotDecided && settings.undecidedToo);
        (printed ? records.printed : records.leftOut).push_back(record);
    }
    return records;
}

QString leftOutText(const zipsearch::engine::ListDocument& document,
                    const std::vector<std::size_t>& leftOut) {
    QStringList lines;
    for (const std::size_t record : leftOut) {
        // Relies on the indices coming from printRecords for the same document, which leaves out
        // only records that have a match.
        const zipsearch::engine::RecordMatch& match = *document.match(record);
        const QString why =
            match.kind == zipsearch::engine::RecordMatch::Kind::kAddress
                ? QString::fromUtf8(zipsearch::engine::listStatusName(match.status).data())
                : QStringLiteral("住所がありません");
        lines
            << QStringLiteral("行 %1: %2").arg(document.records()->records()[record].line).arg(why);
    }
    return lines.join(u'\n');
}
