// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the three character palettes: what each inserts and where it sits.
#pragma once

#include "engine/convert.h"

#include <array>
#include <span>
#include <string_view>

namespace lumaret::window {

/// One key of a palette: its position in the panel and the text it inserts.
struct PaletteKey {
    int left;
    int top;
    std::u16string_view caption;
};

/// A palette: its panel's name and height, its keys, the pixel height of their font, and the
/// two conversions of a key's caption that its hint shows.
struct KeyPalette {
    const char *panelName;
    int height;
    int fontPixels;
    std::span<const PaletteKey> keys;
    std::u16string (*firstHint)(std::u16string_view);
    std::u16string (*secondHint)(std::u16string_view);
};

template <engine::Converter Convert> std::u16string Classic(std::u16string_view text) {
    return Convert(text, engine::LetterSet::Classic);
}
template <engine::Converter Convert> std::u16string Extended(std::u16string_view text) {
    return Convert(text, engine::LetterSet::Extended);
}
template <engine::Converter Convert> std::u16string Kabyle(std::u16string_view text) {
    return Convert(text, engine::LetterSet::Kabyle);
}

inline constexpr std::array<PaletteKey, 24> kLatinKeys{{
    {57, 2, u"\u03B3"},                         // GREEK SMALL LETTER GAMMA
    {94, 6, u"\u010D"},                         // c with caron
    {131, 6, u"\u00EA"},                        // e with circumflex
    {168, 6, u"\u013C"},                        // l with cedilla
    {205, 6, u"\u0157"},                        // r with cedilla
    {242, 6, u"\u015F"},                        // s with cedilla
    {279, 6, u"\u00CF"},                        // capital I with diaeresis
    {323, 6, u"\u0163"},                        // t with cedilla
    {359, 6, u"\u017E"},                        // z with caron
    {396, 6, u"\u00E9"},                        // e with acute
    {433, 6, u"\u03B5"},                        // GREEK SMALL LETTER EPSILON
    {471, 6, u"\u03A3"},                        // GREEK CAPITAL LETTER SIGMA
    {508, 6, u"\u011F"},                        // g with breve
    {544, 6, u"\u02B7"},                        // MODIFIER LETTER SMALL W
    {21, 47, u"\u1E0D"},                        // d with dot below
    {57, 47, u"\u0263"},                        // LATIN SMALL LETTER GAMMA
    {94, 49, u"tc"},      {131, 47, u"\u1E25"}, // h with dot below
    {168, 47, u"l"},      {242, 49, u"\u1E63"}, // s with dot below
    {279, 46, u"\u1E6D"},                       // t with dot below
    {359, 46, u"dz"},     {396, 46, u"\u1E93"}, // z with dot below
    {433, 46, u"\u03B5"},                       // GREEK SMALL LETTER EPSILON, again
}};

inline constexpr std::array<PaletteKey, 4> kArabicKeys{{
    {21, 3, u"\u067E"},  // PEH
    {57, 3, u"\u0698"},  // JEH
    {94, 3, u"\u06AF"},  // GAF
    {131, 3, u"\u0686"}, // TCHEH
}};

inline constexpr std::array<PaletteKey, 32> kTifinaghKeys{{
    {21, 5, u"\u2D30"},   {57, 5, u"\u2D31"},   {94, 5, u"\u2D33"},
    {131, 5, u"\u2D37"},  {168, 5, u"\u2D39"},  {205, 5, u"\u2D3C"},
    {242, 5, u"\u2D3D"},  {279, 5, u"\u2D40"},  {323, 5, u"\u2D43"},
    {359, 5, u"\u2D44"},  {396, 5, u"\u2D33"}, // YAG, again
    {433, 5, u"\u2D47"},  {470, 5, u"\u2D49"},  {507, 5, u"\u2D4A"},
    {544, 5, u"\u2D4D"},  {581, 5, u"\u2D4E"},  {21, 47, u"\u2D4F"},
    {57, 46, u"\u2D52"},  {94, 46, u"\u2D53"},  {131, 46, u"\u2D54"},
    {168, 46, u"\u2D56"}, {205, 46, u"\u2D59"}, {242, 46, u"\u2D5A"},
    {279, 46, u"\u2D5B"}, {323, 46, u"\u2D5C"}, {359, 46, u"\u2D5F"},
    {396, 46, u"\u2D61"}, {433, 46, u"\u2D62"}, {470, 46, u"\u2D63"},
    {507, 46, u"\u2D65"}, {544, 46, u"\u2D6F"}, // LABIALIZATION MARK
    {581, 46, u"\u2D3B"},
}};

inline constexpr KeyPalette kLatinPalette{"latinPalette",
                                          86,
                                          19,
                                          kLatinKeys,
                                          &Classic<engine::LatinToTifinagh>,
                                          &Classic<engine::LatinToArabic>};
inline constexpr KeyPalette kArabicPalette{"arabicPalette",
                                           42,
                                           19,
                                           kArabicKeys,
                                           &Classic<engine::ArabicToLatin>,
                                           &Classic<engine::ArabicToTifinagh>};
inline constexpr KeyPalette kTifinaghPalette{"tifinaghPalette",
                                             85,
                                             21,
                                             kTifinaghKeys,
                                             &Classic<engine::TifinaghToLatin>,
                                             &Classic<engine::TifinaghToArabic>};

// The palettes of the extended letter set: the Latin one offers the letters of today's
// spelling where the classic one has their Greek look-alikes, the Tifinagh one gains ⵕ, and
// every hint converts with the extended set.

/// The Latin keys with ṛ, ɛ, Ɛ and ɛ again in place of γ, ε, Σ and ε again (ɣ has its key).
inline constexpr std::array<PaletteKey, 24> kLatinKeysExtended = [] {
    auto keys = kLatinKeys;
    for (PaletteKey &key : keys) {
        if (key.caption == u"\u03B3")
            key.caption = u"\u1E5B"; // r with dot below
        else if (key.caption == u"\u03B5")
            key.caption = u"\u025B"; // LATIN SMALL LETTER OPEN E
        else if (key.caption == u"\u03A3")
            key.caption = u"\u0190"; // LATIN CAPITAL LETTER OPEN E
    }
    return keys;
}();

/// The Tifinagh keys and ⵕ after the last one.
inline constexpr std::array<PaletteKey, 33> kTifinaghKeysExtended = [] {
    std::array<PaletteKey, 33> keys{};
    for (std::size_t i = 0; i < kTifinaghKeys.size(); ++i)
        keys[i] = kTifinaghKeys[i];
    keys[32] = {618, 46, u"\u2D55"}; // YARR
    return keys;
}();

inline constexpr KeyPalette kLatinPaletteExtended{"latinPalette",
                                                  86,
                                                  19,
                                                  kLatinKeysExtended,
                                                  &Extended<engine::LatinToTifinagh>,
                                                  &Extended<engine::LatinToArabic>};
inline constexpr KeyPalette kArabicPaletteExtended{"arabicPalette",
                                                   42,
                                                   19,
                                                   kArabicKeys,
                                                   &Extended<engine::ArabicToLatin>,
                                                   &Extended<engine::ArabicToTifinagh>};
inline constexpr KeyPalette kTifinaghPaletteExtended{"tifinaghPalette",
                                                     85,
                                                     21,
                                                     kTifinaghKeysExtended,
                                                     &Extended<engine::TifinaghToLatin>,
                                                     &Extended<engine::TifinaghToArabic>};

// The palettes of the Kabyle letter set: those of the extended set, the Latin one with ç in
// the free place at the start of its first row (ţ has its key), and hints that convert with
// the Kabyle set.

/// The extended Latin keys and ç.
inline constexpr std::array<PaletteKey, 25> kLatinKeysKabyle = [] {
    std::array<PaletteKey, 25> keys{};
    keys[0] = {21, 6, u"\u00E7"}; // c with cedilla
    for (std::size_t i = 0; i < kLatinKeysExtended.size(); ++i)
        keys[i + 1] = kLatinKeysExtended[i];
    return keys;
}();

inline constexpr KeyPalette kLatinPaletteKabyle{"latinPalette",
                                                86,
                                                19,
                                                kLatinKeysKabyle,
                                                &Kabyle<engine::LatinToTifinagh>,
                                                &Kabyle<engine::LatinToArabic>};
inline constexpr KeyPalette kArabicPaletteKabyle{"arabicPalette",
                                                 42,
                                                 19,
                                                 kArabicKeys,
                                                 &Kabyle<engine::ArabicToLatin>,
                                                 &Kabyle<engine::ArabicToTifinagh>};
inline constexpr KeyPalette kTifinaghPaletteKabyle{"tifinaghPalette",
                                                   85,
                                                   21,
                                                   kTifinaghKeysExtended,
                                                   &Kabyle<engine::TifinaghToLatin>,
                                                   &Kabyle<engine::TifinaghToArabic>};

/// The palette of the letter set that stands for classic, one of the three classic palettes.
inline const KeyPalette &PaletteFor(const KeyPalette &classic, engine::LetterSet letters) {
    if (letters == engine::LetterSet::Classic)
        return classic;
    if (letters == engine::LetterSet::Kabyle) {
        if (&classic == &kLatinPalette)
            return kLatinPaletteKabyle;
        if (&classic == &kArabicPalette)
            return kArabicPaletteKabyle;
        return kTifinaghPaletteKabyle;
    }
    if (&classic == &kLatinPalette)
        return kLatinPaletteExtended;
    if (&classic == &kArabicPalette)
        return kArabicPaletteExtended;
    return kTifinaghPaletteExtended;
}

} // namespace lumaret::window
