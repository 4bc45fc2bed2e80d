// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/FlatButton.h"

#include <QPainter>

namespace lumaret::window {

TSpeedButton::TSpeedButton(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QAbstractButton::clicked, this, [this] { emit OnClick(this); });
}

void TSpeedButton::SetGroupIndex(int value) {
    FGroupIndex = value;
    setCheckable(value != 0);
}

void TSpeedButton::SetDown(bool value) {
    if (FGroupIndex == 0)
        return;
    setChecked(value);
    if (!value || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TSpeedButton *other : siblings)
        if (other != this && other->FGroupIndex == FGroupIndex)
            other->setChecked(false);
}

void TSpeedButton::nextCheckState() {
    // Runs before clicked(): the handler sees the new state.
    if (!isChecked())
        SetDown(true);
    else if (FAllowAllUp)
        SetDown(false);
}

void TSpeedButton::paintEvent(QPaintEvent *event) {
    QToolButton::paintEvent(event);
    if (!hasFocus())
        return;
    // A frame that every style shows plainly, in the colour the palette marks selections with.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace lumaret::window
