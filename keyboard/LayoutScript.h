// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace lumaret::keyboard {

/// The script a keyboard layout types, judged by the letters on its letter keys.
enum class LayoutScript {
    Unknown, ///< nothing to judge by (no key map, too few letters)
    Latin,
    Arabic,
    Tifinagh,
    Other, ///< letters of some other script: Cyrillic, Greek, …
};

/// Whether an XKB key name ("AD01", "AC05") is one of the three rows of letter keys.
[[nodiscard]] bool IsLetterKeyName(std::string_view name) noexcept;

/// The script most of the letters among `typed` belong to; digits, punctuation and marks do not
/// count. Unknown when fewer than a handful are letters.
[[nodiscard]] LayoutScript ScriptOfLetters(std::span<const char32_t> typed);

/// The script the letter keys of an xkeyboard-config layout type, from the layout compiled with
/// the system's keyboard data. Unknown when the data has no such layout. Results are kept, so
/// each layout is compiled once. User-interface thread only.
[[nodiscard]] LayoutScript ScriptOfLayout(const QString &layout, const QString &variant);

/// "Latin", "Arabic", "Tifinagh"; empty for the others.
[[nodiscard]] QString ScriptName(LayoutScript script);

} // namespace lumaret::keyboard
