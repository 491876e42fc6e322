/*
 * Picks the folder to read data from: an installed package's refreshed folder when its data set is
 * whole, else the program's own. To judge that, it loads the index and looks up each file named
 * there, without reading the records. Nothing is remembered between calls, so the answer can
 * change while a program runs.
 */
#include "lookup/data_location.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "lookup/data_files.h"
#include "runtime/application_directory.h"
#include "runtime/failure.h"
#include "runtime/input_channel.h"

namespace zipsearch {

bool holdsWholeDataSet(const std::string& directory) {
    const std::string appDir = appDirOf(directory);
    try {
        InputChannel channel;
        const PrefTable index = loadPrefTable(channel, indexPath(appDir));
        bool any = false;
        for (const PrefEntry& entry : index) {
            // Entries fill the table from the front, so the first one without a line ends the
            // index.
            if (entry.line == 0) {
                break;
            }
            struct stat status {};
            const std::string path = dataFileOf(appDir, entry).path;
            // stat follows symbolic links, so a link to a regular file counts, while a directory
            // of that name does not.
            if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
                return false;
            }
            any = true;
        }
        // An index without entries names no missing file, yet does not count as a whole set.
        return any;
    } catch (const Failure&) {
        // An index that fails to load, or an entry with a bad count or stem, makes dataDirectory
        // fall back instead of failing.
        return false;
    }
}

std::string refreshedDataDirectory() {
    // Relative to the programs' folder, so that an unpacked copy of the
    // package (dpkg -x) finds its own.
    if (*ZIPSEARCH_REFRESHED_DATA_FROM_APP_DIR == '\0') {
        return {};
    }
    const std::string joined = applicationDirectory() + "/" + ZIPSEARCH_REFRESHED_DATA_FROM_APP_DIR;
    // Named as the user knows it (/var/lib/zipsearch), where it exists.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(joined.c_str(), nullptr),
                                                               &std::free);
    // realpath gives null for a folder that does not exist; the joined path is then returned
    // unresolved.
    return resolved != nullptr ? std::string(resolved.get()) : joined;
}

std::string dataDirectory() {
    const std::string refreshed = refreshedDataDirectory();
    if (!refreshed.empty() && holdsWholeDataSet(refreshed)) {
        return refreshed;
    }
    return applicationDirectory();
}

std::string refreshCommand(const std::string& directory) {
    const std::string refreshed = refreshedDataDirectory();
    // Folders are compared as text, so another spelling of the same folder, such as one with a
    // trailing slash, gets the plain command.
    const bool packaged =
        !refreshed.empty() && (directory == refreshed || directory == applicationDirectory());
    return packaged ? "sudo zipdata --download " + refreshed : "zipdata --download " + directory;
}

}  // namespace zipsearch
