// Code page 932 checked and searched as stored: the check that takes many
// bytes at a time must say exactly what the decoder says, wherever in its
// 64-byte steps a character falls.

#include "runtime/cp932_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/text_decoder.h"

namespace zipsearch {
namespace {

using cp932::Vectors;

std::optional<std::size_t> checked(std::string_view text, Vectors vectors) {
    std::vector<std::uint64_t> low(cp932::lowBitWords(text.size()));
    return cp932::checkText(text, low.data(), vectors);
}

// What the decoder says: the offset of the first byte it stops at.
std::optional<std::size_t> decoderVerdict(std::string_view text) {
    return Cp932Decoder().decode(text).badByteOffset;
}

TEST(Cp932Check, WalkingAgreesWithTheDecoderOnEveryOneAndTwoByteSequence) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second <= 256; ++second) {
            std::string bytes(1, static_cast<char>(first));
            if (second < 256) {
                bytes += static_cast<char>(second);
            }
            ASSERT_EQ(cp932::firstUndecodableByWalking(bytes), decoderVerdict(bytes))
                << std::hex << first << " " << second;
        }
    }
}

// Every pair, after 0, 62 and 63 ASCII bytes: at the start of a step, and
// with its first or second byte at the end of one.
TEST(Cp932Check, EveryPairAgreesWhereverItFalls) {
    for (const Vectors vectors : {Vectors::kWidest, Vectors::kBaseline}) {
        int differences = 0;
        for (const std::size_t before : {0, 62, 63}) {
            for (unsigned first = 0; first < 256; ++first) {
                for (unsigned second = 0; second < 256; ++second) {
                    std::string text(before, 'a');
                    text += static_cast<char>(first);
                    text += static_cast<char>(second);
                    text += "bc";
                    if (checked(text, vectors) != cp932::firstUndecodableByWalking(text) &&
                        ++differences <= 5) {
                        ADD_FAILURE() << std::hex << first << " " << second << " after " << std::dec
                                      << before;
                    }
                }
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

// Runs of bytes that may each begin a pair, odd and even, across steps: which
// byte begins a character is decided by everything before it.
TEST(Cp932Check, RandomTextsAgreeWithWalking) {
    const unsigned char alphabet[] = {0x81, 0x82, 0x88, 0x98, 0x9F, 0xE0, 0xEA, 0xFC, 0xFD,
                                      0x40, 0x7F, 0x80, 0xA0, 0xA1, 0xDF, 0x2C, 0x0D, 0x0A,
                                      0x30, 0x5C, 0x22, 0x96, 0x8E, 0xED, 0xEE, 0xFA};
    std::mt19937 random(932);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof alphabet - 1);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int round = 0; round < 20000; ++round) {
        std::string text(length(random), '\0');
        for (char& c : text) {
            c = static_cast<char>(alphabet[letter(random)]);
        }
        const std::optional<std::size_t> expected = cp932::firstUndecodableByWalking(text);
        ASSERT_EQ(checked(text, Vectors::kWidest), expected) << round;
        ASSERT_EQ(checked(text, Vectors::kBaseline), expected) << round;
    }
}

// The marks the record reader walks: every byte at or below ",", and every
// place past the end, so that a walk stops there.
TEST(Cp932Check, MarksEveryLowByteAndTheEnd) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 0x7F);
    for (const std::size_t size : {0, 1, 63, 64, 65, 200}) {
        std::string text(size, '\0');
        for (char& c : text) {
            c = static_cast<char>(byte(random));
        }
        for (const Vectors vectors : {Vectors::kWidest, Vectors::kBaseline}) {
            std::vector<std::uint64_t> low(cp932::lowBitWords(size));
            ASSERT_FALSE(cp932::checkText(text, low.data(), vectors));
            for (std::size_t at = 0; at < low.size() * 64; ++at) {
                const bool marked = (low[at / 64] >> (at % 64)) & 1;
                const bool expected = at >= size || static_cast<unsigned char>(text[at]) <= ',';
                ASSERT_EQ(marked, expected) << size << " " << at;
            }
        }
    }
}

TEST(Cp932Encodings, EveryCharacterHasEachOfItsEncodings) {
    // ∵ is in JIS X 0208, the NEC row 13 and the IBM extensions; 髙 in the
    // NEC-selected and the IBM extensions; 長 has one form. The form the
    // platform's converter writes comes first (for 髙 the IBM one).
    const auto encodings = [](char16_t c) {
        std::vector<std::uint32_t> bytes;
        for (const std::uint32_t e : cp932::encodingsOf(c)) {
            bytes.push_back(e & 0xFFFF);
        }
        return bytes;
    };
    EXPECT_EQ(encodings(u'∵'), (std::vector<std::uint32_t>{0x81E6, 0x879A, 0xFA5B}));
    EXPECT_EQ(encodings(u'髙'), (std::vector<std::uint32_t>{0xFBFC, 0xEEE0}));
    EXPECT_EQ(encodings(u'長'), (std::vector<std::uint32_t>{0x92B7}));
    EXPECT_EQ(encodings(u'a'), (std::vector<std::uint32_t>{'a'}));
    EXPECT_TRUE(encodings(u'\u00E9').empty());  // é: not in the code page

    // And every one- and two-byte sequence that decodes is among the
    // encodings of what it decodes to.
    Cp932Decoder decoder;
    for (unsigned code = 0; code < 0x10000; ++code) {
        std::string bytes;
        if (code > 0xFF) {
            bytes += static_cast<char>(code >> 8);
        }
        bytes += static_cast<char>(code & 0xFF);
        const TextDecoder::Result decoded = decoder.decode(bytes);
        if (decoded.badByteOffset || decoded.text.size() != 1) {
            continue;
        }
        const std::vector<std::uint32_t> all = encodings(static_cast<char16_t>(decoded.text[0]));
        ASSERT_NE(std::find(all.begin(), all.end(), code), all.end()) << std::hex << code;
    }
}

}  // namespace
}  // namespace zipsearch
