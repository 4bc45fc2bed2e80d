// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/X11KeyboardBackend.h"

#include "keyboard/LayoutRegistry_p.h"
#include "keyboard/XcbXkb_p.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <vector>

namespace lumaret::keyboard {
namespace {

QString AtomText(Display *display, Atom atom) {
    if (atom == None)
        return {};
    char *name = XGetAtomName(display, atom);
    if (!name)
        return {};
    QString text = QString::fromUtf8(name);
    XFree(name);
    return text;
}

} // namespace

std::unique_ptr<X11KeyboardBackend> X11KeyboardBackend::create(Display *qtDisplay,
                                                               xcb_connection_t *qtConnection) {
    if (!qtDisplay || !qtConnection)
        return nullptr;
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(qtConnection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return nullptr;
    // A connection of our own keeps our round trips out of Qt's, which reads its events on
    // another thread.
    int eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    Display *own =
        XkbOpenDisplay(XDisplayString(qtDisplay), &eventBase, &errorBase, &major, &minor, &reason);
    if (!own)
        return nullptr;
    // Under XWayland the compositor owns the layout; a lock would only touch XWayland's copy.
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (XQueryExtension(own, "XWAYLAND", &opcode, &firstEvent, &firstError)) {
        XCloseDisplay(own);
        return nullptr;
    }
    return std::unique_ptr<X11KeyboardBackend>(new X11KeyboardBackend(own, xkb->first_event));
}

X11KeyboardBackend::X11KeyboardBackend(Display *display, std::uint8_t xkbEventBase)
    : m_display(display), m_xkbEventBase(xkbEventBase) {
    m_lastGroups = groups();
    m_lastGroup = activeGroup();
    if (auto *app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

X11KeyboardBackend::~X11KeyboardBackend() {
    if (auto *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    XCloseDisplay(m_display);
}

QList<KeyboardGroup> X11KeyboardBackend::groups() const {
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return {};
    int count = 0;
    QString symbols;
    QStringList descriptions;
    if (XkbGetControls(m_display, XkbGroupsWrapMask, keyboard) == Success && keyboard->ctrls)
        count = keyboard->ctrls->num_groups;
    if (XkbGetNames(m_display, XkbSymbolsNameMask | XkbGroupNamesMask, keyboard) == Success &&
        keyboard->names) {
        symbols = AtomText(m_display, keyboard->names->symbols);
        for (int i = 0; i < count && i < XkbNumKbdGroups; ++i)
            descriptions.append(AtomText(m_display, keyboard->names->groups[i]));
    }
    XkbFreeKeyboard(keyboard, 0, True);
    QList<KeyboardGroup> result = groupsFromSymbols(symbols, descriptions, count);
    const QList<LayoutScript> scripts = groupScripts(int(result.size()));
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i].script = scripts.value(i, LayoutScript::Unknown);
    return result;
}

QList<LayoutScript> X11KeyboardBackend::groupScripts(int count) const {
    // What the letter keys of each group type, from the server's own key map: a layout's name
    // says little about its script ("Berber (Algeria, Latin)" beside Tifinagh ones).
    XkbDescPtr keyboard = XkbGetMap(m_display, XkbKeySymsMask, XkbUseCoreKbd);
    if (!keyboard)
        return {};
    QList<std::vector<char32_t>> typed(count);
    if (XkbGetNames(m_display, XkbKeyNamesMask, keyboard) == Success && keyboard->names &&
        keyboard->names->keys && keyboard->map) {
        for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
            const char *name = keyboard->names->keys[code].name;
            if (!IsLetterKeyName(std::string_view(name, strnlen(name, XkbKeyNameLength))))
                continue;
            const int keyGroups = XkbKeyNumGroups(keyboard, code);
            if (keyGroups <= 0 || XkbKeyGroupsWidth(keyboard, code) <= 0)
                continue;
            for (int group = 0; group < count; ++group) {
                // A key with fewer groups than the keyboard repeats its last one or wraps, as
                // its group information says.
                int own = group;
                if (own >= keyGroups)
                    own = XkbOutOfRangeGroupAction(XkbKeyGroupInfo(keyboard, code)) ==
                                  XkbClampIntoRange
                              ? keyGroups - 1
                              : own % keyGroups;
                const KeySym symbol = XkbKeySymEntry(keyboard, code, 0, own);
                if (symbol != NoSymbol)
                    typed[group].push_back(xkb_keysym_to_utf32(xkb_keysym_t(symbol)));
            }
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    QList<LayoutScript> scripts;
    for (const std::vector<char32_t> &letters : typed)
        scripts.append(ScriptOfLetters(letters));
    return scripts;
}

int X11KeyboardBackend::activeGroup() const {
    XkbStateRec state{};
    if (XkbGetState(m_display, XkbUseCoreKbd, &state) != Success)
        return -1;
    return state.group;
}

bool X11KeyboardBackend::activateGroup(int index) {
    if (index < 0 || index >= groups().size())
        return false;
    const int before = activeGroup();
    if (!XkbLockGroup(m_display, XkbUseCoreKbd, unsigned(index)))
        return false;
    XSync(m_display, False);
    // The server tells every client, us included, about the switch; that echo is not news.
    if (before != index)
        m_echoes.push_back(index);
    m_lastGroup = index;
    return true;
}

bool X11KeyboardBackend::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != m_xkbEventBase)
        return false;
    const auto *xkb = reinterpret_cast<const xcb_xkb_state_notify_event_t *>(event);
    if (xkb->xkbType == XCB_XKB_STATE_NOTIFY) {
        constexpr std::uint16_t groupParts =
            XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE |
            XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
        if (xkb->changed & groupParts)
            stateChanged(xkb->group);
    } else if (xkb->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
        keyboardReplaced();
    }
    // Qt's own keyboard handling needs these events too.
    return false;
}

void X11KeyboardBackend::stateChanged(int group) {
    if (!m_echoes.empty() && m_echoes.front() == group) {
        m_echoes.pop_front();
        return;
    }
    // Someone else switched in between: whatever we still wait for is no longer ours to skip.
    m_echoes.clear();
    if (group == m_lastGroup)
        return;
    m_lastGroup = group;
    emit changed();
}

void X11KeyboardBackend::keyboardReplaced() {
    // Each replacement of the keymap arrives as several events, one per device.
    QList<KeyboardGroup> now = groups();
    if (now == m_lastGroups)
        return;
    m_lastGroups = std::move(now);
    m_lastGroup = activeGroup();
    m_echoes.clear();
    emit changed();
}

QList<KeyboardGroup> X11KeyboardBackend::groupsFromSymbols(const QString &symbols,
                                                           const QStringList &descriptions,
                                                           int count) {
    QList<KeyboardGroup> groups(std::max(count, 0));
    for (int i = 0; i < groups.size(); ++i) {
        groups[i].index = i;
        groups[i].description = descriptions.value(i);
    }
    const LayoutRegistry &registry = LayoutRegistry::system();
    // Items read "layout(variant):group"; the first layout carries no group and is group 1.
    // Other items ("pc", "inet(evdev)", options) are not layouts in the registry.
    for (const QString &item :
         symbols.split(QRegularExpression(QStringLiteral("[+|]")), Qt::SkipEmptyParts)) {
        QString symbolItem = item;
        int group = 1;
        if (const qsizetype colon = symbolItem.lastIndexOf(u':'); colon >= 0) {
            bool ok = false;
            group = symbolItem.mid(colon + 1).toInt(&ok);
            if (!ok)
                continue;
            symbolItem.truncate(colon);
        }
        QString layout = symbolItem, variant;
        if (const qsizetype open = symbolItem.indexOf(u'(');
            open >= 0 && symbolItem.endsWith(u')')) {
            layout = symbolItem.left(open);
            variant = symbolItem.mid(open + 1, symbolItem.size() - open - 2);
        }
        if (group < 1 || group > groups.size() || !registry.isLayout(layout) ||
            !groups[group - 1].layout.isEmpty())
            continue;
        KeyboardGroup &g = groups[group - 1];
        const RegistryEntry entry = registry.find(layout, variant);
        g.layout = layout;
        g.variant = variant;
        g.iso639 = entry.iso639;
        if (g.description.isEmpty())
            g.description = entry.description;
    }
    return groups;
}

} // namespace lumaret::keyboard
