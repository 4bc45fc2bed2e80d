// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/unicode_p.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace lumaret::engine::unicode {
namespace {

char16_t SimpleCase(char16_t c, UChar32 (*map)(UChar32)) noexcept {
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    UChar32 m = map(c);
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

bool IsPresentationForm(char16_t c) noexcept {
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

const icu::Normalizer2 &Nfc() {
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFCInstance(status);
}
const icu::Normalizer2 &Nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFKCInstance(status);
}

} // namespace

char16_t SimpleUpper(char16_t c) noexcept {
    return SimpleCase(c, u_toupper);
}
char16_t SimpleLower(char16_t c) noexcept {
    return SimpleCase(c, u_tolower);
}

NormalForm NormalFormOf(char16_t c) noexcept {
    if ((c >= 0xD800 && c <= 0xDFFF) || IsPresentationForm(c))
        return NormalForm::MayChange;
    // NFC_QC Yes: c never composes with what comes before it and has no decomposition that
    // NFC would keep apart.
    if (u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) != UNORM_YES)
        return NormalForm::MayChange;
    return u_getCombiningClass(c) == 0 ? NormalForm::Stable : NormalForm::StableAlone;
}

std::u16string NormalizeForExtended(std::u16string_view text) {
    icu::UnicodeString s;
    s.getBuffer(static_cast<int32_t>(text.size()));
    s.releaseBuffer(0);
    for (char16_t c : text) {
        if (IsPresentationForm(c)) {
            UErrorCode status = U_ZERO_ERROR;
            icu::UnicodeString one(static_cast<UChar>(c));
            s += Nfkc().normalize(one, status);
        } else {
            s += static_cast<UChar>(c);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString nfc = Nfc().normalize(s, status);
    if (U_FAILURE(status))
        return std::u16string(text);
    return std::u16string(reinterpret_cast<const char16_t *>(nfc.getBuffer()),
                          static_cast<std::size_t>(nfc.length()));
}

} // namespace lumaret::engine::unicode
