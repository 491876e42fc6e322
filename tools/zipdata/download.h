#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zipsearch::zipdata {

// How long a download may take and how much it may bring. Japan Post's
// archives are about 2 MB; a server that sends far more, or stalls, is not
// serving them.
struct DownloadLimits {
    std::chrono::seconds connect{30};
    // Slower than 1 KiB a second for this long ends the transfer.
    std::chrono::seconds stalled{60};
    std::chrono::seconds whole{600};
    std::uint64_t maxBytes = std::uint64_t{64} << 20;
};

// Fetches files over HTTP or HTTPS, or from file:// addresses, into memory,
// one connection reused from file to file. Proxies are those the
// environment names (http_proxy, https_proxy, no_proxy), as for any
// libcurl program. Redirects are followed to http and https only. With
// progress, a line on standard error shows the bytes so far and the total.
class Downloader {
public:
    explicit Downloader(bool progress, DownloadLimits limits = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // The whole file, or a BuildError naming the address and what failed:
    // the network, the server's answer, a transfer cut short, a limit.
    std::string fetch(const std::string& url);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    bool progress_;
    DownloadLimits limits_;
};

}  // namespace zipsearch::zipdata
