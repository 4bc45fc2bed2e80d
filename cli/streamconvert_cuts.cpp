// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/streamconvert_cuts_p.h"

#include <algorithm>
#include <cstring>

namespace lumaret::cliio::detail {

/// Offset just past the last line break in data (0 when there is none).
std::size_t EndOfLastLine(const unsigned char *data, std::size_t size, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        const void *lf = memrchr(data, '\n', size);
        return lf == nullptr
                   ? 0
                   : static_cast<std::size_t>(static_cast<const unsigned char *>(lf) - data) + 1;
    }
    // In UTF-16 the 0x0A byte of an LF unit sits at an even offset (LE) or odd offset (BE),
    // with a zero byte beside it.
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    std::size_t limit = size & ~std::size_t(1);
    while (limit > 0) {
        const void *hit = memrchr(data, '\n', limit);
        if (hit == nullptr)
            return 0;
        const auto at = static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - data);
        const std::size_t unit = at & ~std::size_t(1);
        const bool placed = bigEndian ? (at & 1) == 1 : (at & 1) == 0;
        if (placed && data[bigEndian ? unit : unit + 1] == 0)
            return unit + 2;
        limit = at;
    }
    return 0;
}

/// Offset of the first LF unit in data[from, to), or `to`.
std::size_t FindLineBreak(const unsigned char *data, std::size_t from, std::size_t to,
                          TextEncoding encoding) {
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    while (from < to) {
        const void *hit = std::memchr(data + from, '\n', to - from);
        if (hit == nullptr)
            return to;
        const auto at = static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - data);
        if (encoding == TextEncoding::Utf8)
            return at;
        // UTF-16 units start at even offsets; the LF unit is 0A 00 or 00 0A.
        const std::size_t unit = at & ~std::size_t(1);
        const bool placed = bigEndian ? (at & 1) == 1 : (at & 1) == 0;
        if (placed && unit + 1 < to && data[bigEndian ? unit : unit + 1] == 0)
            return unit;
        from = at + 1;
    }
    return to;
}

/// The UTF-16 code unit at data[at].
char16_t UnitAt(const unsigned char *data, std::size_t at, bool bigEndian) noexcept {
    return static_cast<char16_t>(bigEndian ? data[at] << 8 | data[at + 1]
                                           : data[at + 1] << 8 | data[at]);
}

/// True when text may be cut just before data[at] without changing how it decodes or
/// converts: not inside a character (a UTF-8 sequence, a surrogate pair) and not inside a
/// CR LF. Needs the unit at `at` and up to three bytes before it (`from` is the first byte
/// there is, itself a place to cut).
bool IsCutPoint(const unsigned char *data, std::size_t from, std::size_t at,
                TextEncoding encoding) {
    if (at <= from)
        return true;
    if (encoding == TextEncoding::Utf8) {
        const auto continuation = [&](std::size_t k) { return (data[k] & 0xC0) == 0x80; };
        if (data[at - 1] == '\r' && data[at] == '\n')
            return false;
        // A continuation byte after three others can belong to no sequence that began earlier.
        return !continuation(at) || (at >= from + 3 && continuation(at - 1) &&
                                     continuation(at - 2) && continuation(at - 3));
    }
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    const char16_t before = UnitAt(data, at - 2, bigEndian), here = UnitAt(data, at, bigEndian);
    if (before == u'\r' && here == u'\n')
        return false;
    return !(before >= 0xD800 && before <= 0xDBFF && here >= 0xDC00 && here <= 0xDFFF);
}

/// The first cut point at or after `at` (in steps of a unit), or `have` when the data ends
/// first: the end of the text is always one. So is the place of a part of a unit, which can
/// only be the file's odd last byte: its piece's decoding reports it.
std::size_t NextCutPoint(const unsigned char *data, std::size_t from, std::size_t at,
                         std::size_t have, TextEncoding encoding) {
    const std::size_t unit = encoding == TextEncoding::Utf8 ? 1 : 2;
    for (; at < have; at += unit)
        if (at + unit > have || IsCutPoint(data, from, at, encoding))
            return at;
    return have;
}

bool IsSurrogate(char32_t c) noexcept {
    return c >= 0xD800 && c <= 0xDFFF;
}

/// The character that begins at data[at] and ends by `to`, when it is a valid one of the
/// Basic Multilingual Plane, as its UTF-16 unit, and its length; {0, 0} otherwise.
std::pair<char16_t, std::size_t> CharacterAt(const unsigned char *data, std::size_t at,
                                             std::size_t to, TextEncoding encoding) noexcept {
    if (encoding != TextEncoding::Utf8) {
        if (at + 2 > to)
            return {0, 0};
        const char16_t unit = UnitAt(data, at, encoding == TextEncoding::Utf16BE);
        return IsSurrogate(unit) ? std::pair<char16_t, std::size_t>{0, 0}
                                 : std::pair<char16_t, std::size_t>{unit, 2};
    }
    if (at >= to)
        return {0, 0};
    const unsigned lead = data[at];
    const auto continuation = [&](std::size_t k) {
        return at + k < to && (data[at + k] & 0xC0) == 0x80;
    };
    if (lead < 0x80)
        return {static_cast<char16_t>(lead), 1};
    if (lead >= 0xC2 && lead < 0xE0 && continuation(1))
        return {static_cast<char16_t>((lead & 0x1F) << 6 | (data[at + 1] & 0x3F)), 2};
    if (lead >= 0xE0 && lead < 0xF0 && continuation(1) && continuation(2)) {
        const char32_t c = (lead & 0x0F) << 12 | (data[at + 1] & 0x3F) << 6 | (data[at + 2] & 0x3F);
        if (c >= 0x800 && !IsSurrogate(c))
            return {static_cast<char16_t>(c), 3};
    }
    return {0, 0};
}

/// True when the converter may cut the text just before data[at]: a whole character of the
/// Basic Multilingual Plane ends there and another begins, and the converter's test allows
/// it. Looks at data[from, to) only, so that every reader of the same bytes agrees.
bool MayCutAt(const unsigned char *data, std::size_t from, std::size_t at, std::size_t to,
              TextEncoding encoding, CutTest mayCut) noexcept {
    // Never beside a break: after a lone CR a line's rest converts as a line of its own.
    const auto allowed = [mayCut](char16_t before, char16_t after) {
        return before != u'\r' && before != u'\n' && after != u'\r' && after != u'\n' &&
               mayCut(before, after);
    };
    const auto [after, afterLength] = CharacterAt(data, at, to, encoding);
    if (afterLength == 0)
        return false;
    if (encoding == TextEncoding::Utf8 && at > from && data[at - 1] < 0x80)
        return allowed(static_cast<char16_t>(data[at - 1]), after); // most text
    const std::size_t longest = encoding == TextEncoding::Utf8 ? 3 : 2;
    for (std::size_t length = encoding == TextEncoding::Utf8 ? 1 : 2;
         length <= longest && length <= at - from; ++length) {
        const auto [before, beforeLength] = CharacterAt(data, at - length, at, encoding);
        if (beforeLength == length)
            return allowed(before, after);
        if (encoding != TextEncoding::Utf8)
            break;
    }
    return false;
}

/// The first place in [at, to] (steps of a unit from `at`, at > 0) where a piece of text
/// begins: just after a line break, or where the converter may cut. kNoPieceStart if none.
/// A cut at a place p is judged from data[p - 3, p + kCutLookAhead), within [0, end).
std::size_t NextPieceStart(const unsigned char *data, std::size_t at, std::size_t to,
                           std::size_t end, TextEncoding encoding, CutTest mayCut) {
    const std::size_t unit = encoding == TextEncoding::Utf8 ? 1 : 2;
    const std::size_t lf = FindLineBreak(data, at - unit, std::min(to, end), encoding);
    const std::size_t afterBreak = lf < std::min(to, end) ? lf + unit : kNoPieceStart;
    if (mayCut != nullptr)
        for (std::size_t b = at; b <= to && b < afterBreak; b += unit)
            if (MayCutAt(data, 0, b, end, encoding, mayCut))
                return b;
    return afterBreak;
}

bool FollowsLineBreak(const unsigned char *data, std::size_t at, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return at >= 1 && data[at - 1] == '\n';
    return at >= 2 && UnitAt(data, at - 2, encoding == TextEncoding::Utf16BE) == u'\n';
}

} // namespace lumaret::cliio::detail
