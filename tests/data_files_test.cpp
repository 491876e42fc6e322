/*
 * Checks how paths to the index and its data files are built, how the index is loaded into fixed
 * slots, and when a directory counts as a whole data set. The path tests work on strings and need
 * no files. The other two write small CP932 files into a temporary directory and read them back
 * through the loader or the completeness check.
 */
#include "lookup/data_files.h"
#include "lookup/data_location.h"

#include <gtest/gtest.h>

#include "lookup/lookup_failures.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

TEST(DataFilePaths, AppDirHasExactlyOneTrailingSeparator) {
    EXPECT_EQ(indexPath(appDirOf("/")), "/pref.txt");
    EXPECT_EQ(indexPath(appDirOf("/opt/zip")), "/opt/zip/pref.txt");
    EXPECT_EQ(indexPath(appDirOf("/opt/zip/")), "/opt/zip/pref.txt");
    EXPECT_EQ(dataFilePath(appDirOf("/opt/zip"), U"20nagano", 1), "/opt/zip/20nagano.txt");
    EXPECT_EQ(dataFilePath(appDirOf("/opt/zip"), U"長野", 1), "/opt/zip/長野.txt");
}

TEST(DataFilePaths, StemThatWouldLeaveTheDirectoryFails) {
    // Separators and the parent name are refused at the start of a stem as well as inside it. The
    // 7 passed as the index line has to come back in the message as 7行目, beside the stem itself,
    // so that a user can find the entry.
    for (const char32_t* stem : {U"../etc/passwd", U"/etc/passwd", U"a/b", U"..", U"a\\b"}) {
        try {
            dataFilePath("/opt/zip/", stem, 7);
            ADD_FAILURE() << toUtf8(stem);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failures::kInvalidFileStem);
            EXPECT_NE(failure.description().find(stem), Text::npos);
            EXPECT_NE(failure.description().find(U"7行目"), Text::npos);
        }
    }
}

TEST(PrefTableLoader, FewerThan47RecordsLeaveTheRestEmpty) {
    testing::TempDir dir;
    dir.writeCp932("pref.txt", "北海道,01hokkaido,8\r\n長野県,20nagano,3\r\n");
    InputChannel channel;
    const PrefTable table = loadPrefTable(channel, dir.string() + "/pref.txt");
    EXPECT_FALSE(channel.isOpen());
    EXPECT_EQ(table[1].name, U"長野県");
    EXPECT_EQ(table[1].fileStem, U"20nagano");
    EXPECT_EQ(table[1].count, U"3");
    EXPECT_EQ(table[1].line, 2);
    for (std::size_t slot = 2; slot < data_format::kIndexSlots; ++slot) {
        EXPECT_TRUE(table[slot].name.empty() && table[slot].fileStem.empty() &&
                    table[slot].count.empty());
    }
}

// A refreshed data folder is used only when it holds a whole set: an index
// that reads and every file it names.
TEST(DataLocation, OnlyAWholeDataSetCounts) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool whole;
    } cases[] = {
        {"whole", {{"pref.txt", "長野県,20nagano,1\r\n"}, {"20nagano.txt", "x"}}, true},
        {"no index", {{"20nagano.txt", "x"}}, false},
        {"a data file missing",
         {{"pref.txt", "長野県,20nagano,1\r\n京都府,26kyoto,1\r\n"}, {"20nagano.txt", "x"}},
         false},
        {"an index that does not read", {{"pref.txt", "長野県\r\n"}, {"20nagano.txt", "x"}}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case, or files of an earlier one could complete a later set.
        testing::TempDir dir;
        for (const auto& [name, text] : c.files) {
            dir.writeCp932(name, text);
        }
        EXPECT_EQ(holdsWholeDataSet(dir.string()), c.whole) << c.name;
    }
}

}  // namespace
}  // namespace zipsearch
