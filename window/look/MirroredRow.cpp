// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/MirroredRow.h"

#include <QEvent>
#include <QLayout>

namespace lumaret::window {

MirroredRow::MirroredRow(QWidget &row) : QObject(&row), FRow(row) {
    for (QWidget *control : row.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool laidOut = row.layout() && row.layout()->indexOf(control) >= 0;
        if (!laidOut)
            FHomes.push_back({control, control->x()});
    }
    row.installEventFilter(this);
    Apply();
}

bool MirroredRow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &FRow &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        Apply();
    return QObject::eventFilter(watched, event);
}

void MirroredRow::Apply() {
    const bool mirrored = FRow.isRightToLeft();
    for (const Home &home : FHomes) {
        if (!home.Control)
            continue;
        const int left = mirrored ? FRow.width() - home.Left - home.Control->width() : home.Left;
        home.Control->move(left, home.Control->y());
    }
}

} // namespace lumaret::window
