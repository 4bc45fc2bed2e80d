// SPDX-License-Identifier: GPL-3.0-or-later
// Latin and Kavro to Tifinagh straight on UTF-8: the same rules as to_tifinagh.cpp, read from the
// same indexes, with each character's UTF-8 output taken from a table made from them. A line
// with anything the table does not cover is left to the caller, who converts it through UTF-16.
#include "engine/careful_p.h"
#include "engine/utf16.h"

#include <cstring>
#include <vector>

namespace lumaret::engine {
using namespace detail;
namespace {

// What a character needs beyond writing its table entry's bytes.
enum Kind : std::uint32_t {
    kPlain = 0,
    kNeutralVowel = 1, // e: written when the units on either side are the same
    kTc = 2,           // č: its yash, after a yat unless the unit before is the same č
    kDz = 3,           // ž: its yaz, after a yad unless the unit before is the same ž
    kLineFeed = 4,
    kCarriageReturn = 5, // a line break before an LF, else a line left to the caller
    kLeave = 6,          // the line is left to the caller (the careful way of the extended sets)
    kLookAhead = 7,      // ':' and w, W in the extended sets: an address may begin around them
};

constexpr std::uint32_t kLengthShift = 24, kKindShift = 28;

/// A BMP unit as a table entry: its UTF-8 bytes (first byte lowest) and their number.
constexpr std::uint32_t BytesOf(std::uint32_t u) {
    if (u < 0x80)
        return u | 1u << kLengthShift;
    if (u < 0x800)
        return (0xC0 | u >> 6) | (0x80 | (u & 0x3F)) << 8 | 2u << kLengthShift;
    return (0xE0 | u >> 12) | (0x80 | (u >> 6 & 0x3F)) << 8 | (0x80 | (u & 0x3F)) << 16 |
           3u << kLengthShift;
}

constexpr std::uint32_t kYat = BytesOf(0x2D5C), kYad = BytesOf(0x2D37);

/// For each code point below `entries.size()`, what it becomes; beyond, every code point stays
/// as it is. The extended sets compare neighbours through `fold`.
struct Utf8Table {
    std::vector<std::uint32_t> entries;
    const UnitMap *fold = nullptr;
};

template <bool Kavro, LetterSet Letters> Utf8Table BuildTable() {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const ExtendedIndexes *x = Extended ? &Ext(Letters) : nullptr;
    const UnitMap &map = !Extended ? (Kavro ? Idx().kavroTifinagh.Get() : Idx().latinTifinagh.Get())
                         : Kavro   ? x->kavroTifinagh.full
                                   : x->latinTifinagh.full;
    constexpr std::uint32_t kCare = std::uint32_t{kCareMark | kCareAlways} << 16;
    std::vector<std::uint32_t> entries(kUnits);
    std::size_t last = 0x7FF; // the one and two byte characters are always looked up
    for (std::uint32_t c = 0; c < kUnits; ++c) {
        const char16_t v = map[c];
        Kind kind = v == kRuleE ? kNeutralVowel : v == kRuleTc ? kTc : v == kRuleDz ? kDz : kPlain;
        const std::uint32_t out = kind == kNeutralVowel ? kYey
                                  : kind == kTc         ? 0x2D5B
                                  : kind == kDz         ? 0x2D63
                                  : v == 0              ? c
                                                        : v;
        std::uint32_t entry = BytesOf(out);
        if (c == u'\n')
            kind = kLineFeed;
        else if (c == u'\r')
            kind = kCarriageReturn;
        else if (Extended && (x->flags[c] & kCare))
            kind = kLeave;
        else if (Extended && (c == u':' || c == u'w' || c == u'W'))
            kind = kLookAhead;
        // A character never writes more than three bytes for each of its own, which bounds the
        // room a caller gives; one that would is left to the careful way.
        const std::uint32_t own = BytesOf(c) >> kLengthShift;
        const std::uint32_t most = (entry >> kLengthShift) + (kind == kTc || kind == kDz ? 3 : 0);
        if (most > 3 * own && !IsSurrogate(c))
            kind = kLeave;
        entry |= std::uint32_t{kind} << kKindShift;
        entries[c] = entry;
        if (entry != (BytesOf(c) | std::uint32_t{kPlain} << kKindShift) && c > last)
            last = c;
    }
    entries.resize(last + 1);
    return {std::move(entries), Extended ? (Kavro ? &x->kavroFold : &x->latinFold) : nullptr};
}

template <bool Kavro, LetterSet Letters> const Utf8Table &TableFor() {
    static const Utf8Table table = BuildTable<Kavro, Letters>();
    return table;
}

[[gnu::always_inline]] inline void Put(unsigned char *&o, std::uint32_t entry) {
    std::memcpy(o, &entry, 4); // the fourth byte is overwritten by what follows, or spare room
    o += entry >> kLengthShift & 7;
}

/// The first UTF-16 unit of the character at in[i, size), as the converter on UTF-16 would see
/// it after the unit before: U+0000 at the end of the line. Not checked: an ill-formed sequence
/// leaves its line to the caller anyway.
inline std::uint32_t NextUnit(const unsigned char *in, std::size_t i, std::size_t size) {
    if (i >= size)
        return 0;
    const std::uint32_t b0 = in[i];
    if (b0 < 0x80) {
        if (b0 == '\n' || (b0 == '\r' && i + 1 < size && in[i + 1] == '\n'))
            return 0;
        return b0;
    }
    const std::uint32_t b1 = i + 1 < size ? in[i + 1] & 0x3Fu : 0;
    if (b0 < 0xE0)
        return (b0 & 0x1F) << 6 | b1;
    const std::uint32_t b2 = i + 2 < size ? in[i + 2] & 0x3Fu : 0;
    if (b0 < 0xF0)
        return (b0 & 0x0F) << 12 | b1 << 6 | b2;
    return HighSurrogateOf((b0 & 0x07) << 18 | b1 << 12 | b2 << 6);
}

template <bool Kavro, LetterSet Letters>
Utf8Converted ToTifinaghUtf8(const unsigned char *in, std::size_t size, unsigned char *out) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const Utf8Table &table = TableFor<Kavro, Letters>();
    const std::uint32_t *const entries = table.entries.data();
    const std::size_t limit = table.entries.size();
    const UnitMap *fold = table.fold;
    auto same = [fold](std::uint32_t a, std::uint32_t b) {
        return Extended ? (*fold)[a] == (*fold)[b] : a == b;
    };
    unsigned char *o = out;
    std::size_t i = 0, lineFeeds = 0;
    std::size_t lineStart = 0;    // of the line being converted
    unsigned char *lineOut = out; // where its output begins
    std::uint32_t prev = 0;       // the unit before, as UTF-16 holds the line
    auto leave = [&] { return Utf8Converted{lineStart, std::size_t(lineOut - out), lineFeeds}; };
    while (i < size) {
        const std::uint32_t b0 = in[i];
        std::uint32_t cp, n, entry;
        if (b0 < 0x80) {
            cp = b0;
            n = 1;
            entry = entries[cp];
        } else if (b0 < 0xE0) {
            if (b0 < 0xC2 || i + 1 >= size || (in[i + 1] & 0xC0) != 0x80)
                return leave();
            cp = (b0 & 0x1F) << 6 | (in[i + 1] & 0x3Fu);
            n = 2;
            entry = entries[cp];
        } else if (b0 < 0xF0) {
            if (i + 2 >= size || (in[i + 1] & 0xC0) != 0x80 || (in[i + 2] & 0xC0) != 0x80)
                return leave();
            cp = (b0 & 0x0F) << 12 | (in[i + 1] & 0x3Fu) << 6 | (in[i + 2] & 0x3Fu);
            if (cp < 0x800 || IsSurrogate(cp))
                return leave();
            n = 3;
            entry = cp < limit ? entries[cp]
                               : b0 | std::uint32_t{in[i + 1]} << 8 |
                                     std::uint32_t{in[i + 2]} << 16 | 3u << kLengthShift;
        } else {
            // Beyond the BMP: copied, and two units to the rules around it.
            if (b0 > 0xF4 || i + 3 >= size || (in[i + 1] & 0xC0) != 0x80 ||
                (in[i + 2] & 0xC0) != 0x80 || (in[i + 3] & 0xC0) != 0x80)
                return leave();
            cp = (b0 & 0x07) << 18 | (in[i + 1] & 0x3Fu) << 12 | (in[i + 2] & 0x3Fu) << 6 |
                 (in[i + 3] & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return leave();
            const std::uint32_t high = HighSurrogateOf(cp), low = LowSurrogateOf(cp);
            if ((high < limit && entries[high] >> kKindShift == kLeave) ||
                (low < limit && entries[low] >> kKindShift == kLeave))
                return leave();
            std::memcpy(o, in + i, 4);
            o += 4;
            i += 4;
            prev = low;
            continue;
        }
        switch (entry >> kKindShift) {
        case kPlain:
            Put(o, entry);
            break;
        case kNeutralVowel:
            if (same(prev, NextUnit(in, i + n, size)))
                Put(o, entry);
            break;
        case kTc:
            if (prev != cp)
                Put(o, kYat);
            Put(o, entry);
            break;
        case kDz:
            if (!same(prev, cp))
                Put(o, kYad);
            Put(o, entry);
            break;
        case kLineFeed:
            *o++ = '\n';
            ++lineFeeds;
            lineStart = i + 1;
            lineOut = o;
            prev = 0;
            i = lineStart;
            continue;
        case kCarriageReturn:
            if (i + 1 >= size || in[i + 1] != '\n')
                return leave(); // a lone CR, which the whole-text pass treats as a break
            o[0] = '\r';
            o[1] = '\n';
            o += 2;
            ++lineFeeds;
            lineStart = i + 2;
            lineOut = o;
            prev = 0;
            i = lineStart;
            continue;
        case kLookAhead:
            // ":/" and "w." are where an address may begin, which the careful way keeps.
            if (i + 1 < size && in[i + 1] == (cp == u':' ? '/' : '.'))
                return leave();
            Put(o, entry);
            break;
        default:
            return leave();
        }
        prev = cp;
        i += n;
    }
    return {size, std::size_t(o - out), lineFeeds};
}

template <bool Kavro>
Utf8Converted ToTifinaghUtf8In(LetterSet letters, const unsigned char *in, std::size_t size,
                               unsigned char *out) {
    switch (letters) {
    case LetterSet::Extended:
        return ToTifinaghUtf8<Kavro, LetterSet::Extended>(in, size, out);
    case LetterSet::Kabyle:
        return ToTifinaghUtf8<Kavro, LetterSet::Kabyle>(in, size, out);
    default:
        return ToTifinaghUtf8<Kavro, LetterSet::Classic>(in, size, out);
    }
}

} // namespace

std::size_t MaxUtf8ConvertedSize(std::size_t bytes) noexcept {
    return 3 * bytes + 1;
}

Utf8Converted LatinToTifinaghUtf8(const unsigned char *in, std::size_t size, unsigned char *out,
                                  LetterSet letters) {
    return ToTifinaghUtf8In<false>(letters, in, size, out);
}
Utf8Converted KavroToTifinaghUtf8(const unsigned char *in, std::size_t size, unsigned char *out,
                                  LetterSet letters) {
    return ToTifinaghUtf8In<true>(letters, in, size, out);
}

Utf8LineWriter Utf8LineWriterFor(ScriptKind source, ScriptKind target, LetterSet letters) noexcept {
    using enum ScriptKind;
    if (target != skTifinagh || (source != skLatin && source != skKavro))
        return nullptr;
    const bool kavro = source == skKavro;
    switch (letters) {
    case LetterSet::Extended:
        return kavro ? ToTifinaghUtf8<true, LetterSet::Extended>
                     : ToTifinaghUtf8<false, LetterSet::Extended>;
    case LetterSet::Kabyle:
        return kavro ? ToTifinaghUtf8<true, LetterSet::Kabyle>
                     : ToTifinaghUtf8<false, LetterSet::Kabyle>;
    default:
        return kavro ? ToTifinaghUtf8<true, LetterSet::Classic>
                     : ToTifinaghUtf8<false, LetterSet::Classic>;
    }
}

} // namespace lumaret::engine
