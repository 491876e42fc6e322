#pragma once

#include <QString>
#include <array>
#include <cstddef>

#include "engine/answers.h"
#include "engine/list_document.h"

// The tabs a list's records are sorted under, in their order: every
// record, one tab a status (named as a list written with its codes names
// it), and the records a user changed.
struct StatusTab {
    enum class Holds { kAll, kStatus, kChangedByHand };
    Holds holds = Holds::kAll;
    zipsearch::engine::AddressStatus status = zipsearch::engine::AddressStatus::kDecided;

    QString name() const;
    std::size_t count(const zipsearch::engine::ListCounts& counts) const;
};

inline constexpr std::array<StatusTab, 9> kStatusTabs = {{
    {StatusTab::Holds::kAll},
    {StatusTab::Holds::kStatus, zipsearch::engine::AddressStatus::kDecided},
    {StatusTab::Holds::kStatus, zipsearch::engine::AddressStatus::kAmbiguous},
    {StatusTab::Holds::kStatus, zipsearch::engine::AddressStatus::kMunicipality},
    {StatusTab::Holds::kStatus, zipsearch::engine::AddressStatus::kNotFound},
    {StatusTab::Holds::kStatus, zipsearch::engine::AddressStatus::kCodeDiffers},
    {StatusTab::Holds::kStatus, zipsearch::engine::AddressStatus::kCorrected},
    {StatusTab::Holds::kStatus, zipsearch::engine::AddressStatus::kOldName},
    {StatusTab::Holds::kChangedByHand},
}};
