// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/KeyboardBackend.h"

#include "keyboard/NullKeyboardBackend.h"
#include "keyboard/PlasmaKeyboardBackend.h"
#include "keyboard/X11KeyboardBackend.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace lumaret::keyboard {
namespace {

QPointer<KeyboardBackend> &CurrentBackend() {
    static QPointer<KeyboardBackend> current;
    return current;
}

std::unique_ptr<KeyboardBackend> CreateX11Backend() {
    // Under the offscreen platform the X11 interface exists but has no connection behind it.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !x11->display())
        return nullptr;
    return X11KeyboardBackend::create(x11->display(), x11->connection());
}

// Only a bus that is there: asking for the session bus without one makes libdbus start a
// daemon of its own for the X display, which outlives the program.
bool SessionBusExists() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

std::unique_ptr<KeyboardBackend> createKeyboardBackend() {
    if (!qGuiApp)
        return std::make_unique<NullKeyboardBackend>();
    // Plasma's own interface wherever it runs: under Wayland it is the only way, and under X11
    // it keeps Plasma's indicator and per-window memory in step with us.
    if (SessionBusExists())
        if (auto plasma = PlasmaKeyboardBackend::create(QDBusConnection::sessionBus()))
            return plasma;
    if (auto x11 = CreateX11Backend())
        return x11;
    return std::make_unique<NullKeyboardBackend>();
}

KeyboardBackend &DefaultKeyboardBackend() {
    QPointer<KeyboardBackend> &current = CurrentBackend();
    if (!current) {
        if (!QCoreApplication::instance()) {
            static NullKeyboardBackend withoutApplication;
            return withoutApplication;
        }
        current = createKeyboardBackend().release();
        current->setParent(QCoreApplication::instance());
    }
    return *current;
}

void SetDefaultKeyboardBackend(std::unique_ptr<KeyboardBackend> backend) {
    QPointer<KeyboardBackend> &current = CurrentBackend();
    delete current.data();
    current = backend.release();
    if (current)
        current->setParent(QCoreApplication::instance());
}

} // namespace lumaret::keyboard
