// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace lumaret::controls {

namespace {

QRect ToQRect(const TLabelRect &r) {
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The outline of r drawn with a pen centred on its edges, as an integer rectangle whose
// right and bottom lines fall on the last pixels inside r.
QRect OutlineRect(const TLabelRect &r) {
    return QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
}

} // namespace

TLabelPaintRects LabelPaintRects(TLabelRect client, int borderWidth, bool vericalCenter,
                                 int textHeight) noexcept {
    const int half = borderWidth / 2;
    TLabelPaintRects r;
    r.Shadow = {client.Left + half + 2, client.Top + half + 2, client.Right - half - 2,
                client.Bottom};
    r.Text = {client.Left + half + 1, client.Top + half + 1, client.Right - half - 3,
              client.Bottom};
    if (vericalCenter) {
        const int top = (client.Bottom - client.Top - textHeight) / 2;
        // Never above the inset, however tall the caption.
        r.Shadow.Top = std::max(top + 1, half + 2);
        r.Text.Top = std::max(top, half + 1);
    }
    r.Frame = {client.Left + 1, client.Top + 1, client.Right, client.Bottom};
    r.SelectedFrame = {client.Left + borderWidth, client.Top + borderWidth,
                       client.Right - borderWidth, client.Bottom - borderWidth};
    return r;
}

TAbjLabel::TAbjLabel(QWidget *parent) : QLabel(parent) {
    if (parent)
        FTabOrder = int(parent->children().size());
}

void TAbjLabel::SetShadowColor(const QColor &value) {
    if (value == FShadowColor)
        return;
    FShadowColor = value;
    update();
}

void TAbjLabel::SetBorder(bool value) {
    if (value == FBorder)
        return;
    FBorder = value;
    update();
}

void TAbjLabel::SetBorderColor(const QColor &value) {
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    update();
}

void TAbjLabel::SetBorderWidth(int value) {
    if (value == FBorderWidth)
        return;
    FBorderWidth = value;
    update();
}

void TAbjLabel::SetVericalCenter(bool value) {
    if (value == FVericalCenter)
        return;
    FVericalCenter = value;
    update();
}

void TAbjLabel::SetSelected(bool value) {
    if (value == FSelected)
        return;
    FSelected = value;
    if (value && parentWidget()) {
        for (QObject *child : parentWidget()->children()) {
            auto *sibling = qobject_cast<TAbjLabel *>(child);
            if (sibling && sibling != this)
                sibling->SetSelected(false);
        }
    }
    update();
}

void TAbjLabel::SetAlignment(TAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    update();
}

void TAbjLabel::SetBiDiMode(TBiDiMode value) {
    if (value == FBiDiMode)
        return;
    FBiDiMode = value;
    update();
}

void TAbjLabel::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar)
        return;
    FShowAccelChar = value;
    update();
}

void TAbjLabel::SetTransparent(bool value) {
    if (value == FTransparent)
        return;
    FTransparent = value;
    update();
}

void TAbjLabel::SetColor(const QColor &value) {
    if (value == FColor)
        return;
    FColor = value;
    update();
}

QColor TAbjLabel::FontColor() const {
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void TAbjLabel::SetFontColor(const QColor &value) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, value);
    p.setColor(QPalette::Inactive, QPalette::WindowText, value);
    setPalette(p);
}

int TAbjLabel::TextFlags() const {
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

void TAbjLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect client = rect();
    if (!FTransparent)
        painter.fillRect(client, FColor.isValid() ? FColor : palette().color(QPalette::Window));
    painter.setBrush(Qt::NoBrush);
    if (FBiDiMode == bdRightToLeft)
        painter.setLayoutDirection(Qt::RightToLeft);
    painter.setFont(font());

    const int flags = TextFlags();
    const QString caption = text();
    const int textHeight =
        FVericalCenter ? painter.boundingRect(client, flags, caption).height() : 0;
    const TLabelPaintRects r =
        LabelPaintRects({client.left(), client.top(), client.left() + client.width(),
                         client.top() + client.height()},
                        FBorderWidth, FVericalCenter, textHeight);

    if (FShadowColor.isValid()) {
        painter.setPen(FShadowColor);
        painter.drawText(ToQRect(r.Shadow), flags, caption);
    }
    painter.setPen(isEnabled() ? FontColor()
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(ToQRect(r.Text), flags, caption);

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

void TAbjLabel::enterEvent(QEnterEvent *e) {
    QLabel::enterEvent(e);
    FMouseInside = true;
    emit OnMouseEnter(this);
}

void TAbjLabel::leaveEvent(QEvent *e) {
    QLabel::leaveEvent(e);
    if (!FMouseInside)
        return;
    FMouseInside = false;
    DoMouseLeave();
}

void TAbjLabel::DoMouseLeave() {
    emit OnMouseLeave(this);
}

void TAbjLabel::mousePressEvent(QMouseEvent *e) {
    QLabel::mousePressEvent(e);
    e->accept(); // keep the release here, for OnClick
    if (e->button() == Qt::LeftButton)
        FPressed = true;
    emit OnMouseDown(this, e->button(), e->modifiers(), e->position().toPoint());
}

void TAbjLabel::mouseReleaseEvent(QMouseEvent *e) {
    QLabel::mouseReleaseEvent(e);
    const bool click =
        FPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        FPressed = false;
    if (click)
        emit OnClick(this);
}

void TAbjLabel::keyPressEvent(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (e->modifiers() & ~Qt::KeypadModifier)
            break;
        e->accept();
        emit OnClick(this);
        return;
    default:
        break;
    }
    QLabel::keyPressEvent(e);
}

void TAbjLabel::focusInEvent(QFocusEvent *e) {
    QLabel::focusInEvent(e);
    update();
}

void TAbjLabel::focusOutEvent(QFocusEvent *e) {
    QLabel::focusOutEvent(e);
    update();
}

} // namespace lumaret::controls
