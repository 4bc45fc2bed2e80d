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
    : QObject(parent), FBackend(&backend), FSwitcher(backend), FKeyboardButton(keyboardButton) {
    connect(&FSwitcher, &keyboard::LayoutSwitcher::ProblemChanged, this,
            &InputLanguage::ShowProblem);
    ShowProblem();
    controls::SetKeyboardLanguageNameProvider([backend = FBackend] {
        return backend ? keyboard::ActiveLayoutEnglishName(*backend) : QString();
    });
}

InputLanguage::~InputLanguage() {
    controls::SetKeyboardLanguageNameProvider({});
}

void InputLanguage::SelectFor(engine::ScriptKind script) {
    FSwitcher.Select(LayoutScriptOf(script));
}

void InputLanguage::SetKeyboardButtonTip(const QString &tip) {
    FKeyboardButtonTip = tip;
    ShowProblem();
}

void InputLanguage::ShowProblem() {
    if (!FKeyboardButton)
        return;
    const QString problem = FSwitcher.Problem();
    QString tip = FKeyboardButtonTip;
    if (!problem.isEmpty())
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + problem;
    FKeyboardButton->setToolTip(tip);
}

} // namespace lumaret::window
