// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/icons/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

namespace lumaret::window {

QPixmap SvgPixmap(const QString &path, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QIcon SvgIcon(const QString &path) {
    QIcon icon;
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return icon;
    // Keep the picture's proportions: the swap arrows are wider than high.
    const QSizeF natural = renderer.defaultSize();
    for (int height : {16, 22, 32, 44, 48, 64, 128, 256})
        icon.addPixmap(
            SvgPixmap(path, QSize(qRound(natural.width() * height / natural.height()), height)));
    return icon;
}

} // namespace lumaret::window
