// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/codec.h"
#include "text/codec_p.h"

#include <array>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMARET_VECTOR_PATHS 1
#endif

namespace lumaret::text {

namespace {
constexpr bool IsContinuationByte(unsigned char b) noexcept {
    return (b & 0xC0) == 0x80;
}
} // namespace

namespace detail {
SequenceStep DecodeOneSequence(const unsigned char *in, std::size_t size, char16_t *out) noexcept {
    const unsigned b0 = in[0];
    if (b0 < 0x80) {
        out[0] = static_cast<char16_t>(b0);
        return {1, 1};
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (size > 1 && IsContinuationByte(in[1])) {
            out[0] = static_cast<char16_t>((b0 & 0x1F) << 6 | (in[1] & 0x3F));
            return {2, 1};
        }
        return {1, 0};
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = b0 == 0xED ? 0x9F : 0xBF; // ED A0..BF would be a surrogate
        if (size < 2 || in[1] < lo || in[1] > hi)
            return {1, 0};
        if (size < 3 || !IsContinuationByte(in[2]))
            return {2, 0};
        out[0] = static_cast<char16_t>((b0 & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
        return {3, 1};
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
        if (size < 2 || in[1] < lo || in[1] > hi)
            return {1, 0};
        if (size < 3 || !IsContinuationByte(in[2]))
            return {2, 0};
        if (size < 4 || !IsContinuationByte(in[3]))
            return {3, 0};
        const std::uint32_t cp =
            (b0 & 0x07) << 18 | (in[1] & 0x3F) << 12 | (in[2] & 0x3F) << 6 | (in[3] & 0x3F);
        out[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        return {4, 2};
    }
    return {1, 0}; // a continuation byte, C0, C1 or F5..FF
}

} // namespace detail

namespace {

constexpr char16_t kReplacement = 0xFFFD;

constexpr bool IsSurrogate(char16_t u) noexcept {
    return (u & 0xF800) == 0xD800;
}
constexpr bool IsHighSurrogate(char16_t u) noexcept {
    return (u & 0xFC00) == 0xD800;
}
constexpr bool IsLowSurrogate(char16_t u) noexcept {
    return (u & 0xFC00) == 0xDC00;
}

inline char16_t LoadUnit(const unsigned char *p, bool bigEndian) noexcept {
    return bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
}

inline void StoreUnit(unsigned char *p, char16_t u, bool bigEndian) noexcept {
    p[bigEndian ? 0 : 1] = static_cast<unsigned char>(u >> 8);
    p[bigEndian ? 1 : 0] = static_cast<unsigned char>(u & 0xFF);
}

#if defined(__SSE2__)
inline __m128i SwapBytes16(__m128i v) noexcept {
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

/// Mask with two bits set for every surrogate unit among the 8 in v.
inline int SurrogateMask(__m128i v) noexcept {
    const __m128i top = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<short>(0xD800))));
}
#endif

inline std::uint64_t LoadLittleEndian64(const unsigned char *p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

inline void WidenAscii8(const unsigned char *in, char16_t *out) noexcept {
#if defined(__SSE2__)
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
#else
    for (int k = 0; k < 8; ++k)
        out[k] = in[k];
#endif
}

using detail::DecodeOneSequence;
using detail::SequenceStep;

/// Decodes what starts at in[i]: eight ASCII bytes, a few letters, or one sequence of any
/// kind. Returns false, with i at the bad byte, when strict decoding meets bad input.
[[gnu::always_inline]] inline bool DecodeUtf8Step(const unsigned char *in, std::size_t size,
                                                  std::size_t &i, char16_t *&o,
                                                  bool lossy) noexcept {
    if (i + 8 <= size) {
        const std::uint64_t word = LoadLittleEndian64(in + i);
        if ((word & 0x8080808080808080u) == 0) {
            WidenAscii8(in + i, o);
            i += 8;
            o += 8;
            return true;
        }
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // Four two-byte sequences (Arabic letters), each lead at least C2 (C0 and C1 are
        // overlong): assembled in place, the four units are the word's four 16-bit lanes.
        if ((word & 0xC0E0C0E0C0E0C0E0u) == 0x80C080C080C080C0u) {
            const std::uint64_t leadBits = word & 0x001E001E001E001Eu;
            if (((leadBits + 0x7FFF7FFF7FFF7FFFu) & 0x8000800080008000u) == 0x8000800080008000u) {
                const std::uint64_t units =
                    (word & 0x001F001F001F001Fu) << 6 | (word >> 8 & 0x003F003F003F003Fu);
                std::memcpy(o, &units, 8);
                i += 8;
                o += 4;
                return true;
            }
        }
#endif
        // Two three-byte sequences (Tifinagh letters).
        if ((word & 0xC0C0F0C0C0F0u) == 0x8080E08080E0u) {
            const auto first = static_cast<std::uint32_t>(
                (word & 0x0F) << 12 | (word & 0x3F00) >> 2 | (word & 0x3F0000) >> 16);
            const auto second = static_cast<std::uint32_t>(
                (word >> 12 & 0xF000) | (word >> 26 & 0xFC0) | (word >> 40 & 0x3F));
            if (first >= 0x800 && (first & 0xF800) != 0xD800 && second >= 0x800 &&
                (second & 0xF800) != 0xD800) {
                o[0] = static_cast<char16_t>(first);
                o[1] = static_cast<char16_t>(second);
                i += 6;
                o += 2;
                return true;
            }
        }
        // One character: ASCII, or a well-formed two- or three-byte sequence. Kept in a full
        // register: 16-bit arithmetic here made the compiler spill and stall.
        const auto w = static_cast<std::uint32_t>(word);
        if ((w & 0x80) == 0) {
            *o++ = static_cast<char16_t>(w & 0x7F);
            ++i;
            return true;
        }
        if ((w & 0xC0C0F0) == 0x8080E0) {
            const std::uint32_t unit = (w & 0x0F) << 12 | (w & 0x3F00) >> 2 | (w & 0x3F0000) >> 16;
            if (unit >= 0x800 && (unit & 0xF800) != 0xD800) {
                *o++ = static_cast<char16_t>(unit);
                i += 3;
                return true;
            }
        } else if ((w & 0xC0E0) == 0x80C0 && (w & 0x1E) != 0) {
            *o++ = static_cast<char16_t>((w & 0x1F) << 6 | (w & 0x3F00) >> 8);
            i += 2;
            return true;
        }
    }
    const SequenceStep step = DecodeOneSequence(in + i, size - i, o);
    if (step.units == 0) {
        if (!lossy)
            return false;
        *o++ = kReplacement;
    }
    o += step.units;
    i += step.bytes;
    return true;
}

/// Encodes what starts at s[i]: sixteen ASCII units, or one character.
[[gnu::always_inline]] inline void EncodeUtf8Step(const char16_t *s, std::size_t n, std::size_t &i,
                                                  unsigned char *&o) noexcept {
    char16_t u = s[i];
    if (u < 0x80) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
            const __m128i high =
                _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(a, b));
                i += 16;
                o += 16;
                return;
            }
        }
#endif
        *o++ = static_cast<unsigned char>(u);
        ++i;
        return;
    }
    if (u < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        o += 2;
        ++i;
        return;
    }
    if (IsSurrogate(u)) {
        if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
            o[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            o += 4;
            i += 2;
            return;
        }
        u = kReplacement;
    }
    o[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
    o[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
    o += 3;
    ++i;
}

#if defined(LUMARET_VECTOR_PATHS)
// Vector paths with SSSE3 byte shuffles and SSE4.1, chosen at run time. Each step handles
// four characters of one to three bytes; the shuffle for the four lengths comes from a table.

constexpr int kShapes = 81; // four lengths of 1..3 bytes: l0 + 3 l1 + 9 l2 + 27 l3 (less one each)

struct DecodeShape {
    alignas(16) std::uint8_t shuffle[16]; // lane k: last, middle, first byte of character k
    alignas(16) std::uint32_t leadMask[4];
    alignas(16) std::uint32_t leadValue[4];
    alignas(16) std::uint32_t minimum[4]; // below it the sequence is overlong
};

constexpr std::array<DecodeShape, kShapes> MakeDecodeShapes() {
    std::array<DecodeShape, kShapes> shapes{};
    for (int index = 0; index < kShapes; ++index) {
        const int lengths[4] = {index % 3 + 1, index / 3 % 3 + 1, index / 9 % 3 + 1,
                                index / 27 + 1};
        DecodeShape &shape = shapes[static_cast<std::size_t>(index)];
        int start = 0;
        for (int k = 0; k < 4; ++k) {
            const int length = lengths[k];
            const int last = start + length - 1;
            shape.shuffle[4 * k] = static_cast<std::uint8_t>(last);
            shape.shuffle[4 * k + 1] = static_cast<std::uint8_t>(length >= 2 ? last - 1 : 0x80);
            shape.shuffle[4 * k + 2] = static_cast<std::uint8_t>(length == 3 ? last - 2 : 0x80);
            shape.shuffle[4 * k + 3] = 0x80; // zero
            shape.leadMask[k] = length == 1 ? 0x80 : length == 2 ? 0xE000 : 0xF00000;
            shape.leadValue[k] = length == 1 ? 0 : length == 2 ? 0xC000 : 0xE00000;
            shape.minimum[k] = length == 1 ? 0 : length == 2 ? 0x80 : 0x800;
            start += length;
        }
    }
    return shapes;
}

constexpr std::array<DecodeShape, kShapes> kDecodeShapes = MakeDecodeShapes();

struct EncodeShape {
    alignas(16) std::uint8_t shuffle[16];
    std::uint8_t bytes;
};

/// Indexed by two 4-bit masks: units above U+007F (low nibble) and above U+07FF (high).
constexpr std::array<EncodeShape, 256> MakeEncodeShapes() {
    std::array<EncodeShape, 256> shapes{};
    for (int index = 0; index < 256; ++index) {
        EncodeShape &shape = shapes[static_cast<std::size_t>(index)];
        for (auto &s : shape.shuffle)
            s = 0x80;
        int out = 0;
        for (int k = 0; k < 4; ++k) {
            const int length = 1 + (index >> k & 1) + (index >> (k + 4) & 1);
            for (int b = length - 1; b >= 0; --b) // lane k holds last, middle, first byte
                shape.shuffle[out++] = static_cast<std::uint8_t>(4 * k + b);
        }
        shape.bytes = static_cast<std::uint8_t>(out);
    }
    return shapes;
}

constexpr std::array<EncodeShape, 256> kEncodeShapes = MakeEncodeShapes();

struct DecodeStep {
    std::uint8_t bytes; // 0: the window does not start with four characters of 1..3 bytes
    std::uint8_t shape;
};

/// Indexed by 12 bits that mark the bytes ending a character, from the current position.
constexpr std::array<DecodeStep, 4096> MakeDecodeSteps() {
    std::array<DecodeStep, 4096> steps{};
    for (unsigned ends = 0; ends < 4096; ++ends) {
        int start = 0, index = 0, scale = 1, k = 0;
        for (; k < 4; ++k) {
            int last = start;
            while (last < 12 && (ends >> last & 1) == 0)
                ++last;
            const int length = last - start + 1;
            if (last == 12 || length > 3)
                break;
            index += (length - 1) * scale;
            scale *= 3;
            start = last + 1;
        }
        if (k == 4)
            steps[ends] = {static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(index)};
    }
    return steps;
}

constexpr std::array<DecodeStep, 4096> kDecodeSteps = MakeDecodeSteps();

// Works through 64-byte blocks whose character ends are marked once per block, so that each
// step's advance is one table lookup away from the last: four characters per step.
[[gnu::target("sse4.1")]] DecodeResult DecodeUtf8Vector(const unsigned char *in, std::size_t size,
                                                        char16_t *out, bool lossy) noexcept {
    std::size_t i = 0;
    char16_t *o = out;
    const __m128i zero = _mm_setzero_si128();
    while (i + 80 <= size) {
        const unsigned char *block = in + i;
        std::uint64_t high = 0, continuation = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * k));
            high |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v)))
                    << (16 * k);
            // Continuation bytes, 80..BF, are the signed bytes below -64.
            continuation |= static_cast<std::uint64_t>(static_cast<unsigned>(
                                _mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64)))))
                            << (16 * k);
        }
        const std::uint64_t ends = ~continuation >> 1; // bit j: byte j ends a character
        std::size_t pos = 0;
        if ((continuation & 1) == 0) {
            // The step reads the marks of bytes up to pos + 12, which must lie in the block.
            while (pos <= 51) {
                // A run of ASCII: widen 16 bytes, keep as many as the run is long. Byte 63
                // counts as not ASCII, so that the run never reaches past the block.
                const auto ascii =
                    static_cast<std::size_t>(__builtin_ctzll((high | 1ull << 63) >> pos));
                if (ascii >= 6) {
                    const __m128i v =
                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + pos));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(v, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8),
                                     _mm_unpackhi_epi8(v, zero));
                    const std::size_t taken = ascii < 16 ? ascii : 16;
                    pos += taken;
                    o += taken;
                    continue;
                }
                const DecodeStep step = kDecodeSteps[ends >> pos & 0xFFF];
                if (step.bytes == 0)
                    break;
                const DecodeShape &shape = kDecodeShapes[step.shape];
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + pos));
                const __m128i lanes = _mm_shuffle_epi8(
                    v, _mm_load_si128(reinterpret_cast<const __m128i *>(shape.shuffle)));
                const __m128i leadOk = _mm_cmpeq_epi32(
                    _mm_and_si128(
                        lanes, _mm_load_si128(reinterpret_cast<const __m128i *>(shape.leadMask))),
                    _mm_load_si128(reinterpret_cast<const __m128i *>(shape.leadValue)));
                const __m128i units = _mm_or_si128(
                    _mm_or_si128(_mm_and_si128(lanes, _mm_set1_epi32(0x7F)),
                                 _mm_srli_epi32(_mm_and_si128(lanes, _mm_set1_epi32(0x3F00)), 2)),
                    _mm_srli_epi32(_mm_and_si128(lanes, _mm_set1_epi32(0x0F0000)), 4));
                const __m128i overlong = _mm_cmplt_epi32(
                    units, _mm_load_si128(reinterpret_cast<const __m128i *>(shape.minimum)));
                const __m128i surrogate = _mm_cmpeq_epi32(
                    _mm_and_si128(units, _mm_set1_epi32(0xF800)), _mm_set1_epi32(0xD800));
                const __m128i bad = _mm_or_si128(_mm_andnot_si128(leadOk, _mm_set1_epi32(-1)),
                                                 _mm_or_si128(overlong, surrogate));
                if (_mm_movemask_epi8(bad) != 0)
                    break;
                _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_packus_epi32(units, units));
                pos += step.bytes;
                o += 4;
            }
        }
        i += pos;
        if (pos <= 51 && !DecodeUtf8Step(in, size, i, o, lossy)) // what the steps could not take
            return {i, static_cast<std::size_t>(o - out), true};
    }
    while (i < size)
        if (!DecodeUtf8Step(in, size, i, o, lossy))
            return {i, static_cast<std::size_t>(o - out), true};
    return {i, static_cast<std::size_t>(o - out), false};
}

/// Encodes four units that are not surrogates at o; returns the bytes written (of 16 stored).
[[gnu::target("sse4.1"), gnu::always_inline]] inline std::size_t
EncodeFourUnits(__m128i units, unsigned char *o) noexcept {
    const __m128i twoOrMore = _mm_cmpgt_epi32(units, _mm_set1_epi32(0x7F));
    const __m128i three = _mm_cmpgt_epi32(units, _mm_set1_epi32(0x7FF));
    const int index = _mm_movemask_ps(_mm_castsi128_ps(twoOrMore)) |
                      _mm_movemask_ps(_mm_castsi128_ps(three)) << 4;
    const __m128i last =
        _mm_or_si128(_mm_and_si128(units, _mm_set1_epi32(0x3F)), _mm_set1_epi32(0x80));
    const __m128i first = _mm_blendv_epi8(units, last, twoOrMore);
    const __m128i middle =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(units, 6), _mm_set1_epi32(0x3F)),
                                  _mm_set1_epi32(0x80)),
                     _mm_andnot_si128(three, _mm_set1_epi32(0x40))); // a two-byte lead is C0..DF
    const __m128i lead = _mm_or_si128(_mm_srli_epi32(units, 12), _mm_set1_epi32(0xE0));
    const __m128i lanes =
        _mm_or_si128(first, _mm_or_si128(_mm_slli_epi32(middle, 8), _mm_slli_epi32(lead, 16)));
    const EncodeShape &shape = kEncodeShapes[static_cast<std::size_t>(index)];
    _mm_storeu_si128(
        reinterpret_cast<__m128i *>(o),
        _mm_shuffle_epi8(lanes, _mm_load_si128(reinterpret_cast<const __m128i *>(shape.shuffle))));
    return shape.bytes;
}

[[gnu::target("sse4.1")]] std::size_t EncodeUtf8Vector(std::u16string_view text,
                                                       unsigned char *out) noexcept {
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    unsigned char *o = out;
    std::size_t i = 0;
    // Every unit so far took at most 3 bytes, so sixteen units left leave room for 48 bytes:
    // more than the two 16-byte stores of a step reach (12 + 16).
    while (i + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        if (s[i] < 0x80) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
            if (_mm_testz_si128(_mm_or_si128(block, next),
                                _mm_set1_epi16(static_cast<short>(0xFF80)))) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(block, next));
                i += 16;
                o += 16;
                continue;
            }
        }
        if (SurrogateMask(block) == 0) {
            o += EncodeFourUnits(_mm_cvtepu16_epi32(block), o);
            o += EncodeFourUnits(_mm_cvtepu16_epi32(_mm_srli_si128(block, 8)), o);
            i += 8;
            continue;
        }
        EncodeUtf8Step(s, n, i, o);
    }
    while (i < n)
        EncodeUtf8Step(s, n, i, o);
    return static_cast<std::size_t>(o - out);
}
#endif

std::size_t EncodeUtf16(std::u16string_view text, bool bigEndian, unsigned char *out) noexcept {
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            if (SurrogateMask(v) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i),
                                 bigEndian ? SwapBytes16(v) : v);
                i += 8;
                continue;
            }
        }
#endif
        const char16_t u = s[i];
        if (!IsSurrogate(u)) {
            StoreUnit(out + 2 * i, u, bigEndian);
            ++i;
        } else if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            StoreUnit(out + 2 * i, u, bigEndian);
            StoreUnit(out + 2 * i + 2, s[i + 1], bigEndian);
            i += 2;
        } else {
            StoreUnit(out + 2 * i, kReplacement, bigEndian);
            ++i;
        }
    }
    return 2 * n;
}

} // namespace

DecodeResult DecodeUtf8Portable(const unsigned char *in, std::size_t size, char16_t *out,
                                bool lossy) noexcept {
    // Every sequence writes no more units than it has bytes, so out never passes out + i.
    std::size_t i = 0;
    char16_t *o = out;
    while (i < size)
        if (!DecodeUtf8Step(in, size, i, o, lossy))
            return {i, static_cast<std::size_t>(o - out), true};
    return {i, static_cast<std::size_t>(o - out), false};
}

bool HaveVectorPaths() noexcept {
#if defined(LUMARET_VECTOR_PATHS)
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.1") != 0;
    }();
    return have;
#else
    return false;
#endif
}

DecodeResult DecodeUtf8(const unsigned char *in, std::size_t size, char16_t *out,
                        bool lossy) noexcept {
#if defined(LUMARET_VECTOR_PATHS)
    if (HaveVectorPaths())
        return DecodeUtf8Vector(in, size, out, lossy);
#endif
    return DecodeUtf8Portable(in, size, out, lossy);
}

std::size_t EncodeUtf8Portable(std::u16string_view text, unsigned char *out) noexcept {
    unsigned char *o = out;
    std::size_t i = 0;
    while (i < text.size())
        EncodeUtf8Step(text.data(), text.size(), i, o);
    return static_cast<std::size_t>(o - out);
}

std::string_view EncodingName(TextEncoding encoding) noexcept {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "utf-8";
    case TextEncoding::Utf16LE:
        return "utf-16le";
    case TextEncoding::Utf16BE:
        return "utf-16be";
    }
    return "utf-8";
}

std::optional<TextEncoding> ParseEncodingName(std::string_view name) noexcept {
    std::string folded;
    for (char c : name)
        if (c != '-' && c != '_')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (folded == "utf8")
        return TextEncoding::Utf8;
    if (folded == "utf16le")
        return TextEncoding::Utf16LE;
    if (folded == "utf16be")
        return TextEncoding::Utf16BE;
    return std::nullopt;
}

std::optional<ByteOrderMark> DetectByteOrderMark(const unsigned char *data, std::size_t size,
                                                 bool atEnd) noexcept {
    static constexpr struct {
        unsigned char bytes[3];
        std::size_t length;
        TextEncoding encoding;
    } kMarks[] = {{{0xEF, 0xBB, 0xBF}, 3, TextEncoding::Utf8},
                  {{0xFF, 0xFE, 0}, 2, TextEncoding::Utf16LE},
                  {{0xFE, 0xFF, 0}, 2, TextEncoding::Utf16BE}};
    for (const auto &mark : kMarks) {
        std::size_t same = 0;
        while (same < mark.length && same < size && data[same] == mark.bytes[same])
            ++same;
        if (same == mark.length)
            return ByteOrderMark{mark.encoding, mark.length};
        if (same == size && !atEnd)
            return std::nullopt; // a prefix of this mark so far
    }
    return ByteOrderMark{TextEncoding::Utf8, 0};
}

std::string_view ByteOrderMarkBytes(TextEncoding encoding) noexcept {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE:
        return "\xFF\xFE";
    case TextEncoding::Utf16BE:
        return "\xFE\xFF";
    }
    return {};
}

DecodeResult DecodeUtf16(const unsigned char *in, std::size_t size, bool bigEndian, char16_t *out,
                         bool lossy) noexcept {
    const std::size_t units = size / 2;
    std::size_t k = 0;
    char16_t *o = out;
    while (k < units) {
#if defined(__SSE2__)
        if (k + 8 <= units) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 2 * k));
            if (bigEndian)
                v = SwapBytes16(v);
            if (SurrogateMask(v) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o), v);
                k += 8;
                o += 8;
                continue;
            }
        }
#endif
        const char16_t u = LoadUnit(in + 2 * k, bigEndian);
        if (!IsSurrogate(u)) {
            *o++ = u;
            ++k;
            continue;
        }
        if (IsHighSurrogate(u) && k + 1 < units &&
            IsLowSurrogate(LoadUnit(in + 2 * k + 2, bigEndian))) {
            *o++ = u;
            *o++ = LoadUnit(in + 2 * k + 2, bigEndian);
            k += 2;
            continue;
        }
        if (!lossy)
            return {2 * k, static_cast<std::size_t>(o - out), true};
        *o++ = kReplacement;
        ++k;
    }
    return {2 * units, static_cast<std::size_t>(o - out), false};
}

std::size_t Encode(TextEncoding encoding, std::u16string_view text, unsigned char *out) noexcept {
    if (encoding != TextEncoding::Utf8)
        return EncodeUtf16(text, encoding == TextEncoding::Utf16BE, out);
#if defined(LUMARET_VECTOR_PATHS)
    if (HaveVectorPaths())
        return EncodeUtf8Vector(text, out);
#endif
    return EncodeUtf8Portable(text, out);
}

const char16_t *FindUnit(const char16_t *begin, const char16_t *end, char16_t unit) noexcept {
    const char16_t *p = begin;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        p += 8;
    }
#endif
    while (p < end && *p != unit)
        ++p;
    return p;
}

const char16_t *FindLineFeed(const char16_t *begin, const char16_t *end) noexcept {
    return FindUnit(begin, end, u'\n');
}

std::size_t CountCodePoints(const char16_t *begin, const char16_t *end) noexcept {
    std::size_t count = 0;
    for (const char16_t *p = begin; p < end; ++p, ++count)
        if (IsHighSurrogate(*p) && p + 1 < end && IsLowSurrogate(p[1]))
            ++p;
    return count;
}

} // namespace lumaret::text
