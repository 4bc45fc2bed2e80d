// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/textcodec.h"

#include <cctype>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumaret::cliio {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

constexpr bool IsContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }
constexpr bool IsSurrogate(char16_t u) noexcept { return (u & 0xF800) == 0xD800; }
constexpr bool IsHighSurrogate(char16_t u) noexcept { return (u & 0xFC00) == 0xD800; }
constexpr bool IsLowSurrogate(char16_t u) noexcept { return (u & 0xFC00) == 0xDC00; }

// Works byte by byte, so p needs no alignment and the byte order of the machine does not matter:
// 2D 5C read as big-endian is 2D5C.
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

std::size_t EncodeUtf8(std::u16string_view text, unsigned char *out) noexcept {
    const char16_t *s = text.data();
    const std::size_t n = text.size();
    unsigned char *o = out;
    std::size_t i = 0;
    while (i < n) {
        char16_t u = s[i];
        if (u < 0x80) {
#if defined(__SSE2__)
            // Runs of ASCII are the common case in Latin text: 16 units at a time.
            const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
            while (i + 16 <= n) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
                const __m128i any = _mm_and_si128(_mm_or_si128(a, b), high);
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) != 0xFFFF)
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(a, b));
                i += 16;
                o += 16;
            }
#endif
            while (i < n && s[i] < 0x80)
                *o++ = static_cast<unsigned char>(s[i++]);
            continue;
        }
        if (u < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
            o[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            o += 2;
            ++i;
            continue;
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
                continue;
            }
            u = kReplacement;
        }
        o[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        o += 3;
        ++i;
    }
    return static_cast<std::size_t>(o - out);
}

// Each unit becomes two bytes, even a replaced one, so the output position is always 2 * i and the
// result is known to be 2 * n. Lone surrogates come out as U+FFFD, and pairs are copied unchanged.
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

std::string_view EncodingName(TextEncoding encoding) noexcept {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "utf-8";
    case TextEncoding::Utf16LE:
        return "utf-16le";
    case TextEncoding::Utf16BE:
        return "utf-16be";
    }
    // Reached only by a value outside the enumeration.
    return "utf-8";
}

// Ignores case, hyphens and underscores, so UTF-8, utf_8 and utf8 are the same name. The name
// utf-16 without a byte order is not accepted. The cast is needed because std::tolower is
// undefined for negative char values.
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

// An empty result means that more bytes are needed, while a mark of length 0 means UTF-8 without a
// mark. With EF BB alone the answer is empty as long as input may follow; at the end it is UTF-8
// with length 0, so that the two bytes are treated as text.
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
        // The three marks differ in their first byte, so data that is not empty can be a prefix of
        // only one of them. Empty data is a prefix of the first mark and also waits here.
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

DecodeResult DecodeUtf8(const unsigned char *in, std::size_t size, char16_t *out,
                        bool lossy) noexcept {
    // Every sequence writes no more units than it has bytes, so out never passes out + i.
    std::size_t i = 0;
    char16_t *o = out;
    while (i < size) {
        const unsigned b0 = in[i];
        if (b0 < 0x80) {
#if defined(__SSE2__)
            while (i + 16 <= size) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
                const int nonAscii = _mm_movemask_epi8(v);
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpackhi_epi8(v, zero));
                if (nonAscii != 0) {
                    const int ascii = __builtin_ctz(static_cast<unsigned>(nonAscii));
                    i += ascii;
                    o += ascii;
                    break;
                }
                i += 16;
                o += 16;
            }
#endif
            while (i < size && in[i] < 0x80)
                *o++ = in[i++];
            continue;
        }
        // Lengths of the maximal ill-formed subpart when the sequence breaks off.
        std::size_t bad = 1;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = b0 == 0xED ? 0x9F : 0xBF; // ED A0..BF would be a surrogate
            if (i + 1 < size && in[i + 1] >= lo && in[i + 1] <= hi) {
                if (i + 2 < size && IsContinuation(in[i + 2])) {
                    *o++ = static_cast<char16_t>((b0 & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 |
                                                 (in[i + 2] & 0x3F));
                    i += 3;
                    continue;
                }
                bad = 2;
            }
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            if (i + 1 < size && IsContinuation(in[i + 1])) {
                *o++ = static_cast<char16_t>((b0 & 0x1F) << 6 | (in[i + 1] & 0x3F));
                i += 2;
                continue;
            }
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
            if (i + 1 < size && in[i + 1] >= lo && in[i + 1] <= hi) {
                bad = 2;
                if (i + 2 < size && IsContinuation(in[i + 2])) {
                    bad = 3;
                    if (i + 3 < size && IsContinuation(in[i + 3])) {
                        const char32_t cp = (b0 & 0x07) << 18 | (in[i + 1] & 0x3F) << 12 |
                                            (in[i + 2] & 0x3F) << 6 | (in[i + 3] & 0x3F);
                        *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                        *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                        i += 4;
                        continue;
                    }
                }
            }
        }
        if (!lossy)
            return {i, static_cast<std::size_t>(o - out), true};
        *o++ = kReplacement;
        i += bad;
    }
    return {i, static_cast<std::size_t>(o - out), false};
}

DecodeResult DecodeUtf16(const unsigned char *in, std::size_t size, bool bigEndian,
                         char16_t *out, bool lossy) noexcept {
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
        if (IsHighSurrogate(u) && k + 1 < units && IsLowSurrogate(LoadUnit(in + 2 * k + 2, bigEndian))) {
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
    if (encoding == TextEncoding::Utf8)
        return EncodeUtf8(text, out);
    return EncodeUtf16(text, encoding == TextEncoding::Utf16BE, out);
}

const char16_t *FindLineFeed(const char16_t *begin, const char16_t *end) noexcept {
    const char16_t *p = begin;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(0x000A);
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, lf));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        p += 8;
    }
#endif
    while (p < end && *p != u'\n')
        ++p;
    return p;
}

// A surrogate pair counts once and a lone half counts as one too, which agrees with the single
// U+FFFD the encoders write for it. A pair cut by end is counted as a lone half.
std::size_t CountCodePoints(const char16_t *begin, const char16_t *end) noexcept {
    std::size_t count = 0;
    for (const char16_t *p = begin; p < end; ++p, ++count)
        if (IsHighSurrogate(*p) && p + 1 < end && IsLowSurrogate(p[1]))
            ++p;
    return count;
}

} // namespace lumaret::cliio
