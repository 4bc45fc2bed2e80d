// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows: one for each file named on the command line, more with Ctrl+N, and
// what they remember between starts.
#pragma once

#include "window/app/MainWindow.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace lumaret::window {

/// Opens and closes the main windows, each with its hidden About box and the commands that
/// reach beyond it: Ctrl+N opens another window, Ctrl+W closes this one, Ctrl+Q all of them.
/// Each window starts with the remembered settings (SettingsFilePath) and leaves its own
/// there when it closes or the program quits; the files a window opens or saves join the
/// recent files, in the Open button's menu and in the desktop's list.
class MainWindows : public QObject {
    Q_OBJECT

  public:
    /// keyboardBackend as for MainWindow.
    explicit MainWindows(keyboard::KeyboardBackend *keyboardBackend = nullptr);
    ~MainWindows() override;

    /// Shows a window for each file and opens the file in it once the window is on screen, from
    /// the event loop; without files, one empty window.
    void openFiles(const QStringList &files);
    /// Shows a new window, empty or with file opened as for openFiles; it takes the settings of
    /// from, when given, otherwise the remembered ones.
    MainWindow *openWindow(const QString &file = {}, const MainWindow *from = nullptr);
    /// Closes every window, each after its question about unsaved text; stops at the first
    /// the user keeps open (Cancel) and returns false then.
    bool closeAll();

    /// The open windows, oldest first.
    [[nodiscard]] std::vector<MainWindow *> windows() const;

  private:
    void addCommands(MainWindow &window);
    void closed(MainWindow *window);
    void remember(const MainWindow &window) const;
    static void fileUsed(const QString &path);

    keyboard::KeyboardBackend *m_keyboardBackend;
    std::vector<std::unique_ptr<MainWindow>> m_windows;
};

} // namespace lumaret::window
