// SPDX-License-Identifier: GPL-3.0-or-later
// Markup kept through a conversion: the stretches of a line that are not text (printf, Qt and
// brace placeholders, the keywords and keys of plural and select messages, tags, entities,
// escapes, web and mail addresses), and the conversion of the text around them.
#pragma once

#include "engine/convert.h"
#include "engine/losses.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::engine {

/// A stretch [begin, end) of a line, in UTF-16 units, that is copied unchanged.
struct KeptStretch {
    std::size_t begin = 0, end = 0;
    friend bool operator==(const KeptStretch &, const KeptStretch &) = default;
};

/// The kept stretches of a line, in order, none empty and none overlapping. What is ambiguous
/// (a lone %, a < in a sentence, a { without its }) is text. In a plural or select message the
/// keywords, keys and braces are kept and the texts of the variants are not.
[[nodiscard]] std::vector<KeptStretch> FindKeptStretches(std::u16string_view line);

/// Converts the text between the kept stretches with `convert`, as if each stretch were a
/// space, and copies the stretches as they are.
[[nodiscard]] std::u16string
ConvertAroundStretches(std::u16string_view line, std::span<const KeptStretch> kept,
                       const std::function<std::u16string(std::u16string_view)> &convert);

/// ConvertLine that keeps markup.
[[nodiscard]] std::u16string ConvertLineKeepingMarkup(std::u16string_view line, ScriptKind source,
                                                      ScriptKind target, LetterSet letters);

/// ConvertWholeText that keeps markup: the same breaks, each line by ConvertLineKeepingMarkup.
[[nodiscard]] std::u16string ConvertWholeTextKeepingMarkup(std::u16string_view text,
                                                           ScriptKind source, ScriptKind target,
                                                           LetterSet letters = LetterSet::Classic);

/// The most units a KeepMarkupLineWriterFor writer writes for a line of this many units.
[[nodiscard]] std::size_t MaxKeepingMarkupLength(std::size_t units) noexcept;
/// The pair's classic LineWriter that keeps markup; a line without any calls the pair's own.
[[nodiscard]] LineWriter KeepMarkupLineWriterFor(ScriptKind source, ScriptKind target) noexcept;

/// Whether UTF-8 text may hold a kept stretch with a unit above U+007F. Only tags, comments and
/// brace placeholders can, and each begins with < or {: a pair that changes nothing but such
/// units may then convert the text unit by unit, markup and all.
[[nodiscard]] bool MayKeepNonAscii(const unsigned char *utf8, std::size_t size) noexcept;

/// AppendLineLosses for a conversion that keeps markup: nothing inside a kept stretch is a loss.
/// Columns count code points of the whole line.
void AppendLineLossesKeepingMarkup(std::u16string_view line, ScriptKind source, ScriptKind target,
                                   LetterSet letters, std::size_t lineNumber,
                                   std::vector<LossPlace> &out);

} // namespace lumaret::engine
