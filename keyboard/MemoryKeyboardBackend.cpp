// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/MemoryKeyboardBackend.h"

namespace lumaret::keyboard {

void MemoryKeyboardBackend::setGroups(QList<KeyboardGroup> groups, int active) {
    FGroups = std::move(groups);
    for (qsizetype i = 0; i < FGroups.size(); ++i)
        FGroups[i].index = int(i);
    FActive = active >= 0 && active < FGroups.size() ? active : -1;
}

void MemoryKeyboardBackend::simulateExternalSwitch(int index) {
    FActive = index;
    emit changed();
}

bool MemoryKeyboardBackend::activateGroup(int index) {
    FActivations.append(index);
    if (!FActivationPossible || index < 0 || index >= FGroups.size())
        return false;
    FActive = index;
    if (m_onActivate)
        m_onActivate(index);
    return true;
}

} // namespace lumaret::keyboard
