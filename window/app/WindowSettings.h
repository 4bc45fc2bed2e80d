// SPDX-License-Identifier: GPL-3.0-or-later
// What a main window remembers from one start to the next, as a plain value, and where it
// is kept: an INI file in the user's configuration folder ($XDG_CONFIG_HOME/lumaret).
#pragma once

#include "engine/convert.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace lumaret::window {

/// The palette shown under the panes, if any.
enum class OpenPalette { None, Arabic, Latin, Tifinagh };

/// A main window's remembered state. The defaults are those of a first start.
struct WindowSettings {
    QByteArray geometry;       ///< QWidget::saveGeometry; empty for the first start's size
    double sourceShare = 0.48; ///< the source pane's share of the two panes' width
    engine::ScriptKind sourceScript = engine::ScriptKind::skArabic;
    engine::ScriptKind targetScript = engine::ScriptKind::skTifinagh;
    engine::LetterSet letterSet = engine::LetterSet::Classic;
    bool keepMarkup = false;
    bool wrap = true;
    int zoom = 0; ///< points above (or below) the panes' starting size
    OpenPalette palette = OpenPalette::None;
    QString lastFolder; ///< of the file dialogs; empty for the home folder

    bool operator==(const WindowSettings &) const = default;
};

/// The most files the recent list holds.
inline constexpr qsizetype kRecentFileCount = 10;

/// The settings file: lumaret/lumaret.conf in the configuration folder.
[[nodiscard]] QString SettingsFilePath();

/// The settings file, opened for reading and writing.
[[nodiscard]] std::unique_ptr<QSettings> OpenSettings();

/// Reads the window's settings from store; what is missing or out of range keeps its default.
[[nodiscard]] WindowSettings ReadWindowSettings(QSettings &store);
void WriteWindowSettings(QSettings &store, const WindowSettings &settings);

/// The recent files, newest first, at most kRecentFileCount.
[[nodiscard]] QStringList ReadRecentFiles(QSettings &store);
/// Puts path (absolute) at the head of the recent files, once.
void AddRecentFile(QSettings &store, const QString &path);

/// Removes the settings file; false, with the reason in error, when it stays.
bool ForgetSettings(QString *error = nullptr);

} // namespace lumaret::window
