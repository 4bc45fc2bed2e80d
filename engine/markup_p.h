// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: what the conversion around kept stretches and its loss report share.
#pragma once

#include "engine/convert.h"
#include "engine/utf16.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lumaret::engine::detail {

inline std::size_t CodePoints(std::u16string_view s) {
    return s.size() - static_cast<std::size_t>(std::count_if(
                          s.begin(), s.end(), [](char16_t c) { return IsLowSurrogate(c); }));
}

// A word that every converter copies as it is and no rule reads as a letter: a private-use
// character.
inline constexpr char16_t kStandIn = u'\uE000';

// A piece of text between kept stretches, with a stand-in word and a space on each side where a
// stretch stands there, so that the rules see the piece as they would see it between spaces (no
// space is added beside one the piece has: the converters that merge spaces would merge it).
struct PaddedPiece {
    std::u16string text;
    std::size_t lead = 0, trail = 0; // units added before and after
};
inline PaddedPiece Pad(std::u16string_view line, std::size_t begin, std::size_t end) {
    PaddedPiece piece;
    piece.text.reserve(end - begin + 4);
    if (begin > 0) {
        piece.text += kStandIn;
        if (line[begin] != u' ')
            piece.text += u' ';
        piece.lead = piece.text.size();
    }
    piece.text.append(line.substr(begin, end - begin));
    if (end < line.size()) {
        if (line[end - 1] != u' ')
            piece.text += u' ';
        piece.text += kStandIn;
        piece.trail = piece.text.size() - piece.lead - (end - begin);
    }
    return piece;
}

} // namespace lumaret::engine::detail
