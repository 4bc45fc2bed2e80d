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
    : QObject(owner), FBackend(&backend) {
    // Right-to-left text needs nothing switched on: Qt lays it out by itself.
    selectLayout(QString(), LOCALE_SENGLANGUAGE);
    hook();
}

KeyboardLayout::~KeyboardLayout() {
    QObject::disconnect(FHook);
}

void KeyboardLayout::setLayoutName(const QString &value) {
    writeName(FLayoutName, value, LOCALE_ILANGUAGE);
}
void KeyboardLayout::setLocalizedName(const QString &value) {
    writeName(FLocalizedName, value, LOCALE_SLANGUAGE);
}
void KeyboardLayout::setEnglishName(const QString &value) {
    writeName(FEnglishName, value, LOCALE_SENGLANGUAGE);
}
void KeyboardLayout::setAbbreviatedName(const QString &value) {
    writeName(FAbbreviatedName, value, LOCALE_SABBREVLANGNAME);
}
void KeyboardLayout::setNativeName(const QString &value) {
    writeName(FNativeName, value, LOCALE_SNATIVELANGNAME);
}

void KeyboardLayout::writeName(QString &field, const QString &value, LocaleInfoType type) {
    field = value;
    // A write from inside a selection (a handler the switch runs) only stores.
    if (!FUpdating)
        selectLayout(value, type);
    emit changed(this);
}

void KeyboardLayout::selectLayout(const QString &name, LocaleInfoType type) {
    FUpdating = true;
    const QList<KeyboardGroup> groups = FBackend ? FBackend->groups() : QList<KeyboardGroup>();
    int active = FBackend ? FBackend->activeGroup() : -1;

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
                active = FBackend->activateGroup(groups[i].index) ? groups[i].index
                                                                  : FBackend->activeGroup();
            break;
        }
    }

    // An unknown active layout leaves all five empty rather than showing the text just written.
    const auto found = std::find_if(groups.begin(), groups.end(),
                                    [active](const KeyboardGroup &g) { return g.index == active; });
    const LanguageNames names = found != groups.end() ? namesFor(*found) : LanguageNames();
    FLayoutName = names.layoutName;
    FLocalizedName = names.localizedName;
    FEnglishName = names.englishName;
    FAbbreviatedName = names.abbreviatedName;
    FNativeName = names.nativeName;
    FUpdating = false;
}

void KeyboardLayout::handleAppMessage() {
    // Off the hook while refreshing, so a switch that a handler of changed makes is not
    // answered from inside that handler.
    QObject::disconnect(FHook);
    selectLayout(QString(), LOCALE_SENGLANGUAGE);
    emit changed(this);
    hook();
}

void KeyboardLayout::hook() {
    if (FBackend)
        FHook =
            connect(FBackend, &KeyboardBackend::changed, this, &KeyboardLayout::handleAppMessage);
}

} // namespace lumaret::keyboard
