/*
 * Fetches a file into memory through libcurl, blocking until it is complete or has failed. A
 * Downloader keeps one easy handle for its lifetime; each fetch resets it, sets the options and
 * limits afresh and runs it. During the run, keep and showProgress are called back with the same
 * Transfer, a local of fetch that gathers the bytes and the progress line. A failed transfer
 * becomes a BuildError whose cause is chosen from curl's result and the Transfer.
 */
#include "tools/zipdata/download.h"

#include <curl/curl.h>

#include <cstdio>

#include "messages/messages.h"
#include "runtime/version.h"
#include "tools/zipdata/postal_record.h"

namespace zipsearch::zipdata {

using messages::format;
using messages::tr;

// Owns the easy handle. The pointer is null when curl_easy_init fails, which the Downloader's
// constructor checks; curl_easy_cleanup accepts null, so the destructor needs no test.
struct Downloader::Handle {
    Handle() : curl(curl_easy_init()) {}
    ~Handle() { curl_easy_cleanup(curl); }
    CURL* curl;
};

namespace {

// What one fetch gathers as it goes.
struct Transfer {
    std::string name;  // the address's last part, for the progress line
    std::string bytes;
    std::uint64_t maxBytes = 0;
    bool tooLarge = false;
    bool progress = false;
    std::string shown;  // the progress line as it stands
};

constexpr long kMaxRedirects = 5;
constexpr curl_off_t kKiB = 1024;

// libcurl's write callback, called for each chunk. Returning less than the chunk's size makes the
// transfer fail as a write error, so tooLarge is set to tell fetch the real cause. Exactly
// maxBytes still passes.
std::size_t keep(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    const std::size_t n = size * count;
    if (t.bytes.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0;  // ends the transfer
    }
    t.bytes.append(data, n);
    return n;
}

// KiB rounded up, so that a file smaller than one is not shown as none.
long long kib(curl_off_t bytes) {
    // 1 byte gives 1024 / 1024 = 1, 1024 bytes give 2047 / 1024 = 1, and 1025 give 2048 / 1024 =
    // 2.
    return static_cast<long long>((bytes + kKiB - 1) / kKiB);
}

// "ken_all.zip: 812 KiB of 1655 KiB", rewritten in place when it changes.
int showProgress(void* transfer, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(transfer);
    if (!t.progress) {
        return 0;
    }
    std::string line = t.name + ": " + std::to_string(kib(now)) + " KiB";
    // The total is zero while no size is known.
    if (total > 0) {
        line += " of " + std::to_string(kib(total)) + " KiB";
    }
    if (line != t.shown) {
        std::fprintf(stderr, "\r%s", line.c_str());
        std::fflush(stderr);
        t.shown = std::move(line);
    }
    return 0;
}

std::string lastPart(const std::string& url) {
    const std::size_t slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

Downloader::Downloader(bool progress, DownloadLimits limits)
    : handle_(std::make_unique<Handle>()), progress_(progress), limits_(limits) {
    if (handle_->curl == nullptr) {
        throw BuildError(tr("cannot start a download (libcurl could not be set up)"));
    }
}

// Defined here because unique_ptr needs the complete Handle to delete it.
Downloader::~Downloader() = default;

std::string Downloader::fetch(const std::string& url) {
    CURL* curl = handle_->curl;
    Transfer transfer{lastPart(url), {}, limits_.maxBytes, false, progress_, {}};
    char reason[CURL_ERROR_SIZE] = "";
    const std::string agent = std::string("zipdata/") + kVersion;
    // Clears the options, with their pointers to the previous fetch's locals, but keeps open
    // connections for reuse.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Without this, the page sent with a 404 would come back as the file's bytes.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits_.connect.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(kKiB));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.stalled.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(limits_.whole.count()));
    // Stops early when the size is announced beforehand; keep enforces the limit when it is not.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, progress_ ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &showProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);

    const CURLcode result = curl_easy_perform(curl);
    // Ends the progress line, on success or failure, so that later output starts on a fresh line.
    if (!transfer.shown.empty()) {
        std::fputc('\n', stderr);
    }
    if (result == CURLE_OK) {
        return std::move(transfer.bytes);
    }
    std::string what;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const std::string limit = std::to_string(limits_.maxBytes >> 20);
    if (result == CURLE_HTTP_RETURNED_ERROR) {
        what = format(tr("the server answered {1}"), {std::to_string(status)});
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        what = format(tr("more than {1} MiB: no postal data"), {limit});
    } else if (result == CURLE_PARTIAL_FILE) {
        curl_off_t expected = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        what = format(tr("the transfer broke off after {1} of {2} bytes"),
                      {std::to_string(transfer.bytes.size()), std::to_string(expected)});
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        // The error buffer may stay empty; curl's general text for the code is used then.
        what = format(tr("too slow or no answer, gave up ({1})"),
                      {*reason != '\0' ? reason : curl_easy_strerror(result)});
    } else {
        what = *reason != '\0' ? reason : curl_easy_strerror(result);
    }
    throw BuildError(format(tr("cannot download {1}: {2}"), {url, what}));
}

}  // namespace zipsearch::zipdata
