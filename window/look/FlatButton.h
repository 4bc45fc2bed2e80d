// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

namespace lumaret::window {

/// A flat tool button. With a GroupIndex other than 0 it stays down when clicked, and the
/// buttons of the same parent and GroupIndex form one exclusive group: putting one down
/// raises the others. AllowAllUp lets a click raise the button that is down.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)

  public:
    /// Creates an up, flat button that takes the focus from the keyboard (Tab), not from
    /// clicks, so that a click leaves the focus in the pane being typed in.
    explicit TSpeedButton(QWidget *parent = nullptr);

    [[nodiscard]] int GroupIndex() const noexcept { return FGroupIndex; }
    /// 0 makes a plain push button; any other value a button that stays down.
    void SetGroupIndex(int value);
    [[nodiscard]] bool AllowAllUp() const noexcept { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }

    /// Whether the button is down.
    [[nodiscard]] bool Down() const { return isChecked(); }
    /// Puts the button down (raising the others of its group) or up; no click event.
    void SetDown(bool value);

  signals:
    /// After a click; Down has already changed.
    void OnClick(QObject *Sender);

  protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;

  private:
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
};

} // namespace lumaret::window
