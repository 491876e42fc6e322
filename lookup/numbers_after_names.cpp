/*
 * Writes and reads the tab-separated lines that tie a postal code to the name a number follows.
 * Both directions keep the same order of four fields, and only the lines that pass the checks are
 * decoded from UTF-8.
 */
#include "lookup/numbers_after_names.h"

#include <array>
#include <fstream>
#include <sstream>

#include "lookup/data_files.h"

namespace zipsearch {

std::string formatNumbersAfterNames(std::span<const NumberAfterName> entries) {
    std::string text;
    for (const NumberAfterName& entry : entries) {
        text.append(toUtf8(entry.prefecture))
            .append(1, '\t')
            .append(toUtf8(entry.municipality))
            .append(1, '\t')
            .append(toUtf8(entry.zip))
            .append(1, '\t')
            .append(toUtf8(entry.name))
            .append(1, '\n');
    }
    return text;
}

std::vector<NumberAfterName> readNumbersAfterNames(const std::string& directory) {
    std::vector<NumberAfterName> entries;
    std::ifstream file(appDirOf(directory) + std::string(kNumbersAfterNamesFileName));
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::array<std::string, 4> field;
        // A field the line lacks stays empty and so fails the test below; a fifth field is
        // ignored.
        for (std::string& value : field) {
            std::getline(fields, value, '\t');
        }
        const auto& [prefecture, municipality, zip, name] = field;
        // The code is tested as bytes, before decoding: 123-4567 fails with its eight characters,
        // and full-width digits fail because each takes three bytes in UTF-8.
        if (prefecture.empty() || municipality.empty() || zip.size() != 7 ||
            zip.find_first_not_of("0123456789") != std::string::npos || name.empty()) {
            continue;
        }
        entries.push_back(
            {fromUtf8(prefecture), fromUtf8(municipality), fromUtf8(zip), fromUtf8(name)});
    }
    return entries;
}

}  // namespace zipsearch
