// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/NullKeyboardBackend.h"

#include <QLocale>

namespace lumaret::keyboard {

NullKeyboardBackend::NullKeyboardBackend(QObject *parent) : KeyboardBackend(parent) {
    const QLocale system = QLocale::system();
    // The C locale stands for American English.
    const bool plain = system.language() == QLocale::C || system.language() == QLocale::AnyLanguage;
    const QLocale locale = plain ? QLocale(QLocale::English, QLocale::UnitedStates) : system;
    m_group.index = 0;
    // Most layout codes are country codes, which is what the locale texts read a region from.
    m_group.layout = QLocale::territoryToCode(locale.territory()).toLower();
    m_group.description = QLocale::languageToString(locale.language());
    m_group.iso639 = {QLocale::languageToCode(locale.language())};
}

} // namespace lumaret::keyboard
