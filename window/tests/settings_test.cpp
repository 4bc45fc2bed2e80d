// SPDX-License-Identifier: GPL-3.0-or-later
// What the program remembers between starts, the recent files, and the commands that open,
// close and quit windows: each on a private configuration folder.
#include "WindowFixture.h"

#include "window/app/MainWindows.h"
#include "window/app/WindowSettings.h"
#include "window/files/DesktopRecentList.h"
#include "window/files/RecentFilesMenu.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTest>

namespace lumaret::window::testing {
namespace {

using engine::LetterSet;
using engine::ScriptKind;

class AnsweringPrompts final : public DocumentPrompts {
  public:
    UnsavedAnswer unsaved = UnsavedAnswer::Cancel;
    int asked = 0;

    QString openFileName(QWidget *, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    UnsavedAnswer askUnsaved(QWidget *, const QString &) override {
        ++asked;
        return unsaved;
    }
    UnsavedAnswer askUnsavedTarget(QWidget *) override {
        ++asked;
        return unsaved;
    }
    bool askOpenLarge(QWidget *, const QString &, qint64) override { return false; }
    bool askOpenAnyway(QWidget *, const QString &, const DecodeFailure &) override { return false; }
    ChangedAnswer askChanged(QWidget *, const QString &) override { return ChangedAnswer::Cancel; }
    void showError(QWidget *, const QString &) override {}
};

QString WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return QFileInfo(path).absoluteFilePath();
}

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Click(QWidget *button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void Key(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, key, modifiers);
    QCoreApplication::processEvents();
}

class Settings : public ::testing::Test {
  protected:
    const PrivateConfig Config;
    keyboard::MemoryKeyboardBackend Keyboard;
};

TEST_F(Settings, WrittenValueReadsBackAndBadEntriesKeepTheDefaults) {
    WindowSettings chosen;
    chosen.geometry = QByteArray("\x01\x02geometry", 10);
    chosen.sourceShare = 0.3;
    chosen.sourceScript = ScriptKind::skKavro;
    chosen.targetScript = ScriptKind::skLatin;
    chosen.letterSet = LetterSet::Kabyle;
    chosen.keepMarkup = true;
    chosen.wrap = false;
    chosen.zoom = -3;
    chosen.palette = OpenPalette::Tifinagh;
    chosen.lastFolder = QStringLiteral("/tmp/ⴰⵣⵓⵍ");
    WriteWindowSettings(*OpenSettings(), chosen);
    EXPECT_EQ(ReadWindowSettings(*OpenSettings()), chosen);
    EXPECT_TRUE(QFileInfo::exists(Config.path(QStringLiteral("config/lumaret/lumaret.conf"))));

    // A file edited by hand, or by another version.
    WriteFile(SettingsFilePath(), "[window]\nsourceShare=7\nsourceScript=3\nletterSet=klingon\n"
                                  "wrap=maybe\nzoom=9999\npalette=\n");
    const WindowSettings read = ReadWindowSettings(*OpenSettings());
    const WindowSettings defaults;
    EXPECT_EQ(read.sourceShare, defaults.sourceShare);
    EXPECT_EQ(read.sourceScript, defaults.sourceScript);
    EXPECT_EQ(read.letterSet, defaults.letterSet);
    EXPECT_EQ(read.wrap, defaults.wrap);
    EXPECT_EQ(read.zoom, 40);
    EXPECT_EQ(read.palette, OpenPalette::None);
}

TEST_F(Settings, FirstStartWrapsInAWindowWideEnoughForASentence) {
    MainWindows program(&Keyboard);
    MainWindow *window = program.openWindow();
    EXPECT_TRUE(window->wrapButton()->isOn());
    EXPECT_TRUE(window->sourcePane()->wordWrap());
    EXPECT_EQ(window->sourceScript(), ScriptKind::skArabic);
    EXPECT_EQ(window->targetScript(), ScriptKind::skTifinagh);
    // A sentence reads whole, in rows, without scrolling sideways, and more than two rows show.
    window->sourcePane()->setText(QStringLiteral(
        "Tutlayt tamaziɣt d tutlayt n yimaziɣen, tettwaru s tlatinit, s tfinaɣ d taɛrabt."));
    QCoreApplication::processEvents();
    EXPECT_GE(window->sourcePane()->document()->lineCount(), 2);
    EXPECT_EQ(window->sourcePane()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(window->sourcePane()->viewport()->height(),
              3 * window->sourcePane()->fontMetrics().lineSpacing());
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_GE(window->width(), std::min(727, screen.width()));
    EXPECT_LE(window->width(), screen.width());
}

TEST_F(Settings, SurviveARestart) {
    WindowSettings before;
    {
        MainWindows program(&Keyboard);
        MainWindow *window = program.openWindow();
        Click(window->sourceLatinButton());
        Click(window->targetArabicButton());
        Click(window->lettersButton());
        Click(window->markupButton());
        Click(window->wrapButton());
        Click(window->zoomInButton());
        Click(window->zoomInButton());
        window->tifinaghPaletteAction()->trigger();
        window->resize(900, 500);
        QSplitterHandle *handle = window->splitter()->handle(1);
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 50));
        QTest::mouseMove(handle, QPoint(-120, 50));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-120, 50));
        QCoreApplication::processEvents();
        before = window->settings();
        Key(window, Qt::Key_W);
        EXPECT_TRUE(program.windows().empty());
    }
    EXPECT_EQ(before.sourceScript, ScriptKind::skLatin);
    EXPECT_EQ(before.targetScript, ScriptKind::skArabic);
    EXPECT_EQ(before.letterSet, LetterSet::Extended);
    EXPECT_TRUE(before.keepMarkup);
    EXPECT_FALSE(before.wrap);
    EXPECT_EQ(before.zoom, 2);
    EXPECT_EQ(before.palette, OpenPalette::Tifinagh);
    EXPECT_NE(before.sourceShare, WindowSettings().sourceShare);

    MainWindows restarted(&Keyboard);
    MainWindow *window = restarted.openWindow();
    QCoreApplication::processEvents();
    WindowSettings after = window->settings();
    EXPECT_EQ(window->size(), QSize(900, 500));
    EXPECT_NEAR(after.sourceShare, before.sourceShare, 0.01);
    after.sourceShare = before.sourceShare;
    after.geometry = before.geometry;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(window->lettersButton()->isOn());
    EXPECT_FALSE(window->sourcePane()->wordWrap());
    EXPECT_FALSE(window->tifinaghPalette()->isHidden());
}

TEST_F(Settings, ResetSettingsForgetsThem) {
    WindowSettings chosen;
    chosen.wrap = false;
    WriteWindowSettings(*OpenSettings(), chosen);
    AddRecentFile(*OpenSettings(), QStringLiteral("/tmp/a.txt"));
    QProcess program;
    program.start(QStringLiteral(LUMARET_PROGRAM), {QStringLiteral("--reset-settings")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_EQ(ReadWindowSettings(*OpenSettings()), WindowSettings());
    EXPECT_TRUE(ReadRecentFiles(*OpenSettings()).isEmpty());
}

TEST_F(Settings, RecentFilesListTheLastTenNewestFirst) {
    MainWindows program(&Keyboard);
    MainWindow *window = program.openWindow();
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths.append(WriteFile(Config.path(QStringLiteral("f%1.txt").arg(i)), "azul"));
    for (const QString &path : paths)
        ASSERT_TRUE(window->files()->open(path));
    ASSERT_TRUE(window->files()->open(paths[3])); // again: to the top, once

    QStringList expected = {paths[3], paths[11], paths[10], paths[9], paths[8],
                            paths[7], paths[6],  paths[5],  paths[4], paths[2]};
    EXPECT_EQ(ReadRecentFiles(*OpenSettings()), expected);
    EXPECT_EQ(window->files()->lastFolder(), QFileInfo(paths[0]).absolutePath());

    // Another window's menu lists them too, and opens the one chosen.
    MainWindow *other = program.openWindow();
    QMenu *menu = other->files()->openButton()->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 10);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&1 f3.txt"));
    EXPECT_EQ(actions[9]->text(), QStringLiteral("&0 f2.txt"));
    actions[1]->trigger();
    EXPECT_EQ(other->files()->sourcePath(), paths[11]);

    // The desktop's list holds each file once.
    QDomDocument list;
    ASSERT_TRUE(list.setContent(ReadFile(DesktopRecentListPath())));
    EXPECT_EQ(list.elementsByTagName(QStringLiteral("bookmark")).size(), 12);
}

TEST_F(Settings, CloseQuitAndNewWindowKeys) {
    MainWindows program(&Keyboard);
    MainWindow *first = program.openWindow();
    Click(first->sourceLatinButton());
    Key(first, Qt::Key_N);
    ASSERT_EQ(program.windows().size(), 2u);
    MainWindow *second = program.windows().back();
    EXPECT_EQ(second->sourceScript(), ScriptKind::skLatin); // as the window it came from
    EXPECT_TRUE(second->sourcePane()->text().isEmpty());

    // Quitting asks about each window's unsaved text; a Cancel keeps that window and the rest.
    AnsweringPrompts prompts;
    for (MainWindow *window : program.windows()) {
        window->files()->setPrompts(prompts);
        Type(window->sourcePane(), QStringLiteral("azul")); // typed, as unsaved text is
    }
    Key(second, Qt::Key_Q);
    EXPECT_EQ(prompts.asked, 1);
    EXPECT_EQ(program.windows().size(), 2u);
    prompts.unsaved = DocumentPrompts::UnsavedAnswer::Discard;
    EXPECT_TRUE(program.closeAll());
    EXPECT_EQ(prompts.asked, 3);
    EXPECT_TRUE(program.windows().empty());
}

TEST(DesktopRecentList, KeepsWhatOthersWroteAndCountsUses) {
    QTemporaryDir folder;
    const QString listPath = folder.filePath(QStringLiteral("recently-used.xbel"));
    WriteFile(listPath, R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/other.odt" added="2024-01-01T10:00:00Z" modified="2024-01-01T10:00:00Z" visited="2024-01-01T10:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="application/vnd.oasis.opendocument.text"/>
      <bookmark:applications><bookmark:application name="Writer" exec="&apos;writer %u&apos;" modified="2024-01-01T10:00:00Z" count="4"/></bookmark:applications>
    </metadata></info>
  </bookmark>
  <bookmark href="file:///home/u/a%20b.txt" added="2024-01-01T10:00:00Z" modified="2024-01-01T10:00:00Z" visited="2024-01-01T10:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/>
      <bookmark:applications><bookmark:application name="Writer" exec="&apos;writer %u&apos;" modified="2024-01-01T10:00:00Z" count="1"/></bookmark:applications>
    </metadata></info>
  </bookmark>
</xbel>
)");
    ASSERT_TRUE(AddToDesktopRecentList(QStringLiteral("/home/u/a b.txt"), listPath));
    ASSERT_TRUE(AddToDesktopRecentList(QStringLiteral("/home/u/a b.txt"), listPath));

    QDomDocument list;
    ASSERT_TRUE(list.setContent(ReadFile(listPath)));
    const QDomNodeList bookmarks = list.elementsByTagName(QStringLiteral("bookmark"));
    ASSERT_EQ(bookmarks.size(), 2);
    const QDomElement ours = bookmarks.at(1).toElement();
    EXPECT_EQ(ours.attribute(QStringLiteral("href")), QStringLiteral("file:///home/u/a%20b.txt"));
    EXPECT_EQ(ours.attribute(QStringLiteral("added")), QStringLiteral("2024-01-01T10:00:00Z"));
    EXPECT_NE(ours.attribute(QStringLiteral("modified")), QStringLiteral("2024-01-01T10:00:00Z"));
    const QDomNodeList apps = ours.elementsByTagName(QStringLiteral("bookmark:application"));
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps.at(0).toElement().attribute(QStringLiteral("count")), QStringLiteral("1"));
    EXPECT_EQ(apps.at(1).toElement().attribute(QStringLiteral("name")), QStringLiteral("Lumaret"));
    EXPECT_EQ(apps.at(1).toElement().attribute(QStringLiteral("count")), QStringLiteral("2"));
    EXPECT_EQ(bookmarks.at(0)
                  .toElement()
                  .elementsByTagName(QStringLiteral("bookmark:application"))
                  .at(0)
                  .toElement()
                  .attribute(QStringLiteral("count")),
              QStringLiteral("4"));

    // A list it cannot read is left exactly as it was.
    const QByteArray broken = "<xbel version=\"1.0\"><bookmark href=\"file:///x\">";
    WriteFile(listPath, broken);
    QString error;
    EXPECT_FALSE(AddToDesktopRecentList(QStringLiteral("/home/u/c.txt"), listPath, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFile(listPath), broken);

    // A new list is made where there was none.
    const QString fresh = folder.filePath(QStringLiteral("new/recently-used.xbel"));
    ASSERT_TRUE(AddToDesktopRecentList(QStringLiteral("/home/u/c.txt"), fresh));
    ASSERT_TRUE(list.setContent(ReadFile(fresh)));
    EXPECT_EQ(list.documentElement().tagName(), QStringLiteral("xbel"));
    EXPECT_EQ(list.elementsByTagName(QStringLiteral("bookmark:application")).size(), 1);
}

} // namespace
} // namespace lumaret::window::testing
