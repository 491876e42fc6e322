#include "address/address_index.h"

#include <algorithm>
#include <map>

#include "address/folding.h"

namespace zipsearch::address {
namespace {

// A municipality's name without its 郡 (上伊那郡箕輪町 as 箕輪町), as people
// often write it; empty when it has none. A 郡 holds towns and villages only,
// which keeps names such as 大和郡山市 whole.
Text withoutDistrict(const Text& name) {
    const std::size_t district = name.find(U'郡');
    if (district == Text::npos || district == 0 || district + 1 >= name.size() ||
        (name.back() != U'町' && name.back() != U'村')) {
        return {};
    }
    return name.substr(district + 1);
}

// A town area's name without a leading 大字 or 字, which data and people
// write or leave out.
Text withoutAza(const Text& name) {
    for (const std::u32string_view aza : {std::u32string_view(U"大字"), std::u32string_view(U"字")}) {
        if (name.starts_with(aza) && name.size() > aza.size()) {
            return name.substr(aza.size());
        }
    }
    return {};
}

Town& townNamed(Municipality& municipality, const Text& name) {
    const auto [entry, added] =
        municipality.townsByName.try_emplace(name, static_cast<std::uint32_t>(municipality.towns.size()));
    if (added) {
        municipality.towns.emplace_back();
        municipality.longestTownName = std::max(municipality.longestTownName, name.size());
    }
    return municipality.towns[entry->second];
}

void addTown(Municipality& municipality, const Text& name, const TownCode& code) {
    townNamed(municipality, name).codes.push_back(code);
    if (const Text short_ = withoutAza(name); !short_.empty()) {
        townNamed(municipality, short_).codes.push_back(code);
    }
}

// Floors go to the building they belong to, in the town area whose name
// is the longest that the building's full name starts with.
void addFloor(Municipality& municipality, const Text& fullName, const TownCode& code) {
    for (std::size_t length = fullName.size() - 1; length > 0; --length) {
        const auto town = municipality.townsByName.find(std::u32string_view(fullName).substr(0, length));
        if (town == municipality.townsByName.end()) {
            continue;
        }
        std::vector<Building>& buildings = municipality.towns[town->second].buildings;
        const Text building = fullName.substr(length);
        auto found = std::find_if(buildings.begin(), buildings.end(),
                                  [&](const Building& b) { return b.name == building; });
        if (found == buildings.end()) {
            buildings.push_back({building, {}});
            found = buildings.end() - 1;
        }
        found->floors.push_back(code);
        return;
    }
    addTown(municipality, fullName, code);
}

}  // namespace

AddressIndex::AddressIndex(DataSet& data) : data_(data) {
    const std::size_t prefectures = data.prefectures().size();
    for (std::size_t slot = 0; slot < prefectures; ++slot) {
        const auto slot16 = static_cast<std::uint16_t>(slot);
        prefectures_.emplace_back(foldName(data.prefectures()[slot].name), slot16);
        const ZipTable& table = data.records(slot);
        std::map<Text, std::uint32_t> bySlot;  // folded municipality name → id
        std::vector<std::pair<std::uint32_t, std::pair<Text, TownCode>>> floors;
        FileTextView lastName;
        std::uint32_t current = 0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const FileTextView town = table.addr3(i);
            if (town.find(u'【') != FileTextView::npos) {
                continue;  // an office, found by other means
            }
            const FileTextView name = table.addr2(i);
            if (i == 0 || name != lastName) {
                lastName = name;
                Text folded = foldName(widen(name));
                const auto [entry, added] =
                    bySlot.try_emplace(folded, static_cast<std::uint32_t>(municipalities_.size()));
                if (added) {
                    municipalities_.push_back({slot16, {}, {}, {}, 0});
                    for (const Text& key : {folded, withoutDistrict(folded)}) {
                        if (!key.empty()) {
                            municipalitiesByName_[key].push_back(entry->second);
                            longestMunicipalityName_ = std::max(longestMunicipalityName_, key.size());
                        }
                    }
                }
                current = entry->second;
            }
            const RecordPlace place{slot16, static_cast<std::uint32_t>(i)};
            Municipality& municipality = municipalities_[current];
            if (town.empty()) {
                municipality.own.push_back(place);
                continue;
            }
            TownArea area = readTownArea(widen(town));
            const TownCode code{place, area.note};
            if (area.note.kind == TownNote::Kind::kFloor ||
                area.note.kind == TownNote::Kind::kUnknownFloor) {
                floors.push_back({current, {std::move(area.name), code}});
            } else {
                addTown(municipality, area.name, code);
            }
        }
        for (const auto& [id, floor] : floors) {
            addFloor(municipalities_[id], floor.first, floor.second);
        }
    }
}

std::optional<std::pair<std::uint16_t, std::size_t>> AddressIndex::prefectureAt(
    TextView folded) const {
    std::optional<std::pair<std::uint16_t, std::size_t>> best;
    for (const auto& [name, slot] : prefectures_) {
        if (folded.starts_with(name) && (!best || name.size() > best->second)) {
            best = {slot, name.size()};
        }
    }
    return best;
}

std::pair<std::vector<std::uint32_t>, std::size_t> AddressIndex::municipalitiesAt(
    TextView folded, std::optional<std::uint16_t> slot) const {
    for (std::size_t length = std::min(longestMunicipalityName_, folded.size()); length > 0;
         --length) {
        const auto found = municipalitiesByName_.find(folded.substr(0, length));
        if (found == municipalitiesByName_.end()) {
            continue;
        }
        std::vector<std::uint32_t> ids;
        for (const std::uint32_t id : found->second) {
            if (!slot || municipalities_[id].slot == *slot) {
                ids.push_back(id);
            }
        }
        if (!ids.empty()) {
            return {ids, length};
        }
    }
    return {{}, 0};
}

}  // namespace zipsearch::address
