#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mail_piece.h"
#include "print/layouts.h"
#include "print/vertical_text.h"

namespace zipsearch {
namespace {

// The building goes on a line of its own: it starts at the first blank
// after the number, or where the number's characters end.
TEST(MailPiece, TheBuildingFollowsTheNumber) {
    const struct {
        const char* rest;
        const char* number;
        const char* building;
    } cases[] = {
        {"1-3-2 郵便プラザ503号室", "1-3-2", "郵便プラザ503号室"},
        {"1丁目2番3号サンプルハイツ205", "1丁目2番3号", "サンプルハイツ205"},
        {"１－２－３　ＡＢＣマンション", "１－２－３", "ＡＢＣマンション"},
        {"123番地の4 2F", "123番地の4", "2F"},
        {"第2地割12-3", "第2地割12-3", ""},
        {"2番地の1ノースビル", "2番地の1", "ノースビル"},
        {"字北原123", "字北原123", ""},
        {"1-2-", "1-2", ""},
        {"丸ビル", "", "丸ビル"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const engine::NumberAndBuilding split = engine::splitBuilding(c.rest);
        EXPECT_EQ(split.number, c.number) << c.rest;
        EXPECT_EQ(split.building, c.building) << c.rest;
    }
}

// 様 after a person, 御中 after a company without one, as asked; never a
// second one after a name that has its own, and the list's own first.
TEST(MailPiece, TheHonorificIsNeverDoubled) {
    using engine::Honorific;
    const struct {
        const char* name;
        const char* company;
        const char* department;
        const char* listed;
        Honorific asked;
        const char* honorific;
    } cases[] = {
        {"山田太郎", "", "", "", Honorific::kSama, "様"},
        {"山田太郎", "株式会社サンプル", "総務部", "", Honorific::kSama, "様"},
        {"", "株式会社サンプル", "総務部", "", Honorific::kSama, "御中"},
        {"", "株式会社サンプル", "", "", Honorific::kSama, "御中"},
        {"佐藤花子様", "", "", "", Honorific::kSama, ""},
        {"佐藤先生", "", "", "", Honorific::kSama, ""},
        {"", "サンプル銀行", "", "", Honorific::kSama, "御中"},
        {"", "株式会社サンプル 御中", "", "", Honorific::kSama, ""},
        {"山田太郎", "", "", "", Honorific::kOnchu, "御中"},
        {"山田太郎", "", "", "", Honorific::kNone, ""},
        {"山田太郎", "", "", "先生", Honorific::kSama, "先生"},
        {"山田太郎様", "", "", "殿", Honorific::kSama, ""},
        {"", "", "", "", Honorific::kSama, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::honorificFor(c.name, c.company, c.department, c.listed, c.asked),
                  c.honorific)
            << c.name << "|" << c.company;
    }
}

TEST(MailPiece, TheHeaderNamesTheAddresseesColumns) {
    const engine::AddresseeColumns columns = engine::guessAddresseeColumns(
        {"No", "フリガナ", "氏名", "会社名", "部署名", "敬称", "住所"});
    EXPECT_EQ(columns, (engine::AddresseeColumns{3, 4, 5, 6}));
    EXPECT_EQ(engine::guessAddresseeColumns({"宛名", "所属", "住所"}),
              (engine::AddresseeColumns{1, 0, 2, 0}));
    EXPECT_EQ(engine::guessAddresseeColumns({"住所", "電話"}), engine::AddresseeColumns{});
}

// A record's piece: its address in the words that stay together (the
// prefecture, the municipality, what follows, the number) and its building
// apart, as the list holds it, or as it is today for an old name.
TEST(MailPiece, TheAddressAsListedOrAsItIsToday) {
    const std::string fields = "山田太郎,長野県更級郡大岡村1-2 大岡ハイツ3";
    CsvRecord record;
    record.text = fields;
    record.line = 2;
    record.fields = {std::string_view(fields).substr(0, 12), std::string_view(fields).substr(13)};
    engine::RecordMatch match;
    match.kind = engine::RecordMatch::Kind::kAddress;
    match.status = engine::AddressStatus::kOldName;
    match.code = "381-2704";
    match.rest = "1-2 大岡ハイツ3";
    match.addressNumber = "1-2-3";
    match.level = address::MatchLevel::kTown;
    match.parts = {"長野県", "長野市", "大岡丙"};
    const engine::ListLayout layout{{2}, false, Encoding::kUtf8, 0, 0};
    engine::PieceChoices choices;
    choices.columns.name = 1;

    const engine::MailPiece listed =
        engine::mailPiece(record, match, std::nullopt, layout, Encoding::kUtf8, choices);
    EXPECT_EQ(listed.code, "381-2704");
    EXPECT_EQ(listed.addressWords, (std::vector<std::string>{"長野県", "更級郡大岡村", "1-2"}));
    EXPECT_EQ(listed.building, "大岡ハイツ3");
    EXPECT_EQ(listed.name, "山田太郎");
    EXPECT_EQ(listed.honorific, "様");
    EXPECT_EQ(listed.barcode.data, "38127041-2-3");

    choices.todayAddress = true;
    const engine::MailPiece today =
        engine::mailPiece(record, match, std::nullopt, layout, Encoding::kUtf8, choices);
    EXPECT_EQ(today.addressWords, (std::vector<std::string>{"長野県", "長野市", "大岡丙", "1-2"}));
    EXPECT_EQ(today.building, "大岡ハイツ3");

    // A code chosen by hand is the piece's, with the list's own address.
    const engine::MailPiece chosen =
        engine::mailPiece(record, match, std::string("3812799"), layout, Encoding::kUtf8, choices);
    EXPECT_EQ(chosen.code, "381-2799");
    EXPECT_EQ(chosen.addressWords[1], "更級郡大岡村");
}

// Down a column, numbers are kanji digit by digit or two digits side by
// side; dashes and long-vowel marks turn, small kana and 、。 sit in the
// corner, ASCII is written full width.
TEST(VerticalText, EachCellHoldsWhatVerticalWritingNeeds) {
    using Form = print::VerticalCell::Form;
    using print::VerticalNumbers;
    const struct {
        const char32_t* text;
        VerticalNumbers numbers;
        std::vector<print::VerticalCell> cells;
    } cases[] = {
        {U"1-2-3",
         VerticalNumbers::kKanji,
         {{U"一", Form::kUpright},
          {U"―", Form::kRotated},
          {U"二", Form::kUpright},
          {U"―", Form::kRotated},
          {U"三", Form::kUpright}}},
        {U"12-３",
         VerticalNumbers::kSideways,
         {{U"12", Form::kSideways}, {U"―", Form::kRotated}, {U"３", Form::kUpright}}},
        {U"205号",
         VerticalNumbers::kSideways,
         {{U"２", Form::kUpright},
          {U"０", Form::kUpright},
          {U"５", Form::kUpright},
          {U"号", Form::kUpright}}},
        {U"205",
         VerticalNumbers::kKanji,
         {{U"二", Form::kUpright}, {U"〇", Form::kUpright}, {U"五", Form::kUpright}}},
        {U"コーポ、2F",
         VerticalNumbers::kKanji,
         {{U"コ", Form::kUpright},
          {U"ー", Form::kRotated},
          {U"ポ", Form::kUpright},
          {U"、", Form::kCornered},
          {U"二", Form::kUpright},
          {U"Ｆ", Form::kUpright}}},
        {U"ハイツ(東)",
         VerticalNumbers::kKanji,
         {{U"ハ", Form::kUpright},
          {U"イ", Form::kUpright},
          {U"ツ", Form::kUpright},
          {U"（", Form::kRotated},
          {U"東", Form::kUpright},
          {U"）", Form::kRotated}}},
        {U"ショップ。",
         VerticalNumbers::kKanji,
         {{U"シ", Form::kUpright},
          {U"ョ", Form::kCornered},
          {U"ッ", Form::kCornered},
          {U"プ", Form::kUpright},
          {U"。", Form::kCornered}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(print::verticalCells(c.text, c.numbers), c.cells);
    }
}

// Every paper's labels lie on it without overlapping, as many as its name
// says; a geometry that runs off the paper is refused.
TEST(Layouts, EveryLayoutsLabelsLieOnItsPaper) {
    for (const print::Layout& layout : print::standardLayouts()) {
        EXPECT_TRUE(print::fitsPaper(layout)) << layout.name;
        if (layout.name.starts_with("a4-")) {
            EXPECT_EQ(std::to_string(layout.piecesPerPage()), layout.name.substr(3));
            const print::Rectangle last = print::pieceArea(layout, layout.piecesPerPage() - 1);
            EXPECT_LE(last.right(), 210.01) << layout.name;
            EXPECT_LE(last.bottom(), 297.01) << layout.name;
        }
    }
    EXPECT_EQ(print::layoutNamed("postcard")->paperWidth, 100);
    EXPECT_EQ(print::layoutNamed("naga3")->paperHeight, 235);
    EXPECT_FALSE(print::layoutNamed("a4-99"));
    EXPECT_FALSE(print::fitsPaper(print::customSheet({3, 7, 70, 42.3, 5, 0, 70, 42.3})));
    EXPECT_FALSE(print::fitsPaper(print::customSheet({2, 5, 86.4, 50.8, 18.6, 21.5, 80, 50.8})));
    EXPECT_TRUE(print::fitsPaper(print::customSheet({2, 5, 86.4, 50.8, 18.6, 21.5, 86.4, 50.8})));
}

}  // namespace
}  // namespace zipsearch
