/*
 * Writes old municipality names as tab-separated lines and reads them back, optionally for chosen
 * prefectures only. Reading takes the whole file into memory and cuts it into views, so that text
 * is copied or decoded only for the lines that are kept. The order of the five fields must stay
 * the same in both functions.
 */
#include "lookup/old_names.h"

#include <algorithm>
#include <array>
#include <variant>

#include "lookup/data_files.h"
#include "runtime/whole_file.h"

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

std::vector<OldName> readOldNames(
    const std::string& directory,
    const std::function<bool(std::string_view todayPrefecture)>& keep) {
    std::vector<OldName> names;
    const auto read = readWholeFile(appDirOf(directory) + std::string(kOldNamesFileName));
    const std::string* text = std::get_if<std::string>(&read);
    if (text == nullptr) {
        return names;
    }
    // The views below point into the string held by read, which must therefore live until the loop
    // ends.
    std::string_view rest(*text);
    while (!rest.empty()) {
        // Without a final line break find gives npos, which min turns into the length of the rest,
        // so the last line is still read.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        std::array<std::string_view, 5> fields;
        // Missing fields come out empty: a line of two fields fills the first two views and leaves
        // three empty.
        for (std::string_view& field : fields) {
            const std::size_t tab = std::min(line.find('\t'), line.size());
            field = line.substr(0, tab);
            line.remove_prefix(std::min(tab + 1, line.size()));
        }
        const auto& [prefecture, name, date, todayPrefecture, todayMunicipality] = fields;
        // The date is not tested, so a name without one is kept. keep is asked last, only about
        // lines whose other fields are filled, and gets the prefecture still in UTF-8.
        if (prefecture.empty() || name.empty() || todayPrefecture.empty() ||
            todayMunicipality.empty() || (keep && !keep(todayPrefecture))) {
            continue;
        }
        names.push_back({fromUtf8(prefecture), fromUtf8(name), std::string(date),
                         fromUtf8(todayPrefecture), fromUtf8(todayMunicipality)});
    }
    return names;
}

}  // namespace zipsearch
