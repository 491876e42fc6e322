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
#include "runtime/failure.h"
#include "tools/zipdata/postal_record.h"
#include "tools/zipdata/prefectures.h"

namespace zipsearch::zipdata {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLockName = ".zipdata.lock";
constexpr std::string_view kWorkPrefix = ".zipdata-";
constexpr std::string_view kGenerationMark = "-g";
constexpr auto kGracePeriod = std::chrono::seconds(10);

[[noreturn]] void fail(const fs::path& path, const std::string& what) {
    throw BuildError(path.string() + ": " + what + " (" + std::strerror(errno) + ")");
}

void writeAll(int descriptor, const fs::path& path, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail(path, "書き込めません。");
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
        fail(path, "ディスクに書き出せません。");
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

// The generation the folder's index names; -1 without a readable index.
std::int64_t currentGeneration(const fs::path& folder) {
    try {
        InputChannel channel;
        const PrefTable index =
            loadPrefTable(channel, (folder / data_format::kIndexFileName).string());
        std::int64_t generation = -1;
        for (const PrefEntry& entry : index) {
            if (const auto stem = parseStem(toUtf8(entry.fileStem))) {
                generation = std::max(generation, stem->generation);
            }
        }
        return generation;
    } catch (const Failure&) {
        return -1;
    }
}

}  // namespace

DataDirectory::DataDirectory(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    const fs::path lockPath = folder_ / kLockName;
    lock_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_ < 0) {
        fail(lockPath, "開けません。");
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        char holder[32] = {};
        [[maybe_unused]] const ssize_t n = ::pread(lock_, holder, sizeof holder - 1, 0);
        std::fprintf(
            stderr, "zipdata: %s は別の zipdata (プロセス %s) が更新中です。終わるのを待ちます。\n",
            folder_.c_str(), holder[0] != '\0' ? holder : "?");
        while (::flock(lock_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                fail(lockPath, "ロックできません。");
            }
        }
    }
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(lock_, 0) != 0 || ::pwrite(lock_, pid.data(), pid.size(), 0) < 0) {
        fail(lockPath, "書き込めません。");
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
        fail(folder_, "作業用フォルダーを作れません。");
    }
    work_ = pattern;
    previous_ = currentGeneration(folder_);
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
        fail(path, "作れません。");
    }
    try {
        writeAll(descriptor, path, bytes);
        if (::fsync(descriptor) != 0) {
            fail(path, "ディスクに書き出せません。");
        }
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    if (::close(descriptor) != 0) {
        fail(path, "書き込めません。");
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
