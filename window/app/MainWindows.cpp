// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/MainWindows.h"

#include "window/about/AboutBox.h"
#include "window/app/WindowSettings.h"
#include "window/files/DesktopRecentList.h"
#include "window/files/DocumentFiles.h"
#include "window/files/RecentFilesMenu.h"
#include "window/look/FlatButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace lumaret::window {
namespace {

constexpr QPoint kCascade(32, 32); // each further window from the one before

// Runs opened once window is on screen and placed by the window manager, from the event loop.
// A question or error about the file then stands centred over its window instead of where the
// window was before it was placed, and runs inside the program's event loop, so a termination
// signal that ends the loop ends the program, box and all.
class OnceExposed : public QObject {
  public:
    OnceExposed(QWidget &window, std::function<void()> opened)
        : QObject(&window), m_opened(std::move(opened)) {
        window.windowHandle()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(m_opened));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> m_opened;
};

} // namespace

MainWindows::MainWindows(keyboard::KeyboardBackend *keyboardBackend)
    : m_keyboardBackend(keyboardBackend) {
    // Ended by a signal or by Qt, the windows still open leave their settings.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        for (const MainWindow *window : windows())
            remember(*window);
    });
}

MainWindows::~MainWindows() = default;

void MainWindows::openFiles(const QStringList &files) {
    const QStringList names = files.isEmpty() ? QStringList{QString()} : files;
    const MainWindow *previous = nullptr;
    for (const QString &file : names) {
        MainWindow *window = openWindow(file);
        if (previous)
            window->move(previous->pos() + kCascade);
        previous = window;
    }
}

MainWindow *MainWindows::openWindow(const QString &file, const MainWindow *from) {
    auto window = std::make_unique<MainWindow>(m_keyboardBackend);
    // A child of the main window: it goes with it, and the main window finds it by type.
    new AboutBox(window.get());
    if (from) {
        WindowSettings settings = from->settings();
        settings.geometry.clear();
        window->applySettings(settings);
        window->resize(from->size());
        window->move(from->pos() + kCascade);
    } else {
        window->applySettings(ReadWindowSettings(*OpenSettings()));
    }
    addCommands(*window);
    window->show();
    if (!file.isEmpty()) {
        DocumentFiles *files = window->files();
        new OnceExposed(*window, [files, file] { files->open(file); });
    }
    m_windows.push_back(std::move(window));
    return m_windows.back().get();
}

bool MainWindows::closeAll() {
    for (MainWindow *window : windows())
        if (!window->close())
            return false;
    return true;
}

std::vector<MainWindow *> MainWindows::windows() const {
    std::vector<MainWindow *> open;
    for (const auto &window : m_windows)
        open.push_back(window.get());
    return open;
}

void MainWindows::addCommands(MainWindow &window) {
    const auto command = [&window](const QString &text, QKeySequence keys, auto slot) {
        auto *action = new QAction(text, &window);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, &window, slot);
        window.addAction(action);
    };
    command(tr("New window"), QKeySequence(Qt::CTRL | Qt::Key_N),
            [this, &window] { openWindow({}, &window); });
    command(tr("Close window"), QKeySequence(Qt::CTRL | Qt::Key_W), [&window] { window.close(); });
    command(tr("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        if (closeAll())
            QCoreApplication::quit();
    });

    connect(&window, &MainWindow::closing, this, &MainWindows::closed);
    connect(window.files(), &DocumentFiles::fileUsed, this, &MainWindows::fileUsed);
    DocumentFiles *files = window.files();
    new RecentFilesMenu(
        *files->openButton(), [] { return ReadRecentFiles(*OpenSettings()); },
        [files](const QString &path) { files->open(path); });
}

void MainWindows::closed(MainWindow *window) {
    remember(*window);
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [window](const auto &each) { return each.get() == window; });
    if (it == m_windows.end())
        return;
    // Still in its close event: it goes once that is over.
    it->release()->deleteLater();
    m_windows.erase(it);
}

void MainWindows::remember(const MainWindow &window) const {
    const auto store = OpenSettings();
    WriteWindowSettings(*store, window.settings());
    store->sync();
    // Not worth a question as the window goes; the next start is then a first one.
    if (store->status() != QSettings::NoError)
        qWarning("lumaret: could not save the settings in %s", qPrintable(store->fileName()));
}

void MainWindows::fileUsed(const QString &path) {
    AddRecentFile(*OpenSettings(), path);
    // The desktop's list is a courtesy to other programs: when it cannot be written, the
    // program's own list still holds the file.
    (void)AddToDesktopRecentList(path);
}

} // namespace lumaret::window
