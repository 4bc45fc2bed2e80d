// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the Arabic and Tifinagh letters that the rules name, one copy for the engine.
#pragma once

namespace lumaret::engine::detail {

// Arabic letters and marks.
constexpr char16_t kAlef = u'\u0627';
constexpr char16_t kAlefHamzaAbove = u'\u0623';
constexpr char16_t kWawHamzaAbove = u'\u0624';
constexpr char16_t kYehHamzaAbove = u'\u0626';
constexpr char16_t kAlefMadda = u'\u0622';
constexpr char16_t kHamza = u'\u0621';
constexpr char16_t kTehMarbuta = u'\u0629';
constexpr char16_t kHeh = u'\u0647';
constexpr char16_t kAlefMaksura = u'\u0649';
constexpr char16_t kWaw = u'\u0648';
constexpr char16_t kYeh = u'\u064A';
constexpr char16_t kFarsiYeh = u'\u06CC'; // the extended set reads it as yeh
constexpr char16_t kTatweel = u'\u0640';
constexpr char16_t kShadda = u'\u0651';
constexpr char16_t kSukun = u'\u0652';

// Tifinagh letters.
constexpr char16_t kYa = u'\u2D30';
constexpr char16_t kYey = u'\u2D3B';
constexpr char16_t kYi = u'\u2D49';
constexpr char16_t kYu = u'\u2D53';
constexpr char16_t kYaw = u'\u2D61';
constexpr char16_t kYay = u'\u2D62';
constexpr char16_t kYach = u'\u2D5E'; // the extended set writes it as two Arabic letters
constexpr char16_t kLabialisation = u'\u2D6F';

/// Stands for a shadda inside Arabic to Tifinagh (and is the user's own "*" elsewhere).
constexpr char16_t kMarker = u'*';

constexpr bool IsTifinaghBlock(char16_t c) {
    return c >= 0x2D30 && c <= 0x2D7F;
}

/// The character tests of convert.h that need no index, inline for the converters' loops: a
/// call into another file for every unit costs the Arabic converters a third of their speed.
namespace fast {
constexpr bool IsShortVowelMark(char16_t c) {
    return c == u'\u064E' || c == u'\u064F' || c == u'\u0650' || c == kSukun;
}
constexpr bool IsArabicLongVowel(char16_t c) {
    return c == kAlef || c == kWaw || c == kYeh;
}
constexpr bool IsTifinaghVowel(char16_t c) {
    return c == kMarker || c == kYa || c == kYey || c == kYi || c == kYu || c == kLabialisation;
}
constexpr bool IsTifinaghFullVowel(char16_t c) {
    return c == kYa || c == kYi || c == kYu;
}
constexpr bool IsWordBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u' ';
}
} // namespace fast

} // namespace lumaret::engine::detail
