// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/ActiveLayout.h"

#include "keyboard/KeyboardBackend.h"
#include "keyboard/LocaleTexts.h"

namespace lumaret::keyboard {

// Looks up the backend's active layout index in its group list and returns that language's English
// name, or "English" when nothing usable turns up.
QString ActiveLayoutEnglishName() {
    return ActiveLayoutEnglishName(DefaultKeyboardBackend());
}

QString ActiveLayoutEnglishName(const KeyboardBackend &backend) {
    const int active = backend.activeGroup();
    for (const KeyboardGroup &group : backend.groups())
        if (group.index == active)
            if (QString name = namesFor(group).englishName; !name.isEmpty())
                return name;
    // Reached when the index is -1, matches no group, or its group has no English name.
    return QStringLiteral("English");
}

} // namespace lumaret::keyboard
