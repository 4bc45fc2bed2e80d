// SPDX-License-Identifier: GPL-3.0-or-later
// The character tests and the case mappings over one UTF-16 code unit.
#include "engine/indexes_p.h"

namespace lumaret::engine {
using namespace detail;

bool IsShortVowelMark(char16_t c) noexcept {
    return fast::IsShortVowelMark(c);
}
bool IsArabicLongVowel(char16_t c) noexcept {
    return fast::IsArabicLongVowel(c);
}
bool IsTifinaghVowel(char16_t c) noexcept {
    return fast::IsTifinaghVowel(c);
}
bool IsTifinaghFullVowel(char16_t c) noexcept {
    return fast::IsTifinaghFullVowel(c);
}
bool IsTifinaghLetter(char16_t c) noexcept {
    const unsigned k = static_cast<unsigned>(c) - 0x2D30u;
    return k < 64 && (Idx().tifinaghLetters >> k & 1);
}
bool IsWordBreak(char16_t c) noexcept {
    return fast::IsWordBreak(c);
}
bool IsLatinVowel(char16_t c) noexcept {
    return Idx().latinClass[c] & kLatinVowel;
}
bool IsLatinSemivowel(char16_t c) noexcept {
    return Idx().latinClass[c] & kLatinSemivowel;
}

char16_t UpperChar(char16_t c) noexcept {
    return Idx().upper[c];
}
char16_t LowerChar(char16_t c) noexcept {
    return Idx().lower[c];
}
std::u16string UpperText(std::u16string_view s) {
    return MapUnits(s, Idx().upper);
}
std::u16string LowerText(std::u16string_view s) {
    return MapUnits(s, Idx().lower);
}

} // namespace lumaret::engine
