// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/icons/Pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace lumaret::window {

namespace {

QPixmap Draw(QSvgRenderer &renderer, QSize size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// The picture's SVG, its colours swapped for a dark background when asked.
QByteArray Picture(const QString &path, bool forDarkBackground) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    if (forDarkBackground) {
        // Through a placeholder, so that no swap undoes another.
        svg.replace("#35587f", "@blue@").replace("#4b4b4b", "@grey@");
        svg.replace("#ffffff", "#2b2b2b");
        svg.replace("@blue@", "#9cc2ee").replace("@grey@", "#e0e0e0");
    }
    return svg;
}

} // namespace

QPixmap SvgPixmap(const QString &path, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    return Draw(renderer, size, devicePixelRatio);
}

QIcon SvgIcon(const QString &path, bool forDarkBackground) {
    QIcon icon;
    QSvgRenderer renderer(Picture(path, forDarkBackground));
    if (!renderer.isValid())
        return icon;
    // Keep the picture's proportions: the swap arrows are wider than high.
    const QSizeF natural = renderer.defaultSize();
    for (int height : {16, 22, 32, 44, 48, 64, 128, 256})
        icon.addPixmap(
            Draw(renderer, QSize(qRound(natural.width() * height / natural.height()), height), 1));
    return icon;
}

} // namespace lumaret::window
