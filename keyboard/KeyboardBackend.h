// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/LayoutScript.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace lumaret::keyboard {

/// One installed keyboard layout, as the system lists it.
struct KeyboardGroup {
    int index = 0;       ///< position in the system's order; what activateGroup() takes
    QString layout;      ///< layout code, e.g. "ma"
    QString variant;     ///< variant code, e.g. "tifinagh"; empty for the plain layout
    QString description; ///< human description, e.g. "Berber (Morocco, Tifinagh)"
    QStringList iso639;  ///< ISO 639 codes of the layout's languages, most relevant first
    LayoutScript script = LayoutScript::Unknown; ///< what its letter keys type

    friend bool operator==(const KeyboardGroup &, const KeyboardGroup &) = default;
};

/// The system's list of keyboard layouts, the active one and the means to switch.
class KeyboardBackend : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    /// Installed layouts in the system's order.
    virtual QList<KeyboardGroup> groups() const = 0;
    /// Index of the active layout, -1 when unknown.
    virtual int activeGroup() const = 0;
    /// Makes the layout with this index active; false when that is impossible.
    virtual bool activateGroup(int index) = 0;
    /// False where the system lets no program switch layouts (Wayland without a desktop
    /// interface for it, GNOME, offscreen).
    virtual bool canSwitch() const { return true; }

  signals:
    /// Someone else switched the layout or changed the list; never raised for our own
    /// activateGroup().
    void changed();
};

/// The backend for the desktop Qt runs on: Plasma's session-bus interface when it is there
/// (Wayland or X11), else X11 when there is a live X connection that is not XWayland, else the
/// null one.
std::unique_ptr<KeyboardBackend> createKeyboardBackend();

/// The process-wide backend, created on first use and owned by the application object.
/// Without an application object it is a null backend. User-interface thread only.
KeyboardBackend &DefaultKeyboardBackend();

/// Replaces the process-wide backend (for tests and embedding); it becomes a child of the
/// application.
void SetDefaultKeyboardBackend(std::unique_ptr<KeyboardBackend> backend);

} // namespace lumaret::keyboard
