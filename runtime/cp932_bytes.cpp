#include "runtime/cp932_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zipsearch::cp932 {
namespace {

// The bytes are looked at 64 at a time, each kind of byte as one bit a
// byte. Which of them start characters is found with integer arithmetic on
// those bits, not byte by byte.
constexpr std::size_t kChunk = 64;

struct ChunkBits {
    std::uint64_t high = 0;       // 0x80 and above: anything but ASCII
    std::uint64_t low = 0;        // "," and below: what can end or quote a field
    std::uint64_t lead = 0;       // a first byte of a pair
    std::uint64_t trail = 0;      // a byte that may second one
    std::uint64_t badSingle = 0;  // neither a character nor a first byte
    std::uint64_t partRow = 0;    // a first byte some of whose pairs are no characters
};

// The classes of bytes, as ranges, from the table the build makes, which is
// the authority (tests hold the check against the decoder on every pair):
// lead and trail exactly, badSingle exactly, partRow at least every first
// byte whose row has a gap (a full row counted in costs a look-up, nothing
// more).
struct ByteRange {
    unsigned char first;
    unsigned char last;
};
constexpr ByteRange kLead[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
constexpr ByteRange kTrail[] = {{0x40, 0x7E}, {0x80, 0xFC}};
constexpr ByteRange kBadSingle[] = {{0x80, 0x80}, {0xA0, 0xA0}, {0xFD, 0xFF}};
constexpr ByteRange kPartRow[] = {{0x81, 0x88}, {0x98, 0x98}, {0xEA, 0xEF}, {0xFC, 0xFC}};
constexpr unsigned char kLastLow = ',';

#ifndef __SSE2__
constexpr bool inRanges(unsigned char byte, std::span<const ByteRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [byte](ByteRange r) { return byte >= r.first && byte <= r.last; });
}
#endif

#ifdef __SSE2__
// Two instructions a range, one for a single byte: moved so that the range
// starts at the smallest signed byte, a byte is in it when it is below the
// range's width from there.
[[gnu::always_inline]] inline __m128i inRange(__m128i bytes, ByteRange r) {
    if (r.first == r.last) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(r.first)));
    }
    const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - r.first)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + r.last - r.first + 1)));
}

// Unrolled, so that every range's constants are made once, not per block.
template <std::size_t N, std::size_t... I>
[[gnu::always_inline]] inline __m128i inRanges(__m128i bytes, const ByteRange (&ranges)[N],
                                               std::index_sequence<I...>) {
    return (inRange(bytes, ranges[I]) | ...);
}

template <std::size_t N>
[[gnu::always_inline]] inline __m128i inRanges(__m128i bytes, const ByteRange (&ranges)[N]) {
    return inRanges(bytes, ranges, std::make_index_sequence<N>());
}

std::uint64_t bitsOf(__m128i mask) {
    return static_cast<std::uint16_t>(_mm_movemask_epi8(mask));
}
#endif

// The classes of a chunk's bytes; only `high` and `low` for ASCII, unless
// its first byte seconds a pair.
[[gnu::always_inline]] inline ChunkBits classify(const unsigned char* bytes, bool carried) {
    ChunkBits bits;
#ifdef __SSE2__
    __m128i blocks[4];
    const __m128i lastLow = _mm_set1_epi8(static_cast<char>(kLastLow));
    for (int block = 0; block < 4; ++block) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * block));
        blocks[block] = b;
        const int shift = 16 * block;
        bits.high |= bitsOf(b) << shift;
        bits.low |= bitsOf(_mm_cmpeq_epi8(_mm_min_epu8(b, lastLow), b)) << shift;
    }
    if (bits.high == 0 && !carried) {
        return bits;
    }
    for (int block = 0; block < 4; ++block) {
        const __m128i b = blocks[block];
        const int shift = 16 * block;
        bits.lead |= bitsOf(inRanges(b, kLead)) << shift;
        bits.trail |= bitsOf(inRanges(b, kTrail)) << shift;
        bits.badSingle |= bitsOf(inRanges(b, kBadSingle)) << shift;
        bits.partRow |= bitsOf(inRanges(b, kPartRow)) << shift;
    }
#else
    (void)carried;
    for (std::size_t i = 0; i < kChunk; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        bits.high |= bytes[i] >= 0x80 ? bit : 0;
        bits.low |= bytes[i] <= kLastLow ? bit : 0;
        bits.lead |= inRanges(bytes[i], kLead) ? bit : 0;
        bits.trail |= inRanges(bytes[i], kTrail) ? bit : 0;
        bits.badSingle |= inRanges(bytes[i], kBadSingle) ? bit : 0;
        bits.partRow |= inRanges(bytes[i], kPartRow) ? bit : 0;
    }
#endif
    return bits;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with 32 bytes at a time, where the processor has AVX2: half the
// instructions for each chunk.
[[gnu::target("avx2")]] inline __m256i inRange256(__m256i bytes, ByteRange r) {
    if (r.first == r.last) {
        return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(r.first)));
    }
    const __m256i moved =
        _mm256_add_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0x80 - r.first)));
    return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + r.last - r.first + 1)),
                             moved);
}

template <std::size_t N, std::size_t... I>
[[gnu::target("avx2")]] inline __m256i inRanges256(__m256i bytes, const ByteRange (&ranges)[N],
                                                   std::index_sequence<I...>) {
    return (inRange256(bytes, ranges[I]) | ...);
}

template <std::size_t N>
[[gnu::target("avx2")]] inline std::uint64_t bitsOf256(__m256i bytes,
                                                       const ByteRange (&ranges)[N]) {
    const __m256i in = inRanges256(bytes, ranges, std::make_index_sequence<N>());
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(in));
}

[[gnu::target("avx2")]] ChunkBits classifyAvx2(const unsigned char* bytes, bool carried) {
    ChunkBits bits;
    const __m256i lastLow = _mm256_set1_epi8(static_cast<char>(kLastLow));
    __m256i blocks[2];
    for (int block = 0; block < 2; ++block) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * block));
        blocks[block] = b;
        const int shift = 32 * block;
        bits.high |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(b))} << shift;
        const __m256i low = _mm256_cmpeq_epi8(_mm256_min_epu8(b, lastLow), b);
        bits.low |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} << shift;
    }
    if (bits.high == 0 && !carried) {
        return bits;
    }
    for (int block = 0; block < 2; ++block) {
        const __m256i b = blocks[block];
        const int shift = 32 * block;
        bits.lead |= bitsOf256(b, kLead) << shift;
        bits.trail |= bitsOf256(b, kTrail) << shift;
        bits.badSingle |= bitsOf256(b, kBadSingle) << shift;
        bits.partRow |= bitsOf256(b, kPartRow) << shift;
    }
    return bits;
}
#endif

constexpr std::uint64_t kEvenBits = 0x5555555555555555;
constexpr std::uint64_t kOddBits = ~kEvenBits;

// The first bytes of pairs among the chunk's bytes, given the first bytes
// candidates (lead) with any that is the second byte of a pair begun in the
// chunk before taken out. In a run of candidates the characters start at the
// run's first byte and every second byte after it, so which bits start pairs
// depends on whether the run starts at an even or an odd place: adding each
// odd-started run's first bit to the candidates clears that run.
std::uint64_t pairStarts(std::uint64_t lead) {
    const std::uint64_t runStarts = lead & ~(lead << 1);
    const std::uint64_t oddRuns = lead & ~(lead + (runStarts & kOddBits));
    const std::uint64_t evenRuns = lead & ~oddRuns;
    return (evenRuns & kEvenBits) | (oddRuns & kOddBits);
}

// Checks one chunk whose first byte is the second of a pair when carried;
// returns the offset within it of the first character that is not one
// (-1 for a pair begun in the chunk before), or kChunk when all are.
// `available` bytes from chunk on may be read for a pair's second byte.
// Marks the chunk's low bytes in low.
template <ChunkBits (*Classify)(const unsigned char*, bool)>
std::ptrdiff_t checkChunk(const unsigned char* chunk, std::size_t available, bool& carried,
                          std::uint64_t& low) {
    const ChunkBits bits = Classify(chunk, carried);
    low = bits.low;
    const std::uint64_t carryIn = carried ? 1 : 0;
    if (bits.high == 0 && !carried) {
        return kChunk;  // ASCII only
    }
    const std::uint64_t leads = pairStarts(bits.lead & ~carryIn);
    const std::uint64_t trails = (leads << 1) | carryIn;
    carried = (leads >> 63) != 0;

    const std::uint64_t badTrails = trails & ~bits.trail;
    if ((badTrails & 1) != 0) {
        return -1;
    }
    std::uint64_t bad = (badTrails >> 1) | (bits.badSingle & ~trails);
    // Pairs in rows with gaps are looked up one by one, up to the first
    // failure found so far.
    const std::uint64_t before = bad == 0 ? ~std::uint64_t{0} : (bad & -bad) - 1;
    for (std::uint64_t check = leads & bits.partRow & before; check != 0; check &= check - 1) {
        const auto at = static_cast<std::size_t>(std::countr_zero(check));
        if (at + 1 >= available ||
            kDoubleByte[kLeadRow[chunk[at]]][chunk[at + 1]] == kUndecodable) {
            bad |= std::uint64_t{1} << at;
            break;
        }
    }
    return bad == 0 ? static_cast<std::ptrdiff_t>(kChunk) : std::countr_zero(bad);
}

template <ChunkBits (*Classify)(const unsigned char*, bool)>
std::optional<std::size_t> checkTextWith(std::string_view text, std::uint64_t* low) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    bool carried = false;
    std::size_t at = 0;
    for (; at + kChunk <= size; at += kChunk) {
        const std::ptrdiff_t bad =
            checkChunk<Classify>(bytes + at, size - at, carried, low[at / kChunk]);
        if (bad < static_cast<std::ptrdiff_t>(kChunk)) {
            return at + static_cast<std::size_t>(bad);
        }
    }
    // The rest, padded with NULs: characters of their own, so a first byte
    // at the very end finds no second byte there, and low bytes, so a scan
    // for low bytes stops at the end.
    unsigned char last[kChunk] = {};
    if (size > at) {
        std::memcpy(last, bytes + at, size - at);
    }
    const std::ptrdiff_t bad = checkChunk<Classify>(last, size - at, carried, low[at / kChunk]);
    if (bad < static_cast<std::ptrdiff_t>(kChunk)) {
        return at + static_cast<std::size_t>(bad);
    }
    return std::nullopt;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The whole check in one function compiled for AVX2, so that each step's
// classification is inlined rather than called.
[[gnu::target("avx2"), gnu::flatten]] std::optional<std::size_t> checkTextAvx2(
    std::string_view text, std::uint64_t* low) {
    return checkTextWith<classifyAvx2>(text, low);
}
#endif

}  // namespace

std::optional<std::size_t> checkText(std::string_view text, std::uint64_t* low, Vectors vectors) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (vectors == Vectors::kWidest && __builtin_cpu_supports("avx2")) {
        return checkTextAvx2(text, low);
    }
#else
    (void)vectors;
#endif
    return checkTextWith<classify>(text, low);
}

std::optional<std::size_t> firstUndecodableByWalking(std::string_view text) {
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        const std::uint16_t single = kSingleByte[bytes[at]];
        if (single < kLeadByte) {
            ++at;
        } else if (single == kUndecodable || at + 1 == text.size() ||
                   kDoubleByte[kLeadRow[bytes[at]]][bytes[at + 1]] == kUndecodable) {
            return at;
        } else {
            at += 2;
        }
    }
    return std::nullopt;
}

std::span<const std::uint32_t> encodingsOf(char16_t character) {
    const std::uint32_t* const begin = kEncodings;
    const std::uint32_t* const end = kEncodings + kEncodingCount;
    const std::uint32_t key = std::uint32_t{character} << 16;
    const std::uint32_t* const first = std::lower_bound(begin, end, key);
    const std::uint32_t* last = first;
    while (last != end && (*last >> 16) == character) {
        ++last;
    }
    return {first, last};
}

}  // namespace zipsearch::cp932
