// SPDX-License-Identifier: GPL-3.0-or-later
// Latin and Kavro to Tifinagh, and Latin to Kavro, straight on UTF-8: the same rules as
// to_tifinagh.cpp and to_latin.cpp, read from the same indexes, with each character's UTF-8
// output taken from a table made from them. A line with anything the table does not cover is
// left to the caller, who converts it through UTF-16.
#include "engine/careful_p.h"
#include "engine/utf16.h"

#include <array>
#include <cstring>
#include <iterator>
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

// A table entry: the UTF-8 bytes of what a character becomes (first byte lowest), its Kind, and
// the number of bytes.
constexpr std::uint32_t kKindShift = 24, kKindMask = 0xFu << kKindShift, kLengthShift = 28;

constexpr Kind KindOf(std::uint32_t entry) {
    return static_cast<Kind>((entry & kKindMask) >> kKindShift);
}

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

// The pairs converted here.
enum class Pair { LatinTifinagh, KavroTifinagh, LatinKavro };

/// How a run of ASCII is converted sixteen bytes at a time: the neutral vowel's test done on
/// all of them at once, then each byte's entry written without a branch.
struct AsciiBlocks {
    bool usable = false;
    /// No byte but CR, LF and the stops (which end a block) needs more than its entry.
    bool plain = false;
    /// Up to two more bytes that end a block, as CR and LF do (in the extended sets the @ of a
    /// mail address), 0xFF for none.
    std::uint8_t stops[2] = {0xFF, 0xFF};
    /// By byte, the entry with the neutral vowel written and with an address's ':' and w as
    /// plain letters (the block looks at what follows them itself); from 128 on, the same
    /// bytes' entries with nothing written, for a neutral vowel between unequal neighbours.
    std::array<std::uint32_t, 256> entries{};
    /// The bytes that are the neutral vowel (e, E), 0xFF for none.
    std::uint8_t vowels[2] = {0xFF, 0xFF};
    /// The neighbours are compared as the extended sets fold them: the capitals A to Z as
    /// small letters, but for up to eight (the Kavro capitals).
    bool foldCapitals = false;
    std::uint8_t keptCapitals[8] = {};
    unsigned keptCount = 0;
};

/// For each code point below `entries.size()`, what it becomes; beyond, every code point stays
/// as it is. The extended sets compare neighbours through `fold`.
struct Utf8Table {
    std::vector<std::uint32_t> entries;
    const UnitMap *fold = nullptr;
    AsciiBlocks blocks;
};

// The block form of a table's ASCII entries, where the fold and the vowels allow it.
AsciiBlocks BlocksOf(const std::vector<std::uint32_t> &entries, const UnitMap *fold) {
    AsciiBlocks blocks;
    std::size_t vowels = 0, stops = 0;
    for (std::uint32_t c = 0; c < 128; ++c) {
        std::uint32_t entry = entries[c];
        const Kind kind = KindOf(entry);
        if (kind == kNeutralVowel) {
            if (vowels == 2)
                return {};
            blocks.vowels[vowels++] = static_cast<std::uint8_t>(c);
        }
        if (kind == kNeutralVowel || kind == kLookAhead)
            entry &= ~kKindMask;
        blocks.entries[c] = entry;
        blocks.entries[128 + c] = entry & ((1u << kLengthShift) - 1);
        if (fold) {
            const char16_t f = (*fold)[c];
            const bool capital = c >= u'A' && c <= u'Z';
            if (f != c && !(capital && f == c + 0x20))
                return {}; // a fold that the block cannot make
            if (capital && f == c) {
                if (blocks.keptCount == std::size(blocks.keptCapitals))
                    return {};
                blocks.keptCapitals[blocks.keptCount++] = static_cast<std::uint8_t>(c);
            }
        }
    }
    blocks.foldCapitals = fold != nullptr;
    blocks.plain = true;
    for (std::uint32_t c = 0; c < 128; ++c) {
        if (c == u'\n' || c == u'\r' || KindOf(blocks.entries[c]) == kPlain)
            continue;
        if (stops < 2)
            blocks.stops[stops++] = static_cast<std::uint8_t>(c);
        else
            blocks.plain = false;
    }
    blocks.usable = true;
    return blocks;
}

// What Latin to Kavro writes for c: its Kavro letter or standard letter, or a variant's two
// units; as an entry, or 0 where its UTF-8 bytes do not fit in one.
template <LetterSet Letters> std::uint32_t KavroEntryOf(std::uint32_t c) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const char16_t v = Extended ? Ext(Letters).latinKavro.full[c] : Idx().latinKavro[c];
    if (v != 0 || c == 0)
        return BytesOf(v);
    const std::uint16_t row = Extended ? Ext(Letters).variantRow[c] : Idx().variantRow[c];
    if (row == 0)
        return 0;
    const std::u16string_view standard = Extended ? ExtendedLatinVariantPairs()[row - 1].Standard
                                                  : LatinVariantPairs()[row - 1].Standard;
    std::uint32_t bytes = 0, length = 0;
    for (const char16_t unit : standard) {
        const std::uint32_t entry = BytesOf(unit);
        const std::uint32_t n = entry >> kLengthShift;
        if (length + n > 3)
            return 0;
        bytes |= (entry & 0xFFFFFF) << (8 * length);
        length += n;
    }
    return bytes | length << kLengthShift;
}

template <Pair P, LetterSet Letters> Utf8Table BuildTable() {
    constexpr bool Extended = Letters != LetterSet::Classic;
    constexpr bool Kavro = P == Pair::KavroTifinagh;
    const ExtendedIndexes *x = Extended ? &Ext(Letters) : nullptr;
    const UnitMap *map = P == Pair::LatinKavro ? nullptr
                         : !Extended
                             ? (Kavro ? &Idx().kavroTifinagh.Get() : &Idx().latinTifinagh.Get())
                         : Kavro ? &x->kavroTifinagh.full
                                 : &x->latinTifinagh.full;
    constexpr std::uint32_t kCare = std::uint32_t{kCareMark | kCareAlways} << 16;
    std::vector<std::uint32_t> entries(kUnits);
    std::size_t last = 0x7FF; // the one and two byte characters are always looked up
    for (std::uint32_t c = 0; c < kUnits; ++c) {
        Kind kind = kPlain;
        std::uint32_t entry;
        if (P == Pair::LatinKavro) {
            entry = KavroEntryOf<Letters>(c);
            if (entry == 0 && !IsSurrogate(c))
                kind = kLeave;
        } else {
            const char16_t v = (*map)[c];
            kind = v == kRuleE ? kNeutralVowel : v == kRuleTc ? kTc : v == kRuleDz ? kDz : kPlain;
            entry = BytesOf(kind == kNeutralVowel ? kYey
                            : kind == kTc         ? 0x2D5B
                            : kind == kDz         ? 0x2D63
                            : v == 0              ? c
                                                  : v);
        }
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
    // Only the neutral vowel compares neighbours, through the fold.
    const UnitMap *fold = !Extended || P == Pair::LatinKavro ? nullptr
                          : Kavro                            ? &x->kavroFold
                                                             : &x->latinFold;
    AsciiBlocks blocks = BlocksOf(entries, fold);
    return {std::move(entries), fold, blocks};
}

template <Pair P, LetterSet Letters> const Utf8Table &TableFor() {
    static const Utf8Table table = BuildTable<P, Letters>();
    return table;
}

[[gnu::always_inline]] inline void Put(unsigned char *&o, std::uint32_t entry) {
    std::memcpy(o, &entry, 4); // the fourth byte is overwritten by what follows, or spare room
    o += entry >> kLengthShift;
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

// A vector of W bytes (an alias template cannot carry the size itself).
template <unsigned W> struct VectorOf;
template <> struct VectorOf<16> { using Type = std::int8_t __attribute__((vector_size(16))); };
template <> struct VectorOf<8> { using Type = std::int8_t __attribute__((vector_size(8))); };
template <> struct VectorOf<4> { using Type = std::int8_t __attribute__((vector_size(4))); };
template <unsigned W> using Bytes = typename VectorOf<W>::Type;

template <unsigned W> inline Bytes<W> Load(const unsigned char *p) {
    Bytes<W> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// A vector of one byte: clang 14 fails on a vector compared with a scalar.
template <unsigned W> inline Bytes<W> All(int b) {
    return Bytes<W>{} + static_cast<std::int8_t>(b);
}
template <unsigned W> inline bool Any(Bytes<W> v) {
    std::uint64_t lanes[2] = {};
    std::memcpy(lanes, &v, sizeof v);
    return (lanes[0] | lanes[1]) != 0;
}

/// Where a block must stop, of sixteen bytes: the offset of the first one that is no ASCII, a
/// CR, an LF or one of the stops, or 16 for none.
template <bool Extended> inline unsigned FirstStop(const AsciiBlocks &blocks, Bytes<16> v) {
    Bytes<16> stop = v | (v == All<16>('\n')) | (v == All<16>('\r'));
    // The extended sets have one stop (the @ of a mail address); the classic ones have none.
    if (Extended && blocks.stops[1] == 0xFF)
        stop |= v == All<16>(blocks.stops[0]);
    else if (blocks.stops[0] != 0xFF)
        stop |= (v == All<16>(blocks.stops[0])) | (v == All<16>(blocks.stops[1]));
    std::uint64_t lanes[2];
    std::memcpy(lanes, &stop, sizeof lanes);
    const std::uint64_t low = lanes[0] & 0x8080808080808080u, high = lanes[1] & 0x8080808080808080u;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (low)
        return static_cast<unsigned>(__builtin_ctzll(low)) / 8;
    if (high)
        return 8 + static_cast<unsigned>(__builtin_ctzll(high)) / 8;
    return 16;
#else
    for (unsigned k = 0; k < 16; ++k)
        if (stop[k] < 0)
            return k;
    return 16;
#endif
}

/// The offset of the first ASCII byte of sixteen after the first, or 16 for none.
inline unsigned NextAscii(Bytes<16> v) {
    std::uint64_t lanes[2];
    std::memcpy(lanes, &v, sizeof lanes);
    const std::uint64_t low = ~lanes[0] & 0x8080808080808000u,
                        high = ~lanes[1] & 0x8080808080808080u;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (low)
        return static_cast<unsigned>(__builtin_ctzll(low)) / 8;
    if (high)
        return 8 + static_cast<unsigned>(__builtin_ctzll(high)) / 8;
    return 16;
#else
    for (unsigned k = 1; k < 16; ++k)
        if (v[k] >= 0)
            return k;
    return 16;
#endif
}

/// Where byte k of eight copied into a 64-bit integer stands in it.
constexpr unsigned ShiftOfByte(unsigned k) {
    return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 8 * k : 8 * (7 - k);
}

/// Converts the W ASCII bytes at in, none of them a CR or an LF, into o; false, with o where it
/// was, when one of them needs the way of one character at a time. The neighbours in[-1] and
/// in[W] are read: without a fold they may be of any kind (a byte of a longer character is no
/// ASCII byte, as the unit it stands for is no ASCII unit); with one, they must be ASCII.
template <unsigned W, bool Extended>
[[gnu::always_inline]] inline bool ConvertBlock(const AsciiBlocks &blocks, const unsigned char *in,
                                                unsigned char *&o) {
    using V = Bytes<W>;
    const V v = Load<W>(in), next = Load<W>(in + 1);
    V p = Load<W>(in - 1), n = next;
    // The units before the line's first character and after its last are U+0000.
    auto breaksAsZero = [](V x) { return x & ~((x == All<W>('\n')) | (x == All<W>('\r'))); };
    p = breaksAsZero(p);
    n = breaksAsZero(n);
    V same = p == n;
    if (Extended && blocks.foldCapitals) {
        // Folded alike: the same byte, or a letter and its capital (unless the capital is kept).
        const V small = p | All<W>(0x20);
        V cased = ((p ^ n) == All<W>(0x20)) & (small >= All<W>('a')) & (small <= All<W>('z'));
        for (unsigned k = 0; k < blocks.keptCount; ++k)
            cased &=
                ~((p == All<W>(blocks.keptCapitals[k])) | (n == All<W>(blocks.keptCapitals[k])));
        same |= cased;
    }
    const V vowel = (v == All<W>(blocks.vowels[0])) | (v == All<W>(blocks.vowels[1]));
    if (Extended) {
        // ":/" and "w." are where an address may begin, which the careful way keeps: each byte's
        // follower that would begin one (a NUL where none would, which at worst sends a block
        // of NULs the slower way).
        const V x = v | All<W>(0x20);
        const V begins = ((x == All<W>('w')) & All<W>('.')) | ((x == All<W>(':')) & All<W>('/'));
        if (Any<W>(begins == next))
            return false;
    }
    const V index = v | (vowel & ~same & All<W>(0x80));
    unsigned char bytes[W];
    std::memcpy(bytes, &index, sizeof bytes);
    if (blocks.plain) {
        unsigned char *w = o; // not o itself, which the bytes written might alias
        // Eight entries read before any is written (a byte written may alias the table, which
        // would then be read again after each), their indexes taken from a register.
        constexpr unsigned kRun = W < 8 ? W : 8;
        for (unsigned from = 0; from < W; from += kRun) {
            std::uint64_t lanes = 0;
            std::memcpy(&lanes, bytes + from, kRun);
            std::uint32_t entries[kRun];
            for (unsigned k = 0; k < kRun; ++k)
                entries[k] = blocks.entries[lanes >> ShiftOfByte(k) & 0xFF];
            for (std::uint32_t entry : entries)
                Put(w, entry);
        }
        o = w;
        return true;
    }
    std::uint32_t kinds = 0, entries[W];
    unsigned char *w = o;
    for (unsigned k = 0; k < W; ++k)
        kinds |= entries[k] = blocks.entries[bytes[k]];
    for (std::uint32_t entry : entries)
        Put(w, entry);
    if (kinds & kKindMask)
        return false; // a character the block does not know
    o = w;
    return true;
}

template <Pair P, LetterSet Letters>
Utf8Converted ConvertUtf8(const unsigned char *in, std::size_t size, unsigned char *out) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const Utf8Table &table = TableFor<P, Letters>();
    const std::uint32_t *const entries = table.entries.data();
    const std::size_t limit = table.entries.size();
    const UnitMap *fold = table.fold; // none in the classic set, tested as Extended && fold
    const AsciiBlocks &blocks = table.blocks;
    auto same = [fold](std::uint32_t a, std::uint32_t b) {
        return Extended ? (*fold)[a] == (*fold)[b] : a == b;
    };
    unsigned char *o = out;
    std::size_t i = 0, lineFeeds = 0;
    std::size_t lineStart = 0;    // of the line being converted
    unsigned char *lineOut = out; // where its output begins
    std::uint32_t prev = 0;       // the unit before, as UTF-16 holds the line
    auto leave = [&] { return Utf8Converted{lineStart, std::size_t(lineOut - out), lineFeeds}; };
    std::size_t oneByOne = 0;           // up to here, a character at a time
    std::size_t stoppedAt = ~size_t{0}; // where a character of more bytes last stopped a block
    while (i < size) {
        if (i >= oneByOne && blocks.usable && i > 0 && i + 17 <= size) {
            // Sixteen, eight or four bytes at a time, up to a character of more than one byte or a
            // line break. With a fold the neighbours must be ASCII too, or fold to no ASCII.
            unsigned stop = FirstStop<Extended>(blocks, Load<16>(in + i));
            if (Extended && fold && in[i - 1] >= 0x80 && (*fold)[prev] < 0x80)
                stop = 0;
            auto fits = [&](unsigned width) {
                return stop > width ||
                       (stop == width && (!Extended || !fold || in[i + width] < 0x80 ||
                                          (*fold)[NextUnit(in, i + width, size)] >= 0x80));
            };
            const unsigned width = fits(16) ? 16 : fits(8) ? 8 : fits(4) ? 4 : 0;
            const bool done = width == 16 ? ConvertBlock<16, Extended>(blocks, in + i, o)
                              : width == 8
                                  ? ConvertBlock<8, Extended>(blocks, in + i, o)
                                  : width == 4 && ConvertBlock<4, Extended>(blocks, in + i, o);
            if (done) {
                i += width;
                prev = in[i - 1];
                continue;
            }
            // Up to and through the character that stopped the block, or through the block;
            // from the second of two characters of more bytes, through those that follow up to
            // the next ASCII.
            if (width != 0 || stop != 0) {
                oneByOne = i + (width != 0 ? width : stop + 1);
            } else {
                oneByOne = i + (i - stoppedAt <= 4 ? NextAscii(Load<16>(in + i)) : 1);
                stoppedAt = i;
            }
        }
        // One character.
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
            if ((high < limit && KindOf(entries[high]) == kLeave) ||
                (low < limit && KindOf(entries[low]) == kLeave))
                return leave();
            std::memcpy(o, in + i, 4);
            o += 4;
            i += 4;
            prev = low;
            continue;
        }
        switch (KindOf(entry)) {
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
            oneByOne = 0; // the blocks again from a new line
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
            oneByOne = 0; // the blocks again from a new line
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

template <Pair P>
Utf8Converted ConvertUtf8In(LetterSet letters, const unsigned char *in, std::size_t size,
                            unsigned char *out) {
    return Utf8LineWriterFor(P == Pair::KavroTifinagh ? ScriptKind::skKavro : ScriptKind::skLatin,
                             P == Pair::LatinKavro ? ScriptKind::skKavro : ScriptKind::skTifinagh,
                             letters)(in, size, out);
}

} // namespace

std::size_t MaxUtf8ConvertedSize(std::size_t bytes) noexcept {
    return 3 * bytes + 1;
}

Utf8Converted LatinToTifinaghUtf8(const unsigned char *in, std::size_t size, unsigned char *out,
                                  LetterSet letters) {
    return ConvertUtf8In<Pair::LatinTifinagh>(letters, in, size, out);
}
Utf8Converted KavroToTifinaghUtf8(const unsigned char *in, std::size_t size, unsigned char *out,
                                  LetterSet letters) {
    return ConvertUtf8In<Pair::KavroTifinagh>(letters, in, size, out);
}
Utf8Converted LatinToKavroUtf8(const unsigned char *in, std::size_t size, unsigned char *out,
                               LetterSet letters) {
    return ConvertUtf8In<Pair::LatinKavro>(letters, in, size, out);
}

Utf8LineWriter Utf8LineWriterFor(ScriptKind source, ScriptKind target, LetterSet letters) noexcept {
    using enum ScriptKind;
    auto in = [letters]<Pair P>() -> Utf8LineWriter {
        switch (letters) {
        case LetterSet::Extended:
            return ConvertUtf8<P, LetterSet::Extended>;
        case LetterSet::Kabyle:
            return ConvertUtf8<P, LetterSet::Kabyle>;
        default:
            return ConvertUtf8<P, LetterSet::Classic>;
        }
    };
    if (source == skLatin && target == skTifinagh)
        return in.template operator()<Pair::LatinTifinagh>();
    if (source == skKavro && target == skTifinagh)
        return in.template operator()<Pair::KavroTifinagh>();
    if (source == skLatin && target == skKavro)
        return in.template operator()<Pair::LatinKavro>();
    return nullptr;
}

} // namespace lumaret::engine
