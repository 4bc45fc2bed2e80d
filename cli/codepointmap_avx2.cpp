// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion loop with 32-byte blocks; this file is built for AVX2 (and POPCNT, BMI).
#include "cli/codepointmap_letters.h"
#include "cli/codepointmap_loop.h"

#if defined(__AVX2__) && defined(__POPCNT__)
#include <immintrin.h>

namespace lumaret::cliio {
namespace {

/// Each byte moved up by one place (n = 1) or two, across the two halves.
template <int n> [[gnu::always_inline]] inline __m256i ShiftUp(__m256i a) noexcept {
    return _mm256_alignr_epi8(a, _mm256_permute2x128_si256(a, a, 0x08), 16 - n);
}

/// The 32 bytes at in (which has 34) read for Tifinagh letters: each byte, whether it is a
/// letter's lead, whether a letter's three bytes start there, and that letter's number from
/// U+2D30.
struct LetterStarts32 {
    __m256i v;
    __m256i lead;
    __m256i number;
    __m256i found;
};

[[gnu::always_inline]] inline LetterStarts32 FindLetterStarts32(const unsigned char *in) noexcept {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in));
    const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + 1));
    const __m256i s2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + 2));
    const __m256i lead = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(0xE2)));
    const __m256i second =
        _mm256_cmpeq_epi8(_mm256_and_si256(s1, _mm256_set1_epi8(static_cast<char>(0xFE))),
                          _mm256_set1_epi8(static_cast<char>(0xB4)));
    const __m256i third =
        _mm256_cmpeq_epi8(_mm256_and_si256(s2, _mm256_set1_epi8(static_cast<char>(0xC0))),
                          _mm256_set1_epi8(static_cast<char>(0x80)));
    const __m256i number = _mm256_sub_epi8(
        _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(s1, 6), _mm256_set1_epi8(0x40)),
                        _mm256_and_si256(s2, _mm256_set1_epi8(0x3F))),
        _mm256_set1_epi8(0x30));
    const __m256i inRange = _mm256_cmpeq_epi8(
        _mm256_min_epu8(number, _mm256_set1_epi8(LetterPlanes::kCount - 1)), number);
    const __m256i found =
        _mm256_and_si256(_mm256_and_si256(lead, second), _mm256_and_si256(third, inRange));
    return {v, lead, number, found};
}

/// Converts whole characters of the 32 bytes at in (which has 34), as MapLetterVector16 does.
[[gnu::always_inline]] inline LetterStep
MapLetterVector32(const __m256i (&tables)[3][LetterPlanes::kCount / 16], const unsigned char *in,
                  unsigned char *&o, std::size_t &lineFeeds) noexcept {
    const auto [v, lead, number, found] = FindLetterStarts32(in);
    // A letter at byte 30 or 31 would write past the vector: it ends the run (what is found
    // there is beyond the bytes taken, and not kept).
    const std::uint32_t letters =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(found)) & 0x3FFFFFFFu;
    const std::uint32_t ascii = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    const std::uint32_t covered = ascii | letters | letters << 1 | letters << 2;
    const auto leads = static_cast<std::uint32_t>(_mm256_movemask_epi8(lead));
    // A lead at byte 30 cuts the vector there even when byte 31 is one too.
    const unsigned whole = (leads >> 30 & 1) != 0 ? 30u : 32u - (leads >> 31);
    const unsigned stop = covered == ~0u ? 32u : static_cast<unsigned>(__builtin_ctz(~covered));
    const unsigned taken = stop < whole ? stop : whole;
    __m256i bytes[3];
    LookUpLetters<__m256i, 3>(
        tables, number, bytes, [](__m256i t, __m256i i) { return _mm256_shuffle_epi8(t, i); },
        [](__m256i i) { return _mm256_sub_epi8(i, _mm256_set1_epi8(16)); },
        [](__m256i a, __m256i b) { return _mm256_xor_si256(a, b); });
    __m256i out = _mm256_or_si256(_mm256_and_si256(v, _mm256_cmpgt_epi8(v, _mm256_set1_epi8(-1))),
                                  _mm256_and_si256(bytes[0], found));
    out = _mm256_or_si256(out, ShiftUp<1>(_mm256_and_si256(bytes[1], found)));
    out = _mm256_or_si256(out, ShiftUp<2>(_mm256_and_si256(bytes[2], found)));
    const std::uint32_t nonZero = ~static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(out, _mm256_setzero_si256())));
    const std::uint32_t within = taken == 32 ? ~0u : (1u << taken) - 1;
    const std::uint32_t keep = (ascii | letters | nonZero) & within;
    const unsigned m0 = keep & 0xFF, m1 = keep >> 8 & 0xFF, m2 = keep >> 16 & 0xFF, m3 = keep >> 24;
    constexpr std::uint64_t kHighHalf = 0x0808080808080808u;
    const __m256i pack = _mm256_set_epi64x(static_cast<long long>(kPack.shuffles[m3] + kHighHalf),
                                           static_cast<long long>(kPack.shuffles[m2]),
                                           static_cast<long long>(kPack.shuffles[m1] + kHighHalf),
                                           static_cast<long long>(kPack.shuffles[m0]));
    const __m256i packed = _mm256_shuffle_epi8(out, pack);
    const __m128i low = _mm256_castsi256_si128(packed), high = _mm256_extracti128_si256(packed, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o), low);
    o += __builtin_popcount(m0);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_unpackhi_epi64(low, low));
    o += __builtin_popcount(m1);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o), high);
    o += __builtin_popcount(m2);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_unpackhi_epi64(high, high));
    o += __builtin_popcount(m3);
    const auto lf = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
    lineFeeds += static_cast<std::size_t>(__builtin_popcount(lf & within));
    return {taken, whole};
}

struct Avx2Blocks {
    static constexpr std::size_t kWidth = 32;
    static constexpr bool kLetterRuns = true;
    static std::size_t MapLetters(const LetterPlanes &letters, const unsigned char *in,
                                  std::size_t left, unsigned char *&out,
                                  std::size_t &lineFeeds) noexcept {
        __m256i tables[3][LetterPlanes::kCount / 16];
        for (unsigned k = 0; k < 3; ++k)
            for (unsigned h = 0; h < LetterPlanes::kCount / 16; ++h)
                tables[k][h] = _mm256_broadcastsi128_si256(
                    _mm_load_si128(reinterpret_cast<const __m128i *>(letters.planes[k][h])));
        // In registers: the output bytes could alias the caller's variables.
        unsigned char *o = out;
        std::size_t taken = 0, lf = 0;
        bool stopped = false;
        while (left - taken >= 34) {
            const LetterStep step = MapLetterVector32(tables, in + taken, o, lf);
            if (step.taken != step.whole) {
                taken += step.taken;
                stopped = true;
                break;
            }
            taken += StepOf(step);
        }
        out = o;
        lineFeeds += lf;
        // The last bytes by 16 at a time.
        if (!stopped)
            taken += MapLetters16(letters, in + taken, left - taken, out, lineFeeds);
        return taken;
    }
    [[gnu::always_inline]] static std::size_t CopyAscii(const unsigned char *in, unsigned char *out,
                                                        std::size_t &lineFeeds) noexcept {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), v);
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
        const std::uint32_t run = high ? static_cast<std::uint32_t>(__builtin_ctz(high)) : 32u;
        const auto lf = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
        const std::uint64_t before = (std::uint64_t{1} << run) - 1;
        lineFeeds += static_cast<std::size_t>(__builtin_popcountll(lf & before));
        return run;
    }
};

/// The bytes whose bit is set in `bits` (a bitmap of up to 128 bits, 8 to a byte): of each
/// byte of `index` below 128, bit index % 8 of byte index / 8.
[[gnu::always_inline]] inline std::uint32_t BitsSet(__m256i bits, __m256i index) noexcept {
    const __m256i row = _mm256_and_si256(_mm256_srli_epi16(index, 3), _mm256_set1_epi8(0x0F));
    const __m256i bit = _mm256_shuffle_epi8(
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128),
        _mm256_and_si256(index, _mm256_set1_epi8(7)));
    const __m256i hit = _mm256_and_si256(_mm256_shuffle_epi8(bits, row), bit);
    return ~static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, _mm256_setzero_si256())));
}

#define LUMARET_AVX512 [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2")]]

/// The 16 bytes in each quarter. (The masked form: the plain one trips a false warning of
/// GCC 12.)
LUMARET_AVX512 inline __m512i Broadcast16(__m128i bytes) noexcept {
    return _mm512_maskz_broadcast_i32x4(0xFFFF, bytes);
}

/// BitsSet for 64 bytes.
LUMARET_AVX512 inline std::uint64_t BitsSet64(__m512i bits, __m512i index) noexcept {
    const __m512i bitOf =
        Broadcast16(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128));
    const __m512i row = _mm512_and_si512(_mm512_srli_epi16(index, 3), _mm512_set1_epi8(0x0F));
    const __m512i bit = _mm512_shuffle_epi8(bitOf, _mm512_and_si512(index, _mm512_set1_epi8(7)));
    const __m512i hit = _mm512_and_si512(_mm512_shuffle_epi8(bits, row), bit);
    return static_cast<std::uint64_t>(_mm512_test_epi8_mask(hit, hit));
}

// The letter runs 64 bytes at a time, for the processors with AVX-512's byte shuffles (VBMI)
// and byte compression (VBMI2): one lookup of 128 entries per output byte of a letter, and one
// instruction that packs what is kept.

struct Avx512Blocks : Avx2Blocks {
    LUMARET_AVX512 static std::size_t MapLetters(const LetterPlanes &letters,
                                                 const unsigned char *in, std::size_t left,
                                                 unsigned char *&out,
                                                 std::size_t &lineFeeds) noexcept {
        return Letters64<false>(letters, nullptr, in, left, out, lineFeeds);
    }
    /// MapLetters that ends the run before a code point of `stops`, and leaves the last bytes
    /// to the caller's loop.
    LUMARET_AVX512 static std::size_t MapLettersScreened(const LetterPlanes &letters,
                                                         const CodePointSetTable &stops,
                                                         const unsigned char *in, std::size_t left,
                                                         unsigned char *&out,
                                                         std::size_t &lineFeeds) noexcept {
        return Letters64<true>(letters, &stops, in, left, out, lineFeeds);
    }
    /// CopyAscii that ends the run before a character of `stops`.
    [[gnu::always_inline]] static std::size_t CopyAsciiScreened(const CodePointSetTable &stops,
                                                                const unsigned char *in,
                                                                unsigned char *out,
                                                                std::size_t &lineFeeds) noexcept {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), v);
        const __m256i asciiBits = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i *>(stops.ascii)));
        const std::uint32_t ends =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(v)) | BitsSet(asciiBits, v);
        const std::uint32_t run = ends ? static_cast<std::uint32_t>(__builtin_ctz(ends)) : 32u;
        const auto lf = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
        const std::uint64_t before = (std::uint64_t{1} << run) - 1;
        lineFeeds += static_cast<std::size_t>(__builtin_popcountll(lf & before));
        return run;
    }

  private:
    template <bool kScreened>
    LUMARET_AVX512 static std::size_t
    Letters64(const LetterPlanes &letters, const CodePointSetTable *stops, const unsigned char *in,
              std::size_t left, unsigned char *&out, std::size_t &lineFeeds) noexcept {
        const __m512i t0lo = _mm512_load_si512(letters.direct[0]),
                      t0hi = _mm512_load_si512(letters.direct[0] + 64),
                      t1lo = _mm512_load_si512(letters.direct[1]),
                      t1hi = _mm512_load_si512(letters.direct[1] + 64),
                      t2lo = _mm512_load_si512(letters.direct[2]),
                      t2hi = _mm512_load_si512(letters.direct[2] + 64);
        // Each byte's index less one, and less two: a letter's numbers moved onto its second
        // and third bytes.
        const __m512i places = _mm512_set_epi8(
            63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42,
            41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20,
            19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        const __m512i back1 = _mm512_sub_epi8(places, _mm512_set1_epi8(1));
        const __m512i back2 = _mm512_sub_epi8(places, _mm512_set1_epi8(2));
        __m512i stopAscii = _mm512_setzero_si512(), stopLetters = _mm512_setzero_si512();
        bool anyLetterStops = false;
        if constexpr (kScreened) {
            stopAscii =
                Broadcast16(_mm_load_si128(reinterpret_cast<const __m128i *>(stops->ascii)));
            stopLetters =
                Broadcast16(_mm_load_si128(reinterpret_cast<const __m128i *>(stops->letters)));
            anyLetterStops = stops->anyLetter;
        }
        // In registers: the output bytes could alias the caller's variables.
        unsigned char *o = out;
        std::size_t taken = 0, lf = 0;
        bool stopped = false;
        while (left - taken >= 66) {
            const unsigned char *p = in + taken;
            const __m512i v = _mm512_loadu_si512(p);
            const __m512i s1 = _mm512_loadu_si512(p + 1);
            const __m512i s2 = _mm512_loadu_si512(p + 2);
            const __mmask64 lead =
                _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(0xE2)));
            const __mmask64 second = _mm512_cmpeq_epi8_mask(
                _mm512_and_si512(s1, _mm512_set1_epi8(static_cast<char>(0xFE))),
                _mm512_set1_epi8(static_cast<char>(0xB4)));
            const __mmask64 third = _mm512_cmpeq_epi8_mask(
                _mm512_and_si512(s2, _mm512_set1_epi8(static_cast<char>(0xC0))),
                _mm512_set1_epi8(static_cast<char>(0x80)));
            const __m512i number = _mm512_sub_epi8(
                _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(s1, 6), _mm512_set1_epi8(0x40)),
                                _mm512_and_si512(s2, _mm512_set1_epi8(0x3F))),
                _mm512_set1_epi8(0x30));
            const __mmask64 inRange =
                _mm512_cmple_epu8_mask(number, _mm512_set1_epi8(LetterPlanes::kCount - 1));
            // A letter at byte 62 or 63 would reach past the vector: it ends the run.
            const std::uint64_t found =
                static_cast<std::uint64_t>(lead & second & third & inRange) & 0x3FFFFFFFFFFFFFFFu;
            const std::uint64_t ascii = ~static_cast<std::uint64_t>(_mm512_movepi8_mask(v));
            // What the run may take: the letters and ASCII outside the set.
            std::uint64_t takenAscii = ascii, takenLetters = found;
            if constexpr (kScreened) {
                takenAscii &= ~BitsSet64(stopAscii, v);
                if (anyLetterStops)
                    takenLetters &= ~BitsSet64(stopLetters, number);
            }
            const std::uint64_t covered =
                takenAscii | takenLetters | takenLetters << 1 | takenLetters << 2;
            const auto leads = static_cast<std::uint64_t>(lead);
            // A lead at byte 62 cuts the vector there even when byte 63 is one too.
            const unsigned whole = (leads >> 62 & 1) != 0 ? 62u : 64u - unsigned(leads >> 63);
            const unsigned stop = covered == ~std::uint64_t{0}
                                      ? 64u
                                      : static_cast<unsigned>(__builtin_ctzll(~covered));
            const unsigned here = stop < whole ? stop : whole;
            const __m512i b0 = _mm512_permutex2var_epi8(t0lo, number, t0hi);
            // (The masked forms of the moves: the plain one trips a false warning of GCC 12.)
            const __m512i b1 = _mm512_permutex2var_epi8(
                t1lo, _mm512_maskz_permutexvar_epi8(~__mmask64{0}, back1, number), t1hi);
            const __m512i b2 = _mm512_permutex2var_epi8(
                t2lo, _mm512_maskz_permutexvar_epi8(~__mmask64{0}, back2, number), t2hi);
            __m512i bytes = _mm512_mask_mov_epi8(v, found, b0);
            bytes = _mm512_mask_mov_epi8(bytes, found << 1, b1);
            bytes = _mm512_mask_mov_epi8(bytes, found << 2, b2);
            // A letter's second and third bytes are kept where its output has them.
            const std::uint64_t within =
                here == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << here) - 1;
            const std::uint64_t keep =
                (ascii | found | (found << 1 & _mm512_test_epi8_mask(b1, b1)) |
                 (found << 2 & _mm512_test_epi8_mask(b2, b2))) &
                within;
            _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(keep, bytes));
            o += __builtin_popcountll(keep);
            lf += static_cast<std::size_t>(
                __builtin_popcountll(_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n')) & within));
            if (here != whole) {
                taken += here;
                stopped = true;
                break;
            }
            taken += StepOf({here, whole});
        }
        out = o;
        lineFeeds += lf;
        // The last bytes by 32 and 16 at a time (with a set, by the caller's loop).
        if (!kScreened && !stopped)
            taken += Avx2Blocks::MapLetters(letters, in + taken, left - taken, out, lineFeeds);
        return taken;
    }
};

/// Whether the 32 bytes at in (which has 34) are letters and ASCII outside the set, all of
/// them: `carry` holds the bytes at the start that belong to a letter of the 32 before, and
/// gets those of the 32 after.
template <bool kAnyLetter>
[[gnu::always_inline]] inline bool OutsideSet32(__m256i letterBits, __m256i asciiBits,
                                                const unsigned char *in,
                                                std::uint32_t &carry) noexcept {
    const auto [v, lead, number, found] = FindLetterStarts32(in);
    const auto letters = static_cast<std::uint32_t>(_mm256_movemask_epi8(found));
    const std::uint32_t ascii = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    const std::uint64_t tails = std::uint64_t{letters} << 1 | std::uint64_t{letters} << 2;
    const std::uint32_t covered = ascii | letters | static_cast<std::uint32_t>(tails) | carry;
    carry = static_cast<std::uint32_t>(tails >> 32);
    // ASCII in the set, and letters (by their number from U+2D30).
    const std::uint32_t asciiIn = BitsSet(asciiBits, v);
    const std::uint32_t lettersIn = kAnyLetter ? BitsSet(letterBits, number) : 0;
    return covered == ~0u && (ascii & asciiIn) == 0 && (letters & lettersIn) == 0;
}

template <bool kAnyLetter>
std::size_t FindInSet(const CodePointSetTable &table, const unsigned char *in,
                      std::size_t size) noexcept {
    const __m256i letterBits = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i *>(table.letters)));
    const __m256i asciiBits =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(table.ascii)));
    std::size_t i = 0;
    while (i < size) {
        // Vectors while they hold nothing else, then a character at a time past the one that
        // did, from the first character that begins in it.
        std::uint32_t carry = 0;
        std::size_t at = i;
        while (size - at >= 34) {
            const std::uint32_t before = carry;
            if (!OutsideSet32<kAnyLetter>(letterBits, asciiBits, in + at, carry)) {
                carry = before;
                break;
            }
            at += 32;
        }
        i = at + (carry & 2 ? 2 : carry & 1 ? 1 : 0);
        const std::size_t resume = std::min(size, at + 32);
        while (i < resume) {
            const std::size_t n = CharacterOutsideSet(table, in + i, size - i);
            if (n == 0)
                return i;
            i += n;
        }
    }
    return i;
}

/// The bytes of v from `low` on.
LUMARET_AVX512 inline std::uint64_t FromByte64(__m512i v, unsigned char low) noexcept {
    return static_cast<std::uint64_t>(
        _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(low))));
}

/// Whether the 64 bytes at in (which has 66; the text has `left` from in) are characters
/// outside the set, all of them, well formed: the Tifinagh letters and ASCII by vector, the
/// other characters by the bitmap, one by one from their first bytes. `carry` holds the bytes
/// at the start that belong to a character of the 64 before, and gets those of the 64 after.
template <bool kAnyLetter>
LUMARET_AVX512 inline bool OutsideSet64(const CodePointSetTable &table, __m512i letterBits,
                                        __m512i asciiBits, const unsigned char *in,
                                        std::size_t left, std::uint64_t &carry) noexcept {
    const __m512i v = _mm512_loadu_si512(in);
    const __m512i s1 = _mm512_loadu_si512(in + 1);
    const __m512i s2 = _mm512_loadu_si512(in + 2);
    const __mmask64 lead = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(0xE2)));
    const __mmask64 second =
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(s1, _mm512_set1_epi8(static_cast<char>(0xFE))),
                               _mm512_set1_epi8(static_cast<char>(0xB4)));
    const __mmask64 third =
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(s2, _mm512_set1_epi8(static_cast<char>(0xC0))),
                               _mm512_set1_epi8(static_cast<char>(0x80)));
    const __m512i number = _mm512_sub_epi8(
        _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(s1, 6), _mm512_set1_epi8(0x40)),
                        _mm512_and_si512(s2, _mm512_set1_epi8(0x3F))),
        _mm512_set1_epi8(0x30));
    const __mmask64 inRange =
        _mm512_cmple_epu8_mask(number, _mm512_set1_epi8(LetterPlanes::kCount - 1));
    const auto letters = static_cast<std::uint64_t>(lead & second & third & inRange);
    const std::uint64_t ascii = ~static_cast<std::uint64_t>(_mm512_movepi8_mask(v));
    const std::uint64_t asciiIn = BitsSet64(asciiBits, v);
    const std::uint64_t lettersIn = kAnyLetter ? BitsSet64(letterBits, number) : 0;
    if ((ascii & asciiIn) != 0 || (letters & lettersIn) != 0)
        return false;
    // Letters and ASCII alone, as in Tifinagh text.
    if ((ascii | letters | letters << 1 | letters << 2 | carry) == ~std::uint64_t{0}) {
        carry = (letters >> 62 & 1) | (letters >> 63) * 3;
        return true;
    }
    // The bytes that continue a character, and the first bytes of those of two, three and four
    // bytes that are not letters (anything else there is ill-formed).
    const auto continuing = static_cast<std::uint64_t>(
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, _mm512_set1_epi8(static_cast<char>(0xC0))),
                               _mm512_set1_epi8(static_cast<char>(0x80))));
    const std::uint64_t others = ~(ascii | continuing | letters);
    const std::uint64_t two = others & FromByte64(v, 0xC2), three = others & FromByte64(v, 0xE0),
                        four = others & FromByte64(v, 0xF0);
    if ((others & ~two) != 0)
        return false;
    // Each first byte's continuation bytes, here and in the 64 after; they must be the
    // continuation bytes there are, no more and no fewer.
    const std::uint64_t l1 = letters | two, l2 = letters | three, l3 = four;
    const std::uint64_t tails = l1 << 1 | l2 << 2 | l3 << 3;
    if (continuing != (tails | carry))
        return false;
    for (std::uint64_t each = two; each != 0; each &= each - 1) {
        const auto at = static_cast<std::size_t>(__builtin_ctzll(each));
        if (CharacterOutsideSet(table, in + at, left - at) == 0)
            return false;
    }
    carry = l1 >> 63 | l2 >> 62 | l3 >> 61;
    return true;
}

/// FindInSet 64 bytes at a time.
template <bool kAnyLetter>
LUMARET_AVX512 std::size_t FindInSet64(const CodePointSetTable &table, const unsigned char *in,
                                       std::size_t size) noexcept {
    const __m512i letterBits =
        Broadcast16(_mm_load_si128(reinterpret_cast<const __m128i *>(table.letters)));
    const __m512i asciiBits =
        Broadcast16(_mm_load_si128(reinterpret_cast<const __m128i *>(table.ascii)));
    std::size_t i = 0;
    while (i < size) {
        std::uint64_t carry = 0;
        std::size_t at = i;
        while (size - at >= 66) {
            const std::uint64_t before = carry;
            if (!OutsideSet64<kAnyLetter>(table, letterBits, asciiBits, in + at, size - at,
                                          carry)) {
                carry = before;
                break;
            }
            at += 64;
        }
        // Past the bytes of a character that began in the 64 before (checked there).
        i = at + static_cast<std::size_t>(carry == 0 ? 0 : 64 - __builtin_clzll(carry));
        const std::size_t resume = std::min(size, at + 64);
        while (i < resume) {
            const std::size_t n = CharacterOutsideSet(table, in + i, size - i);
            if (n == 0)
                return i;
            i += n;
        }
    }
    return i;
}

} // namespace

std::size_t detail::FindAvx2(const CodePointSetTable &table, const unsigned char *in,
                             std::size_t size) noexcept {
    return table.anyLetter ? FindInSet<true>(table, in, size) : FindInSet<false>(table, in, size);
}

LUMARET_AVX512 std::size_t detail::FindAvx512(const CodePointSetTable &table,
                                              const unsigned char *in, std::size_t size) noexcept {
    return table.anyLetter ? FindInSet64<true>(table, in, size)
                           : FindInSet64<false>(table, in, size);
}

MapResult detail::MapAvx2(const CodePointTable &table, const unsigned char *in, std::size_t size,
                          unsigned char *out, bool lossy) noexcept {
    return MapLoop<Avx2Blocks>(table, in, size, out, lossy);
}

LUMARET_AVX512 MapResult detail::MapAvx512(const CodePointTable &table, const unsigned char *in,
                                           std::size_t size, unsigned char *out,
                                           bool lossy) noexcept {
    return MapLoop<Avx512Blocks>(table, in, size, out, lossy);
}

LUMARET_AVX512 MapResult detail::MapAvx512Until(const CodePointTable &table,
                                                const CodePointSetTable &stops,
                                                const unsigned char *in, std::size_t size,
                                                unsigned char *out, bool lossy) noexcept {
    return MapLoop<Avx512Blocks, true>(table, in, size, out, lossy, &stops);
}

} // namespace lumaret::cliio
#endif
