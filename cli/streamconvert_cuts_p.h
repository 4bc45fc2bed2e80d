// SPDX-License-Identifier: GPL-3.0-or-later
// Where text may be cut: line breaks, character boundaries, and the places where a pair's
// converter allows a cut, found in the raw bytes of UTF-8 or UTF-16.
#pragma once

#include "text/codec.h"

#include <cstddef>
#include <utility>

namespace lumaret::cliio::detail {

using text::TextEncoding;

/// Where a pair's converter may cut a line (see LineConverter::mayCut).
using CutTest = bool (*)(char16_t before, char16_t after) noexcept;

/// Offset just past the last line break in data (0 when there is none).
std::size_t EndOfLastLine(const unsigned char *data, std::size_t size, TextEncoding encoding);

/// Offset of the first LF unit in data[from, to), or `to`.
std::size_t FindLineBreak(const unsigned char *data, std::size_t from, std::size_t to,
                          TextEncoding encoding);

/// The UTF-16 code unit at data[at].
char16_t UnitAt(const unsigned char *data, std::size_t at, bool bigEndian) noexcept;

/// True when text may be cut just before data[at] without changing how it decodes or
/// converts: not inside a character (a UTF-8 sequence, a surrogate pair) and not inside a
/// CR LF. Needs the unit at `at` and up to three bytes before it (`from` is the first byte
/// there is, itself a place to cut).
bool IsCutPoint(const unsigned char *data, std::size_t from, std::size_t at, TextEncoding encoding);

/// The first cut point at or after `at` (in steps of a unit), or `have` when the data ends
/// first: the end of the text is always one. So is the place of a part of a unit, which can
/// only be the file's odd last byte: its piece's decoding reports it.
std::size_t NextCutPoint(const unsigned char *data, std::size_t from, std::size_t at,
                         std::size_t have, TextEncoding encoding);

bool IsSurrogate(char32_t c) noexcept;

/// The character that begins at data[at] and ends by `to`, when it is a valid one of the
/// Basic Multilingual Plane, as its UTF-16 unit, and its length; {0, 0} otherwise.
std::pair<char16_t, std::size_t> CharacterAt(const unsigned char *data, std::size_t at,
                                             std::size_t to, TextEncoding encoding) noexcept;

/// True when the converter may cut the text just before data[at]: a whole character of the
/// Basic Multilingual Plane ends there and another begins, and the converter's test allows
/// it. Looks at data[from, to) only, so that every reader of the same bytes agrees.
bool MayCutAt(const unsigned char *data, std::size_t from, std::size_t at, std::size_t to,
              TextEncoding encoding, CutTest mayCut) noexcept;

constexpr std::size_t kNoPieceStart = static_cast<std::size_t>(-1);

// Bytes after a place that decide whether the converter may cut there.
constexpr std::size_t kCutLookAhead = 4;

/// The first place in [at, to] (steps of a unit from `at`, at > 0) where a piece of text
/// begins: just after a line break, or where the converter may cut. kNoPieceStart if none.
/// A cut at a place p is judged from data[p - 3, p + kCutLookAhead), within [0, end).
std::size_t NextPieceStart(const unsigned char *data, std::size_t at, std::size_t to,
                           std::size_t end, TextEncoding encoding, CutTest mayCut);

bool FollowsLineBreak(const unsigned char *data, std::size_t at, TextEncoding encoding);

} // namespace lumaret::cliio::detail
