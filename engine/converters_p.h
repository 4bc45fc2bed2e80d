// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the classic set's converters in the form of ConvertLineTo, one per pair, from the
// files of their families, for the whole-text pass and the line cuts.
#pragma once

#include "engine/convert.h"

#include <string>
#include <string_view>

namespace lumaret::engine::detail {

// to_tifinagh.cpp
char16_t *WriteLatinToTifinagh(std::u16string_view text, char16_t *out);
char16_t *WriteKavroToTifinagh(std::u16string_view text, char16_t *out);
// The extended and Kabyle sets' forms, nullptr for a line that needs the careful way.
char16_t *WriteLatinToTifinaghExtended(std::u16string_view text, char16_t *out);
char16_t *WriteLatinToTifinaghKabyle(std::u16string_view text, char16_t *out);
char16_t *WriteKavroToTifinaghExtended(std::u16string_view text, char16_t *out);
char16_t *WriteKavroToTifinaghKabyle(std::u16string_view text, char16_t *out);
// to_latin.cpp
char16_t *WriteLatinToLatin(std::u16string_view text, char16_t *out);
char16_t *WriteLatinToKavro(std::u16string_view text, char16_t *out);
char16_t *WriteKavroToLatin(std::u16string_view text, char16_t *out);
char16_t *WriteTifinaghToLatin(std::u16string_view text, char16_t *out);
char16_t *WriteTifinaghToKavro(std::u16string_view text, char16_t *out);
char16_t *WriteCopy(std::u16string_view text, char16_t *out);
// to_arabic.cpp
char16_t *WriteLatinToArabic(std::u16string_view text, char16_t *out);
char16_t *WriteKavroToArabic(std::u16string_view text, char16_t *out);
char16_t *WriteTifinaghToArabic(std::u16string_view text, char16_t *out);
// from_arabic.cpp
char16_t *WriteArabicToTifinagh(std::u16string_view text, char16_t *out);
char16_t *WriteArabicToLatin(std::u16string_view text, char16_t *out);
char16_t *WriteArabicToKavro(std::u16string_view text, char16_t *out);
char16_t *WriteArabicToTifinaghExtended(std::u16string_view text, char16_t *out);
char16_t *WriteArabicToTifinaghKabyle(std::u16string_view text, char16_t *out);
// ArabicToTifinagh as it was before it read the words in place: each word copied, then its
// letters read, then the doubled-letter rule over them. The reference of the tests.
std::u16string ArabicToTifinaghByWordCopies(std::u16string_view text, LetterSet letters);

} // namespace lumaret::engine::detail
