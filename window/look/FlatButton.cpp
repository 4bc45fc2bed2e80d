// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/FlatButton.h"

#include <QPainter>

namespace lumaret::window {

FlatButton::FlatButton(QWidget *parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(this, &QAbstractButton::clicked, this, [this] { emit activated(this); });
}

void FlatButton::setGroupIndex(int value) {
    m_groupIndex = value;
    setCheckable(value != 0);
}

void FlatButton::setOn(bool value) {
    if (m_groupIndex == 0)
        return;
    setChecked(value);
    if (!value || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<FlatButton *>(Qt::FindDirectChildrenOnly);
    for (FlatButton *other : siblings)
        if (other != this && other->m_groupIndex == m_groupIndex)
            other->setChecked(false);
}

void FlatButton::nextCheckState() {
    // Runs before clicked(): the handler sees the new state.
    if (!isChecked())
        setOn(true);
    else if (m_allowAllUp)
        setOn(false);
}

void FlatButton::paintEvent(QPaintEvent *event) {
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
