// SPDX-License-Identifier: GPL-3.0-or-later
// ICU as the independent reference codec of the tests: UTF-8 to and from UTF-16, each
// maximal ill-formed subpart (or lone surrogate) written as one U+FFFD.
#pragma once

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace lumaret::testing {

/// UTF-8 of text by ICU; a lone surrogate becomes U+FFFD.
inline std::string IcuUtf8(std::u16string_view text) {
    std::string out(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

/// UTF-16 of UTF-8 bytes by ICU; each maximal ill-formed subpart becomes one U+FFFD.
inline std::u16string IcuUtf16(std::string_view bytes) {
    std::u16string out(bytes.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, bytes.data(),
                         static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace lumaret::testing
