// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/LayoutSwitcher.h"

#include <QGuiApplication>

namespace lumaret::keyboard {

LayoutSwitcher::LayoutSwitcher(KeyboardBackend &backend, QObject *parent)
    : QObject(parent), m_backend(&backend) {
    m_startGroup = m_remembered = backend.activeGroup();
    // A new key map or a vanished service changes what can be offered, not what is selected.
    connect(&backend, &KeyboardBackend::changed, this, &LayoutSwitcher::updateProblem);
    if (qGuiApp) {
        // A window that starts behind the one the user types in (a window manager's focus
        // stealing prevention) must not switch that one's layout.
        m_active = qGuiApp->applicationState() == Qt::ApplicationActive;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &LayoutSwitcher::applicationStateChanged);
        connect(qGuiApp, &QCoreApplication::aboutToQuit, this, &LayoutSwitcher::quit);
    }
}

LayoutSwitcher::~LayoutSwitcher() {
    quit();
}

void LayoutSwitcher::select(LayoutScript script) {
    if (m_quit)
        return;
    m_wanted = script;
    updateProblem();
    if (m_active)
        switchTo(groupFor(script));
}

int LayoutSwitcher::groupFor(LayoutScript script) const {
    if (!m_backend || script == LayoutScript::Unknown || script == LayoutScript::Other)
        return -1;
    const QList<KeyboardGroup> groups = m_backend->groups();
    int first = -1;
    for (const KeyboardGroup &group : groups) {
        if (group.script != script)
            continue;
        if (group.index == m_startGroup)
            return group.index;
        if (first < 0)
            first = group.index;
    }
    return first;
}

void LayoutSwitcher::activate() {
    if (m_quit || !m_backend)
        return;
    if (!m_active) {
        m_active = true;
        m_remembered = m_backend->activeGroup();
    }
    switchTo(groupFor(m_wanted));
}

void LayoutSwitcher::deactivate() {
    if (!m_active)
        return;
    m_active = false;
    switchTo(m_remembered);
}

void LayoutSwitcher::quit() {
    deactivate();
    m_quit = true;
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
    if (!m_backend || group < 0 || group == m_backend->activeGroup())
        return;
    m_backend->activateGroup(group);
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
    if (!m_backend || !m_backend->canSwitch())
        problem = tr("Switching the keyboard layout is not available on this desktop; "
                     "choose it with the desktop's own layout switcher");
    else if (groupFor(m_wanted) < 0)
        problem = noLayoutProblem(m_wanted);
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged(m_problem);
}

} // namespace lumaret::keyboard
