// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/files/RecentFilesMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace lumaret::window {

RecentFilesMenu::RecentFilesMenu(QToolButton &button, std::function<QStringList()> recent,
                                 std::function<void(const QString &)> open)
    : QObject(&button), m_menu(new QMenu(&button)), m_recent(std::move(recent)),
      m_open(std::move(open)) {
    m_menu->setObjectName(QStringLiteral("recentFilesMenu"));
    m_menu->setToolTipsVisible(true);
    button.setMenu(m_menu);
    button.setPopupMode(QToolButton::MenuButtonPopup);
    // Filled as it opens: another window may have opened a file meanwhile.
    connect(m_menu, &QMenu::aboutToShow, this, &RecentFilesMenu::fill);
    fill();
}

void RecentFilesMenu::fill() {
    m_menu->clear();
    const QStringList files = m_recent();
    if (files.isEmpty()) {
        m_menu->addAction(tr("No recent files"))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QString name = QFileInfo(path).fileName();
        name.replace(u'&', QStringLiteral("&&"));
        // 1 to 9, then 0, as the keys of the number row.
        QAction *action = m_menu->addAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(name));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { m_open(path); });
    }
}

} // namespace lumaret::window
