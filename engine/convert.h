// SPDX-License-Identifier: GPL-3.0-or-later
// The script conversion engine: letter tables, character tests and the converters between
// Arabic, Latin, Tifinagh and Latin Kavro. Pure functions over UTF-16 code units; no state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::engine {

/// The script of a pane or of a conversion side.
enum class ScriptKind { skArabic = 0, skLatin = 1, skTifinagh = 2, skKavro = 3 };

/// The letters a conversion knows. Classic: the letter tables below and their rules, as texts
/// made with them expect. Extended: today's standard spelling besides (the Extended* rows
/// below): ṛ ⵕ, v ⵠ, č ⵞ, ǧ ⴵ, ḍ as dad, the labialisation as damma, Latin capitals read as
/// small letters, decomposed letters and Arabic presentation forms read as the letters they
/// stand for, web and mail addresses copied unchanged, and one Arabic spelling of a word
/// whether it comes from Latin or from Tifinagh (e and ⴻ are not written in it). Kabyle: the
/// extended set with Kabyle's neutral vowel written, every e as ⴻ, and ţ and ç left as they
/// are (KabyleKeptLetters), where the other sets would read them as t and c.
enum class LetterSet { Classic, Extended, Kabyle };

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
[[nodiscard]] std::span<const LetterPair> TifinaghLatinMap() noexcept;
[[nodiscard]] std::span<const LetterPair> LatinTifinaghMap() noexcept;
[[nodiscard]] std::span<const LetterPair> LatinArabicMap() noexcept;
[[nodiscard]] std::span<const LetterPair> TifinaghArabicMap() noexcept;
[[nodiscard]] std::span<const VariantPair> LatinVariantPairs() noexcept;
/// The rows of the text are numbered from 1, so row n is element n - 1.
[[nodiscard]] std::span<const ArabicTifinaghRow> ArabicTifinaghMap() noexcept;

// The extended letter set as data. Each Extended*Rows table is looked up before the classic
// table of the same direction, by that table's rule; the classic rows stay as they are.

/// Tifinagh to Latin, exact: ⵕ ṛ, ⵠ v, ⵞ č, ⴵ ǧ. Their keys are the extended set's
/// Tifinagh letters besides the 31 of IsTifinaghLetter.
[[nodiscard]] std::span<const LetterPair> ExtendedTifinaghLatinRows() noexcept;
/// Latin to Tifinagh, without regard to case: ṛ ⵕ, o ⵓ, v ⵠ, ɡ ⴳ, č ⵞ, ǧ ⴵ, Cyrillic ԑ ⵄ.
[[nodiscard]] std::span<const LetterPair> ExtendedLatinTifinaghRows() noexcept;
/// Latin to Arabic, without regard to case: ḍ ض, ʷ damma, ṛ ر, v ڤ, ɡ گ, ǧ ج, Cyrillic ԑ ع.
[[nodiscard]] std::span<const LetterPair> ExtendedLatinArabicRows() noexcept;
/// Tifinagh to Arabic, exact: ⴹ ض, ⵯ damma, ⵕ ر, ⵠ ڤ, ⴵ ج. ⵞ writes the two letters تش.
[[nodiscard]] std::span<const LetterPair> ExtendedTifinaghArabicRows() noexcept;
/// Arabic to Tifinagh, read by MapArabicChar before ArabicTifinaghMap: ڭ ⴳ, ڤ ⵠ.
[[nodiscard]] std::span<const LetterPair> ExtendedArabicTifinaghRows() noexcept;
/// Arabic letters that every rule reads as another one: ی as ي.
[[nodiscard]] std::span<const LetterPair> ExtendedArabicReadings() noexcept;
/// Latin normalisation of the extended set: LatinVariantPairs without the rows of v, V, č, Č
/// and ʷ, which are letters here, and with ɡ as g and the Cyrillic look-alikes Ԑ ԑ as Ɛ ɛ.
[[nodiscard]] std::span<const VariantPair> ExtendedLatinVariantPairs() noexcept;

/// One Kavro letter and what it stands for in the other scripts.
struct KavroLetter {
    char16_t Kavro, Latin, Tifinagh, Arabic;
};
/// The Latin letters that the Kabyle set leaves as they are: ţ Ţ (its ts) and ç Ç, which
/// no other script writes with one letter.
[[nodiscard]] std::u16string_view KabyleKeptLetters() noexcept;

/// The Kavro letters of a letter set: D p o v S T Z, and in the extended set R for ṛ. Other
/// Kavro capitals read as their small letters, so P O V are the capitals Ḥ Ɛ Ɣ. D is dad,
/// where Latin to Arabic writes zah for ḍ.
[[nodiscard]] std::span<const KavroLetter> KavroLetters(LetterSet letters) noexcept;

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
// The copies (the same script on both sides, Latin apart) stay copies in every letter set.
[[nodiscard]] std::u16string LatinToTifinagh(std::u16string_view text,
                                             LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string LatinToArabic(std::u16string_view text,
                                           LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string LatinToLatin(std::u16string_view text,
                                          LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string LatinToKavro(std::u16string_view text,
                                          LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string ArabicToTifinagh(std::u16string_view text,
                                              LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string ArabicToLatin(std::u16string_view text,
                                           LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string ArabicToKavro(std::u16string_view text,
                                           LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string TifinaghToLatin(std::u16string_view text,
                                             LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string TifinaghToArabic(std::u16string_view text,
                                              LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string TifinaghToKavro(std::u16string_view text,
                                             LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string KavroToArabic(std::u16string_view text,
                                           LetterSet letters = LetterSet::Classic);
[[nodiscard]] std::u16string KavroToTifinagh(std::u16string_view text,
                                             LetterSet letters = LetterSet::Classic);
/// Kavro letters back to the Latin diacritic letters; everything else as LatinToLatin does it.
[[nodiscard]] std::u16string KavroToLatin(std::u16string_view text,
                                          LetterSet letters = LetterSet::Classic);
/// A copy: Kavro is already Kavro.
[[nodiscard]] std::u16string KavroToKavro(std::u16string_view text,
                                          LetterSet letters = LetterSet::Classic);

/// The type of the converters above, for callers that keep a table of them.
using Converter = std::u16string (*)(std::u16string_view text, LetterSet letters);

/// Converts one line by the converter that the pair of scripts selects.
[[nodiscard]] std::u16string ConvertLine(std::u16string_view line, ScriptKind source,
                                         ScriptKind target, LetterSet letters = LetterSet::Classic);

// Writing into the caller's buffer, in the classic letter set. The extended set has such a
// form only for the lines that need no normalising (ExtendedLineWriterFor): normalising a line
// can lengthen it beyond any bound given beforehand.

/// The most units ConvertLineTo writes for a line of this many units.
[[nodiscard]] std::size_t MaxConvertedLength(std::size_t units) noexcept;
/// Writes what ConvertLine gives at out, which has room for MaxConvertedLength(line.size())
/// units and does not overlap the line; returns the end of what it wrote. For callers that
/// convert line after line into one buffer: nothing is allocated for a line.
char16_t *ConvertLineTo(std::u16string_view line, ScriptKind source, ScriptKind target,
                        char16_t *out);

/// The converter of one pair in the form of ConvertLineTo.
using LineWriter = char16_t *(*)(std::u16string_view line, char16_t *out);
/// The pair's LineWriter, for callers that convert many lines by the same pair.
[[nodiscard]] LineWriter LineWriterFor(ScriptKind source, ScriptKind target) noexcept;
/// In the extended or Kabyle set, the pair's LineWriter where it has one (Latin, Kavro and
/// Arabic to Tifinagh), else nullptr. It writes what ConvertLine gives, within MaxConvertedLength,
/// or returns nullptr for a line that needs the careful way (normalising, an address kept as it
/// is); ConvertLine converts that one.
[[nodiscard]] LineWriter ExtendedLineWriterFor(ScriptKind source, ScriptKind target,
                                               LetterSet letters) noexcept;

/// Tells from the units on either side of a place in a line whether the line may be cut there:
/// the pair's LineWriter on the part before the first cut and its PartWriter on each part
/// after one, joined, write what the LineWriter writes for the whole line. For callers that
/// hold a long line in parts. Never true beside a CR or an LF, nor beside a U+0000 but between
/// two of them (and not even there from Arabic to another script).
using LineCutTest = bool (*)(char16_t before, char16_t after) noexcept;
[[nodiscard]] LineCutTest LineCutTestFor(ScriptKind source, ScriptKind target) noexcept;
/// The converter of a part of a line that begins at a place where the pair's LineCutTest
/// allows a cut, in the form of ConvertLineTo.
[[nodiscard]] LineWriter PartWriterFor(ScriptKind source, ScriptKind target) noexcept;

// Straight on UTF-8, for callers that hold their text as UTF-8: each line gives the bytes of
// what the pair's converter gives for its UTF-16 form. A line ends at an LF or a CR LF, which is
// kept; the text's last line may have no break.

/// What a converter of UTF-8 took and wrote: whole lines with their breaks, up to the first
/// line that it leaves to the caller (one with ill-formed UTF-8 or a lone CR, or, in the
/// extended and Kabyle sets, one that may need the careful way), of which nothing is written.
struct Utf8Converted {
    std::size_t consumed;  ///< bytes read: the start of the line left, or all of them
    std::size_t written;   ///< bytes written
    std::size_t lineFeeds; ///< LFs among the bytes read
};
/// The most bytes that a converter of UTF-8 writes for this many bytes.
[[nodiscard]] std::size_t MaxUtf8ConvertedSize(std::size_t bytes) noexcept;
/// Converts the UTF-8 lines at in[0, size) into out, which has room for
/// MaxUtf8ConvertedSize(size) bytes and does not overlap them.
[[nodiscard]] Utf8Converted LatinToTifinaghUtf8(const unsigned char *in, std::size_t size,
                                                unsigned char *out,
                                                LetterSet letters = LetterSet::Classic);
[[nodiscard]] Utf8Converted KavroToTifinaghUtf8(const unsigned char *in, std::size_t size,
                                                unsigned char *out,
                                                LetterSet letters = LetterSet::Classic);
[[nodiscard]] Utf8Converted LatinToKavroUtf8(const unsigned char *in, std::size_t size,
                                             unsigned char *out,
                                             LetterSet letters = LetterSet::Classic);
/// A converter of UTF-8 for one pair and letter set.
using Utf8LineWriter = Utf8Converted (*)(const unsigned char *in, std::size_t size,
                                         unsigned char *out);
/// The pair's converter of UTF-8 in the letter set; nullptr for a pair that has none (all but
/// Latin and Kavro to Tifinagh, and Latin to Kavro).
[[nodiscard]] Utf8LineWriter Utf8LineWriterFor(ScriptKind source, ScriptKind target,
                                               LetterSet letters) noexcept;

/// For a pair whose converter maps every UTF-16 code unit on its own, whatever stands around it
/// (Tifinagh to Latin and to Kavro, and the copies of Arabic, Tifinagh and Kavro): the units it
/// changes, in order, each with what it becomes; every other unit stays as it is (so a copy has
/// none). std::nullopt for any other pair. Only the lookups of that pair are built. In the
/// extended and Kabyle sets this holds for the lines without a unit that MayNeedCarefulWay.
[[nodiscard]] std::optional<std::vector<LetterPair>>
UnitForUnitChanges(ScriptKind source, ScriptKind target, LetterSet letters = LetterSet::Classic);

/// Whether a line that holds the unit may need the careful way of the extended and Kabyle sets
/// (normalisation, an address kept as it is) rather than the changes of UnitForUnitChanges.
/// Never in the classic set.
[[nodiscard]] bool MayNeedCarefulWay(char16_t unit, LetterSet letters) noexcept;

/// Converts a whole text line by line. A line ends at CR LF, a lone CR or a lone LF; every break
/// is kept as it came (but where a lone CR and a lone LF would meet around a line that
/// converted to nothing, the CR is written as CR LF), so no line is lost or added and the
/// result ends with a break exactly when the text does.
[[nodiscard]] std::u16string ConvertWholeText(std::u16string_view text, ScriptKind source,
                                              ScriptKind target,
                                              LetterSet letters = LetterSet::Classic);

} // namespace lumaret::engine
