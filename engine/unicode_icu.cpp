// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/unicode_p.h"

#include <unicode/uchar.h>

namespace lumaret::engine::unicode {
namespace {

char16_t SimpleCase(char16_t c, UChar32 (*map)(UChar32)) noexcept {
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    UChar32 m = map(c);
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

} // namespace

char16_t SimpleUpper(char16_t c) noexcept { return SimpleCase(c, u_toupper); }
char16_t SimpleLower(char16_t c) noexcept { return SimpleCase(c, u_tolower); }

} // namespace lumaret::engine::unicode
