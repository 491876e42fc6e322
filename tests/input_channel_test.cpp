/*
 * Checks how a channel turns CP932 bytes into records of three text fields, and what it reports
 * when it cannot. Reading goes through readAll, which opens a file, reads to its end and closes
 * it, and lets a failure pass to the test. The syntax cases use tiny files; two further tests vary
 * field lengths and file size so that block and piece boundaries fall in awkward places. The
 * failure tests compare the failure's number and, for bad content, the file and line it names.
 */
#include "runtime/input_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/failure.h"
#include "tests/test_support.h"

namespace zipsearch {
namespace {

using testing::TempDir;

// Reads every record of three fields, joining each record's fields with "|".
std::vector<std::string> readAll(InputChannel& channel, const std::string& path) {
    // A failure in readRecord leaves this function before close is reached. Tests go on to call it
    // again with the same channel, so a failed read has to leave the channel ready to be opened
    // anew.
    channel.open(path);
    std::vector<std::string> records;
    while (!channel.atEnd()) {
        Text a, b, c;
        channel.readRecord(a, b, c);
        records.push_back(toUtf8(a + U"|" + b + U"|" + c));
    }
    channel.close();
    return records;
}

struct SyntaxCase {
    const char* name;
    const char* utf8;
    std::vector<std::string> records;
    friend void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.name; }
};

class RecordSyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(RecordSyntaxTest, ReadsRecords) {
    TempDir dir;
    dir.writeCp932("f.txt", GetParam().utf8);
    InputChannel channel;
    EXPECT_EQ(readAll(channel, (dir.path() / "f.txt").string()), GetParam().records);
}

// `a,b,` at the end of a file is a complete record, since two commas already make three fields.
// Blanks and tabs around a field go, while those inside quotes stay. The case names become part of
// the test names, so they must be unique and hold nothing but letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordSyntaxTest,
    ::testing::Values(
        SyntaxCase{"crlf", "a,b,c\r\nd,e,f\r\n", {"a|b|c", "d|e|f"}},
        SyntaxCase{"noFinalLineEnd", "a,b,c\r\nd,e,f", {"a|b|c", "d|e|f"}},
        SyntaxCase{"loneLf", "a,b,c\nd,e,f\n", {"a|b|c", "d|e|f"}},
        SyntaxCase{"loneCr", "a,b,c\rd,e,f\r", {"a|b|c", "d|e|f"}},
        SyntaxCase{"quotedComma", "\"a,1\",\"b\",c\r\n", {"a,1|b|c"}},
        SyntaxCase{"doubledQuote", "\"say \"\"hi\"\"\",b,c\r\n", {"say \"hi\"|b|c"}},
        SyntaxCase{"emptyFields", "a,,\r\n,,\r\n", {"a||", "||"}},
        SyntaxCase{"trailingCommaAtEnd", "a,b,", {"a|b|"}},
        SyntaxCase{"blankLinesSkipped", "\r\na,b,c\r\n\r\n  \r\nd,e,f\r\n\r\n", {"a|b|c", "d|e|f"}},
        SyntaxCase{"blanksAroundFieldsDropped", " a , b\t,\" c \" \r\n", {"a|b| c "}},
        SyntaxCase{"ideographicSpaceKept", "　a,b　,c\r\n", {"　a|b　|c"}},
        SyntaxCase{"lineEndInsideQuotes", "a,\"b\r\nc\",d\r\ne,f,g\r\n", {"a|b\r\nc|d", "e|f|g"}},
        SyntaxCase{"quoteInsideUnquotedField", "a\"b,c,d\r\n", {"a\"b|c|d"}},
        SyntaxCase{"patternCharacters", "[x,?*#,]\r\n", {"[x|?*#|]"}}, SyntaxCase{"empty", "", {}}),
    [](const auto& info) { return info.param.name; });

// Records are scanned a block of characters at a time: fields of every
// length, so that separators, quotes and blanks fall at every place in a
// block and across blocks, read as they do one character at a time.
TEST(InputChannel, FieldsOfEveryLengthAcrossBlocks) {
    const auto repeat = [](const char* utf8Char, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += utf8Char;
        }
        return text;
    };
    TempDir dir;
    InputChannel channel;
    const std::string path = (dir.path() / "f.txt").string();
    for (int first = 0; first <= 34; ++first) {
        for (int second = 0; second <= 34; second += 3) {
            const std::string a = repeat("ア", first);
            const std::string b = repeat("(#", second);
            // The leading ア in the third record keeps the quote off the field's start even when
            // `first` is 0, so it stays a plain character. The fourth record ends in a comma at
            // the end of the file, which gives an empty last field.
            const std::string content = a + "," + b + ",c\r\n" +           // plain
                                        b + "," + a + " ,\"q\"\r\n" +      // blank, quote
                                        "ア" + a + "\"x," + b + ",\r\n" +  // inner quote
                                        a + ",z,";                         // no line end
            dir.writeCp932("f.txt", content);
            const std::vector<std::string> expected = {a + "|" + b + "|c", b + "|" + a + "|q",
                                                       "ア" + a + "\"x|" + b + "|", a + "|z|"};
            ASSERT_EQ(readAll(channel, path), expected) << first << " " << second;
        }
    }
}

// A file is read and decoded a piece at a time: two-byte characters cut at a
// piece's end, and a bad byte pieces later, read as in a short file.
TEST(InputChannel, LongFilesAcrossPieces) {
    TempDir dir;
    InputChannel channel;
    const std::string path = (dir.path() / "f.txt").string();
    // The prefix moves everything after it by 0 to 3 bytes, so the two-byte characters meet a
    // piece's end at different points. Each following line takes 10 bytes in CP932, which makes
    // the file nearly 90,000 bytes long.
    for (const std::string prefix : {"", "x", "xx", "xxx"}) {
        std::string content = prefix + ",y,z\r\n";
        for (int line = 2; line <= 9000; ++line) {
            content += "ア,イ,ウ\r\n";
        }
        dir.writeCp932("f.txt", content);
        const std::vector<std::string> records = readAll(channel, path);
        ASSERT_EQ(records.size(), 9000u);
        EXPECT_EQ(records.front(), prefix + "|y|z");
        EXPECT_EQ(std::count(records.begin(), records.end(), "ア|イ|ウ"), 8999);

        std::string bytes = prefix + ",y,z\r\n";
        for (int line = 2; line <= 9000; ++line) {
            bytes += line == 8000 ? "\x83\x41,\x81\x7f,z\r\n" : "\x83\x41,\x83\x43,z\r\n";
        }
        dir.writeBytes("f.txt", bytes);
        try {
            readAll(channel, path);
            FAIL() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failures::kUndecodableBytes);
            EXPECT_NE(failure.description().find(U"の8000行目"), Text::npos) << failure.what();
        }
    }
}

class InputChannelFailure : public ::testing::Test {
protected:
    // The failure that reading the file throws.
    Failure failureOf(std::string_view bytes) {
        dir.writeBytes("f.txt", bytes);
        try {
            readAll(channel, path());
        } catch (const Failure& failure) {
            return failure;
        }
        // FAIL() cannot be used in a function that returns a value, so the missing failure is
        // recorded here and an empty one returned.
        ADD_FAILURE() << "no failure";
        return Failure(0, U"");
    }
    std::string path() const { return (dir.path() / "f.txt").string(); }

    TempDir dir;
    InputChannel channel;
};

TEST_F(InputChannelFailure, NamesTheFileAndTheLine) {
    struct Case {
        const char* bytes;
        int number;
        const char32_t* line;
    } cases[] = {
        {"a,b,c\r\nd,e\r\nf,g,h\r\n", failures::kWrongFieldCount, U"の2行目の項目が2個です"},
        {"a,b,c\r\nd,e,f,g\r\n", failures::kWrongFieldCount, U"の2行目の項目が4個です"},
        {"a,b,c\r\nd,e", failures::kEndsInsideRecord, U"の2行目"},
        {"a,\"b\r\nc\",d\r\ne,f\r\n", failures::kWrongFieldCount, U"の3行目の項目が2個です"},
        {"a,b,c\r\n\"d,e,f\r\n", failures::kUnterminatedQuote, U"の2行目"},
        {"a,b,c\r\na,b,c\r\n\x81\x7f,b,c\r\n", failures::kUndecodableBytes, U"の3行目"},
        {"a,b,c\nd,e,\x85\x40\n", failures::kUndecodableBytes, U"の2行目"},
    };
    for (const Case& c : cases) {
        const Failure failure = failureOf(c.bytes);
        EXPECT_EQ(failure.number(), c.number) << c.bytes;
        EXPECT_NE(failure.description().find(fromUtf8(path())), Text::npos) << failure.what();
        EXPECT_NE(failure.description().find(c.line), Text::npos) << failure.what();
    }
}

TEST_F(InputChannelFailure, MissingFileAndDirectory) {
    try {
        channel.open(path());
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failures::kFileNotFound);
    }
    // The same path now exists but is a directory, which must be told apart from a missing file.
    // The failed open before it must not leave the channel in use.
    std::filesystem::create_directory(dir.path() / "f.txt");
    try {
        channel.open(path());
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failures::kFileUnreadable);
    }
    EXPECT_FALSE(channel.isOpen());
}

TEST_F(InputChannelFailure, OneFileAtATime) {
    dir.writeBytes("f.txt", "a,b,c\r\n");
    channel.open(path());
    try {
        channel.open(path());
        FAIL();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failures::kChannelInUse);
    }
    channel.close();
    EXPECT_NO_THROW(channel.open(path()));
}

}  // namespace
}  // namespace zipsearch
