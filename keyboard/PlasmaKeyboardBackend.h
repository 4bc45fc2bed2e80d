// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QMetaType>

#include <memory>

class QDBusServiceWatcher;

namespace lumaret::keyboard {

/// One row of the desktop's getLayoutsList() answer, D-Bus type (sss).
struct PlasmaLayoutNames {
    QString shortName;   ///< layout code, "ma"
    QString displayName; ///< the label the indicator shows
    QString longName;    ///< description, "Berber (Morocco, Tifinagh)"
};
QDBusArgument &operator<<(QDBusArgument &argument, const PlasmaLayoutNames &names);
const QDBusArgument &operator>>(const QDBusArgument &argument, PlasmaLayoutNames &names);

/// The layouts KDE Plasma keeps, through its session-bus interface: the same under Wayland,
/// where no client can reach the compositor's keyboard otherwise, and under X11.
class PlasmaKeyboardBackend : public KeyboardBackend {
    Q_OBJECT
  public:
    static constexpr const char *kService = "org.kde.keyboard";
    static constexpr const char *kPath = "/Layouts";
    static constexpr const char *kInterface = "org.kde.KeyboardLayouts";

    /// Registers the D-Bus types; idempotent.
    static void registerTypes();
    /// A backend over the service on `bus`; null when the service is not there.
    static std::unique_ptr<PlasmaKeyboardBackend> create(const QDBusConnection &bus);

    QList<KeyboardGroup> groups() const override { return m_groups; }
    int activeGroup() const override;
    bool activateGroup(int index) override;
    bool canSwitch() const override { return m_present; }

  private slots:
    void layoutChanged(uint index);
    void layoutListChanged();

  private:
    explicit PlasmaKeyboardBackend(const QDBusConnection &bus);
    void serviceOwnerChanged(const QString &newOwner);
    void readLayouts();

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher = nullptr;
    QList<KeyboardGroup> m_groups;
    int m_lastGroup = -1;
    bool m_present = true;
};

} // namespace lumaret::keyboard

Q_DECLARE_METATYPE(lumaret::keyboard::PlasmaLayoutNames)
