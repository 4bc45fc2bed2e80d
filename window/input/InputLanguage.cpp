// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input/InputLanguage.h"

#include "controls/TextRoutines.h"
#include "keyboard/ActiveLayout.h"

#include <QAbstractButton>

namespace lumaret::window {
namespace {

keyboard::LayoutScript LayoutScriptOf(engine::ScriptKind script) {
    switch (script) {
    case engine::ScriptKind::skArabic:
        return keyboard::LayoutScript::Arabic;
    case engine::ScriptKind::skTifinagh:
        return keyboard::LayoutScript::Tifinagh;
    case engine::ScriptKind::skLatin:
    case engine::ScriptKind::skKavro:
        break;
    }
    return keyboard::LayoutScript::Latin;
}

} // namespace

InputLanguage::InputLanguage(keyboard::KeyboardBackend &backend, QAbstractButton *keyboardButton,
                             QObject *parent)
    : QObject(parent), m_backend(&backend), m_switcher(backend), m_keyboardButton(keyboardButton) {
    connect(&m_switcher, &keyboard::LayoutSwitcher::problemChanged, this,
            &InputLanguage::showProblem);
    showProblem();
}

InputLanguage::~InputLanguage() = default;

controls::KeyboardLanguageNameProvider InputLanguage::languageNameProvider() const {
    return [backend = m_backend] {
        return backend ? keyboard::ActiveLayoutEnglishName(*backend) : QString();
    };
}

void InputLanguage::selectFor(engine::ScriptKind script) {
    m_switcher.select(LayoutScriptOf(script));
}

void InputLanguage::setKeyboardButtonTip(const QString &tip) {
    m_keyboardButtonTip = tip;
    showProblem();
}

void InputLanguage::showProblem() {
    if (!m_keyboardButton)
        return;
    const QString problem = m_switcher.problem();
    QString tip = m_keyboardButtonTip;
    if (!problem.isEmpty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + problem;
    m_keyboardButton->setToolTip(tip);
}

} // namespace lumaret::window
