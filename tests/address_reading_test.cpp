// Reading address lines: the folding that makes a line and the data meet,
// house numbers, and Japan Post's notes.

#include <gtest/gtest.h>

#include "address/folding.h"
#include "address/house_number.h"
#include "address/town_note.h"

namespace zipsearch::address {
namespace {

TEST(Folding, TheWaysOneAddressIsTypedMeet) {
    struct Case {
        const char32_t* typed;
        const char32_t* folded;
    } cases[] = {
        {U"１２３ＡＢｃ", U"123ABC"},           // full width, case
        {U"ﾅｶﾞﾉ ｹﾝ", U"ナケノケン"},            // half-width kana, voicing, space
        {U"長野　市 箱清水", U"長野市箱清水"},  // spaces of every width
        {U"1‐2−3―4－5", U"1-2-3-4-5"},          // the hyphen family
        {U"1ー2", U"1-2"},                      // long-vowel mark between digits
        {U"ラーメン", U"ラーメン"},             // ... not elsewhere
        {U"霞が関", U"霞ケ関"},
        {U"霞ヶ関", U"霞ケ関"},
        {U"旭ヵ丘", U"旭ケ丘"},
        {U"一ノ瀬", U"一ノ瀬"},
        {U"一の瀬", U"一ノ瀬"},
        {U"一之瀬", U"一ノ瀬"},
        {U"髙﨑", U"高崎"},  // variant kanji
        {U"澤濱邊", U"沢浜辺"},
        {U"一丁目二番三号", U"1丁目2番3号"},  // kanji numbers before counters
        {U"二十三番地", U"23番地"},
        {U"北十一条西", U"北11条西"},
        {U"百二号", U"102号"},
        {U"〇番", U"0番"},
        {U"第五地割", U"第5地割"},
        {U"八重洲", U"八重洲"},  // ... never inside a name
        {U"三田四谷一宮", U"三田四谷一宮"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fold(c.typed).text, Text(c.folded)) << toUtf8(c.typed);
    }
    // ガ folds as ケ whichever way it was typed.
    EXPECT_EQ(fold(U"ｶﾞ").text, fold(U"ガ").text);
    EXPECT_EQ(fold(U"ｶﾞ").text, U"ケ");
}

TEST(Folding, EachCharacterKnowsWhereItCameFrom) {
    const Text line = U"長野 市十条1";
    const FoldedText folded = fold(line);
    ASSERT_EQ(folded.text, U"長野市10条1");
    // 市 came from place 3, both digits of 10 from 十 at 4, 1 from 6.
    EXPECT_EQ(folded.origin, (std::vector<std::uint32_t>{0, 1, 3, 4, 4, 5, 6}));
    EXPECT_EQ(folded.originOf(7, line.size()), line.size());
}

TEST(HouseNumbers, TheFormsPeopleWrite) {
    struct Case {
        const char32_t* folded;
        std::vector<unsigned long> numbers;
        std::optional<unsigned long> chome;
        std::size_t length;
    } cases[] = {
        {U"1-2-3", {1, 2, 3}, std::nullopt, 5},
        {U"1丁目2番3号", {1, 2, 3}, 1, 7},
        {U"1丁目2-3", {1, 2, 3}, 1, 6},
        {U"2番地3", {2, 3}, std::nullopt, 4},
        {U"2番地ノ3", {2, 3}, std::nullopt, 5},
        {U"123番地ビル", {123}, std::nullopt, 5},
        {U"1-2-3ビル101", {1, 2, 3}, std::nullopt, 5},
        {U"12-", {12}, std::nullopt, 2},
        {U"ビル", {}, std::nullopt, 0},
        // Numbers past the few an address has are read over, not kept.
        {U"1-2-3-4-5-6-7-8-9-10ビル", {1, 2, 3, 4, 5, 6, 7, 8}, std::nullopt, 20},
    };
    for (const Case& c : cases) {
        const HouseNumber number = readHouseNumber(c.folded);
        EXPECT_EQ(std::vector<unsigned long>(number.numbers.begin(), number.numbers.end()),
                  c.numbers)
            << toUtf8(c.folded);
        EXPECT_EQ(number.chome, c.chome) << toUtf8(c.folded);
        EXPECT_EQ(number.length, c.length) << toUtf8(c.folded);
    }
    EXPECT_EQ(readHouseNumber(U"第5地割").chiwari, 5u);
    EXPECT_EQ(readHouseNumber(U"1丁目23").banchi(), 23u);
    EXPECT_EQ(readHouseNumber(U"23-4").banchi(), 23u);
}

// Each note, and the house numbers it takes and leaves.
TEST(TownNotes, WhatEachNoteCovers) {
    struct Case {
        const char16_t* townArea;
        const char16_t* name;
        TownNote::Kind kind;
        std::vector<const char32_t*> covered;
        std::vector<const char32_t*> left;
    } cases[] = {
        {u"大通西（１～１９丁目）",
         u"大通西",
         TownNote::Kind::kChome,
         {U"1", U"19丁目", U"5-3"},
         {U"20", U"20丁目1"}},
        {u"本町（１～５００番地）", u"本町", TownNote::Kind::kBanchi, {U"1", U"500番地"}, {U"501"}},
        {u"本町（１２、３４～３６、７８番地）",
         u"本町",
         TownNote::Kind::kBanchi,
         {U"12", U"35-1", U"78"},
         {U"13", U"37"}},
        {u"本町（３８１番地以上）", u"本町", TownNote::Kind::kBanchi, {U"381", U"9999"}, {U"380"}},
        {u"本町（１０番地以下）", u"本町", TownNote::Kind::kBanchi, {U"1", U"10"}, {U"11"}},
        // 88 alone may be 88-2 or not: no decision (mayCover).
        {u"協和（８８－２、２７１－１０）",
         u"協和",
         TownNote::Kind::kBanchi,
         {U"88-2", U"271-10"},
         {U"88", U"88-3", U"89"}},
        {u"協和（８８－２を除く）",
         u"協和",
         TownNote::Kind::kBanchi,
         {U"88-3", U"89"},
         {U"88", U"88-2"}},
        {u"鶴（３０００番地以降）", u"鶴", TownNote::Kind::kBanchi, {U"3000", U"9999"}, {U"2999"}},
        {u"音澤（１０００～）", u"音沢", TownNote::Kind::kBanchi, {U"1000", U"9999"}, {U"999"}},
        {u"本町（１００番地未満）", u"本町", TownNote::Kind::kBanchi, {U"1", U"99"}, {U"100"}},
        {u"岡之原町（８３２の２・４、８５２の３）",
         u"岡ノ原町",
         TownNote::Kind::kBanchi,
         {U"832-2", U"832番地4", U"852-3"},
         {U"832-3", U"852-2"}},
        // Places named beside the numbers are for lines that name them.
        {u"小竹（１～１９５３、３００６～３００８番地、相川、椿）",
         u"小竹",
         TownNote::Kind::kBanchi,
         {U"1", U"3007"},
         {U"2000"}},
        {u"菩提山町（１７３～２５７番地「鉢伏峠」）",
         u"菩提山町",
         TownNote::Kind::kBanchi,
         {U"173"},
         {U"258"}},
        {u"中山（新田１７－２、３７番地）", u"中山", TownNote::Kind::kNotUnderstood, {}, {U"17-2"}},
        // Numbers of districts and rows count only where the line writes
        // the word.
        {u"本町（１区）", u"本町", TownNote::Kind::kBanchi, {U"1区"}, {U"1", U"1番地", U"2区"}},
        {u"原野（１～１２線）", u"原野", TownNote::Kind::kBanchi, {U"12線"}, {U"12", U"12条"}},
        {u"安原下（第１号）", u"安原下", TownNote::Kind::kBanchi, {U"第1号"}, {U"1", U"第2号"}},
        {u"八幡（５丁目１番地）",
         u"八幡",
         TownNote::Kind::kChome,
         {U"5丁目1番地"},
         {U"5丁目2番地"}},
        {u"萩原台西（３丁目２８３番以上）",
         u"萩原台西",
         TownNote::Kind::kChome,
         {U"3丁目283番"},
         {U"3丁目282番"}},
        {u"旭町（「２１１番地」を除く）",
         u"旭町",
         TownNote::Kind::kBanchi,
         {U"210", U"212"},
         {U"211"}},
        {u"種市（第１地割～第５地割）",
         u"種市",
         TownNote::Kind::kChiwari,
         {U"第1地割", U"5"},
         {U"第6地割"}},
        {u"本町（その他）", u"本町", TownNote::Kind::kOther, {}, {U"1"}},
        {u"協和（次のビルを除く）", u"協和", TownNote::Kind::kNotUnderstood, {}, {U"1"}},
        {u"霞が関霞が関ビル（２７階）", u"霞ケ関霞ケ関ビル", TownNote::Kind::kFloor, {}, {}},
        {u"霞が関霞が関ビル（地階・階層不明）",
         u"霞ケ関霞ケ関ビル",
         TownNote::Kind::kUnknownFloor,
         {},
         {}},
        {u"霞が関霞が関ビル２７階", u"霞ケ関霞ケ関ビル", TownNote::Kind::kFloor, {}, {}},
        {u"霞が関霞が関ビル地階", u"霞ケ関霞ケ関ビル", TownNote::Kind::kUnknownFloor, {}, {}},
        {u"東池袋サンシャイン６０　１階", u"東池袋サンシャイン60", TownNote::Kind::kFloor, {}, {}},
        {u"象潟町二階谷地", u"象潟町二階谷地", TownNote::Kind::kNone, {}, {U"1"}},
        {u"箱清水", u"箱清水", TownNote::Kind::kNone, {}, {U"1"}},
    };
    std::u16string name;
    for (const Case& c : cases) {
        const TownNote note = readTownArea(c.townArea, name);
        EXPECT_EQ(name, c.name) << toUtf8(FileTextView(c.townArea));
        EXPECT_EQ(note.kind, c.kind) << toUtf8(FileTextView(c.townArea));
        for (const char32_t* number : c.covered) {
            EXPECT_TRUE(note.covers(readHouseNumber(number)))
                << toUtf8(FileTextView(c.townArea)) << " " << toUtf8(number);
        }
        for (const char32_t* number : c.left) {
            EXPECT_FALSE(note.covers(readHouseNumber(number)))
                << toUtf8(FileTextView(c.townArea)) << " " << toUtf8(number);
        }
    }
    EXPECT_TRUE(readTownArea(u"協和（８８－２）", name).mayCover(readHouseNumber(U"88")));
    EXPECT_TRUE(readTownArea(u"本町（１区）", name).mayCover(readHouseNumber(U"1番地")));
    EXPECT_FALSE(readTownArea(u"城東（５番地）", name).mayCover(readHouseNumber(U"6")));
    EXPECT_TRUE(readTownArea(u"小竹（１～１９５３、相川、椿）", name).namesPlaces);
    EXPECT_FALSE(readTownArea(u"中山（内田、寿）", name).namesPlaces);
    EXPECT_EQ(readTownArea(u"霞が関霞が関ビル（２７階）", name).floor, 27u);
    EXPECT_EQ(readTownArea(u"東池袋サンシャイン６０　１階", name).floor, 1u);
}

}  // namespace
}  // namespace zipsearch::address
