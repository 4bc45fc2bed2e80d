// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <deque>
#include <memory>

struct _XDisplay;
struct xcb_connection_t;

namespace lumaret::keyboard {

/// The layouts of an X server: the XKB groups of the core keyboard, named through the
/// xkeyboard-config registry, switched with a group lock. The group belongs to the whole
/// display, so a switch reaches every program on it.
class X11KeyboardBackend : public KeyboardBackend, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    /// A backend for the display behind Qt's connection, with a connection of its own for its
    /// requests; null when the server has no XKB or is XWayland. Application thread only.
    static std::unique_ptr<X11KeyboardBackend> create(_XDisplay *qtDisplay,
                                                      xcb_connection_t *qtConnection);
    ~X11KeyboardBackend() override;

    QList<KeyboardGroup> groups() const override;
    int activeGroup() const override;
    bool activateGroup(int index) override;

    /// Watches Qt's connection for XKB state and new-keyboard events; never consumes them.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    /// The groups an XKB symbols name such as "pc+us+ara:2+ma(tifinagh):3+inet(evdev)" stands
    /// for: `descriptions` holds the server's group names, `count` the number of groups.
    static QList<KeyboardGroup> groupsFromSymbols(const QString &symbols,
                                                  const QStringList &descriptions, int count);

  private:
    X11KeyboardBackend(_XDisplay *display, std::uint8_t xkbEventBase);
    QList<LayoutScript> groupScripts(int count) const;
    void stateChanged(int group);
    void keyboardReplaced();

    _XDisplay *m_display;
    std::uint8_t m_xkbEventBase;
    int m_lastGroup = -1;
    QList<KeyboardGroup> m_lastGroups;
    // Groups we locked whose state events have not come back yet.
    std::deque<int> m_echoes;
};

} // namespace lumaret::keyboard
