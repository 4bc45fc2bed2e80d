// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"

namespace lumaret::keyboard {

/// For platforms where a program can neither list nor switch layouts (Wayland, offscreen):
/// one pseudo-layout in the language of the system locale, which can never be switched.
class NullKeyboardBackend : public KeyboardBackend {
    Q_OBJECT
  public:
    explicit NullKeyboardBackend(QObject *parent = nullptr);

    QList<KeyboardGroup> groups() const override { return {m_group}; }
    int activeGroup() const override { return 0; }
    bool activateGroup(int) override { return false; }
    bool canSwitch() const override { return false; }

  private:
    KeyboardGroup m_group;
};

} // namespace lumaret::keyboard
