// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/MirroredRow.h"

#include <QEvent>
#include <QLayout>

namespace lumaret::window {

MirroredRow::MirroredRow(QWidget &row) : QObject(&row), m_row(row) {
    for (QWidget *control : row.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool laidOut = row.layout() && row.layout()->indexOf(control) >= 0;
        if (!laidOut)
            m_homes.push_back({control, control->x()});
    }
    row.installEventFilter(this);
    apply();
}

bool MirroredRow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_row &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        apply();
    return QObject::eventFilter(watched, event);
}

void MirroredRow::apply() {
    const bool mirrored = m_row.isRightToLeft();
    for (const Home &home : m_homes) {
        if (!home.control)
            continue;
        const int left = mirrored ? m_row.width() - home.left - home.control->width() : home.left;
        home.control->move(left, home.control->y());
    }
}

} // namespace lumaret::window
