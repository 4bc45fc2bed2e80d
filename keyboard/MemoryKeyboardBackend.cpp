// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/MemoryKeyboardBackend.h"

namespace lumaret::keyboard {

void MemoryKeyboardBackend::setGroups(QList<KeyboardGroup> groups, int active) {
    m_groups = std::move(groups);
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        m_groups[i].index = int(i);
    m_active = active >= 0 && active < m_groups.size() ? active : -1;
}

void MemoryKeyboardBackend::simulateExternalSwitch(int index) {
    m_active = index;
    emit changed();
}

bool MemoryKeyboardBackend::activateGroup(int index) {
    m_activations.append(index);
    if (!m_activationPossible || index < 0 || index >= m_groups.size())
        return false;
    m_active = index;
    if (m_onActivate)
        m_onActivate(index);
    return true;
}

} // namespace lumaret::keyboard
