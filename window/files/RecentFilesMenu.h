// SPDX-License-Identifier: GPL-3.0-or-later
// The menu of the Open button: the files opened or saved last, newest first.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMenu;
class QToolButton;

namespace lumaret::window {

class RecentFilesMenu : public QObject {
    Q_OBJECT

  public:
    /// Gives button a menu, beside its own click, that lists the files recent() names each
    /// time it opens; choosing one calls open with its path. The button owns this.
    RecentFilesMenu(QToolButton &button, std::function<QStringList()> recent,
                    std::function<void(const QString &)> open);

    [[nodiscard]] QMenu *menu() const noexcept { return m_menu; }

  private:
    void fill();

    QMenu *m_menu;
    std::function<QStringList()> m_recent;
    std::function<void(const QString &)> m_open;
};

} // namespace lumaret::window
