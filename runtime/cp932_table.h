#pragma once

#include <cstddef>
#include <cstdint>

namespace zipsearch::cp932 {

// Code page 932 as the platform's converter decodes it, generated at build
// time (tools/cp932_table). Every character of the code page lies in the
// Basic Multilingual Plane, so 16 bits hold it; two values no character
// takes mark the rest.
inline constexpr std::uint16_t kLeadByte = 0xFFFE;
inline constexpr std::uint16_t kUndecodable = 0xFFFF;

// The character of each single byte, or kLeadByte for the first byte of a
// pair, or kUndecodable.
extern const std::uint16_t kSingleByte[256];

// For a lead byte, its row in kDoubleByte.
extern const std::uint8_t kLeadRow[256];

// The character of each lead/trail pair, or kUndecodable.
extern const std::uint16_t kDoubleByte[][256];

// Every character the code page holds with each of its encodings, as
// character << 16 | bytes (one byte, or lead << 8 | trail), by character: a
// character's encodings stand together, the one the platform's converter
// writes first. Some characters have two or three (the NEC and IBM
// extensions hold the same ones), all decoding to it.
extern const std::uint32_t kEncodings[];
extern const std::size_t kEncodingCount;

}  // namespace zipsearch::cp932
