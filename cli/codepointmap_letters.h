// SPDX-License-Identifier: GPL-3.0-or-later
// The vector conversion of runs of Tifinagh letters (three bytes each) and ASCII, for the
// vector loops' files (built for SSE4.1 and up). A vector of input is classified byte by byte;
// each letter's output bytes (one to three) are looked up by shuffles and put in the letter's
// own three bytes, and what is kept is packed by a shuffle from a table of byte masks.
#pragma once

#include "cli/codepointmap_loop.h"

#if defined(__SSE4_1__) && defined(__POPCNT__)
#include <immintrin.h>

namespace lumaret::cliio {
namespace {

/// The letter number from U+2D30 (0 to 79 for a letter) at the first byte of each three-byte
/// sequence, from the bytes one (s1) and two (s2) after it; and the mask of the bytes that
/// begin a Tifinagh letter, E2 B4 B0 to E2 B5 BF.
struct LetterBytes {
    __m128i number, letters;
};

[[gnu::always_inline]] inline LetterBytes FindLetters(__m128i v, __m128i s1, __m128i s2) noexcept {
    const __m128i lead = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE2)));
    const __m128i second = _mm_cmpeq_epi8(_mm_and_si128(s1, _mm_set1_epi8(static_cast<char>(0xFE))),
                                          _mm_set1_epi8(static_cast<char>(0xB4)));
    const __m128i third = _mm_cmpeq_epi8(_mm_and_si128(s2, _mm_set1_epi8(static_cast<char>(0xC0))),
                                         _mm_set1_epi8(static_cast<char>(0x80)));
    // (s1 & 1) << 6 | (s2 & 0x3F), less 0x30; the 16-bit shift carries nothing into bit 6.
    const __m128i number =
        _mm_sub_epi8(_mm_or_si128(_mm_and_si128(_mm_slli_epi16(s1, 6), _mm_set1_epi8(0x40)),
                                  _mm_and_si128(s2, _mm_set1_epi8(0x3F))),
                     _mm_set1_epi8(0x30));
    const __m128i inRange =
        _mm_cmpeq_epi8(_mm_min_epu8(number, _mm_set1_epi8(LetterPlanes::kCount - 1)), number);
    return {number, _mm_and_si128(_mm_and_si128(lead, second), _mm_and_si128(third, inRange))};
}

/// Byte k of each letter's output, by the XOR-chained tables (see LetterPlanes); `number` as
/// FindLetters gives it, anything where there is no letter.
template <class Vec, unsigned kPlanes, class Shuffle, class Sub, class Xor>
[[gnu::always_inline]] inline void
LookUpLetters(const Vec (&tables)[kPlanes][LetterPlanes::kCount / 16], Vec number,
              Vec (&bytes)[kPlanes], Shuffle shuffle, Sub minus16, Xor xorOf) noexcept {
    for (unsigned k = 0; k < kPlanes; ++k)
        bytes[k] = shuffle(tables[k][0], number);
    for (unsigned h = 1; h < LetterPlanes::kCount / 16; ++h) {
        // Below zero for the letters of the earlier tables, whose lookups then give zero.
        number = minus16(number);
        for (unsigned k = 0; k < kPlanes; ++k)
            bytes[k] = xorOf(bytes[k], shuffle(tables[k][h], number));
    }
}

/// How much of a vector a conversion took: `taken` bytes, which is `whole` (where the last
/// whole character in it ends, were all of it letters and ASCII) unless something else stopped
/// it sooner. The next vector's place is found from `whole`, which is quick to find, and the
/// loop goes on while the two agree; so one vector need not wait for the last one's checks.
struct LetterStep {
    unsigned taken, whole;
};

/// The step to the next vector: `whole`, with nothing the compiler may put in its place once
/// it has seen that `taken` is the same.
[[gnu::always_inline]] inline unsigned StepOf(LetterStep step) noexcept {
    unsigned whole = step.whole;
    asm("" : "+r"(whole));
    return whole;
}

/// Converts whole characters of the 16 bytes at v, as far as they are letters and ASCII (every
/// letter's bytes inside the 16), writing at o.
[[gnu::always_inline]] inline LetterStep
MapLetterVector16(const __m128i (&tables)[3][LetterPlanes::kCount / 16], __m128i v,
                  unsigned char *&o, std::size_t &lineFeeds) noexcept {
    const LetterBytes letterBytes = FindLetters(v, _mm_srli_si128(v, 1), _mm_srli_si128(v, 2));
    const auto letters = static_cast<unsigned>(_mm_movemask_epi8(letterBytes.letters));
    const unsigned ascii = ~static_cast<unsigned>(_mm_movemask_epi8(v)) & 0xFFFF;
    // A letter at byte 14 or 15 has no third byte here and is not found: it ends the run.
    const unsigned covered = ascii | letters | letters << 1 | letters << 2;
    const auto leads = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE2)))));
    // A lead at byte 14 cuts the vector there even when byte 15 is one too.
    const unsigned whole = (leads >> 14 & 1) != 0 ? 14u : 16u - (leads >> 15 & 1);
    const auto found = static_cast<unsigned>(__builtin_ctz(~covered));
    const unsigned taken = found < whole ? found : whole;
    __m128i bytes[3];
    LookUpLetters<__m128i, 3>(
        tables, letterBytes.number, bytes,
        [](__m128i t, __m128i i) { return _mm_shuffle_epi8(t, i); },
        [](__m128i i) { return _mm_sub_epi8(i, _mm_set1_epi8(16)); },
        [](__m128i a, __m128i b) { return _mm_xor_si128(a, b); });
    __m128i out = _mm_or_si128(_mm_and_si128(v, _mm_cmpgt_epi8(v, _mm_set1_epi8(-1))),
                               _mm_and_si128(bytes[0], letterBytes.letters));
    out = _mm_or_si128(out, _mm_slli_si128(_mm_and_si128(bytes[1], letterBytes.letters), 1));
    out = _mm_or_si128(out, _mm_slli_si128(_mm_and_si128(bytes[2], letterBytes.letters), 2));
    // A letter's second and third bytes are kept where its output has them.
    const unsigned nonZero =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(out, _mm_setzero_si128())));
    const unsigned within = taken == 16 ? 0xFFFFu : (1u << taken) - 1;
    const unsigned keep = (ascii | letters | nonZero) & within;
    const unsigned low = keep & 0xFF, high = keep >> 8;
    const __m128i pack =
        _mm_set_epi64x(static_cast<long long>(kPack.shuffles[high] + 0x0808080808080808u),
                       static_cast<long long>(kPack.shuffles[low]));
    const __m128i packed = _mm_shuffle_epi8(out, pack);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o), packed);
    o += __builtin_popcount(low);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_unpackhi_epi64(packed, packed));
    o += __builtin_popcount(high);
    const auto lf =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    lineFeeds += static_cast<std::size_t>(__builtin_popcount(lf & within));
    return {taken, whole};
}

inline void LoadLetterTables(const LetterPlanes &letters,
                             __m128i (&tables)[3][LetterPlanes::kCount / 16]) noexcept {
    for (unsigned k = 0; k < 3; ++k)
        for (unsigned h = 0; h < LetterPlanes::kCount / 16; ++h)
            tables[k][h] = _mm_load_si128(reinterpret_cast<const __m128i *>(letters.planes[k][h]));
}

/// MapLetters by 16 bytes at a time (see MapLoop).
[[gnu::always_inline]] inline std::size_t MapLetters16(const LetterPlanes &letters,
                                                       const unsigned char *in, std::size_t left,
                                                       unsigned char *&out,
                                                       std::size_t &lineFeeds) noexcept {
    __m128i tables[3][LetterPlanes::kCount / 16];
    LoadLetterTables(letters, tables);
    // In registers: the output bytes could alias the caller's variables.
    unsigned char *o = out;
    std::size_t taken = 0, lf = 0;
    while (left - taken >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + taken));
        const LetterStep step = MapLetterVector16(tables, v, o, lf);
        if (step.taken != step.whole) {
            taken += step.taken;
            break;
        }
        taken += StepOf(step);
    }
    out = o;
    lineFeeds += lf;
    return taken;
}

} // namespace
} // namespace lumaret::cliio
#endif
