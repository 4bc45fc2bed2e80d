// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panes/PaneShare.h"

#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace lumaret::window {

PaneShare::PaneShare(QSplitter &splitter, int first, int second)
    : QObject(&splitter), m_splitter(splitter), m_share(double(first) / (first + second)) {
    // Only the user's moves count: a share squeezed by a small window is not the user's.
    connect(&m_splitter, &QSplitter::splitterMoved, this, &PaneShare::record);
}

void PaneShare::record() {
    const QList<int> sizes = m_splitter.sizes();
    if (sizes.size() != 2 || sizes[0] + sizes[1] <= 0)
        return;
    m_share = double(sizes[0]) / (sizes[0] + sizes[1]);
}

void PaneShare::setShare(double share) {
    if (!(share > 0 && share < 1))
        return;
    m_share = share;
    restore();
}

void PaneShare::restore() {
    const QList<int> sizes = m_splitter.sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    const auto minimum = [this](int pane) {
        const QWidget *widget = m_splitter.widget(pane);
        return std::max(widget->minimumWidth(), widget->minimumSizeHint().width());
    };
    const int firstMinimum = minimum(0);
    const int secondMinimum = minimum(1);
    if (total < firstMinimum + secondMinimum)
        return; // the window is too small for both; the splitter shares out what there is
    const int first =
        std::clamp(int(std::lround(m_share * total)), firstMinimum, total - secondMinimum);
    if (first != sizes[0])
        m_splitter.setSizes({first, total - first});
}

} // namespace lumaret::window
