#pragma once

#include <string>
#include <string_view>

namespace zipsearch::zipdata {

// Where Japan Post publishes its postal-code archives, renewed at the end of
// every month at the same addresses. The files are described at
// https://www.post.japanpost.jp/zipcode/dl/readme.html (addresses) and
// https://www.post.japanpost.jp/zipcode/dl/jigyosyo/readme.html (offices).
inline constexpr std::string_view kJapanPostAddresses =
    "https://www.post.japanpost.jp/service/search/zipcode/download/kogaki/zip/ken_all.zip";
inline constexpr std::string_view kJapanPostOffices =
    "https://www.post.japanpost.jp/service/search/zipcode/download/office/zip/jigyosyo.zip";

// The two archives a download reads: Japan Post's, or those of a mirror (a
// web folder or a local folder's file:// address holding ken_all.zip and
// jigyosyo.zip side by side).
struct ArchiveAddresses {
    std::string addresses;
    std::string offices;
};

inline ArchiveAddresses japanPostArchives() {
    return {std::string(kJapanPostAddresses), std::string(kJapanPostOffices)};
}

inline ArchiveAddresses mirroredArchives(std::string_view folder) {
    std::string base(folder);
    if (!base.ends_with('/')) {
        base += '/';
    }
    return {base + "ken_all.zip", base + "jigyosyo.zip"};
}

}  // namespace zipsearch::zipdata
