// SPDX-License-Identifier: GPL-3.0-or-later
// The extended set's normalisation with ICU's normalisers.
#include "engine/unicode_p.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace lumaret::engine::unicode {
namespace {

// Presentation forms are expanded one by one into a growing string, and a single NFC pass over the
// result then composes across the joins; both normalisers are ICU's shared instances, which
// callers must not delete.
const icu::Normalizer2 &Nfc() {
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFCInstance(status);
}
const icu::Normalizer2 &Nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFKCInstance(status);
}

} // namespace

std::u16string NormalizeForExtended(std::u16string_view text) {
    icu::UnicodeString s;
    s.getBuffer(static_cast<int32_t>(text.size()));
    s.releaseBuffer(0);
    for (char16_t c : text) {
        // NFKC over the whole text would also fold other compatibility characters, such as U+00B2
        // into 2. Here only U+FEFB and its like expand, to U+0644 U+0627.
        if (IsArabicPresentationForm(c)) {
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
