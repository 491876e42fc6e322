#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace zipsearch::zipdata {

// The folder the programs read their data from, refreshed so that a search
// sees the data set before or after a refresh, whole, never a mix, and so
// that a power cut or a kill at any moment leaves one whole set:
//   - each refresh is a generation, and its data files carry the mark in
//     their stems ("01hokkaido-g7"), so they never replace the files the
//     current index names;
//   - every file reaches the disk before it is renamed into the folder, the
//     index last, by one rename, and the folder is flushed after each step;
//   - the previous generation's files stay until the next refresh, for a
//     search that read the old index a moment earlier; older ones go, once
//     the previous one has been in place for ten seconds (so that refreshes
//     in quick succession never pull files from under a search).
// One refresh at a time: a second one waits for the first, saying who holds
// the folder. Work folders that a killed refresh left are removed, and are
// never read as data: the programs read only the files the index names.
// For an error that is a refusal to write (EACCES, EPERM), what to do about
// it, to follow the system's reason; empty for any other error.
std::string permissionHint(int error);

class DataDirectory {
public:
    explicit DataDirectory(const std::filesystem::path& folder);
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    // The prefectures the folder's data set holds now, by the index's names.
    const std::vector<Text>& currentPrefectures() const { return currentPrefectures_; }

    // The stem of a prefecture's data file in the new generation.
    std::string stemFor(std::string_view prefectureStem) const;

    // Writes a file of the new set aside, and to the disk.
    void stage(const std::string& name, const std::string& bytes);

    // Moves the staged data files in, then the staged index "pref.txt", and
    // removes the generations before the previous one (see above).
    void publish(const std::vector<std::string>& dataFiles);

private:
    void removeOldGenerations() const;

    std::filesystem::path folder_;
    int lock_ = -1;
    std::filesystem::path work_;
    std::int64_t previous_ = -1;  // the current index's generation; -1: no index
    std::vector<Text> currentPrefectures_;
};

}  // namespace zipsearch::zipdata
