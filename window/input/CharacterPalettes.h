// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of the three character palettes: what each inserts and where it sits.
#pragma once

#include "engine/convert.h"

#include <array>
#include <span>
#include <string_view>

namespace lumaret::window {

/// One key of a palette: its name, its position in the panel and the text it inserts.
struct PaletteKey {
    const char *Name;
    int Left;
    int Top;
    std::u16string_view caption;
};

/// A palette: its panel's name and height, its keys, the pixel height of their font, and the
/// two conversions of a key's caption that its hint shows.
struct KeyPalette {
    const char *PanelName;
    int Height;
    int FontPixels;
    std::span<const PaletteKey> Keys;
    std::u16string (*FirstHint)(std::u16string_view);
    std::u16string (*SecondHint)(std::u16string_view);
};

template <engine::Converter Convert> std::u16string Classic(std::u16string_view text) {
    return Convert(text, engine::LetterSet::Classic);
}
template <engine::Converter Convert> std::u16string Extended(std::u16string_view text) {
    return Convert(text, engine::LetterSet::Extended);
}

inline constexpr std::array<PaletteKey, 24> kLatinKeys{{
    {"XLabel8", 57, 2, u"\u03B3"},   // GREEK SMALL LETTER GAMMA
    {"XLabel7", 94, 6, u"\u010D"},   // c with caron
    {"XLabel5", 131, 6, u"\u00EA"},  // e with circumflex
    {"XLabel6", 168, 6, u"\u013C"},  // l with cedilla
    {"XLabel13", 205, 6, u"\u0157"}, // r with cedilla
    {"XLabel12", 242, 6, u"\u015F"}, // s with cedilla
    {"XLabel11", 279, 6, u"\u00CF"}, // capital I with diaeresis
    {"XLabel17", 323, 6, u"\u0163"}, // t with cedilla
    {"XLabel15", 359, 6, u"\u017E"}, // z with caron
    {"XLabel16", 396, 6, u"\u00E9"}, // e with acute
    {"XLabel21", 433, 6, u"\u03B5"}, // GREEK SMALL LETTER EPSILON
    {"XLabel18", 471, 6, u"\u03A3"}, // GREEK CAPITAL LETTER SIGMA
    {"XLabel14", 508, 6, u"\u011F"}, // g with breve
    {"XLabel22", 544, 6, u"\u02B7"}, // MODIFIER LETTER SMALL W
    {"XLabel19", 21, 47, u"\u1E0D"}, // d with dot below
    {"XLabel26", 57, 47, u"\u0263"}, // LATIN SMALL LETTER GAMMA
    {"XLabel25", 94, 49, u"tc"},      {"XLabel23", 131, 47, u"\u1E25"}, // h with dot below
    {"XLabel24", 168, 47, u"l"},      {"XLabel28", 242, 49, u"\u1E63"}, // s with dot below
    {"XLabel27", 279, 46, u"\u1E6D"},                                   // t with dot below
    {"XLabel31", 359, 46, u"dz"},     {"XLabel32", 396, 46, u"\u1E93"}, // z with dot below
    {"XLabel36", 433, 46, u"\u03B5"}, // GREEK SMALL LETTER EPSILON, again
}};

inline constexpr std::array<PaletteKey, 4> kArabicKeys{{
    {"XLabel10", 21, 3, u"\u067E"}, // PEH
    {"XLabel9", 57, 3, u"\u0698"},  // JEH
    {"XLabel3", 94, 3, u"\u06AF"},  // GAF
    {"XLabel4", 131, 3, u"\u0686"}, // TCHEH
}};

inline constexpr std::array<PaletteKey, 32> kTifinaghKeys{{
    {"XLabel35", 21, 5, u"\u2D30"},   {"XLabel34", 57, 5, u"\u2D31"},
    {"XLabel29", 94, 5, u"\u2D33"},   {"XLabel33", 131, 5, u"\u2D37"},
    {"XLabel1", 168, 5, u"\u2D39"},   {"XLabel2", 205, 5, u"\u2D3C"},
    {"XLabel37", 242, 5, u"\u2D3D"},  {"XLabel38", 279, 5, u"\u2D40"},
    {"XLabel42", 323, 5, u"\u2D43"},  {"XLabel46", 359, 5, u"\u2D44"},
    {"XLabel40", 396, 5, u"\u2D33"}, // YAG, again
    {"XLabel41", 433, 5, u"\u2D47"},  {"XLabel43", 470, 5, u"\u2D49"},
    {"XLabel44", 507, 5, u"\u2D4A"},  {"XLabel45", 544, 5, u"\u2D4D"},
    {"XLabel39", 581, 5, u"\u2D4E"},  {"XLabel50", 21, 47, u"\u2D4F"},
    {"XLabel49", 57, 46, u"\u2D52"},  {"XLabel47", 94, 46, u"\u2D53"},
    {"XLabel48", 131, 46, u"\u2D54"}, {"XLabel51", 168, 46, u"\u2D56"},
    {"XLabel52", 205, 46, u"\u2D59"}, {"XLabel53", 242, 46, u"\u2D5A"},
    {"XLabel54", 279, 46, u"\u2D5B"}, {"XLabel58", 323, 46, u"\u2D5C"},
    {"XLabel62", 359, 46, u"\u2D5F"}, {"XLabel56", 396, 46, u"\u2D61"},
    {"XLabel57", 433, 46, u"\u2D62"}, {"XLabel59", 470, 46, u"\u2D63"},
    {"XLabel60", 507, 46, u"\u2D65"}, {"XLabel61", 544, 46, u"\u2D6F"}, // LABIALIZATION MARK
    {"XLabel55", 581, 46, u"\u2D3B"},
}};

inline constexpr KeyPalette kLatinPalette{"pnl_Latin_Char",
                                          86,
                                          19,
                                          kLatinKeys,
                                          &Classic<engine::LatinToTifinagh>,
                                          &Classic<engine::LatinToArabic>};
inline constexpr KeyPalette kArabicPalette{"pnl_Arabic_Char",
                                           42,
                                           19,
                                           kArabicKeys,
                                           &Classic<engine::ArabicToLatin>,
                                           &Classic<engine::ArabicToTifinagh>};
inline constexpr KeyPalette kTifinaghPalette{"pnl_Tamz_Char",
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
    keys[32] = {"XLabel63", 618, 46, u"\u2D55"}; // YARR
    return keys;
}();

inline constexpr KeyPalette kLatinPaletteExtended{"pnl_Latin_Char",
                                                  86,
                                                  19,
                                                  kLatinKeysExtended,
                                                  &Extended<engine::LatinToTifinagh>,
                                                  &Extended<engine::LatinToArabic>};
inline constexpr KeyPalette kArabicPaletteExtended{"pnl_Arabic_Char",
                                                   42,
                                                   19,
                                                   kArabicKeys,
                                                   &Extended<engine::ArabicToLatin>,
                                                   &Extended<engine::ArabicToTifinagh>};
inline constexpr KeyPalette kTifinaghPaletteExtended{"pnl_Tamz_Char",
                                                     85,
                                                     21,
                                                     kTifinaghKeysExtended,
                                                     &Extended<engine::TifinaghToLatin>,
                                                     &Extended<engine::TifinaghToArabic>};

/// The palette of the letter set that stands for classic, one of the three classic palettes.
inline const KeyPalette &PaletteFor(const KeyPalette &classic, engine::LetterSet letters) {
    if (letters == engine::LetterSet::Classic)
        return classic;
    if (&classic == &kLatinPalette)
        return kLatinPaletteExtended;
    if (&classic == &kArabicPalette)
        return kArabicPaletteExtended;
    return kTifinaghPaletteExtended;
}

} // namespace lumaret::window
