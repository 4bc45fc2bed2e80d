// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/KeyboardLayout.h"

#include <algorithm>

namespace lumaret::keyboard {
namespace {

// Trims every code unit up to U+0020, which is not the set QString::trimmed() removes.
QStringView TrimControls(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// Case-folded by Unicode's rules alone: the user's locale must not decide whether two names
// match (a Turkish one upper-cases "i" to "İ", so "English" would no longer match "ENGLISH").
QString MatchKey(QStringView text) {
    return TrimControls(text).toString().toCaseFolded();
}

} // namespace

KeyboardLayout::KeyboardLayout(QObject *owner) : KeyboardLayout(DefaultKeyboardBackend(), owner) {}

KeyboardLayout::KeyboardLayout(KeyboardBackend &backend, QObject *owner)
    : QObject(owner), m_backend(&backend) {
    // Right-to-left text needs nothing switched on: Qt lays it out by itself.
    selectLayout(QString(), LOCALE_SENGLANGUAGE);
    hook();
}

KeyboardLayout::~KeyboardLayout() {
    QObject::disconnect(m_hook);
}

void KeyboardLayout::setLayoutName(const QString &value) {
    writeName(m_layoutName, value, LOCALE_ILANGUAGE);
}
void KeyboardLayout::setLocalizedName(const QString &value) {
    writeName(m_localizedName, value, LOCALE_SLANGUAGE);
}
void KeyboardLayout::setEnglishName(const QString &value) {
    writeName(m_englishName, value, LOCALE_SENGLANGUAGE);
}
void KeyboardLayout::setAbbreviatedName(const QString &value) {
    writeName(m_abbreviatedName, value, LOCALE_SABBREVLANGNAME);
}
void KeyboardLayout::setNativeName(const QString &value) {
    writeName(m_nativeName, value, LOCALE_SNATIVELANGNAME);
}

void KeyboardLayout::writeName(QString &field, const QString &value, LocaleInfoType type) {
    field = value;
    // A write from inside a selection (a handler the switch runs) only stores.
    if (!m_updating)
        selectLayout(value, type);
    emit changed(this);
}

void KeyboardLayout::selectLayout(const QString &name, LocaleInfoType type) {
    m_updating = true;
    const QList<KeyboardGroup> groups = m_backend ? m_backend->groups() : QList<KeyboardGroup>();
    int active = m_backend ? m_backend->activeGroup() : -1;

    const QString wanted = MatchKey(name);
    if (!wanted.isEmpty()) {
        const qsizetype count = std::min<qsizetype>(groups.size(), MaxLayouts);
        for (qsizetype i = 0; i < count; ++i) {
            if (MatchKey(LocaleText(namesFor(groups[i]), type)) != wanted)
                continue;
            // The layout belongs to the whole display: an activation that changes nothing would
            // still reach every program on it.
            if (groups[i].index != active)
                // Describe what is really active when the switch fails, not what was asked for.
                active = m_backend->activateGroup(groups[i].index) ? groups[i].index
                                                                   : m_backend->activeGroup();
            break;
        }
    }

    // An unknown active layout leaves all five empty rather than showing the text just written.
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [active](const KeyboardGroup &g) { return g.index == active; });
    const LanguageNames names = found != groups.end() ? namesFor(*found) : LanguageNames();
    m_layoutName = names.layoutName;
    m_localizedName = names.localizedName;
    m_englishName = names.englishName;
    m_abbreviatedName = names.abbreviatedName;
    m_nativeName = names.nativeName;
    m_updating = false;
}

void KeyboardLayout::handleAppMessage() {
    // Off the hook while refreshing, so a switch that a handler of changed makes is not
    // answered from inside that handler.
    QObject::disconnect(m_hook);
    selectLayout(QString(), LOCALE_SENGLANGUAGE);
    emit changed(this);
    hook();
}

void KeyboardLayout::hook() {
    if (m_backend)
        m_hook =
            connect(m_backend, &KeyboardBackend::changed, this, &KeyboardLayout::handleAppMessage);
}

} // namespace lumaret::keyboard
