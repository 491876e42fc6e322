#include "lookup/old_names.h"

#include <fstream>
#include <sstream>

#include "lookup/data_files.h"

namespace zipsearch {

std::string formatOldNames(std::span<const OldName> names) {
    std::string text;
    for (const OldName& name : names) {
        text.append(toUtf8(name.prefecture))
            .append(1, '\t')
            .append(toUtf8(name.name))
            .append(1, '\t')
            .append(name.date)
            .append(1, '\t')
            .append(toUtf8(name.todayPrefecture))
            .append(1, '\t')
            .append(toUtf8(name.todayMunicipality))
            .append(1, '\n');
    }
    return text;
}

std::vector<OldName> readOldNames(const std::string& directory) {
    std::vector<OldName> names;
    std::ifstream file(appDirOf(directory) + std::string(kOldNamesFileName));
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string prefecture;
        std::string name;
        std::string date;
        std::string todayPrefecture;
        std::string todayMunicipality;
        std::getline(fields, prefecture, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, date, '\t');
        std::getline(fields, todayPrefecture, '\t');
        std::getline(fields, todayMunicipality, '\t');
        if (prefecture.empty() || name.empty() || todayPrefecture.empty() ||
            todayMunicipality.empty()) {
            continue;
        }
        names.push_back({fromUtf8(prefecture), fromUtf8(name), std::move(date),
                         fromUtf8(todayPrefecture), fromUtf8(todayMunicipality)});
    }
    return names;
}

}  // namespace zipsearch
