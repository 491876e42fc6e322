#include "tools/zipdata/source_file.h"

#include <zip.h>

#include <ctime>
#include <memory>
#include <vector>

#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {
namespace {

bool isZipArchive(const std::string& bytes) {
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

bool isCsvName(std::string name) {
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name.ends_with(".csv") && !name.ends_with("/");
}

[[noreturn]] void failArchive(const std::string& path, const std::string& what) {
    throw BuildError(path + ": " + what);
}

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

SourceFile unpackCsv(const std::string& path, std::uint64_t maxUnpacked) {
    int error = 0;
    const Archive archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error), &zip_discard);
    if (archive == nullptr) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string what = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        failArchive(path, "ZIP アーカイブとして読めません (" + what + ")。");
    }
    std::vector<zip_uint64_t> csvs;
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (name != nullptr && isCsvName(name)) {
            csvs.push_back(static_cast<zip_uint64_t>(i));
        }
    }
    if (csvs.size() != 1) {
        failArchive(path, csvs.empty() ? "CSV ファイルが入っていません。"
                                       : "CSV ファイルが " + std::to_string(csvs.size()) +
                                             " 個入っています。1 個のはずです。");
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), csvs[0], 0, &stat) != 0) {
        failArchive(path, "中の CSV ファイルの情報を読めません。");
    }
    const auto tooLarge = [&] {
        failArchive(path, "中の CSV ファイルが " + std::to_string(maxUnpacked >> 20) +
                              " MiB を超えます。郵便番号のデータではありません。");
    };
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > maxUnpacked) {
        tooLarge();
    }
    const Entry entry(zip_fopen_index(archive.get(), csvs[0], 0), &zip_fclose);
    if (entry == nullptr) {
        failArchive(path, std::string("中の CSV ファイルを開けません (") +
                              zip_strerror(archive.get()) + ")。");
    }
    // The size in the archive's header is not trusted: reading stops at the
    // limit whatever the header says.
    SourceFile file;
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0) {
            failArchive(path, std::string("中の CSV ファイルが壊れています (") +
                                  zip_file_strerror(entry.get()) + ")。");
        }
        if (n == 0) {
            break;
        }
        if (file.bytes.size() + static_cast<std::uint64_t>(n) > maxUnpacked) {
            tooLarge();
        }
        file.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (stat.valid & ZIP_STAT_MTIME) {
        char date[16];
        std::tm local{};
        localtime_r(&stat.mtime, &local);
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        file.date = date;
    }
    return file;
}

}  // namespace

SourceFile readSourceFile(const std::string& path, std::uint64_t maxUnpacked) {
    SourceFile file{readFileBytes(path), {}};
    if (isZipArchive(file.bytes)) {
        return unpackCsv(path, maxUnpacked);
    }
    return file;
}

}  // namespace zipsearch::zipdata
