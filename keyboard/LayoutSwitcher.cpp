// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/LayoutSwitcher.h"

#include <QGuiApplication>

namespace lumaret::keyboard {

LayoutSwitcher::LayoutSwitcher(KeyboardBackend &backend, QObject *parent)
    : QObject(parent), FBackend(&backend) {
    FStartGroup = FRemembered = backend.activeGroup();
    // A new key map or a vanished service changes what can be offered, not what is selected.
    connect(&backend, &KeyboardBackend::changed, this, &LayoutSwitcher::updateProblem);
    if (qGuiApp) {
        // A window that starts behind the one the user types in (a window manager's focus
        // stealing prevention) must not switch that one's layout.
        FActive = qGuiApp->applicationState() == Qt::ApplicationActive;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &LayoutSwitcher::applicationStateChanged);
        connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &LayoutSwitcher::quit);
    }
}

LayoutSwitcher::~LayoutSwitcher() {
    quit();
}

void LayoutSwitcher::select(LayoutScript script) {
    if (FQuit)
        return;
    FWanted = script;
    updateProblem();
    if (FActive)
        switchTo(groupFor(script));
}

int LayoutSwitcher::groupFor(LayoutScript script) const {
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

void LayoutSwitcher::activate() {
    if (FQuit || !FBackend)
        return;
    if (!FActive) {
        FActive = true;
        FRemembered = FBackend->activeGroup();
    }
    switchTo(groupFor(FWanted));
}

void LayoutSwitcher::deactivate() {
    if (!FActive)
        return;
    FActive = false;
    switchTo(FRemembered);
}

void LayoutSwitcher::quit() {
    deactivate();
    FQuit = true;
}

void LayoutSwitcher::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        activate();
    else
        deactivate();
}

void LayoutSwitcher::switchTo(int group) {
    // Each switch reaches every program on the display and its layout indicator: none for
    // nothing.
    if (!FBackend || group < 0 || group == FBackend->activeGroup())
        return;
    FBackend->activateGroup(group);
}

QString LayoutSwitcher::noLayoutProblem(LayoutScript script) {
    // Whole sentences, so that each language can fit the script's name into its own.
    switch (script) {
    case LayoutScript::Latin:
        return tr("No Latin keyboard layout is installed");
    case LayoutScript::Arabic:
        return tr("No Arabic keyboard layout is installed");
    case LayoutScript::Tifinagh:
        return tr("No Tifinagh keyboard layout is installed");
    case LayoutScript::Unknown:
    case LayoutScript::Other:
        break;
    }
    return {};
}

void LayoutSwitcher::updateProblem() {
    QString problem;
    if (!FBackend || !FBackend->canSwitch())
        problem = tr("Switching the keyboard layout is not available on this desktop; "
                     "choose it with the desktop's own layout switcher");
    else if (groupFor(FWanted) < 0)
        problem = noLayoutProblem(FWanted);
    if (problem == FProblem)
        return;
    FProblem = problem;
    emit problemChanged(FProblem);
}

} // namespace lumaret::keyboard
