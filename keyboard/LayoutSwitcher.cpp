// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/LayoutSwitcher.h"

#include <QGuiApplication>

namespace lumaret::keyboard {

LayoutSwitcher::LayoutSwitcher(KeyboardBackend &backend, QObject *parent)
    : QObject(parent), FBackend(&backend) {
    FStartGroup = FRemembered = backend.activeGroup();
    // A new key map or a vanished service changes what can be offered, not what is selected.
    connect(&backend, &KeyboardBackend::changed, this, &LayoutSwitcher::UpdateProblem);
    if (qGuiApp) {
        // A window that starts behind the one the user types in (a window manager's focus
        // stealing prevention) must not switch that one's layout.
        FActive = qGuiApp->applicationState() == Qt::ApplicationActive;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &LayoutSwitcher::ApplicationStateChanged);
        connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &LayoutSwitcher::Quit);
    }
}

LayoutSwitcher::~LayoutSwitcher() {
    Quit();
}

void LayoutSwitcher::Select(LayoutScript script) {
    if (FQuit)
        return;
    FWanted = script;
    UpdateProblem();
    if (FActive)
        SwitchTo(GroupFor(script));
}

int LayoutSwitcher::GroupFor(LayoutScript script) const {
    if (!FBackend || script == LayoutScript::Unknown || script == LayoutScript::Other)
        return -1;
    const QList<KeyboardGroup> groups = FBackend->groups();
    int first = -1;
    for (const KeyboardGroup &group : groups) {
        if (group.script != script)
            continue;
        if (group.index == FStartGroup)
            return group.index;
        if (first < 0)
            first = group.index;
    }
    return first;
}

void LayoutSwitcher::Activate() {
    if (FQuit || !FBackend)
        return;
    if (!FActive) {
        FActive = true;
        FRemembered = FBackend->activeGroup();
    }
    SwitchTo(GroupFor(FWanted));
}

void LayoutSwitcher::Deactivate() {
    if (!FActive)
        return;
    FActive = false;
    SwitchTo(FRemembered);
}

void LayoutSwitcher::Quit() {
    Deactivate();
    FQuit = true;
}

void LayoutSwitcher::ApplicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        Activate();
    else
        Deactivate();
}

void LayoutSwitcher::SwitchTo(int group) {
    // Each switch reaches every program on the display and its layout indicator: none for
    // nothing.
    if (!FBackend || group < 0 || group == FBackend->activeGroup())
        return;
    FBackend->activateGroup(group);
}

void LayoutSwitcher::UpdateProblem() {
    QString problem;
    if (!FBackend || !FBackend->canSwitch())
        problem = tr("Switching the keyboard layout is not available on this desktop; "
                     "choose it with the desktop's own layout switcher");
    else if (const QString name = ScriptName(FWanted); !name.isEmpty() && GroupFor(FWanted) < 0)
        problem = tr("No %1 keyboard layout is installed").arg(name);
    if (problem == FProblem)
        return;
    FProblem = problem;
    emit ProblemChanged(FProblem);
}

} // namespace lumaret::keyboard
