// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's few Unicode properties, behind one seam: the native build reads them from ICU
// (unicode_icu.cpp); a build without ICU supplies the same functions from tables made at build
// time from ICU.
#pragma once

namespace lumaret::engine::unicode {

/// Simple (one-to-one) upper case of a BMP code point; surrogates and mappings that leave the BMP
/// give the unit back unchanged.
[[nodiscard]] char16_t SimpleUpper(char16_t c) noexcept;
/// Simple lower case, with the same limits as SimpleUpper.
[[nodiscard]] char16_t SimpleLower(char16_t c) noexcept;

} // namespace lumaret::engine::unicode
