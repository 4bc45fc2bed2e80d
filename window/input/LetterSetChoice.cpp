// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input/LetterSetChoice.h"

#include "window/look/FlatButton.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace lumaret::window {

using engine::LetterSet;

namespace {

constexpr LetterSet kSets[] = {LetterSet::Classic, LetterSet::Extended, LetterSet::Kabyle};

std::size_t IndexOf(LetterSet letters) {
    return static_cast<std::size_t>(letters);
}

} // namespace

LetterSetChoice::LetterSetChoice(FlatButton *button, QObject *parent)
    : QObject(parent), m_button(button), m_menu(new QMenu(button)) {
    m_menu->setObjectName(QStringLiteral("lettersMenu"));
    auto *group = new QActionGroup(m_menu);
    group->setExclusive(true);
    for (const LetterSet letters : kSets) {
        QAction *action = m_menu->addAction(name(letters));
        action->setCheckable(true);
        action->setToolTip(hint(letters));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, letters] { choose(letters); });
        m_actions[IndexOf(letters)] = action;
    }
    // The button part toggles; the arrow, Alt+Down or F4 opens the menu.
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    m_button->setMenu(m_menu);
    m_button->setGroupIndex(2);
    m_button->setAllowAllUp(true);
    connect(m_button, &FlatButton::activated, this, &LetterSetChoice::toggle);
    show();
}

QAction *LetterSetChoice::action(LetterSet letters) const noexcept {
    return m_actions[IndexOf(letters)];
}

void LetterSetChoice::choose(LetterSet letters) {
    const bool changed = letters != m_letterSet;
    m_letterSet = letters;
    if (letters != LetterSet::Classic)
        m_lastOther = letters;
    show();
    if (changed)
        emit chosen(letters);
}

void LetterSetChoice::toggle() {
    // The click has already put the button down or up.
    choose(m_button->isOn() ? m_lastOther : LetterSet::Classic);
}

void LetterSetChoice::show() {
    m_button->setOn(m_letterSet != LetterSet::Classic);
    m_button->setText(caption(m_letterSet));
    m_button->setToolTip(hint(m_letterSet));
    m_button->setAccessibleName(
        QCoreApplication::translate("LetterSetChoice", "Letter set: %1").arg(name(m_letterSet)));
    action(m_letterSet)->setChecked(true);
}

QString LetterSetChoice::caption(LetterSet letters) {
    switch (letters) {
    case LetterSet::Classic:
    case LetterSet::Extended:
        return QStringLiteral("\u1E5B\u2D55"); // ṛⵕ: up for the classic set, down for the other
    case LetterSet::Kabyle:
        return QStringLiteral("e\u2D3B"); // eⴻ: Kabyle's neutral vowel, written
    }
    return {};
}

QString LetterSetChoice::name(LetterSet letters) {
    switch (letters) {
    case LetterSet::Classic:
        return QCoreApplication::translate("LetterSetChoice", "Classic letters");
    case LetterSet::Extended:
        return QCoreApplication::translate("LetterSetChoice", "Extended letters");
    case LetterSet::Kabyle:
        return QCoreApplication::translate("LetterSetChoice", "Kabyle letters");
    }
    return {};
}

QString LetterSetChoice::hint(LetterSet letters) {
    switch (letters) {
    case LetterSet::Classic:
        return QCoreApplication::translate(
            "LetterSetChoice", "Classic letters: the letter tables for texts made with them. "
                               "Click for today's standard spelling; the arrow offers the "
                               "Kabyle letters too.");
    case LetterSet::Extended:
        return QCoreApplication::translate(
                   "LetterSetChoice",
                   "Extended letters: today's standard spelling, with %1; web and mail addresses "
                   "stay as they are. Click for the classic letters.")
            .arg(QStringLiteral("\u1E5B \u2D55, \u010D \u2D5E, \u01E7 \u2D35, v \u2D60"));
    case LetterSet::Kabyle:
        return QCoreApplication::translate(
                   "LetterSetChoice",
                   "Kabyle letters: the extended letters with the neutral vowel written, e as "
                   "%1; %2 and %3 stay as they are. Click for the classic letters.")
            .arg(QStringLiteral("\u2D3B"), QStringLiteral("\u0163"), QStringLiteral("\u00E7"));
    }
    return {};
}

} // namespace lumaret::window
