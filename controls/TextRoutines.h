// SPDX-License-Identifier: GPL-3.0-or-later
// Small stateless text routines of the text controls: clipboard text, right-to-left detection, the
// typing filters and SQL string literals. A character is one UTF-16 code unit.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace lumaret::controls {

/// Which typing filter ApplyTextFilters runs.
struct TextFilterOptions {
    bool noKashida = false;   ///< remove U+0640 ARABIC TATWEEL
    bool noSpace = false;     ///< collapse runs of spaces
    bool numbersOnly = false; ///< keep only a signed decimal number
    double maxNumber = 0;     ///< upper bound of the number filter; 0 or less means none
};

/// The clipboard's text as UTF-16 (empty when it holds none or there is no application).
[[nodiscard]] QString GetClipboardUnicodeText();

/// Tells the English name of the active keyboard layout's language, e.g. "English",
/// "Arabic". The controls know no keyboard; the program that does hands each memo one of these.
using KeyboardLanguageNameProvider = std::function<QString()>;

/// A memo's document breaks its blocks at U+2029 and takes U+FDD0 and U+FDD1 for the marks of
/// its frames, so none of the three can stand in it for itself. There they stand as the lone
/// low surrogates U+DFFD, U+DFFE and U+DFFF, which valid text never holds; the memo hands out
/// the characters themselves. Both keep every other code unit, and the length.
[[nodiscard]] QString ToDocumentCharacters(QString text);
[[nodiscard]] QString FromDocumentCharacters(QString text);

/// True for U+05D0 to U+070D (Hebrew letters, Arabic, Syriac up to the Harklean asteriscus).
[[nodiscard]] bool IsRightToLeftChar(QChar c) noexcept;

/// Whether the first character outside the skip set «!#$%()*+-=@[]^» is right-to-left.
[[nodiscard]] bool IsRightToLeftText(QStringView s) noexcept;

/// The text as a quoted SQL literal, with «"%'*,-;<=>» written as CHAR(n) pieces.
[[nodiscard]] QString QuoteSqlText(QStringView s);

/// Removes leading and trailing characters up to U+0020.
[[nodiscard]] QString Trim(QStringView s);

/// Removes leading characters up to U+0020.
[[nodiscard]] QString TrimLeft(QStringView s);

/// Trims, then collapses every run of spaces inside the text to one space.
[[nodiscard]] QString CollapseSpaces(QStringView s);

/// Trims, then removes every U+0640 ARABIC TATWEEL.
[[nodiscard]] QString RemoveKashida(QStringView s);

/// Trims, then collapses runs of spaces and removes U+0640 in one walk.
[[nodiscard]] QString CollapseSpacesAndKashida(QStringView s);

/// Reads a decimal number with the current locale's decimal separator; def when it is none.
[[nodiscard]] double StrToFloatDef(QStringView s, double def);

/// Keeps a leading "-", the first ".", and the digits; then, while the value exceeds
/// options.maxNumber (when positive), drops the last character.
[[nodiscard]] QString FilterNumberText(QStringView s, const TextFilterOptions &options);

/// Runs the one filter the options choose; a trailing space of s survives the filter.
[[nodiscard]] QString ApplyTextFilters(QStringView s, const TextFilterOptions &options);

} // namespace lumaret::controls
