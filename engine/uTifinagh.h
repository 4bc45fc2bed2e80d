// SPDX-License-Identifier: GPL-3.0-or-later
// The script conversion engine: letter tables, character tests and the converters between
// Arabic, Latin, Tifinagh and Latin Kavro. Pure functions over UTF-16 code units; no state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::engine {

/// The script of a pane or of a conversion side.
enum class ScriptKind { skArabic = 0, skLatin = 1, skTifinagh = 2, skKavro = 3 };

/// One row of the Latin and Tifinagh letter tables.
struct LetterPair {
    char16_t KeyChar;
    char16_t OutputChar;
};

/// One row of LatinVariantPairs: a variant letter and its standard spelling (one or two units).
struct VariantPair {
    std::u16string_view Variant;
    std::u16string_view Standard;
};

/// One row of ArabicTifinaghMap; 0 in MainForm means the key is dropped.
struct ArabicTifinaghRow {
    std::int32_t ArabicChar;
    std::int32_t MainForm;
    std::int32_t VowelForm;
};

// The tables, in row order; lookups give exactly the row a scan from row 0 would give.
extern const std::array<LetterPair, 34> TifinaghLatinMap;
extern const std::array<LetterPair, 89> LatinTifinaghMap;
extern const std::array<LetterPair, 68> LatinArabicMap;
extern const std::array<LetterPair, 74> TifinaghArabicMap;
extern const std::array<VariantPair, 29> LatinVariantPairs;
/// 260 rows; the rows of the text are numbered from 1, so row n is element n - 1.
extern const std::array<ArabicTifinaghRow, 260> ArabicTifinaghMap;

/// The last row of ArabicTifinaghMap whose key is c, if any.
[[nodiscard]] std::optional<ArabicTifinaghRow> LookupArabicRow(char16_t c) noexcept;

// Character tests over one UTF-16 code unit.
[[nodiscard]] bool IsShortVowelMark(char16_t c) noexcept;
[[nodiscard]] bool IsArabicLongVowel(char16_t c) noexcept;
[[nodiscard]] bool IsTifinaghVowel(char16_t c) noexcept;
[[nodiscard]] bool IsTifinaghFullVowel(char16_t c) noexcept;
[[nodiscard]] bool IsTifinaghLetter(char16_t c) noexcept;
[[nodiscard]] bool IsWordBreak(char16_t c) noexcept;
[[nodiscard]] bool IsLatinVowel(char16_t c) noexcept;
[[nodiscard]] bool IsLatinSemivowel(char16_t c) noexcept;

/// Simple Unicode upper case of one code unit; surrogates and units whose mapping leaves the
/// BMP stay as they are. Independent of the user's locale.
[[nodiscard]] char16_t UpperChar(char16_t c) noexcept;
/// Simple Unicode lower case of one code unit, with the same limits as UpperChar.
[[nodiscard]] char16_t LowerChar(char16_t c) noexcept;
/// UpperChar over every code unit; the length never changes.
[[nodiscard]] std::u16string UpperText(std::u16string_view s);
/// LowerChar over every code unit; the length never changes.
[[nodiscard]] std::u16string LowerText(std::u16string_view s);

// Converters: one line without breaks in, a new string out; never fail, empty gives empty.
[[nodiscard]] std::u16string LatinToTifinagh(std::u16string_view text);
[[nodiscard]] std::u16string LatinToArabic(std::u16string_view text);
[[nodiscard]] std::u16string LatinToLatin(std::u16string_view text);
[[nodiscard]] std::u16string LatinToKavro(std::u16string_view text);
[[nodiscard]] std::u16string ArabicToTifinagh(std::u16string_view text);
[[nodiscard]] std::u16string ArabicToLatin(std::u16string_view text);
[[nodiscard]] std::u16string ArabicToKavro(std::u16string_view text);
[[nodiscard]] std::u16string TifinaghToLatin(std::u16string_view text);
[[nodiscard]] std::u16string TifinaghToArabic(std::u16string_view text);
[[nodiscard]] std::u16string TifinaghToKavro(std::u16string_view text);
[[nodiscard]] std::u16string KavroToArabic(std::u16string_view text);
[[nodiscard]] std::u16string KavroToTifinagh(std::u16string_view text);
/// Kavro letters back to the Latin diacritic letters; everything else as LatinToLatin does it.
[[nodiscard]] std::u16string KavroToLatin(std::u16string_view text);
/// A copy: Kavro is already Kavro.
[[nodiscard]] std::u16string KavroToKavro(std::u16string_view text);

/// Converts one line by the converter that the pair of scripts selects.
[[nodiscard]] std::u16string ConvertLine(std::u16string_view line, ScriptKind source,
                                         ScriptKind target);

/// The most units ConvertLineTo writes for a line of this many units.
[[nodiscard]] std::size_t MaxConvertedLength(std::size_t units) noexcept;
/// Writes what ConvertLine gives at out, which has room for MaxConvertedLength(line.size())
/// units and does not overlap the line; returns the end of what it wrote. For callers that convert line after line into one
/// buffer: nothing is allocated for a line.
char16_t *ConvertLineTo(std::u16string_view line, ScriptKind source, ScriptKind target,
                        char16_t *out);

/// The converter of one pair in the form of ConvertLineTo.
using LineWriter = char16_t *(*)(std::u16string_view line, char16_t *out);
/// The pair's LineWriter, for callers that convert many lines by the same pair.
[[nodiscard]] LineWriter LineWriterFor(ScriptKind source, ScriptKind target) noexcept;

/// For a pair whose converter maps every UTF-16 code unit on its own, whatever stands around it
/// (Tifinagh to Latin and to Kavro, and the copies of Arabic, Tifinagh and Kavro): the units it
/// changes, in order, each with what it becomes; every other unit stays as it is (so a copy has
/// none). std::nullopt for any other pair. Only the lookups of that pair are built.
[[nodiscard]] std::optional<std::vector<LetterPair>> UnitForUnitChanges(ScriptKind source,
                                                                        ScriptKind target);

/// Converts a whole text line by line. A line ends at CR LF, a lone CR or a lone LF; every break
/// is kept as it came (but where a lone CR and a lone LF would meet around a line that
/// converted to nothing, the CR is written as CR LF), so no line is lost or added and the
/// result ends with a break exactly when the text does.
[[nodiscard]] std::u16string ConvertWholeText(std::u16string_view text, ScriptKind source,
                                              ScriptKind target);

} // namespace lumaret::engine
