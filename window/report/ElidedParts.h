// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QToolButton>

namespace lumaret::window {

/// A text button of the status line that may get less room than its text needs: it then
/// shows the text cut with an ellipsis instead of widening the window. text() stays whole.
class ElidedButton : public QToolButton {
    Q_OBJECT

  public:
    using QToolButton::QToolButton;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// Whether the text is shown cut.
    [[nodiscard]] bool isElided() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The same for a note of the status line.
class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool isElided() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lumaret::window
