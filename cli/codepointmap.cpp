// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/codepointmap.h"
#include "cli/codepointmap_loop.h"

#include <algorithm>

namespace lumaret::cliio {
namespace {

/// Eight bytes at a time in an ordinary register.
struct PlainBlocks {
    static constexpr std::size_t kWidth = 8;
    static constexpr bool kLetterRuns = false; // the reference: a character at a time
    static std::size_t MapLetters(const LetterPlanes &, const unsigned char *, std::size_t,
                                  unsigned char *&, std::size_t &) noexcept {
        return 0;
    }
    [[gnu::always_inline]] static std::size_t CopyAscii(const unsigned char *in, unsigned char *out,
                                                        std::size_t &lineFeeds) noexcept {
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        std::memcpy(out, &word, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        word = __builtin_bswap64(word); // the first byte lowest
#endif
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
        const std::uint64_t high = word & ~kLow7;
        const unsigned run = high ? static_cast<unsigned>(__builtin_ctzll(high)) / 8 : 8u;
        // The top bit of every byte that is LF, without carries between the bytes.
        const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Au;
        std::uint64_t lf = ~(((x & kLow7) + kLow7) | x | kLow7);
        if (run < 8)
            lf &= (std::uint64_t{1} << (8 * run)) - 1;
        lineFeeds += static_cast<std::size_t>(__builtin_popcountll(lf));
        return run;
    }
};

constexpr bool IsSurrogate(char16_t u) noexcept {
    return (u & 0xF800) == 0xD800;
}

constexpr unsigned Utf8Length(char16_t u) noexcept {
    return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

} // namespace

MapResult detail::MapPlain(const CodePointTable &table, const unsigned char *in, std::size_t size,
                           unsigned char *out, bool lossy) noexcept {
    return MapLoop<PlainBlocks>(table, in, size, out, lossy);
}

std::optional<CodePointMap>
CodePointMap::FromChanges(std::span<const std::pair<char16_t, char16_t>> changes) {
    CodePointMap map;
    int blockOf[0x10000 / 64];
    std::fill(std::begin(blockOf), std::end(blockOf), -1);
    for (const auto &[from, to] : changes) {
        if (from == to)
            continue;
        if (IsSurrogate(from) || IsSurrogate(to) || from == u'\n' || from == u'\r')
            return std::nullopt;
        int &block = blockOf[from >> 6];
        if (block < 0) {
            block = static_cast<int>(map.blocks_.size());
            auto &entries = map.blocks_.emplace_back();
            for (std::uint32_t k = 0; k < 64; ++k)
                entries[k] = EntryOf((std::uint32_t{from} & ~63u) | k);
        }
        map.blocks_[static_cast<std::size_t>(block)][from & 63] = EntryOf(to);
        map.growth_ =
            std::max(map.growth_, (Utf8Length(to) + Utf8Length(from) - 1) / Utf8Length(from));
        if (from < 0x80)
            map.table_.asciiUnchanged = false;
    }
    // Only now that the blocks no longer move.
    for (std::size_t b = 0; b < std::size(blockOf); ++b)
        if (blockOf[b] >= 0)
            map.table_.blocks[b] = map.blocks_[static_cast<std::size_t>(blockOf[b])].data();
    if (map.table_.asciiUnchanged) {
        LetterPlanes &letters = map.letters_.emplace_back(); // all zero
        for (unsigned n = 0; n < LetterPlanes::kCount; ++n) {
            const std::uint32_t cp = LetterPlanes::kFirst + n;
            const std::uint32_t entry = Lookup(map.table_, cp, EntryOf(cp));
            for (unsigned k = 0; k < 3; ++k) {
                const auto byte =
                    static_cast<std::uint8_t>(k < (entry >> 24) ? entry >> (8 * k) : 0);
                letters.planes[k][n / 16][n % 16] = byte;
                letters.direct[k][n] = byte;
            }
        }
        for (auto &plane : letters.planes)
            for (unsigned h = LetterPlanes::kCount / 16 - 1; h > 0; --h)
                for (unsigned n = 0; n < 16; ++n)
                    plane[h][n] ^= plane[h - 1][n];
        map.table_.letters = &letters;
    }
    return map;
}

std::size_t CodePointMap::MaxOutput(std::size_t size, bool lossy) const noexcept {
    // A replacement is three bytes for one at least; every write may store a few bytes more than
    // it keeps, which the last writes need room for.
    return size * std::max(growth_, lossy ? 3u : 1u) + 64;
}

bool CodePointMap::HavePath(MapPath path) noexcept {
    if (path == MapPath::Plain)
        return true;
#if defined(LUMARET_MAP_VECTOR_LOOPS)
    static const bool sse41 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("popcnt");
    }();
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    static const bool avx512 = [] {
        __builtin_cpu_init();
        return avx2 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("avx512vbmi2");
    }();
    return path == MapPath::Avx512 ? avx512 : path == MapPath::Avx2 ? avx2 : sse41;
#else
    return false;
#endif
}

MapPath CodePointMap::BestPath() noexcept {
    static const MapPath best = HavePath(MapPath::Avx512)  ? MapPath::Avx512
                                : HavePath(MapPath::Avx2)  ? MapPath::Avx2
                                : HavePath(MapPath::Sse41) ? MapPath::Sse41
                                                           : MapPath::Plain;
    return best;
}

MapResult CodePointMap::Convert(const unsigned char *in, std::size_t size, unsigned char *out,
                                bool lossy) const noexcept {
    return Convert(in, size, out, lossy, BestPath());
}

MapResult CodePointMap::Convert(const unsigned char *in, std::size_t size, unsigned char *out,
                                bool lossy, MapPath path) const noexcept {
    switch (path) {
#if defined(LUMARET_MAP_VECTOR_LOOPS)
    case MapPath::Avx512:
        return detail::MapAvx512(table_, in, size, out, lossy);
    case MapPath::Avx2:
        return detail::MapAvx2(table_, in, size, out, lossy);
    case MapPath::Sse41:
        return detail::MapSse41(table_, in, size, out, lossy);
#endif
    default:
        return detail::MapPlain(table_, in, size, out, lossy);
    }
}

MapResult CodePointMap::ConvertUntil(const unsigned char *in, std::size_t size, unsigned char *out,
                                     bool lossy, const CodePointSet &stops) const noexcept {
    return ConvertUntil(in, size, out, lossy, stops, BestPath());
}

MapResult CodePointMap::ConvertUntil(const unsigned char *in, std::size_t size, unsigned char *out,
                                     bool lossy, const CodePointSet &stops,
                                     MapPath path) const noexcept {
#if defined(LUMARET_MAP_VECTOR_LOOPS)
    if (path == MapPath::Avx512)
        return detail::MapAvx512Until(table_, stops.table_, in, size, out, lossy);
#endif
    const std::size_t end = stops.Find(in, size, path);
    MapResult result = Convert(in, end, out, lossy, path);
    result.stopped = end < size;
    return result;
}

std::size_t detail::FindPlain(const CodePointSetTable &table, const unsigned char *in,
                              std::size_t size) noexcept {
    std::size_t i = 0;
    while (i < size) {
        const std::size_t n = CharacterOutsideSet(table, in + i, size - i);
        if (n == 0)
            break;
        i += n;
    }
    return i;
}

void CodePointSet::Finish() noexcept {
    for (unsigned c = 0; c < 0x80; ++c)
        if (table_.bits[c >> 6] >> (c & 63) & 1)
            table_.ascii[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
    for (unsigned n = 0; n < LetterPlanes::kCount; ++n) {
        const unsigned cp = LetterPlanes::kFirst + n;
        if (table_.bits[cp >> 6] >> (cp & 63) & 1) {
            table_.letters[n / 8] |= static_cast<std::uint8_t>(1u << (n % 8));
            table_.anyLetter = true;
        }
    }
}

std::size_t CodePointSet::Find(const unsigned char *in, std::size_t size) const noexcept {
    return Find(in, size, CodePointMap::BestPath());
}

std::size_t CodePointSet::Find(const unsigned char *in, std::size_t size,
                               MapPath path) const noexcept {
#if defined(LUMARET_MAP_VECTOR_LOOPS)
    if (path == MapPath::Avx512)
        return detail::FindAvx512(table_, in, size);
    if (path == MapPath::Avx2)
        return detail::FindAvx2(table_, in, size);
    if (path == MapPath::Sse41)
        return detail::FindSse41(table_, in, size);
#endif
    (void)path;
    return detail::FindPlain(table_, in, size);
}

std::size_t CountUtf8CodePoints(const unsigned char *begin, const unsigned char *end) noexcept {
    std::size_t count = 0;
    for (const unsigned char *p = begin; p < end; ++p)
        count += (*p & 0xC0) != 0x80;
    return count;
}

} // namespace lumaret::cliio
