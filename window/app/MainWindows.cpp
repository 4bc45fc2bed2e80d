// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/MainWindows.h"

#include "window/files/DocumentFiles.h"

#include "window/about/AboutBox.h"

namespace lumaret::window {

std::vector<std::unique_ptr<MainWindow>>
OpenMainWindows(const QStringList &files, keyboard::KeyboardBackend *keyboardBackend) {
    std::vector<std::unique_ptr<MainWindow>> windows;
    const QStringList names = files.isEmpty() ? QStringList{QString()} : files;
    for (const QString &file : names) {
        auto frm_Tifinagh_Convert = std::make_unique<MainWindow>(keyboardBackend);
        // A child of the main window: it goes with it, and the main window finds it by type.
        new AboutBox(frm_Tifinagh_Convert.get());
        frm_Tifinagh_Convert->show();
        // Shown first, so that a question about the file stands over its window.
        if (!file.isEmpty())
            frm_Tifinagh_Convert->files()->open(file);
        windows.push_back(std::move(frm_Tifinagh_Convert));
    }
    return windows;
}

} // namespace lumaret::window
