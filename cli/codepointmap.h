// SPDX-License-Identifier: GPL-3.0-or-later
// Converts UTF-8 to UTF-8 by a map of single code points, validating as it goes, for the pairs
// whose conversion changes each character on its own: no decoding to UTF-16 and back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace lumaret::cliio {

/// The lookup that the conversion loops read.
struct CodePointTable {
    /// One entry per block of 64 code points below U+10000 (the code point >> 6): null where the
    /// map leaves all 64 as they are, else what each becomes, as its UTF-8 bytes in the low
    /// three bytes (first byte lowest) and their number in the top byte.
    const std::uint32_t *blocks[0x10000 / 64] = {};
    /// The map leaves every ASCII character as it is, so runs of ASCII are copied a block at a
    /// time.
    bool asciiUnchanged = true;
    /// What the Tifinagh letters U+2D30 to U+2D7F become, for the vector loops, which convert a
    /// run of them with ASCII between 16 or 32 bytes at a time; null where ASCII changes.
    const struct LetterPlanes *letters = nullptr;
};

/// The Tifinagh letters' outputs as shuffle tables: planes[k][h][n] is byte k of what letter
/// U+2D30 + 16h + n becomes (0 where it has no byte k), XOR the same byte of letter
/// U+2D30 + 16(h - 1) + n for h > 0. A lookup by shuffles with the index lowered by 16 at each
/// step XORs together the tables of every h up to the letter's own, which leaves that one's.
struct LetterPlanes {
    static constexpr unsigned kFirst = 0x2D30;
    static constexpr unsigned kCount = 80; // to U+2D7F
    alignas(16) std::uint8_t planes[3][kCount / 16][16];
    /// The same bytes plainly, for lookups of 128 entries at once: direct[k][n] is byte k of
    /// what letter U+2D30 + n becomes (0 where it has none, and past the letters).
    alignas(64) std::uint8_t direct[3][128];
};

/// How a conversion ended.
struct MapResult {
    std::size_t consumed;  ///< bytes read; on error, the offset of the first bad byte
    std::size_t written;   ///< bytes written
    std::size_t lineFeeds; ///< LF bytes among the bytes read
    bool invalid;          ///< stopped at ill-formed UTF-8 at in + consumed
    /// ConvertUntil stopped at in + consumed, before a code point of the set or an ill-formed
    /// sequence.
    bool stopped;
};

/// The conversion loops: one in plain C++, and vector ones for the processors that have them.
/// (This header has no inline functions: the vector loops' files, built for other processors,
/// include it.)
enum class MapPath { Plain, Sse41, Avx2, Avx512 };

class CodePointMap {
  public:
    /// The map that changes each BMP code unit `from` to `to` and leaves every other code point
    /// as it is; std::nullopt when UTF-8 cannot be converted this way with the same result as
    /// through UTF-16: a change of a surrogate, to a surrogate, or of CR or LF.
    static std::optional<CodePointMap>
    FromChanges(std::span<const std::pair<char16_t, char16_t>> changes);

    CodePointMap(CodePointMap &&) noexcept = default;
    CodePointMap &operator=(CodePointMap &&) noexcept = default;

    /// Bytes of room that Convert needs for `size` bytes of input.
    [[nodiscard]] std::size_t MaxOutput(std::size_t size, bool lossy) const noexcept;

    /// Converts in[0, size) to out. Strict: stops at the first ill-formed sequence, with
    /// everything before it converted; lossy: each maximal ill-formed subpart becomes what
    /// U+FFFD maps to, as DecodeUtf8 reads it. A sequence cut off at the end is ill-formed.
    MapResult Convert(const unsigned char *in, std::size_t size, unsigned char *out,
                      bool lossy) const noexcept;
    /// The same on the given path, which the processor must have (see HavePath).
    MapResult Convert(const unsigned char *in, std::size_t size, unsigned char *out, bool lossy,
                      MapPath path) const noexcept;

    /// Converts in[0, size) to out up to the first code point of `stops` or the first
    /// ill-formed sequence, as Convert of the text before it; the AVX-512 loop looks for them
    /// while it converts, the others scan for them first.
    MapResult ConvertUntil(const unsigned char *in, std::size_t size, unsigned char *out,
                           bool lossy, const class CodePointSet &stops) const noexcept;
    /// The same on the given path, which the processor must have (see HavePath).
    MapResult ConvertUntil(const unsigned char *in, std::size_t size, unsigned char *out,
                           bool lossy, const class CodePointSet &stops,
                           MapPath path) const noexcept;

    [[nodiscard]] static bool HavePath(MapPath path) noexcept;
    [[nodiscard]] static MapPath BestPath() noexcept;

  private:
    CodePointMap() = default;

    std::vector<std::array<std::uint32_t, 64>> blocks_;
    std::vector<LetterPlanes> letters_; // none or one, where it no longer moves
    CodePointTable table_;
    unsigned growth_ = 1; // most output bytes per input byte
};

/// The lookup that CodePointSet's scans read.
struct CodePointSetTable {
    std::uint64_t bits[0x10000 / 64] = {}; ///< one bit per BMP code point, lowest first
    bool beyondBmp = false;                ///< every code point beyond the BMP is in the set
    /// For the vector scans: the ASCII bits again, 8 to a byte, and those of the Tifinagh
    /// letters U+2D30 to U+2D7F.
    alignas(16) std::uint8_t ascii[16] = {};
    alignas(16) std::uint8_t letters[16] = {};
    bool anyLetter = false; ///< some Tifinagh letter is in the set
};

/// A set of code points, found in UTF-8 text without decoding it first: a quick look at text
/// for the few characters that need a closer one.
class CodePointSet {
  public:
    /// The BMP code points for which `inSet` is true, and with `beyondBmp` every code point
    /// beyond the BMP.
    template <class Test> static CodePointSet Of(Test inSet, bool beyondBmp) {
        CodePointSet set;
        for (std::uint32_t cp = 0; cp < 0x10000; ++cp)
            if (inSet(static_cast<char16_t>(cp)))
                set.table_.bits[cp >> 6] |= std::uint64_t{1} << (cp & 63);
        set.table_.beyondBmp = beyondBmp;
        set.Finish();
        return set;
    }

    /// The offset of the first code point of the set in in[0, size), or of the first
    /// ill-formed sequence (which the caller reads as it will); size when there is neither.
    [[nodiscard]] std::size_t Find(const unsigned char *in, std::size_t size) const noexcept;
    /// The same on the given path, which the processor must have (see CodePointMap::HavePath).
    [[nodiscard]] std::size_t Find(const unsigned char *in, std::size_t size,
                                   MapPath path) const noexcept;

  private:
    friend class CodePointMap;
    CodePointSet() = default;
    void Finish() noexcept;

    CodePointSetTable table_;
};

/// Number of code points in valid UTF-8: the bytes that are not continuation bytes.
[[nodiscard]] std::size_t CountUtf8CodePoints(const unsigned char *begin,
                                              const unsigned char *end) noexcept;

namespace detail {
MapResult MapPlain(const CodePointTable &table, const unsigned char *in, std::size_t size,
                   unsigned char *out, bool lossy) noexcept;
MapResult MapSse41(const CodePointTable &table, const unsigned char *in, std::size_t size,
                   unsigned char *out, bool lossy) noexcept;
MapResult MapAvx2(const CodePointTable &table, const unsigned char *in, std::size_t size,
                  unsigned char *out, bool lossy) noexcept;
/// The AVX2 loop with the letter runs taken 64 bytes at a time by AVX-512 (BW, VBMI, VBMI2).
MapResult MapAvx512(const CodePointTable &table, const unsigned char *in, std::size_t size,
                    unsigned char *out, bool lossy) noexcept;
/// MapAvx512 that stops before the first code point of `stops` or ill-formed sequence.
MapResult MapAvx512Until(const CodePointTable &table, const CodePointSetTable &stops,
                         const unsigned char *in, std::size_t size, unsigned char *out,
                         bool lossy) noexcept;
std::size_t FindPlain(const CodePointSetTable &table, const unsigned char *in,
                      std::size_t size) noexcept;
std::size_t FindSse41(const CodePointSetTable &table, const unsigned char *in,
                      std::size_t size) noexcept;
std::size_t FindAvx2(const CodePointSetTable &table, const unsigned char *in,
                     std::size_t size) noexcept;
std::size_t FindAvx512(const CodePointSetTable &table, const unsigned char *in,
                       std::size_t size) noexcept;
} // namespace detail

} // namespace lumaret::cliio
