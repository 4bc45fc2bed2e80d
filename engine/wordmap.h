// SPDX-License-Identifier: GPL-3.0-or-later
// Which stretch of a line became which stretch of its conversion, word for word.
#pragma once

#include "engine/convert.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::engine {

/// The code units [Begin, End) of a line.
struct TextSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;

    [[nodiscard]] bool IsEmpty() const noexcept { return Begin == End; }
    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

/// The word of line at position: a run between word breaks (IsWordBreak) that holds the
/// unit at position, else the one that ends there; an empty span at position between breaks.
/// A position beyond the line counts as its end.
[[nodiscard]] TextSpan WordAt(std::u16string_view line, std::size_t position) noexcept;

/// Pairs the words of a line with the words they became in its conversion.
///
/// A whole word maps exactly to its own output, wherever the converter changes the spacing
/// around it (runs of spaces that collapse into one, spaces that move) and also when it
/// converts to nothing, which gives an empty span. Within a word, and within the spaces
/// between two words, positions map in proportion to the lengths. Each word is converted
/// once, with the break before and after it, which is all a converter looks at across a
/// word's edge, so building a map costs about one conversion of the line.
class WordMap {
  public:
    /// Converts a piece of a line, as ConvertLine does for a pair of scripts.
    using Converter = std::function<std::u16string(std::u16string_view)>;

    /// The map between line and converted, the conversion of line by convert. Should the
    /// words not come out in converted as convert gives them (a target edited by hand), the
    /// rest of the line from the first word that differs maps in proportion.
    WordMap(std::u16string_view line, std::u16string_view converted, const Converter &convert);
    /// The map between line and its ConvertLine under the two scripts and the letter set.
    WordMap(std::u16string_view line, ScriptKind source, ScriptKind target,
            LetterSet letters = LetterSet::Classic);

    [[nodiscard]] const std::u16string &Line() const noexcept { return FLine; }
    [[nodiscard]] const std::u16string &Converted() const noexcept { return FConverted; }

    /// The stretch of the converted line that span of the line became. An empty span maps to
    /// an empty span; a non-empty one to the least stretch that covers it, never splitting a
    /// surrogate pair, and empty only where everything in span converted to nothing.
    [[nodiscard]] TextSpan ToConverted(TextSpan span) const;
    /// The stretch of the line that span of the converted line came from; as ToConverted.
    [[nodiscard]] TextSpan ToSource(TextSpan span) const;

  private:
    // A stretch of the line and the stretch of the converted line it became: a word, the
    // breaks between two words, or what is left after a word that did not match.
    struct Piece {
        TextSpan Source;
        TextSpan Converted;
    };
    void Build(const Converter &convert);
    static TextSpan Map(const std::vector<Piece> &pieces, TextSpan Piece::*from,
                        TextSpan Piece::*to, TextSpan span, std::u16string_view target);

    std::u16string FLine;
    std::u16string FConverted;
    std::vector<Piece> FPieces; // in order, covering both lines without gaps
};

/// The stretch of ConvertLine(line, source, target, letters) that span of line became.
[[nodiscard]] TextSpan ConvertedSpan(std::u16string_view line, TextSpan span, ScriptKind source,
                                     ScriptKind target, LetterSet letters = LetterSet::Classic);

} // namespace lumaret::engine
