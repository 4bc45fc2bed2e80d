// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/KeyboardBackend.h"

#include "keyboard/NullKeyboardBackend.h"
#include "keyboard/X11KeyboardBackend.h"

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
    return X11KeyboardBackend::Create(x11->display(), x11->connection());
}

} // namespace

std::unique_ptr<KeyboardBackend> createKeyboardBackend() {
    if (qGuiApp)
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
