// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"

#include <QString>

namespace lumaret::keyboard {

/// The five texts that describe a layout's language; empty when the language is unknown.
struct LanguageNames {
    QString layoutName;      ///< language identifier in four hexadecimal digits, "0409"
    QString localizedName;   ///< full name with country, "English (United States)"
    QString englishName;     ///< "English"
    QString abbreviatedName; ///< three letters, "ENU"
    QString nativeName;      ///< the language's own name for itself

    friend bool operator==(const LanguageNames &, const LanguageNames &) = default;
};

/// Kinds of locale information a layout can be named by (the values of the Windows constants).
enum LocaleInfoType : int {
    LOCALE_ILANGUAGE = 0x0001,
    LOCALE_SLANGUAGE = 0x0002,
    LOCALE_SABBREVLANGNAME = 0x0003,
    LOCALE_SNATIVELANGNAME = 0x0004,
    LOCALE_SENGLANGUAGE = 0x1001,
};

/// Names of the group's language: the built-in table for the languages this program is about,
/// ICU's display names for every other one.
LanguageNames namesFor(const KeyboardGroup &group);

/// The one text of `names` that `type` asks for.
QString LocaleText(const LanguageNames &names, LocaleInfoType type);

} // namespace lumaret::keyboard
