// SPDX-License-Identifier: GPL-3.0-or-later
// Script properties and character names from ICU, for the loss report and script recognition.
#include "engine/unicode_p.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>

namespace lumaret::engine::unicode {

// Both functions look one code point up in ICU's data and turn a failure into an ordinary value,
// Other or an empty string, so callers have no status to check.
Script ScriptOf(char32_t c) noexcept {
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(c), &status)) {
    case USCRIPT_COMMON:
    case USCRIPT_INHERITED:
        return Script::Common;
    case USCRIPT_LATIN:
        return Script::Latin;
    case USCRIPT_ARABIC:
        return Script::Arabic;
    case USCRIPT_TIFINAGH:
        return Script::Tifinagh;
    // A value above 0x10FFFF also ends here, through ICU's invalid code.
    default:
        return Script::Other;
    }
}

std::string NameOf(char32_t c) {
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    // A code point without a name gives length 0 and no error; a name too long for the buffer is a
    // failure, so it comes back empty, not cut.
    if (U_FAILURE(status) || length <= 0)
        return {};
    return std::string(name, static_cast<std::size_t>(std::min<int32_t>(length, sizeof name - 1)));
}

} // namespace lumaret::engine::unicode
