#include "lookup/data_files.h"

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

}  // namespace
}  // namespace zipsearch
