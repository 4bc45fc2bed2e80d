// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

namespace lumaret::window {

/// A flat tool button. With a groupIndex other than 0 it stays down when clicked, and the
/// buttons of the same parent and groupIndex form one exclusive group: putting one down
/// raises the others. allowAllUp lets a click raise the button that is down.
class FlatButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool allowAllUp READ allowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(bool isOn READ isOn WRITE setOn)

  public:
    /// Creates an up, flat button that takes the focus from the keyboard (Tab), not from
    /// clicks, so that a click leaves the focus in the pane being typed in.
    explicit FlatButton(QWidget *parent = nullptr);

    [[nodiscard]] int groupIndex() const noexcept { return m_groupIndex; }
    /// 0 makes a plain push button; any other value a button that stays down.
    void setGroupIndex(int value);
    [[nodiscard]] bool allowAllUp() const noexcept { return m_allowAllUp; }
    void setAllowAllUp(bool value) { m_allowAllUp = value; }

    /// Whether the button is down.
    [[nodiscard]] bool isOn() const { return isChecked(); }
    /// Puts the button down (raising the others of its group) or up; no click event.
    void setOn(bool value);

  signals:
    /// After a click; Down has already changed.
    void activated(QObject *emitter);

  protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;

  private:
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
};

} // namespace lumaret::window
