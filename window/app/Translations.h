// SPDX-License-Identifier: GPL-3.0-or-later
// The interface's language: which one the user's environment asks for, and installing it.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace lumaret::window {

/// The languages the interface speaks: English (its source texts), Arabic, French and
/// Tamazight in Tifinagh, as ISO 639 codes.
[[nodiscard]] QStringList InterfaceLanguages();

/// The language the environment asks for: the first language of LANGUAGE (a list separated
/// by colons), else of LC_ALL, LC_MESSAGES or LANG, that the interface speaks; English when
/// none does. variable reads one environment variable.
[[nodiscard]] QString ChosenLanguage(const std::function<QString(const char *)> &variable);
/// The same, from the process's environment.
[[nodiscard]] QString ChosenLanguage();

/// The languages for Qt's own texts (its file dialogs, its buttons), in the order to try: the
/// chosen language, then those the environment lists after it (LANGUAGE=zgh:fr gives zgh, fr).
[[nodiscard]] QStringList QtTextLanguages(const std::function<QString(const char *)> &variable);
/// The same, from the process's environment.
[[nodiscard]] QStringList QtTextLanguages();

/// Makes language (one of InterfaceLanguages) the interface's: its translations of the
/// program's and of Qt's own texts, its locale, and for Arabic the right-to-left layout.
/// Qt's own texts come from the first of qtTextLanguages (by default language alone) that Qt
/// translates, before "en". Replaces the translations an earlier call installed. Call before
/// building windows.
void UseLanguage(const QString &language, const QStringList &qtTextLanguages = {});

} // namespace lumaret::window
