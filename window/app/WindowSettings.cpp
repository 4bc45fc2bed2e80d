// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <utility>

namespace lumaret::window {
namespace {

using engine::LetterSet;
using engine::ScriptKind;

// Words rather than numbers in the file, so that a reordered enum never reads as another value.
constexpr std::array<std::pair<ScriptKind, const char *>, 4> kScriptWords = {{
    {ScriptKind::skArabic, "arabic"},
    {ScriptKind::skLatin, "latin"},
    {ScriptKind::skTifinagh, "tifinagh"},
    {ScriptKind::skKavro, "kavro"},
}};
constexpr std::array<std::pair<LetterSet, const char *>, 3> kLetterWords = {{
    {LetterSet::Classic, "classic"},
    {LetterSet::Extended, "extended"},
    {LetterSet::Kabyle, "kabyle"},
}};
constexpr std::array<std::pair<OpenPalette, const char *>, 4> kPaletteWords = {{
    {OpenPalette::None, "none"},
    {OpenPalette::Arabic, "arabic"},
    {OpenPalette::Latin, "latin"},
    {OpenPalette::Tifinagh, "tifinagh"},
}};

template <typename Enum, std::size_t N>
Enum FromWord(const std::array<std::pair<Enum, const char *>, N> &words, const QVariant &value,
              Enum fallback) {
    const QString word = value.toString();
    for (const auto &[kind, name] : words)
        if (word == QLatin1StringView(name))
            return kind;
    return fallback;
}

template <typename Enum, std::size_t N>
QString ToWord(const std::array<std::pair<Enum, const char *>, N> &words, Enum kind) {
    for (const auto &[each, name] : words)
        if (each == kind)
            return QLatin1StringView(name).toString();
    return {};
}

bool ReadBool(QSettings &store, const char *key, bool fallback) {
    const QVariant value = store.value(QLatin1StringView(key));
    const QString word = value.toString();
    if (word == u"true")
        return true;
    if (word == u"false")
        return false;
    return fallback;
}

constexpr int kZoomLimit = 40; // the panes' sizes lie between 8 and 48 points

} // namespace

QString SettingsFilePath() {
    // Read anew each time: a test, or the user, may point XDG_CONFIG_HOME elsewhere.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/lumaret/lumaret.conf");
}

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat);
}

WindowSettings ReadWindowSettings(QSettings &store) {
    WindowSettings settings;
    store.beginGroup(QStringLiteral("window"));
    settings.geometry = store.value(QStringLiteral("geometry")).toByteArray();
    bool ok = false;
    const double share = store.value(QStringLiteral("sourceShare")).toDouble(&ok);
    if (ok && share > 0 && share < 1)
        settings.sourceShare = share;
    settings.sourceScript =
        FromWord(kScriptWords, store.value(QStringLiteral("sourceScript")), settings.sourceScript);
    settings.targetScript =
        FromWord(kScriptWords, store.value(QStringLiteral("targetScript")), settings.targetScript);
    settings.letterSet =
        FromWord(kLetterWords, store.value(QStringLiteral("letterSet")), settings.letterSet);
    settings.keepMarkup = ReadBool(store, "keepMarkup", settings.keepMarkup);
    settings.wrap = ReadBool(store, "wrap", settings.wrap);
    const int zoom = store.value(QStringLiteral("zoom")).toInt(&ok);
    if (ok)
        settings.zoom = std::clamp(zoom, -kZoomLimit, kZoomLimit);
    settings.palette =
        FromWord(kPaletteWords, store.value(QStringLiteral("palette")), settings.palette);
    settings.lastFolder = store.value(QStringLiteral("lastFolder")).toString();
    store.endGroup();
    return settings;
}

void WriteWindowSettings(QSettings &store, const WindowSettings &settings) {
    store.beginGroup(QStringLiteral("window"));
    store.setValue(QStringLiteral("geometry"), settings.geometry);
    store.setValue(QStringLiteral("sourceShare"), settings.sourceShare);
    store.setValue(QStringLiteral("sourceScript"), ToWord(kScriptWords, settings.sourceScript));
    store.setValue(QStringLiteral("targetScript"), ToWord(kScriptWords, settings.targetScript));
    store.setValue(QStringLiteral("letterSet"), ToWord(kLetterWords, settings.letterSet));
    store.setValue(QStringLiteral("keepMarkup"), settings.keepMarkup);
    store.setValue(QStringLiteral("wrap"), settings.wrap);
    store.setValue(QStringLiteral("zoom"), settings.zoom);
    store.setValue(QStringLiteral("palette"), ToWord(kPaletteWords, settings.palette));
    store.setValue(QStringLiteral("lastFolder"), settings.lastFolder);
    store.endGroup();
}

QStringList ReadRecentFiles(QSettings &store) {
    QStringList files;
    for (const QString &path : store.value(QStringLiteral("recent/files")).toStringList())
        if (!path.isEmpty() && QFileInfo(path).isAbsolute() && !files.contains(path))
            files.append(path);
    return files.mid(0, kRecentFileCount);
}

void AddRecentFile(QSettings &store, const QString &path) {
    QStringList files = ReadRecentFiles(store);
    files.removeAll(path);
    files.prepend(path);
    store.setValue(QStringLiteral("recent/files"), files.mid(0, kRecentFileCount));
}

bool ForgetSettings(QString *error) {
    QFile file(SettingsFilePath());
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()),
                                              file.errorString());
    return false;
}

} // namespace lumaret::window
