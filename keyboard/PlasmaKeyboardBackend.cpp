// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/PlasmaKeyboardBackend.h"

#include "keyboard/LayoutRegistry_p.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusServiceWatcher>

namespace lumaret::keyboard {
namespace {

// The desktop answers at once; a hung one must not freeze the window for D-Bus's 25 s.
constexpr int kCallTimeoutMs = 2000;

QDBusMessage Call(const QDBusConnection &bus, const QString &method,
                  const QList<QVariant> &arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(PlasmaKeyboardBackend::kService), QLatin1String(PlasmaKeyboardBackend::kPath),
        QLatin1String(PlasmaKeyboardBackend::kInterface), method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const PlasmaLayoutNames &names) {
    argument.beginStructure();
    argument << names.shortName << names.displayName << names.longName;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PlasmaLayoutNames &names) {
    argument.beginStructure();
    argument >> names.shortName >> names.displayName >> names.longName;
    argument.endStructure();
    return argument;
}

void PlasmaKeyboardBackend::registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PlasmaLayoutNames>();
        qDBusRegisterMetaType<QList<PlasmaLayoutNames>>();
        return true;
    }();
    (void)registered;
}

std::unique_ptr<PlasmaKeyboardBackend> PlasmaKeyboardBackend::create(const QDBusConnection &bus) {
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(QLatin1String(kService)))
        return nullptr;
    return std::unique_ptr<PlasmaKeyboardBackend>(new PlasmaKeyboardBackend(bus));
}

PlasmaKeyboardBackend::PlasmaKeyboardBackend(const QDBusConnection &bus) : m_bus(bus) {
    registerTypes();
    const QString service = QLatin1String(kService), path = QLatin1String(kPath),
                  interface = QLatin1String(kInterface);
    m_bus.connect(service, path, interface, QStringLiteral("layoutChanged"), this,
                  SLOT(layoutChanged(uint)));
    m_bus.connect(service, path, interface, QStringLiteral("layoutListChanged"), this,
                  SLOT(layoutListChanged()));
    m_watcher =
        new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                serviceOwnerChanged(newOwner);
            });
    readLayouts();
    m_lastGroup = activeGroup();
}

int PlasmaKeyboardBackend::activeGroup() const {
    if (!m_present)
        return -1;
    const QDBusReply<uint> reply = Call(m_bus, QStringLiteral("getLayout"));
    return reply.isValid() && reply.value() < uint(m_groups.size()) ? int(reply.value()) : -1;
}

bool PlasmaKeyboardBackend::activateGroup(int index) {
    if (!m_present || index < 0 || index >= m_groups.size())
        return false;
    const QDBusReply<bool> reply =
        Call(m_bus, QStringLiteral("setLayout"), {QVariant::fromValue(uint(index))});
    if (!reply.isValid() || !reply.value())
        return false;
    // The desktop announces our own switch too; that echo is not news.
    m_lastGroup = index;
    return true;
}

void PlasmaKeyboardBackend::layoutChanged(uint index) {
    if (int(index) == m_lastGroup)
        return;
    m_lastGroup = int(index);
    emit changed();
}

void PlasmaKeyboardBackend::layoutListChanged() {
    readLayouts();
    m_lastGroup = activeGroup();
    emit changed();
}

void PlasmaKeyboardBackend::serviceOwnerChanged(const QString &newOwner) {
    m_present = !newOwner.isEmpty();
    if (m_present)
        readLayouts();
    else
        m_groups.clear();
    m_lastGroup = activeGroup();
    emit changed();
}

void PlasmaKeyboardBackend::readLayouts() {
    m_groups.clear();
    const QDBusReply<QList<PlasmaLayoutNames>> reply =
        Call(m_bus, QStringLiteral("getLayoutsList"));
    if (!reply.isValid())
        return;
    const LayoutRegistry &registry = LayoutRegistry::system();
    const QList<PlasmaLayoutNames> layouts = reply.value();
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        // The list names no variant; the description tells which one it is.
        const RegistryEntry entry =
            registry.findByDescription(layouts[i].shortName, layouts[i].longName);
        KeyboardGroup group;
        group.index = int(i);
        group.layout = layouts[i].shortName;
        group.variant = entry.variant;
        group.description = layouts[i].longName;
        group.iso639 = entry.iso639;
        group.script = ScriptOfLayout(group.layout, group.variant);
        m_groups.append(std::move(group));
    }
}

} // namespace lumaret::keyboard
