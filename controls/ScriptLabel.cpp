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
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The outline of r drawn with a pen centred on its edges, as an integer rectangle whose
// right and bottom lines fall on the last pixels inside r.
QRect OutlineRect(const LabelRect &r) {
    return QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
}

} // namespace

LabelRects LabelPaintRects(LabelRect client, int borderWidth, bool vericalCenter,
                           int textHeight) noexcept {
    const int half = borderWidth / 2;
    LabelRects r;
    r.shadow = {client.left + half + 2, client.top + half + 2, client.right - half - 2,
                client.bottom};
    r.text = {client.left + half + 1, client.top + half + 1, client.right - half - 3,
              client.bottom};
    if (vericalCenter) {
        const int top = (client.bottom - client.top - textHeight) / 2;
        // Never above the inset, however tall the caption.
        r.shadow.top = std::max(top + 1, half + 2);
        r.text.top = std::max(top, half + 1);
    }
    r.frame = {client.left + 1, client.top + 1, client.right, client.bottom};
    r.selectedFrame = {client.left + borderWidth, client.top + borderWidth,
                       client.right - borderWidth, client.bottom - borderWidth};
    return r;
}

ScriptLabel::ScriptLabel(QWidget *parent) : QLabel(parent) {
    if (parent)
        m_tabOrder = int(parent->children().size());
}

void ScriptLabel::setShadowColor(const QColor &value) {
    if (value == m_shadowColor)
        return;
    m_shadowColor = value;
    update();
}

void ScriptLabel::setBorder(bool value) {
    if (value == m_border)
        return;
    m_border = value;
    update();
}

void ScriptLabel::setBorderColor(const QColor &value) {
    if (value == m_borderColor)
        return;
    m_borderColor = value;
    update();
}

void ScriptLabel::setBorderWidth(int value) {
    if (value == m_borderWidth)
        return;
    m_borderWidth = value;
    update();
}

void ScriptLabel::setVerticalCenter(bool value) {
    if (value == m_verticalCenter)
        return;
    m_verticalCenter = value;
    update();
}

void ScriptLabel::setSelected(bool value) {
    if (value == m_selected)
        return;
    m_selected = value;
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
    if (value == m_textAlignment)
        return;
    m_textAlignment = value;
    update();
}

void ScriptLabel::setBiDiMode(BiDiMode value) {
    if (value == m_biDiMode)
        return;
    m_biDiMode = value;
    update();
}

void ScriptLabel::setShowAccelChar(bool value) {
    if (value == m_showAccelChar)
        return;
    m_showAccelChar = value;
    update();
}

void ScriptLabel::setTransparent(bool value) {
    if (value == m_transparent)
        return;
    m_transparent = value;
    update();
}

void ScriptLabel::setColor(const QColor &value) {
    if (value == m_color)
        return;
    m_color = value;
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
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    const bool mirrored = m_biDiMode == bdRightToLeft;
    switch (m_textAlignment) {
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
    if (!m_transparent)
        painter.fillRect(client, m_color.isValid() ? m_color : palette().color(QPalette::Window));
    painter.setBrush(Qt::NoBrush);
    if (m_biDiMode == bdRightToLeft)
        painter.setLayoutDirection(Qt::RightToLeft);
    painter.setFont(font());

    const int flags = textFlags();
    const QString caption = text();
    const int textHeight =
        m_verticalCenter ? painter.boundingRect(client, flags, caption).height() : 0;
    const LabelRects r =
        LabelPaintRects({client.left(), client.top(), client.left() + client.width(),
                         client.top() + client.height()},
                        m_borderWidth, m_verticalCenter, textHeight);

    if (m_shadowColor.isValid()) {
        painter.setPen(m_shadowColor);
        painter.drawText(ToQRect(r.shadow), flags, caption);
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

    if (m_border) {
        QPen pen(m_borderColor, m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(OutlineRect(r.frame));
        if (m_selected) {
            pen.setColor(Qt::blue);
            painter.setPen(pen);
            painter.drawRect(OutlineRect(r.selectedFrame));
        }
    }
}

void ScriptLabel::enterEvent(QEnterEvent *e) {
    QLabel::enterEvent(e);
    m_mouseInside = true;
    emit mouseEntered(this);
}

void ScriptLabel::leaveEvent(QEvent *e) {
    QLabel::leaveEvent(e);
    if (!m_mouseInside)
        return;
    m_mouseInside = false;
    handleMouseLeave();
}

void ScriptLabel::handleMouseLeave() {
    emit mouseLeft(this);
}

void ScriptLabel::mousePressEvent(QMouseEvent *e) {
    QLabel::mousePressEvent(e);
    e->accept(); // keep the release here, for activated
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    emit mousePressed(this, e->button(), e->modifiers(), e->position().toPoint());
}

void ScriptLabel::mouseReleaseEvent(QMouseEvent *e) {
    QLabel::mouseReleaseEvent(e);
    const bool click =
        m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        m_pressed = false;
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
