// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"

#include <functional>

namespace lumaret::keyboard {

/// A backend held in memory, for tests: the layouts are set by hand and every activation is logged.
class MemoryKeyboardBackend : public KeyboardBackend {
    Q_OBJECT
  public:
    using KeyboardBackend::KeyboardBackend;

    /// Replaces the layouts (their index becomes their position) and the active one; no
    /// notification.
    void setGroups(QList<KeyboardGroup> groups, int active = 0);
    /// Sets the active layout as another program would, then notifies.
    void simulateExternalSwitch(int index);
    /// When false, activateGroup() logs the attempt but fails.
    void setActivationPossible(bool possible) { m_activationPossible = possible; }
    /// Called inside activateGroup() after a successful switch, as a platform may do synchronously.
    void setOnActivate(std::function<void(int)> hook) { m_onActivate = std::move(hook); }
    /// Every index passed to activateGroup(), in order.
    const QList<int> &activations() const { return m_activations; }

    QList<KeyboardGroup> groups() const override { return m_groups; }
    int activeGroup() const override { return m_active; }
    bool activateGroup(int index) override;

  private:
    QList<KeyboardGroup> m_groups;
    QList<int> m_activations;
    std::function<void(int)> m_onActivate;
    int m_active = -1;
    bool m_activationPossible = true;
};

} // namespace lumaret::keyboard
