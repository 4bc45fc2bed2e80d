// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion loop of CodePointMap, compiled once for each instruction set in a source file
// of its own (codepointmap*.cpp). Everything here has internal linkage, so that no copy built
// for one processor can stand in for another's.
#pragma once

#include "cli/codepointmap.h"
#include "text/codec_p.h"

#include <cstring>

namespace lumaret::cliio {
namespace {

constexpr std::uint32_t kReplacementEntry = 0xEF | 0xBF << 8 | 0xBD << 16 | 3u << 24; // U+FFFD

[[gnu::always_inline]] inline void PutEntry(unsigned char *&o, std::uint32_t entry) noexcept {
    std::memcpy(o, &entry, 4); // the fourth byte is overwritten by what follows, or is spare room
    o += entry >> 24;
}

[[gnu::always_inline]] inline std::uint32_t Lookup(const CodePointTable &table, std::uint32_t cp,
                                                   std::uint32_t unchanged) noexcept {
    const std::uint32_t *block = table.blocks[cp >> 6];
    return block ? block[cp & 63] : unchanged;
}

/// The UTF-8 bytes of a BMP code point as a table entry.
constexpr std::uint32_t EntryOf(std::uint32_t cp) noexcept {
    if (cp < 0x80)
        return cp | 1u << 24;
    if (cp < 0x800)
        return (0xC0 | cp >> 6) | (0x80 | (cp & 0x3F)) << 8 | 2u << 24;
    return (0xE0 | cp >> 12) | (0x80 | (cp >> 6 & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16 |
           3u << 24;
}

/// For each byte mask, the positions of its set bits in order, then 0x80 (a shuffle's zero):
/// the shuffle that packs the bytes a mask keeps of eight.
struct PackTable {
    std::uint64_t shuffles[256];
};
constexpr PackTable MakePackTable() noexcept {
    PackTable t{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::uint64_t s = 0;
        unsigned n = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (mask >> bit & 1)
                s |= std::uint64_t{bit} << (8 * n++);
        for (; n < 8; ++n)
            s |= std::uint64_t{0x80} << (8 * n);
        t.shuffles[mask] = s;
    }
    return t;
}
alignas(64) constexpr PackTable kPack = MakePackTable();

[[gnu::always_inline]] inline bool InSet(const CodePointSetTable &set, std::uint32_t cp) noexcept {
    return (set.bits[cp >> 6] >> (cp & 63) & 1) != 0;
}

/// Blocks: kWidth, and CopyAscii(in, out, lineFeeds), which copies kWidth bytes and returns how
/// many of them, from the first, are ASCII, adding the LFs among those to lineFeeds. The input
/// must have kWidth bytes left; the output, room for kWidth.
/// Blocks with kLetterRuns also have MapLetters(letters, in, left, out, lineFeeds), which
/// converts the Tifinagh letters and ASCII from in on, a vector at a time, and returns how many
/// bytes it took (whole characters, none at the first other one), setting out past what it
/// wrote and adding the LFs it took to lineFeeds.
/// kScreened: the loop stops before the first code point of `stops` and the first ill-formed
/// sequence; Blocks then also have CopyAsciiScreened and MapLettersScreened, which end their
/// runs before the code points of the set.
template <class Blocks, bool kScreened = false>
[[gnu::always_inline]] inline MapResult
MapLoop(const CodePointTable &table, const unsigned char *in, std::size_t size, unsigned char *out,
        bool lossy, const CodePointSetTable *stops = nullptr) noexcept {
    std::size_t i = 0, lineFeeds = 0;
    unsigned char *o = out;
#define LUMARET_MAP_STOP                                                                           \
    if constexpr (kScreened)                                                                       \
        return {                                                                                   \
            i, static_cast<std::size_t>(o - out), lineFeeds, false, true                           \
        }
    while (i < size) {
        const std::uint32_t first = in[i];
        if (first < 0x80) {
            if (i + 1 < size && in[i + 1] >= 0x80) {
                // One ASCII character between others (a space between words) on its own, in
                // the same loop as the letters, which keeps the branches predictable.
                if (kScreened && InSet(*stops, first)) {
                    LUMARET_MAP_STOP;
                }
                lineFeeds += first == '\n';
                if (table.asciiUnchanged)
                    *o++ = static_cast<unsigned char>(first);
                else
                    PutEntry(o, Lookup(table, first, EntryOf(first)));
                ++i;
                continue;
            }
            // A run of ASCII, a block at a time.
            if (table.asciiUnchanged) {
                while (i + Blocks::kWidth <= size) {
                    std::size_t run;
                    if constexpr (kScreened)
                        run = Blocks::CopyAsciiScreened(*stops, in + i, o, lineFeeds);
                    else
                        run = Blocks::CopyAscii(in + i, o, lineFeeds);
                    i += run;
                    o += run;
                    if (run < Blocks::kWidth)
                        break;
                }
                while (i < size && in[i] < 0x80) {
                    if (kScreened && InSet(*stops, in[i])) {
                        LUMARET_MAP_STOP;
                    }
                    lineFeeds += in[i] == '\n';
                    *o++ = in[i++];
                }
            } else {
                while (i < size && in[i] < 0x80) {
                    if (kScreened && InSet(*stops, in[i])) {
                        LUMARET_MAP_STOP;
                    }
                    lineFeeds += in[i] == '\n';
                    PutEntry(o, Lookup(table, in[i], EntryOf(in[i])));
                    ++i;
                }
            }
            continue;
        }
        // A character of two to four bytes.
        if constexpr (Blocks::kLetterRuns) {
            if (first == 0xE2 && table.letters != nullptr) {
                std::size_t taken;
                if constexpr (kScreened)
                    taken = Blocks::MapLettersScreened(*table.letters, *stops, in + i, size - i, o,
                                                       lineFeeds);
                else
                    taken = Blocks::MapLetters(*table.letters, in + i, size - i, o, lineFeeds);
                if (taken != 0) {
                    i += taken;
                    continue;
                }
            }
        }
        {
            const std::uint32_t b0 = first;
            const std::size_t left = size - i;
            if (left >= 8) {
                // Two letters of three bytes (Tifinagh, most Latin letters with marks) at once.
                std::uint64_t word;
                std::memcpy(&word, in + i, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                word = __builtin_bswap64(word);
#endif
                if ((word & 0xC0C0F0C0C0F0u) == 0x8080E08080E0u) {
                    const auto a = static_cast<std::uint32_t>(
                        (word & 0x0F) << 12 | (word & 0x3F00) >> 2 | (word & 0x3F0000) >> 16);
                    const auto b = static_cast<std::uint32_t>(
                        (word >> 12 & 0xF000) | (word >> 26 & 0xFC0) | (word >> 40 & 0x3F));
                    if (a >= 0x800 && (a & 0xF800) != 0xD800 && b >= 0x800 &&
                        (b & 0xF800) != 0xD800 &&
                        (!kScreened || (!InSet(*stops, a) && !InSet(*stops, b)))) {
                        PutEntry(o, Lookup(table, a,
                                           static_cast<std::uint32_t>(word & 0xFFFFFF) | 3u << 24));
                        PutEntry(o, Lookup(table, b,
                                           static_cast<std::uint32_t>(word >> 24 & 0xFFFFFF) |
                                               3u << 24));
                        i += 6;
                        continue;
                    }
                }
            }
            if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3) {
                const std::uint32_t b1 = in[i + 1], b2 = in[i + 2];
                const std::uint32_t cp = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
                if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && cp >= 0x800 &&
                    (cp & 0xF800) != 0xD800) {
                    if (kScreened && InSet(*stops, cp)) {
                        LUMARET_MAP_STOP;
                    }
                    PutEntry(o, Lookup(table, cp, b0 | b1 << 8 | b2 << 16 | 3u << 24));
                    i += 3;
                    continue;
                }
            } else if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2) {
                const std::uint32_t b1 = in[i + 1];
                if ((b1 & 0xC0) == 0x80) {
                    if (kScreened && InSet(*stops, (b0 & 0x1F) << 6 | (b1 & 0x3F))) {
                        LUMARET_MAP_STOP;
                    }
                    PutEntry(
                        o, Lookup(table, (b0 & 0x1F) << 6 | (b1 & 0x3F), b0 | b1 << 8 | 2u << 24));
                    i += 2;
                    continue;
                }
            } else if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4) {
                // Beyond the BMP nothing changes: a well-formed sequence is copied.
                const std::uint32_t b1 = in[i + 1];
                const bool leadOk = b0 == 0xF0 ? b1 >= 0x90 : b0 == 0xF4 ? b1 <= 0x8F : true;
                if (leadOk && (b1 & 0xC0) == 0x80 && (in[i + 2] & 0xC0) == 0x80 &&
                    (in[i + 3] & 0xC0) == 0x80) {
                    if (kScreened && stops->beyondBmp) {
                        LUMARET_MAP_STOP;
                    }
                    std::memcpy(o, in + i, 4);
                    o += 4;
                    i += 4;
                    continue;
                }
            }
            // Ill-formed, or cut off at the end: the decoder's own reading of it.
            LUMARET_MAP_STOP;
            char16_t units[2];
            const text::detail::SequenceStep step =
                text::detail::DecodeOneSequence(in + i, left, units);
            if (step.units != 0) { // cannot happen: the cases above take every whole sequence
                std::memcpy(o, in + i, step.bytes);
                o += step.bytes;
            } else {
                if (!lossy)
                    return {i, static_cast<std::size_t>(o - out), lineFeeds, true, false};
                PutEntry(o, Lookup(table, 0xFFFD, kReplacementEntry));
            }
            i += step.bytes;
        }
    }
#undef LUMARET_MAP_STOP
    return {i, static_cast<std::size_t>(o - out), lineFeeds, false, false};
}

/// The length of the well-formed character at in[0, left) when it is not in the set; 0 when
/// it is, or when the bytes there are ill-formed or cut off.
[[gnu::always_inline]] inline std::size_t CharacterOutsideSet(const CodePointSetTable &table,
                                                              const unsigned char *in,
                                                              std::size_t left) noexcept {
    const auto inSet = [&](std::uint32_t cp) {
        return (table.bits[cp >> 6] >> (cp & 63) & 1) != 0;
    };
    const std::uint32_t b0 = in[0];
    if (b0 < 0x80)
        return inSet(b0) ? 0 : 1;
    if (b0 >= 0xC2 && b0 <= 0xDF && left >= 2 && (in[1] & 0xC0) == 0x80)
        return inSet((b0 & 0x1F) << 6 | (in[1] & 0x3F)) ? 0 : 2;
    if (b0 >= 0xE0 && b0 <= 0xEF && left >= 3 && (in[1] & 0xC0) == 0x80 && (in[2] & 0xC0) == 0x80) {
        const std::uint32_t cp = (b0 & 0x0F) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
        return cp < 0x800 || (cp & 0xF800) == 0xD800 || inSet(cp) ? 0 : 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && left >= 4 && !table.beyondBmp) {
        const std::uint32_t b1 = in[1];
        const bool leadOk = b0 == 0xF0 ? b1 >= 0x90 : b0 == 0xF4 ? b1 <= 0x8F : true;
        if (leadOk && (b1 & 0xC0) == 0x80 && (in[2] & 0xC0) == 0x80 && (in[3] & 0xC0) == 0x80)
            return 4;
    }
    return 0;
}

} // namespace
} // namespace lumaret::cliio
