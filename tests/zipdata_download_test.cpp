// zipdata --download: Japan Post's archives fetched from a server the test
// runs on this machine (never the internet), read as postal data and
// written as a refresh from files is; every failure leaves the data as
// they were and says what failed.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/test_support.h"
#include "tests/zipdata_support.h"

namespace zipsearch::zipdata {
namespace {

using zipsearch::testing::ProgramRun;
using zipsearch::testing::readBytes;
using zipsearch::testing::TempDir;
using zipsearch::testing::toCp932;
using zipsearch::zipdata::testing::writeZip;

// A KEN_ALL.CSV row as Japan Post writes them.
std::string addressRow(const std::string& zip, const std::string& prefecture,
                       const std::string& city, const std::string& town) {
    return "20201,\"380  \",\"" + zip + "\",\"ﾅｶﾞﾉｹﾝ\",\"ﾅｶﾞﾉｼ\",\"ﾊｺｼﾐｽﾞ\",\"" + prefecture +
           "\",\"" + city + "\",\"" + town + "\",0,0,0,0,0,0\r\n";
}

std::string officeRow(const std::string& zip, const std::string& name) {
    return "\"20201\",\"ｹﾝﾁｮｳ\",\"" + name +
           "\",\"長野県\",\"長野市\",\"南長野\",\"幅下６９２－２\",\"" + zip +
           "\",\"380  \",\"長野中央\",\"0\",\"0\",\"0\"\r\n";
}

// The test's own HTTP server (tests/archive_server.py) over a folder.
class ArchiveServer {
public:
    explicit ArchiveServer(const std::filesystem::path& folder) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execlp("python3", "python3", ZIPSEARCH_ARCHIVE_SERVER, folder.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        const std::unique_ptr<std::FILE, decltype(&std::fclose)> out(::fdopen(fds[0], "r"),
                                                                     &std::fclose);
        char line[32] = "";
        EXPECT_NE(std::fgets(line, sizeof line, out.get()), nullptr) << "the server did not start";
        port_ = std::atoi(line);
    }
    ~ArchiveServer() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    ArchiveServer(const ArchiveServer&) = delete;
    ArchiveServer& operator=(const ArchiveServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A port on this machine that nothing listens on.
int closedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// The data a folder holds, name → bytes (not the refresh's lock, which
// names the last refresh's process).
std::map<std::string, std::string> contents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".")) {
            files[name] = readBytes(entry.path());
        }
    }
    return files;
}

class Download : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string addresses =
            toCp932(addressRow("3800801", "長野県", "長野市", "箱清水") +
                    addressRow("1000001", "東京都", "千代田区", "千代田"));
        const std::string offices = toCp932(officeRow("3808570", "長野県庁"));
        served.writeBytes("placeholder", "");
        const std::filesystem::path root = served.path();
        for (const char* folder : {"good", "html", "notpostal"}) {
            std::filesystem::create_directory(root / folder);
        }
        writeZip(root / "good" / "ken_all.zip", {{"KEN_ALL.CSV", addresses}});
        writeZip(root / "good" / "jigyosyo.zip", {{"JIGYOSYO.CSV", offices}});
        served.writeBytes("html/ken_all.zip", "<!DOCTYPE html><title>メンテナンス中</title>\n");
        std::filesystem::copy(root / "good" / "jigyosyo.zip", root / "html");
        writeZip(root / "notpostal" / "ken_all.zip",
                 {{"KEN_ALL.CSV", "name,price\r\napple,100\r\n"}});
        std::filesystem::copy(root / "good" / "jigyosyo.zip", root / "notpostal");

        // The data in use before: three prefectures, from a file.
        source.writeCp932("KEN_ALL.CSV", addressRow("3800801", "長野県", "長野市", "箱清水") +
                                             addressRow("1000001", "東京都", "千代田区", "千代田") +
                                             addressRow("0600000", "北海道", "札幌市中央区", ""));
        ASSERT_EQ(
            zipdata({"--ken-all", (source.path() / "KEN_ALL.CSV").string(), data.string()}).status,
            0);
    }

    ProgramRun zipdata(const std::vector<std::string>& args) {
        return zipsearch::testing::runProgram(ZIPDATA, args, scratch);
    }

    TempDir served;
    TempDir source;
    TempDir data;
    TempDir scratch;
    ArchiveServer server{served.path()};
};

// A refresh from the server as from files: the prefecture check, the
// sources named by their addresses, and data of the same date left alone
// unless forced.
TEST_F(Download, RefreshesFromTheArchivesAsFromFiles) {
    const std::string from = server.url("good/");
    const auto before = contents(data.path());
    const ProgramRun dropping = zipdata({"--download", "--from", from, data.string()});
    EXPECT_EQ(dropping.status, 1);
    EXPECT_NE(
        dropping.err.find("(北海道); to replace the whole set with fewer, give --replace-all"),
        std::string::npos)
        << dropping.err;
    EXPECT_EQ(contents(data.path()), before);

    const ProgramRun written =
        zipdata({"--download", "--from", from, "--replace-all", data.string()});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_NE(written.out.find("total 3, written to " + data.string()), std::string::npos);
    EXPECT_EQ(written.err.find("KiB"), std::string::npos) << "progress in a pipe: " << written.err;
    const std::string sources = readBytes(data.path() / "sources.txt");
    EXPECT_NE(sources.find("addresses\t2\t" + from + "ken_all.zip\t"), std::string::npos)
        << sources;
    EXPECT_NE(sources.find("offices\t1\t" + from + "jigyosyo.zip\t"), std::string::npos) << sources;

    const auto refreshed = contents(data.path());
    const ProgramRun again = zipdata({"--download", "--from", from, data.string()});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find(data.string() + " already holds Japan Post's data of "),
              std::string::npos)
        << again.out;
    EXPECT_EQ(contents(data.path()), refreshed);

    const ProgramRun forced = zipdata({"--download", "--from", from, "--force", data.string()});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(contents(data.path()), refreshed);
}

// On a terminal a line shows each file's progress, rewritten in place.
TEST_F(Download, ShowsProgressOnATerminal) {
    const std::string shown = zipsearch::testing::runOnTerminal(
        ZIPDATA, {"--download", "--from", server.url("good/"), "--replace-all", data.string()});
    for (const std::string file : {"ken_all.zip", "jigyosyo.zip"}) {
        // Rounded up: these archives are smaller than 1 KiB.
        const std::string kib = std::to_string(
            (std::filesystem::file_size(served.path() / "good" / file) + 1023) / 1024);
        const std::string done = kib + " KiB of " + kib + " KiB";
        EXPECT_NE(shown.find("\r" + file + ": " + done), std::string::npos) << shown;
    }
}

// Whatever fails, the network, the server or the archive, the data stay as
// they were and the message says which file and what.
TEST_F(Download, EveryFailureLeavesTheDataAsTheyWere) {
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    const struct {
        const char* name;
        std::string from;
        std::string message;
    } cases[] = {
        {"interrupted", server.url("cut/good/"),
         "cannot download " + server.url("cut/good/") +
             "ken_all.zip: the transfer broke off after "},
        {"notFound", server.url("nothing/here/"),
         "cannot download " + server.url("nothing/here/") + "ken_all.zip: the server answered 404"},
        {"notAZip", server.url("html/"), server.url("html/") + "ken_all.zip: not a ZIP archive"},
        {"notPostalData", server.url("notpostal/"),
         server.url("notpostal/") + "ken_all.zip:1: 2 columns where there should be 15"},
        {"unreachable", unreachable, "cannot download " + unreachable + "ken_all.zip: "},
    };
    const auto before = contents(data.path());
    for (const auto& c : cases) {
        const ProgramRun r =
            zipdata({"--download", "--from", c.from, "--replace-all", data.string()});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err.rfind("zipdata: " + c.message, 0), 0u) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(contents(data.path()), before) << c.name;
    }
}

}  // namespace
}  // namespace zipsearch::zipdata
