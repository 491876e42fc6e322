/*
 * Gives the bytes of a source, be it a plain file or the single CSV inside a ZIP archive; the
 * first bytes decide which, not the file's name. unpackCsv opens the archive in memory, picks its
 * CSV, checks the stated size, unpacks it piece by piece under the limit and takes its date.
 * Failures are thrown as BuildError, and the unique_ptr handles release the libzip objects on the
 * way out. Bytes that are no archive are returned as they are by readSourceFile but refused by
 * unpackArchive.
 */
#include "tools/zipdata/source_file.h"

#include <zip.h>

#include <cctype>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include "messages/messages.h"
#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {
namespace {

using messages::format;
using messages::tr;

// The first mark opens an entry's header. The second is the end record, with which an archive
// without entries begins, so an empty archive is still taken for an archive and not for plain
// text.
bool isZipArchive(const std::string& bytes) {
    return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06");
}

// A CSV of the archive's own: not a folder, and not the resource forks that
// archives made on a Mac carry beside each file (__MACOSX/..., ._NAME).
bool isCsvEntry(std::string name) {
    for (char& c : name) {
        // tolower is undefined for negative values, which the bytes of a non-ASCII name can be as
        // plain char; hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t slash = name.rfind('/');
    const std::string_view base =
        std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    // The name is in lower case by now, so KEN_ALL.CSV passes and __MACOSX/ is compared as
    // __macosx/. A folder's name ends in a slash and fails the first test. In data/._KEN_ALL.CSV
    // the base begins with "._", so it is left out.
    return name.ends_with(".csv") && !name.starts_with("__macosx/") &&
           name.find("/__macosx/") == std::string::npos && !base.starts_with("._");
}

[[noreturn]] void failArchive(const std::string& path, const std::string& what) {
    throw BuildError(path + ": " + what);
}

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

using ErrorText = std::unique_ptr<zip_error_t, decltype(&zip_error_fini)>;

SourceFile unpackCsv(const std::string& path, const std::string& bytes, std::uint64_t maxUnpacked) {
    zip_error_t error;
    zip_error_init(&error);
    // Releases what the error holds, not the struct itself, which is on the stack. It needs the
    // zip_error_init above.
    const ErrorText errorText(&error, &zip_error_fini);
    // The archive is read from the bytes in memory; the source is the
    // archive's from the moment it is opened, and freed with it.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    // The source only points at bytes (its free flag is 0), so bytes must outlive the archive.
    // zip_discard closes without writing anything back.
    Archive archive(nullptr, &zip_discard);
    if (source != nullptr) {
        archive.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (archive == nullptr) {
            // After a failed open the source still belongs to this function.
            zip_source_free(source);
        }
    }
    if (archive == nullptr) {
        failArchive(path, format(tr("not a ZIP archive that can be read ({1})"),
                                 {zip_error_strerror(&error)}));
    }
    std::vector<zip_uint64_t> csvs;
    std::string names;
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        // An entry whose name cannot be read is passed over. The names are gathered for the
        // message about several CSV files.
        if (name != nullptr && isCsvEntry(name)) {
            csvs.push_back(static_cast<zip_uint64_t>(i));
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (csvs.empty()) {
        failArchive(path, tr("the archive holds no CSV file"));
    }
    if (csvs.size() > 1) {
        failArchive(path, format(tr("the archive holds {1} CSV files ({2}); it should hold one"),
                                 {std::to_string(csvs.size()), names}));
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // size means something only when its bit in valid is set, so both are tested before the size
    // is used.
    if (zip_stat_index(archive.get(), csvs[0], 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        failArchive(path, tr("the archive's entry for its CSV cannot be read"));
    }
    // Bytes to MiB for the message: 256 << 20 is 268435456 bytes and prints as 256.
    const std::string limit = std::to_string(maxUnpacked >> 20);
    const auto tooLarge = [&] {
        failArchive(path, format(tr("the CSV in the archive unpacks to more than {1} MiB: it is "
                                    "no postal data"),
                                 {limit}));
    };
    // Refuses by the stated size first, before anything is unpacked.
    if (stat.size > maxUnpacked) {
        tooLarge();
    }
    // Declared after archive, so it is closed before the archive is.
    const Entry entry(zip_fopen_index(archive.get(), csvs[0], 0), &zip_fclose);
    if (entry == nullptr) {
        failArchive(path, format(tr("the CSV in the archive cannot be opened ({1})"),
                                 {zip_strerror(archive.get())}));
    }
    // The size in the archive's header is not trusted: reading stops at the
    // limit whatever the header says, and an entry that unpacks to another
    // size than the header's is refused.
    SourceFile file;
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
        if (n < 0) {
            failArchive(path, format(tr("the CSV in the archive is damaged ({1})"),
                                     {zip_file_strerror(entry.get())}));
        }
        if (n == 0) {
            break;
        }
        // Tested before the append, so file.bytes never grows past the limit; exactly maxUnpacked
        // bytes still pass.
        if (file.bytes.size() + static_cast<std::uint64_t>(n) > maxUnpacked) {
            tooLarge();
        }
        file.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (file.bytes.size() != stat.size) {
        failArchive(path, format(tr("the CSV in the archive unpacks to {1} bytes where the archive "
                                    "says {2}: the archive is damaged"),
                                 {std::to_string(file.bytes.size()), std::to_string(stat.size)}));
    }
    // The date is that of the local time zone, so near midnight it can differ from the UTC date.
    // Without a time stamp it stays empty.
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
        return unpackCsv(path, file.bytes, maxUnpacked);
    }
    return file;
}

SourceFile unpackArchive(const std::string& name, const std::string& bytes,
                         std::uint64_t maxUnpacked) {
    // Stops here what readSourceFile would return as a plain file.
    if (!isZipArchive(bytes)) {
        failArchive(name, tr("not a ZIP archive: what came is something else, such as a web page"));
    }
    return unpackCsv(name, bytes, maxUnpacked);
}

}  // namespace zipsearch::zipdata
