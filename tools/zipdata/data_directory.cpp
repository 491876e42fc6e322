#include "tools/zipdata/data_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "lookup/data_files.h"
#include "messages/messages.h"
#include "runtime/failure.h"
#include "tools/zipdata/postal_record.h"
#include "tools/zipdata/prefectures.h"

namespace zipsearch::zipdata {
namespace {

namespace fs = std::filesystem;
using messages::format;
using messages::tr;

constexpr std::string_view kLockName = ".zipdata.lock";
constexpr std::string_view kWorkPrefix = ".zipdata-";
constexpr std::string_view kGenerationMark = "-g";
constexpr auto kGracePeriod = std::chrono::seconds(10);

// Fails naming the path, what could not be done with it, and the system's
// reason (errno, which gettext keeps as it was).
[[noreturn]] void fail(const fs::path& path, const char* what) {
    const int error = errno;
    throw BuildError(path.string() + ": " + what + " (" + messages::reason(error) + ")" +
                     permissionHint(error));
}

void writeAll(int descriptor, const fs::path& path, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail(path, tr("cannot write"));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Flushes a file or folder to the disk.
void flush(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        const int error = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        errno = error;
        fail(path, tr("cannot flush to the disk"));
    }
    ::close(descriptor);
}

struct MarkedStem {
    std::string_view prefectureStem;
    std::int64_t generation;  // 0 for a stem with no mark, from before generations
};

// A data file stem of one of the 47 prefectures, with its generation.
std::optional<MarkedStem> parseStem(std::string_view stem) {
    std::int64_t generation = 0;
    if (const std::size_t mark = stem.rfind(kGenerationMark); mark != std::string_view::npos) {
        const std::string_view digits = stem.substr(mark + kGenerationMark.size());
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), generation);
        if (error == std::errc() && end == digits.data() + digits.size() && generation > 0) {
            stem = stem.substr(0, mark);
        } else {
            generation = 0;
        }
    }
    for (const Prefecture& prefecture : prefectures()) {
        if (prefecture.stem == stem) {
            return MarkedStem{prefecture.stem, generation};
        }
    }
    return std::nullopt;
}

// The folder's index; nothing when it has none that reads.
std::optional<PrefTable> currentIndex(const fs::path& folder) {
    try {
        InputChannel channel;
        return loadPrefTable(channel, (folder / data_format::kIndexFileName).string());
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// The generation an index names; -1 for none.
std::int64_t generationOf(const std::optional<PrefTable>& index) {
    std::int64_t generation = -1;
    if (index) {
        for (const PrefEntry& entry : *index) {
            if (const auto stem = parseStem(toUtf8(entry.fileStem))) {
                generation = std::max(generation, stem->generation);
            }
        }
    }
    return generation;
}

}  // namespace

std::string permissionHint(int error) {
    if (error != EACCES && error != EPERM) {
        return {};
    }
    return std::string("; ") + tr("only the folder's owner may refresh it: the data folder of "
                                  "an installed package (/var/lib/zipsearch) is refreshed as "
                                  "root, with sudo");
}

DataDirectory::DataDirectory(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    const fs::path lockPath = folder_ / kLockName;
    lock_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_ < 0) {
        fail(lockPath, tr("cannot open"));
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        char holder[32] = {};
        [[maybe_unused]] const ssize_t n = ::pread(lock_, holder, sizeof holder - 1, 0);
        const std::string waiting =
            format(tr("{1} is being refreshed by another zipdata (process {2}); waiting for it"),
                   {folder_.string(), holder[0] != '\0' ? holder : "?"});
        std::fprintf(stderr, "zipdata: %s\n", waiting.c_str());
        while (::flock(lock_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                fail(lockPath, tr("cannot lock"));
            }
        }
    }
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(lock_, 0) != 0 || ::pwrite(lock_, pid.data(), pid.size(), 0) < 0) {
        fail(lockPath, tr("cannot write"));
    }

    // Work folders of refreshes that were killed: no refresh runs but this.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kWorkPrefix) && name != kLockName && entry.is_directory()) {
            fs::remove_all(entry.path());
        }
    }
    std::string pattern = (folder_ / (std::string(kWorkPrefix) + "work-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail(folder_, tr("cannot make a work folder"));
    }
    work_ = pattern;
    const std::optional<PrefTable> index = currentIndex(folder_);
    previous_ = generationOf(index);
    if (index) {
        for (const PrefEntry& entry : *index) {
            if (!entry.name.empty()) {
                currentPrefectures_.push_back(entry.name);
            }
        }
    }
}

DataDirectory::~DataDirectory() {
    std::error_code ignored;
    fs::remove_all(work_, ignored);
    ::close(lock_);  // and with it the lock
}

std::string DataDirectory::stemFor(std::string_view prefectureStem) const {
    return std::string(prefectureStem) + std::string(kGenerationMark) +
           std::to_string(std::max<std::int64_t>(previous_, 0) + 1);
}

void DataDirectory::stage(const std::string& name, const std::string& bytes) {
    const fs::path path = work_ / name;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        fail(path, tr("cannot create"));
    }
    try {
        writeAll(descriptor, path, bytes);
        if (::fsync(descriptor) != 0) {
            fail(path, tr("cannot flush to the disk"));
        }
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    if (::close(descriptor) != 0) {
        fail(path, tr("cannot write"));
    }
}

void DataDirectory::publish(const std::vector<std::string>& dataFiles) {
    for (const std::string& name : dataFiles) {
        fs::rename(work_ / name, folder_ / name);
    }
    // The data files are in the folder on the disk before the index that
    // names them replaces the old one.
    flush(folder_);
    fs::rename(work_ / data_format::kIndexFileName, folder_ / data_format::kIndexFileName);
    flush(folder_);
    removeOldGenerations();
}

void DataDirectory::removeOldGenerations() const {
    // The generations before the previous one were replaced when the previous
    // one came in, as its files' time says. A search reads the index and then
    // its data file within milliseconds; only when the previous generation
    // has been in place for a while can no search still be reading an older
    // index, however fast refreshes follow one another.
    std::vector<fs::path> older;
    fs::file_time_type previousWritten = fs::file_time_type::min();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".txt" || !entry.is_regular_file()) {
            continue;
        }
        const auto stem = parseStem(path.stem().string());
        if (stem && stem->generation < previous_) {
            older.push_back(path);
        } else if (stem && stem->generation == previous_) {
            previousWritten = std::max(previousWritten, entry.last_write_time());
        }
    }
    if (fs::file_time_type::clock::now() - previousWritten < kGracePeriod) {
        return;
    }
    for (const fs::path& path : older) {
        fs::remove(path);
    }
}

}  // namespace zipsearch::zipdata
