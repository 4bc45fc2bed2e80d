// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's few Unicode properties, behind one seam: the native build reads them from ICU
// (unicode_icu.cpp, unicode_normalize_icu.cpp); a build without ICU supplies the same functions
// from tables made at build time from ICU (unicode_tables.cpp) and, in WebAssembly, normalises
// with the browser's String.prototype.normalize (unicode_normalize_web.cpp). A program that
// rarely needs ICU takes the tables and loads ICU on first use (unicode_icu_on_demand.cpp).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lumaret::engine::unicode {

/// Simple (one-to-one) upper case of a BMP code point; surrogates and mappings that leave the BMP
/// give the unit back unchanged.
[[nodiscard]] char16_t SimpleUpper(char16_t c) noexcept;
/// Simple lower case, with the same limits as SimpleUpper.
[[nodiscard]] char16_t SimpleLower(char16_t c) noexcept;

/// An Arabic presentation form, which the extended set reads as the letter it shows.
[[nodiscard]] constexpr bool IsArabicPresentationForm(char16_t c) noexcept {
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

/// How NormalizeForExtended can touch one code unit.
enum class NormalForm : unsigned char {
    Stable,      ///< a starter that nothing changes or reorders
    StableAlone, ///< a combining mark that never composes: unchanged unless next to another mark
    MayChange,   ///< anything else: composing marks, presentation forms, surrogates, ...
};
[[nodiscard]] NormalForm NormalFormOf(char16_t c) noexcept;

/// The version of the ICU that SimpleUpper, SimpleLower and NormalFormOf ask at run time, as
/// u_versionToString writes it; nullptr where they read the tables made at build time.
[[nodiscard]] const char *PropertiesIcuVersion() noexcept;

/// SimpleUpper, SimpleLower and NormalFormOf of every unit at once (out[c] for unit c), for
/// the lookup indexes: read from the tables made at build time where they come from the ICU
/// that the program runs with (or where the build reads them anyway), else unit by unit.
constexpr std::size_t kAllUnits = 0x10000;
void AllSimpleUpper(std::span<char16_t, kAllUnits> out) noexcept;
void AllSimpleLower(std::span<char16_t, kAllUnits> out) noexcept;
void AllNormalForms(std::span<NormalForm, kAllUnits> out) noexcept;

/// Text as the extended letter set reads it: the Arabic presentation forms (U+FB50 to U+FDFF,
/// U+FE70 to U+FEFF) replaced by their compatibility decompositions, then the whole in NFC.
/// Invalid UTF-16 (a lone surrogate) is kept as it is.
[[nodiscard]] std::u16string NormalizeForExtended(std::u16string_view text);

/// The scripts that tell a converted text from an unconverted one. Common holds ICU's Common
/// and Inherited (digits, punctuation, spaces, combining marks); Other every other script,
/// and unassigned code points.
enum class Script : unsigned char { Common, Latin, Arabic, Tifinagh, Other };
/// The Unicode script property of a code point, in those classes.
[[nodiscard]] Script ScriptOf(char32_t c) noexcept;

/// The Unicode name of a code point ("ARABIC LETTER NG"); empty when it has none. A build
/// without ICU may give an empty name for every code point.
[[nodiscard]] std::string NameOf(char32_t c);

} // namespace lumaret::engine::unicode
