// SPDX-License-Identifier: GPL-3.0-or-later
// Case mapping and normal-form properties from ICU; also what lumaret_unicode_tablegen reads.
#include "engine/unicode_p.h"
#include "engine/utf16.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uversion.h>

namespace lumaret::engine::unicode {
namespace {

char16_t SimpleCase(char16_t c, UChar32 (*map)(UChar32)) noexcept {
    if (IsSurrogate(c))
        return c;
    UChar32 m = map(c);
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

} // namespace

char16_t SimpleUpper(char16_t c) noexcept {
    return SimpleCase(c, u_toupper);
}
char16_t SimpleLower(char16_t c) noexcept {
    return SimpleCase(c, u_tolower);
}

NormalForm NormalFormOf(char16_t c) noexcept {
    if (IsSurrogate(c) || IsArabicPresentationForm(c))
        return NormalForm::MayChange;
    // NFC_QC Yes: c never composes with what comes before it and has no decomposition that
    // NFC would keep apart.
    if (u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) != UNORM_YES)
        return NormalForm::MayChange;
    return u_getCombiningClass(c) == 0 ? NormalForm::Stable : NormalForm::StableAlone;
}

const char *PropertiesIcuVersion() noexcept {
    static const struct Version {
        char name[U_MAX_VERSION_STRING_LENGTH];
        Version() {
            UVersionInfo version;
            u_getVersion(version);
            u_versionToString(version, name);
        }
    } version;
    return version.name;
}

} // namespace lumaret::engine::unicode
