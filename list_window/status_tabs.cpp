/*
 * Gives a status tab its label and picks its number out of a list's counts; both switch on holds,
 * and status matters only for kStatus.
 */
#include "list_window/status_tabs.h"

#include "engine/address_list.h"

QString StatusTab::name() const {
    switch (holds) {
        case Holds::kAll:
            return QStringLiteral("すべて");
        case Holds::kStatus:
            return QString::fromUtf8(zipsearch::engine::listStatusName(status));
        // Goes on to the return after the switch, so the function ends in a return.
        case Holds::kChangedByHand:
            break;
    }
    return QStringLiteral("手動で変更");
}

std::size_t StatusTab::count(const zipsearch::engine::ListCounts& counts) const {
    switch (holds) {
        case Holds::kAll:
            return counts.records;
        case Holds::kStatus:
            return counts.of(status);
        case Holds::kChangedByHand:
            break;
    }
    return counts.changedByHand;
}
