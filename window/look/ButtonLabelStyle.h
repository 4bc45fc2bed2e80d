// SPDX-License-Identifier: GPL-3.0-or-later
// Push buttons with an icon and a caption under a right-to-left layout: Qt 6.4's common style
// aligns such a caption to the right of its place beside the icon, and then mirrors that
// alignment once more, so the caption runs into the button's left edge ("ألغِ" in the dialogs'
// Cancel). This style draws their label as a whole in the middle, the icon at its start.
#pragma once

#include <QProxyStyle>

namespace lumaret::window {

class ButtonLabelStyle : public QProxyStyle {
    Q_OBJECT

  public:
    /// Draws as the style named baseStyle (a QStyleFactory key) does, but for the labels above.
    explicit ButtonLabelStyle(const QString &baseStyle);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

/// Gives the application this style while its layout is right to left, and its own style
/// again when it is not.
void UseButtonLabelStyle(bool rightToLeft);

} // namespace lumaret::window
