// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the extended letter set, complete at compile time.
#include "engine/convert.h"

#include <array>

namespace lumaret::engine {
namespace {

constexpr std::array<LetterPair, 4> kExtendedTifinaghLatinRows{{
    {u'\u2D55', u'\u1E5B'}, // yarr: ṛ
    {u'\u2D60', u'v'},      // yav
    {u'\u2D5E', u'\u010D'}, // yach: č
    {u'\u2D35', u'\u01E7'}, // yaj: ǧ
}};

constexpr std::array<LetterPair, 7> kExtendedLatinTifinaghRows{{
    {u'\u1E5B', u'\u2D55'}, // ṛ
    {u'o', u'\u2D53'},      // o is written as u
    {u'v', u'\u2D60'},      // v is yav, not the look-alike of ḍ
    {u'\u0261', u'\u2D33'}, // script g
    {u'\u010D', u'\u2D5E'}, // č is yach, not two letters
    {u'\u01E7', u'\u2D35'}, // ǧ
    {u'\u0511', u'\u2D44'}, // the Cyrillic look-alike of ɛ, as the Greek ε
}};

constexpr std::array<LetterPair, 7> kExtendedLatinArabicRows{{
    {u'\u1E0D', u'\u0636'}, // ḍ is dad, as Tifinagh and Kavro write it
    {u'\u02B7', u'\u064F'}, // labialisation: damma, which reads back as ⵯ
    {u'\u1E5B', u'\u0631'}, // ṛ: Arabic has no emphatic r of its own
    {u'v', u'\u06A4'},      // veh, the letter rather than its presentation form
    {u'\u0261', u'\u06AF'}, // script g: gaf
    {u'\u01E7', u'\u062C'}, // ǧ: jeem
    {u'\u0511', u'\u0639'}, // the Cyrillic look-alike of ɛ: ain
}};

constexpr std::array<LetterPair, 5> kExtendedTifinaghArabicRows{{
    {u'\u2D39', u'\u0636'}, // yadd: dad, which reads back as yadd (zah reads as yazz)
    {u'\u2D6F', u'\u064F'}, // labialisation mark: damma
    {u'\u2D55', u'\u0631'}, // yarr: reh
    {u'\u2D60', u'\u06A4'}, // yav: veh
    {u'\u2D35', u'\u062C'}, // yaj: jeem
}};

constexpr std::array<LetterPair, 2> kExtendedArabicTifinaghRows{{
    {u'\u06AD', u'\u2D33'}, // ng, the Moroccan gaf
    {u'\u06A4', u'\u2D60'}, // veh
}};

constexpr std::array<LetterPair, 1> kExtendedArabicReadings{{
    {u'\u06CC', u'\u064A'}, // Farsi yeh, as Persian keyboards type yeh
}};

constexpr std::array<VariantPair, 27> kExtendedLatinVariantPairs{{
    {u"\u03B3", u"\u0263"}, {u"\u0393", u"\u0194"}, {u"\u00EA", u"\u1E25"}, {u"\u00CB", u"\u1E25"},
    {u"\u013C", u"l"},      {u"\u013B", u"L"},      {u"\u0157", u"r"},      {u"\u0156", u"R"},
    {u"\u015F", u"\u1E63"}, {u"\u015E", u"\u1E63"}, {u"\u00CF", u"\u1E6D"}, {u"\u0163", u"t"},
    {u"\u0162", u"T"},      {u"\u017E", u"dz"},     {u"\u017D", u"DZ"},     {u"\u00E9", u"\u1E93"},
    {u"\u00C9", u"\u1E93"}, {u"\u03B5", u"\u025B"}, {u"\u03A3", u"\u0190"}, {u"e", u"e"},
    {u"\u011F", u"j"},      {u"\u011E", u"J"},      {u"\u00EE", u"\u1E6D"}, {u"\u00CE", u"\u1E6C"},
    {u"\u0261", u"g"},      {u"\u0511", u"\u025B"}, {u"\u0510", u"\u0190"}, // Cyrillic reversed ze
}};

// One Kavro table for both sets: the classic set reads the first seven rows.
constexpr std::array<KavroLetter, 8> kKavroLetters{{
    {u'D', u'\u1E0D', u'\u2D39', u'\u0636'}, // dad, where Latin to Arabic writes zah for ḍ
    {u'p', u'\u1E25', u'\u2D43', u'\u062D'},
    {u'o', u'\u025B', u'\u2D44', u'\u0639'},
    {u'v', u'\u0263', u'\u2D56', u'\u063A'},
    {u'S', u'\u1E63', u'\u2D5A', u'\u0635'},
    {u'T', u'\u1E6D', u'\u2D5F', u'\u0637'},
    {u'Z', u'\u1E93', u'\u2D65', u'\u0698'},
    {u'R', u'\u1E5B', u'\u2D55', u'\u0631'},
}};

constexpr std::u16string_view kKabyleKept = u"\u0163\u0162\u00E7\u00C7";

} // namespace

std::u16string_view KabyleKeptLetters() noexcept {
    return kKabyleKept;
}

std::span<const LetterPair> ExtendedTifinaghLatinRows() noexcept {
    return kExtendedTifinaghLatinRows;
}
std::span<const LetterPair> ExtendedLatinTifinaghRows() noexcept {
    return kExtendedLatinTifinaghRows;
}
std::span<const LetterPair> ExtendedLatinArabicRows() noexcept {
    return kExtendedLatinArabicRows;
}
std::span<const LetterPair> ExtendedTifinaghArabicRows() noexcept {
    return kExtendedTifinaghArabicRows;
}
std::span<const LetterPair> ExtendedArabicTifinaghRows() noexcept {
    return kExtendedArabicTifinaghRows;
}
std::span<const LetterPair> ExtendedArabicReadings() noexcept {
    return kExtendedArabicReadings;
}
std::span<const VariantPair> ExtendedLatinVariantPairs() noexcept {
    return kExtendedLatinVariantPairs;
}

std::span<const KavroLetter> KavroLetters(LetterSet letters) noexcept {
    // The classic set's Kavro letters are the first seven.
    return std::span<const KavroLetter>(kKavroLetters)
        .first(letters == LetterSet::Classic ? 7 : kKavroLetters.size());
}

} // namespace lumaret::engine
