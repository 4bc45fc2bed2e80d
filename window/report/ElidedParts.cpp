// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/ElidedParts.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace lumaret::window {

namespace {

// As narrow as an ellipsis and a little text.
int LeastWidth(const QFontMetrics &metrics) {
    return metrics.horizontalAdvance(QStringLiteral("ab…")) + 8;
}

} // namespace

QSize ElidedButton::minimumSizeHint() const {
    QSize size = QToolButton::minimumSizeHint();
    size.setWidth(std::min(size.width(), LeastWidth(fontMetrics())));
    return size;
}

bool ElidedButton::isElided() const {
    return width() < sizeHint().width();
}

void ElidedButton::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The room the style leaves for the text: the button less its own margins.
    const int margins = sizeHint().width() - fontMetrics().horizontalAdvance(option.text);
    option.text =
        fontMetrics().elidedText(option.text, Qt::ElideRight, std::max(0, width() - margins));
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

QSize ElidedLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    size.setWidth(std::min(size.width(), LeastWidth(fontMetrics())));
    return size;
}

bool ElidedLabel::isElided() const {
    return contentsRect().width() < fontMetrics().horizontalAdvance(text());
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace lumaret::window
