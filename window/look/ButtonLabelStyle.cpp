// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/ButtonLabelStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace lumaret::window {

ButtonLabelStyle::ButtonLabelStyle(const QString &baseStyle) : QProxyStyle(baseStyle) {}

void ButtonLabelStyle::drawControl(ControlElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const {
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButtonLabel || !button || button->direction != Qt::RightToLeft ||
        button->icon.isNull() || button->text.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = button->state & State_Enabled;
    QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    if (mode == QIcon::Normal && (button->state & State_HasFocus))
        mode = QIcon::Active;
    const QIcon::State state = (button->state & State_On) ? QIcon::On : QIcon::Off;
    const QPixmap pixmap =
        button->icon.pixmap(button->iconSize, painter->device()->devicePixelRatio(), mode, state);
    const QSize iconSize = pixmap.deviceIndependentSize().toSize();

    int flags = Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;
    constexpr int kSpacing = 4; // between icon and caption, as the common style leaves
    const int textWidth =
        button->fontMetrics.boundingRect(button->rect, flags, button->text).width();
    QRect area = button->rect;
    if (button->state & (State_On | State_Sunken))
        area.translate(proxy()->pixelMetric(PM_ButtonShiftHorizontal, button, widget),
                       proxy()->pixelMetric(PM_ButtonShiftVertical, button, widget));
    // The icon and the caption together in the middle; the icon first in reading order.
    const int labelWidth = iconSize.width() + kSpacing + textWidth;
    const int right = area.x() + (area.width() + labelWidth) / 2;
    const QRect iconRect(right - iconSize.width(),
                         area.y() + (area.height() - iconSize.height()) / 2, iconSize.width(),
                         iconSize.height());
    painter->drawPixmap(iconRect, pixmap);
    const QRect textRect(right - labelWidth, area.y(), textWidth, area.height());
    proxy()->drawItemText(painter, textRect, flags, button->palette, enabled, button->text,
                          QPalette::ButtonText);
}

void UseButtonLabelStyle(bool rightToLeft) {
    auto *current = qobject_cast<ButtonLabelStyle *>(QApplication::style());
    if (rightToLeft == (current != nullptr))
        return;
    if (rightToLeft) {
        QApplication::setStyle(new ButtonLabelStyle(QApplication::style()->name()));
    } else {
        QApplication::setStyle(QStyleFactory::create(current->baseStyle()->name()));
    }
}

} // namespace lumaret::window
