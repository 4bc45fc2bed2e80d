// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion loop with 16-byte blocks; this file is built for SSE4.1 and POPCNT.
#include "cli/codepointmap_letters.h"
#include "cli/codepointmap_loop.h"

#if defined(__SSE4_1__) && defined(__POPCNT__)
#include <immintrin.h>

#include <algorithm>

namespace lumaret::cliio {
namespace {

struct Sse41Blocks {
    static constexpr std::size_t kWidth = 16;
    static constexpr bool kLetterRuns = true;
    [[gnu::always_inline]] static std::size_t MapLetters(const LetterPlanes &letters,
                                                         const unsigned char *in, std::size_t left,
                                                         unsigned char *&out,
                                                         std::size_t &lineFeeds) noexcept {
        return MapLetters16(letters, in, left, out, lineFeeds);
    }
    [[gnu::always_inline]] static std::size_t CopyAscii(const unsigned char *in, unsigned char *out,
                                                        std::size_t &lineFeeds) noexcept {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        const unsigned run = high ? static_cast<unsigned>(__builtin_ctz(high)) : 16u;
        const unsigned lf =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        lineFeeds += static_cast<std::size_t>(__builtin_popcount(lf & ((1u << run) - 1)));
        return run;
    }
};

/// The bytes whose bit is set in `bits` (8 to a byte): of each byte of `index` below 128,
/// bit index % 8 of byte index / 8.
[[gnu::always_inline]] inline unsigned BitsSet(__m128i bits, __m128i index) noexcept {
    const __m128i row = _mm_and_si128(_mm_srli_epi16(index, 3), _mm_set1_epi8(0x0F));
    const __m128i bit =
        _mm_shuffle_epi8(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128),
                         _mm_and_si128(index, _mm_set1_epi8(7)));
    const __m128i hit = _mm_and_si128(_mm_shuffle_epi8(bits, row), bit);
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(hit, _mm_setzero_si128()))) &
           0xFFFF;
}

/// Whether the 16 bytes at in (which has 18) are letters and ASCII outside the set, all of
/// them: `carry` holds the bytes at the start that belong to a letter of the 16 before, and
/// gets those of the 16 after.
[[gnu::always_inline]] inline bool OutsideSet16(__m128i letterBits, __m128i asciiBits,
                                                const unsigned char *in, unsigned &carry) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const LetterBytes found =
        FindLetters(v, _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 1)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 2)));
    const auto letters = static_cast<unsigned>(_mm_movemask_epi8(found.letters));
    const unsigned ascii = ~static_cast<unsigned>(_mm_movemask_epi8(v)) & 0xFFFF;
    const unsigned tails = letters << 1 | letters << 2;
    const unsigned covered = (ascii | letters | tails | carry) & 0xFFFF;
    carry = tails >> 16;
    return covered == 0xFFFF && (ascii & BitsSet(asciiBits, v)) == 0 &&
           (letters & BitsSet(letterBits, found.number)) == 0;
}

} // namespace

std::size_t detail::FindSse41(const CodePointSetTable &table, const unsigned char *in,
                              std::size_t size) noexcept {
    const __m128i letterBits = _mm_load_si128(reinterpret_cast<const __m128i *>(table.letters));
    const __m128i asciiBits = _mm_load_si128(reinterpret_cast<const __m128i *>(table.ascii));
    std::size_t i = 0;
    while (i < size) {
        // Vectors while they hold nothing else, then a character at a time past the one that
        // did, from the first character that begins in it.
        unsigned carry = 0;
        std::size_t at = i;
        while (size - at >= 18) {
            const unsigned before = carry;
            if (!OutsideSet16(letterBits, asciiBits, in + at, carry)) {
                carry = before;
                break;
            }
            at += 16;
        }
        i = at + (carry & 2 ? 2 : carry & 1 ? 1 : 0);
        const std::size_t resume = std::min(size, at + 16);
        while (i < resume) {
            const std::size_t n = CharacterOutsideSet(table, in + i, size - i);
            if (n == 0)
                return i;
            i += n;
        }
    }
    return i;
}

MapResult detail::MapSse41(const CodePointTable &table, const unsigned char *in, std::size_t size,
                           unsigned char *out, bool lossy) noexcept {
    return MapLoop<Sse41Blocks>(table, in, size, out, lossy);
}

} // namespace lumaret::cliio
#endif
