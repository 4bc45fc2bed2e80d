// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panes/PaneShare.h"

#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace lumaret::window {

PaneShare::PaneShare(QSplitter &splitter, int first, int second)
    : QObject(&splitter), FSplitter(splitter), FShare(double(first) / (first + second)) {
    // Only the user's moves count: a share squeezed by a small window is not the user's.
    connect(&FSplitter, &QSplitter::splitterMoved, this, &PaneShare::Record);
}

void PaneShare::Record() {
    const QList<int> sizes = FSplitter.sizes();
    if (sizes.size() != 2 || sizes[0] + sizes[1] <= 0)
        return;
    FShare = double(sizes[0]) / (sizes[0] + sizes[1]);
}

void PaneShare::Restore() {
    const QList<int> sizes = FSplitter.sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    const auto minimum = [this](int pane) {
        const QWidget *widget = FSplitter.widget(pane);
        return std::max(widget->minimumWidth(), widget->minimumSizeHint().width());
    };
    const int firstMinimum = minimum(0);
    const int secondMinimum = minimum(1);
    if (total < firstMinimum + secondMinimum)
        return; // the window is too small for both; the splitter shares out what there is
    const int first =
        std::clamp(int(std::lround(FShare * total)), firstMinimum, total - secondMinimum);
    if (first != sizes[0])
        FSplitter.setSizes({first, total - first});
}

} // namespace lumaret::window
