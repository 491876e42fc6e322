#pragma once

#include <cstdint>
#include <string>

namespace zipsearch::zipdata {

// The most a CSV inside an archive may unpack to: Japan Post's largest,
// KEN_ALL.CSV, is under 20 MB, so anything near this is no postal data.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{256} << 20;

struct SourceFile {
    std::string bytes;
    std::string date;  // the archive's date for the CSV (YYYY-MM-DD); empty for a plain file
};

// A source's bytes: the file itself, or, for a .zip archive as Japan Post
// publishes them (ken_all.zip, utf_ken_all.zip, jigyosyo.zip), the one CSV
// inside it. A corrupt archive, one with no CSV or several, or a CSV that
// would unpack to more than maxUnpacked bytes is a BuildError naming the
// archive.
SourceFile readSourceFile(const std::string& path, std::uint64_t maxUnpacked = kMaxUnpackedBytes);

// The one CSV inside a .zip archive held in memory (a download), as
// readSourceFile unpacks it; failures name the archive by name. Bytes that
// are not a .zip archive at all are a BuildError too.
SourceFile unpackArchive(const std::string& name, const std::string& bytes,
                         std::uint64_t maxUnpacked = kMaxUnpackedBytes);

}  // namespace zipsearch::zipdata
