// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace lumaret::controls {

namespace {

QRect ToQRect(const LabelRect &r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The outline of r drawn with a pen centred on its edges, as an integer rectangle whose
// right and bottom lines fall on the last pixels inside r.
QRect OutlineRect(const LabelRect &r) {
    return QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
}

} // namespace

LabelRects LabelPaintRects(LabelRect client, int borderWidth, bool vericalCenter,
                           int textHeight) noexcept {
    const int half = borderWidth / 2;
    LabelRects r;
    r.Shadow = {client.Left + half + 2, client.Top + half + 2, client.Right - half - 2,
                client.Bottom};
    r.text = {client.Left + half + 1, client.Top + half + 1, client.Right - half - 3,
              client.Bottom};
    if (vericalCenter) {
        const int top = (client.Bottom - client.Top - textHeight) / 2;
        // Never above the inset, however tall the caption.
        r.Shadow.Top = std::max(top + 1, half + 2);
        r.text.Top = std::max(top, half + 1);
    }
    r.Frame = {client.Left + 1, client.Top + 1, client.Right, client.Bottom};
    r.SelectedFrame = {client.Left + borderWidth, client.Top + borderWidth,
                       client.Right - borderWidth, client.Bottom - borderWidth};
    return r;
}

ScriptLabel::ScriptLabel(QWidget *parent) : QLabel(parent) {
    if (parent)
        FTabOrder = int(parent->children().size());
}

void ScriptLabel::setShadowColor(const QColor &value) {
    if (value == FShadowColor)
        return;
    FShadowColor = value;
    update();
}

void ScriptLabel::setBorder(bool value) {
    if (value == FBorder)
        return;
    FBorder = value;
    update();
}

void ScriptLabel::setBorderColor(const QColor &value) {
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    update();
}

void ScriptLabel::setBorderWidth(int value) {
    if (value == FBorderWidth)
        return;
    FBorderWidth = value;
    update();
}

void ScriptLabel::setVerticalCenter(bool value) {
    if (value == m_verticalCenter)
        return;
    m_verticalCenter = value;
    update();
}

void ScriptLabel::setSelected(bool value) {
    if (value == FSelected)
        return;
    FSelected = value;
    if (value && parentWidget()) {
        for (QObject *child : parentWidget()->children()) {
            auto *sibling = qobject_cast<ScriptLabel *>(child);
            if (sibling && sibling != this)
                sibling->setSelected(false);
        }
    }
    update();
}

void ScriptLabel::setTextAlignment(TextAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    update();
}

void ScriptLabel::setBiDiMode(BiDiMode value) {
    if (value == FBiDiMode)
        return;
    FBiDiMode = value;
    update();
}

void ScriptLabel::setShowAccelChar(bool value) {
    if (value == FShowAccelChar)
        return;
    FShowAccelChar = value;
    update();
}

void ScriptLabel::setTransparent(bool value) {
    if (value == FTransparent)
        return;
    FTransparent = value;
    update();
}

void ScriptLabel::setColor(const QColor &value) {
    if (value == FColor)
        return;
    FColor = value;
    update();
}

QColor ScriptLabel::fontColor() const {
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void ScriptLabel::setFontColor(const QColor &value) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, value);
    p.setColor(QPalette::Inactive, QPalette::WindowText, value);
    setPalette(p);
}

int ScriptLabel::textFlags() const {
    int flags = Qt::AlignTop | Qt::TextDontClip;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    if (FShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    const bool mirrored = FBiDiMode == bdRightToLeft;
    switch (FAlignment) {
    case taLeftJustify:
        flags |= mirrored ? Qt::AlignRight : Qt::AlignLeft;
        break;
    case taRightJustify:
        flags |= mirrored ? Qt::AlignLeft : Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    // The alignment is mirrored here already; a right-to-left painter must not mirror it again.
    return flags | Qt::AlignAbsolute;
}

void ScriptLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect client = rect();
    if (!FTransparent)
        painter.fillRect(client, FColor.isValid() ? FColor : palette().color(QPalette::Window));
    painter.setBrush(Qt::NoBrush);
    if (FBiDiMode == bdRightToLeft)
        painter.setLayoutDirection(Qt::RightToLeft);
    painter.setFont(font());

    const int flags = textFlags();
    const QString caption = text();
    const int textHeight =
        m_verticalCenter ? painter.boundingRect(client, flags, caption).height() : 0;
    const LabelRects r =
        LabelPaintRects({client.left(), client.top(), client.left() + client.width(),
                         client.top() + client.height()},
                        FBorderWidth, m_verticalCenter, textHeight);

    if (FShadowColor.isValid()) {
        painter.setPen(FShadowColor);
        painter.drawText(ToQRect(r.Shadow), flags, caption);
    }
    painter.setPen(isEnabled() ? fontColor()
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(ToQRect(r.text), flags, caption);

    if (hasFocus()) {
        // The focus frame, inside the border, in the colour the palette marks selections with.
        QPen pen(palette().color(QPalette::Highlight), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(client).adjusted(2, 2, -2, -2));
    }

    if (FBorder) {
        QPen pen(FBorderColor, FBorderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(OutlineRect(r.Frame));
        if (FSelected) {
            pen.setColor(Qt::blue);
            painter.setPen(pen);
            painter.drawRect(OutlineRect(r.SelectedFrame));
        }
    }
}

void ScriptLabel::enterEvent(QEnterEvent *e) {
    QLabel::enterEvent(e);
    FMouseInside = true;
    emit mouseEntered(this);
}

void ScriptLabel::leaveEvent(QEvent *e) {
    QLabel::leaveEvent(e);
    if (!FMouseInside)
        return;
    FMouseInside = false;
    handleMouseLeave();
}

void ScriptLabel::handleMouseLeave() {
    emit mouseLeft(this);
}

void ScriptLabel::mousePressEvent(QMouseEvent *e) {
    QLabel::mousePressEvent(e);
    e->accept(); // keep the release here, for activated
    if (e->button() == Qt::LeftButton)
        FPressed = true;
    emit mousePressed(this, e->button(), e->modifiers(), e->position().toPoint());
}

void ScriptLabel::mouseReleaseEvent(QMouseEvent *e) {
    QLabel::mouseReleaseEvent(e);
    const bool click =
        FPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        FPressed = false;
    if (click)
        emit activated(this);
}

void ScriptLabel::keyPressEvent(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (e->modifiers() & ~Qt::KeypadModifier)
            break;
        e->accept();
        emit activated(this);
        return;
    default:
        break;
    }
    QLabel::keyPressEvent(e);
}

void ScriptLabel::focusInEvent(QFocusEvent *e) {
    QLabel::focusInEvent(e);
    update();
}

void ScriptLabel::focusOutEvent(QFocusEvent *e) {
    QLabel::focusOutEvent(e);
    update();
}

} // namespace lumaret::controls
