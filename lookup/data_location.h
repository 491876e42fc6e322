#pragma once

#include <string>

namespace zipsearch {

// The folder the programs read their data from. A build, a portable copy or
// a /usr/local install reads the data beside the program. An installed
// package (built with ZIPSEARCH_REFRESHED_DATA_DIR) reads its refreshed data
// folder, which zipdata fills and the package manager does not own, when
// that folder holds a whole data set (an index whose every data file is
// there), and the data beside the program otherwise.
std::string dataDirectory();

// The installed package's refreshed data folder; empty for a build without
// one.
std::string refreshedDataDirectory();

// The command that refreshes a data folder with Japan Post's current files:
// an installed package's, as root, in its own refreshed folder; any other
// folder by whoever owns it.
std::string refreshCommand(const std::string& directory);

// True when the folder holds an index that reads and every data file it
// names.
bool holdsWholeDataSet(const std::string& directory);

}  // namespace zipsearch
