// SPDX-License-Identifier: GPL-3.0-or-later
// Files in the window: open (command, drop, command line), save target and source, copy
// target, the question before unsaved text is lost, and the title.
#include "WindowFixture.h"

#include "tests/support/QtPrinters.h"
#include "window/app/MainWindows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <ostream>
#include <unistd.h>

namespace lumaret::window::testing {
namespace {

using namespace std::string_view_literals;

using namespace Qt::StringLiterals;
using Answer = DocumentPrompts::UnsavedAnswer;

/// Answers the file commands' questions as a test says, and notes each one asked.
class ScriptedPrompts final : public DocumentPrompts {
  public:
    QString openName;
    QString saveName;
    Answer unsaved = Answer::Cancel;
    bool openLarge = false;
    bool openAnyway = false;
    QStringList asked;

    QString openFileName(QWidget *, const QString &) override {
        asked.append(QStringLiteral("open"));
        return openName;
    }
    QString saveFileName(QWidget *, const QString &title, const QString &suggested) override {
        asked.append(QStringLiteral("%1 as %2").arg(title, suggested));
        return saveName;
    }
    Answer askUnsaved(QWidget *, const QString &name) override {
        asked.append(QStringLiteral("unsaved %1").arg(name));
        return unsaved;
    }
    bool askOpenLarge(QWidget *, const QString &, qint64 size) override {
        asked.append(QStringLiteral("large %1").arg(size));
        return openLarge;
    }
    bool askOpenAnyway(QWidget *, const QString &, const DecodeFailure &failure) override {
        asked.append(QStringLiteral("invalid %1:%2 %3")
                         .arg(failure.line)
                         .arg(failure.column)
                         .arg(failure.what));
        return openAnyway;
    }
    void showError(QWidget *, const QString &message) override {
        asked.append(QStringLiteral("error %1").arg(message));
    }
};

QByteArray Bytes(std::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

class FilesFixture : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(Folder.isValid());
        files()->setPrompts(Prompts);
    }

    DocumentFiles *files() const { return Form->files(); }

    QString Write(const QString &name, const QByteArray &bytes) const {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray Read(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    /// Latin source, Tifinagh target.
    void ChooseLatinToTifinagh() {
        click(Form->sourceLatinButton());
        if (!Form->targetTifinaghButton()->isOn())
            click(Form->targetTifinaghButton());
    }

    QTemporaryDir Folder;
    ScriptedPrompts Prompts;
};

// Opening a file and saving the target writes what the command-line converter writes.
struct EncodingCase {
    const char *name;
    std::string_view bytes;
};

void PrintTo(const EncodingCase &c, std::ostream *os) {
    *os << c.name;
}

const EncodingCase kEncodingCases[] = {
    {"Utf8Lf", "azul fellawen\ntira n tmazight\n"},
    {"Utf8CrLf", "azul fellawen\r\ntira n tmazight\r\n"},
    {"Utf8NoFinalBreak", "azul\nfellawen"},
    {"Utf8WithMark", "\xEF\xBB\xBF"
                     "azul\r\nTamazight\r\n"},
    {"Utf16LeCrLf", "\xFF\xFE"
                    "a\0z\0u\0l\0\r\0\n\0g\0\r\0\n\0"sv},
    {"Utf16BeLf", "\xFE\xFF\0a\0z\0u\0l\0\n\0l\0l\0\n"sv},
    {"EmptyLines", "\n\nazul\n\n"},
};

class OpenAndSave : public FilesFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(OpenAndSave, TargetMatchesTheCommandLineConverter) {
    ChooseLatinToTifinagh();
    const QString source = Write(QStringLiteral("story.txt"), Bytes(GetParam().bytes));
    ASSERT_TRUE(files()->open(source));
    EXPECT_EQ(files()->sourcePath(), source);
    EXPECT_FALSE(files()->sourceModified());

    Prompts.saveName = Folder.filePath(QStringLiteral("story.tifinagh.txt"));
    ASSERT_TRUE(files()->saveTarget());
    EXPECT_EQ(Prompts.asked, QStringList{u"Save target as %1"_s.arg(Prompts.saveName)});

    QProcess convert;
    convert.start(QStringLiteral(LUMARET_CONVERT_PROGRAM),
                  {QStringLiteral("--from=latin"), QStringLiteral("--to=tifinagh"), source});
    ASSERT_TRUE(convert.waitForFinished());
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    EXPECT_EQ(Read(Prompts.saveName), convert.readAllStandardOutput());

    // Saving the source unchanged gives the file back byte for byte.
    ASSERT_TRUE(files()->saveSource());
    EXPECT_EQ(Read(source), Bytes(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(Files, OpenAndSave, ::testing::ValuesIn(kEncodingCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FilesFixture, TypedTextIsSavedAsUtf8WithLf) {
    ChooseLatinToTifinagh();
    Type(Form->sourcePane(), QStringLiteral("azul"));
    Press(Form->sourcePane(), Qt::Key_Return);
    Type(Form->sourcePane(), QStringLiteral("ul"));
    Prompts.saveName = Folder.filePath(QStringLiteral("typed.txt"));
    ASSERT_TRUE(files()->saveTargetAs());
    EXPECT_EQ(Read(Prompts.saveName), Bytes("ⴰⵣⵓⵍ\nⵓⵍ"));
    EXPECT_EQ(Prompts.asked, QStringList{u"Save target as %1"_s.arg(QDir::homePath() +
                                                                    u"/untitled.tifinagh.txt"_s)});
    // Once saved, the target goes to the same file without a question.
    Prompts.asked.clear();
    ASSERT_TRUE(files()->saveTarget());
    EXPECT_TRUE(Prompts.asked.isEmpty());
}

TEST_F(FilesFixture, InvalidTextIsRefusedThenOpenedWithReplacements) {
    Type(Form->sourcePane(), QStringLiteral("keep"));
    Prompts.unsaved = Answer::Discard;
    const QString path = Write(QStringLiteral("bad.txt"), Bytes("azul\nfe\xFFll\n"));

    EXPECT_FALSE(files()->open(path));
    EXPECT_EQ(Prompts.asked, (QStringList{QStringLiteral("unsaved "),
                                          QStringLiteral("invalid 2:3 invalid UTF-8 byte 0xFF")}));
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("keep"));
    EXPECT_TRUE(files()->sourcePath().isEmpty());

    Prompts.openAnyway = true;
    ASSERT_TRUE(files()->open(path));
    EXPECT_EQ(Form->sourcePane()->text(), Crlf(u"azul\nfe\uFFFDll\n"_s));
    EXPECT_EQ(files()->sourcePath(), path);
    // The pane no longer holds what the file does.
    EXPECT_TRUE(files()->sourceModified());
}

TEST_F(FilesFixture, LargeFileAsksFirst) {
    const QString path = Folder.filePath(QStringLiteral("large.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(DocumentFiles::LargeFileBytes + 1));
    file.close();
    EXPECT_FALSE(files()->open(path));
    EXPECT_EQ(Prompts.asked, QStringList{u"large %1"_s.arg(DocumentFiles::LargeFileBytes + 1)});
    EXPECT_TRUE(Form->sourcePane()->text().isEmpty());
}

TEST_F(FilesFixture, MissingFileAndFolderAreReported) {
    for (const QString &path : {Folder.filePath(QStringLiteral("missing.txt")), Folder.path()}) {
        Prompts.asked.clear();
        EXPECT_FALSE(files()->open(path));
        ASSERT_EQ(Prompts.asked.size(), 1);
        EXPECT_TRUE(Prompts.asked[0].startsWith(u"error Could not open “%1”: "_s.arg(path)))
            << Prompts.asked[0].toStdString();
    }
}

// A save that cannot be done says where and why, and changes nothing on disk.
TEST_F(FilesFixture, FailedSaveLeavesTheFileAsItWas) {
    Type(Form->sourcePane(), QStringLiteral("azul"));
    const QString blocker = Write(QStringLiteral("plain-file"), "old");
    const QString throughFile = blocker + u"/story.txt"_s;
    Prompts.saveName = throughFile;
    EXPECT_FALSE(files()->saveTargetAs());
    ASSERT_EQ(Prompts.asked.size(), 2);
    EXPECT_TRUE(Prompts.asked[1].startsWith(u"error Could not save “%1”: "_s.arg(throughFile)));
    EXPECT_EQ(Read(blocker), "old");
    EXPECT_TRUE(files()->targetPath().isEmpty());
    EXPECT_TRUE(files()->sourceModified());
}

TEST_F(FilesFixture, SavingIntoAReadOnlyFolderFailsCleanly) {
    const QString folder = Folder.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString existing = folder + u"/story.tifinagh.txt"_s;
    Write(QStringLiteral("read-only/story.tifinagh.txt"), "old");
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool folderIsWritable = access(QFile::encodeName(folder).constData(), W_OK) == 0;
    if (folderIsWritable) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user may write into read-only folders";
    }
    Type(Form->sourcePane(), QStringLiteral("azul"));
    Prompts.saveName = existing;
    EXPECT_FALSE(files()->saveTargetAs());
    ASSERT_EQ(Prompts.asked.size(), 2);
    EXPECT_TRUE(Prompts.asked[1].startsWith(u"error Could not save “%1”: "_s.arg(existing)))
        << Prompts.asked[1].toStdString();
    EXPECT_EQ(Read(existing), "old");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("story.tifinagh.txt")});
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Closing the window with unsaved text in the source, and each answer to the question.
struct CloseCase {
    const char *name;
    Answer answer;
    QString saveName; ///< what the save dialog gives; empty: cancelled
    bool closes;
    bool saved;
};

void PrintTo(const CloseCase &c, std::ostream *os) {
    *os << c.name;
}

const CloseCase kCloseCases[] = {
    {"Save", Answer::Save, QStringLiteral("kept.txt"), true, true},
    {"SaveButTheDialogIsCancelled", Answer::Save, QString(), false, false},
    {"Discard", Answer::Discard, QString(), true, false},
    {"Cancel", Answer::Cancel, QString(), false, false},
};

class CloseQuestion : public FilesFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, DoesWhatItsAnswerSays) {
    Type(Form->sourcePane(), QStringLiteral("azul"));
    Prompts.unsaved = GetParam().answer;
    if (!GetParam().saveName.isEmpty())
        Prompts.saveName = Folder.filePath(GetParam().saveName);
    EXPECT_EQ(Form->close(), GetParam().closes);
    EXPECT_EQ(Form->isVisible(), !GetParam().closes);
    ASSERT_FALSE(Prompts.asked.isEmpty());
    EXPECT_EQ(Prompts.asked[0], QStringLiteral("unsaved "));
    EXPECT_EQ(QFile::exists(Folder.filePath(QStringLiteral("kept.txt"))), GetParam().saved);
    if (GetParam().saved) {
        EXPECT_EQ(Read(Folder.filePath(QStringLiteral("kept.txt"))), "azul");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CloseQuestion, ::testing::ValuesIn(kCloseCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FilesFixture, NothingToLoseClosesWithoutAQuestion) {
    const QString path = Write(QStringLiteral("story.txt"), "azul\n");
    ASSERT_TRUE(files()->open(path));
    // Views and scripts change no text.
    click(Form->wrapButton());
    click(Form->zoomInButton());
    click(Form->sourceTifinaghButton());
    EXPECT_FALSE(files()->sourceModified());
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Prompts.asked.isEmpty());
}

TEST_F(FilesFixture, OpeningOverChangedTextAsksFirst) {
    const QString path = Write(QStringLiteral("story.txt"), "azul\n");
    ASSERT_TRUE(files()->open(path));
    Type(Form->sourcePane(), QStringLiteral("x"));
    Prompts.unsaved = Answer::Cancel;
    EXPECT_FALSE(files()->open(Write(QStringLiteral("other.txt"), "other")));
    EXPECT_EQ(Prompts.asked, QStringList{QStringLiteral("unsaved story.txt")});
    EXPECT_EQ(files()->sourcePath(), path);
    EXPECT_TRUE(files()->sourceModified());

    // Through the dialog the question comes once, after the file was chosen.
    Prompts.asked.clear();
    Prompts.openName = Folder.filePath(QStringLiteral("other.txt"));
    Prompts.unsaved = Answer::Discard;
    EXPECT_TRUE(files()->openWithDialog());
    EXPECT_EQ(Prompts.asked,
              (QStringList{QStringLiteral("open"), QStringLiteral("unsaved story.txt")}));
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("other"));
    EXPECT_FALSE(files()->sourceModified());
}

TEST_F(FilesFixture, TitleNamesTheFileAndMarksChanges) {
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Lumaret"));
    Type(Form->sourcePane(), QStringLiteral("a"));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("[*]Lumaret"));
    EXPECT_TRUE(Form->isWindowModified());

    Prompts.unsaved = Answer::Discard;
    const QString path = Write(QStringLiteral("story.txt"), "azul\n");
    ASSERT_TRUE(files()->open(path));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("[*]story.txt"));
    EXPECT_FALSE(Form->isWindowModified());
    Type(Form->sourcePane(), QStringLiteral("x"));
    EXPECT_TRUE(Form->isWindowModified());
    ASSERT_TRUE(files()->saveSource());
    EXPECT_FALSE(Form->isWindowModified());
}

TEST_F(FilesFixture, DroppedFileOpensIntoTheSource) {
    for (controls::ScriptMemo *pane : {Form->sourcePane(), Form->targetPane()}) {
        const QString path = Write(pane->objectName() + u".txt"_s, pane->objectName().toUtf8());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget *area = pane->viewport();
        const QPoint at = area->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(files()->sourcePath(), path);
        EXPECT_EQ(Form->sourcePane()->text(), pane->objectName());
    }
}

TEST_F(FilesFixture, DroppedTextIsLeftToThePane) {
    QMimeData data;
    data.setText(QStringLiteral("azul"));
    QWidget *area = Form->sourcePane()->viewport();
    const QPoint at = area->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("azul"));
    EXPECT_TRUE(files()->sourcePath().isEmpty());
    EXPECT_TRUE(Prompts.asked.isEmpty());
}

TEST_F(FilesFixture, ToolButtonsAndShortcutsRunTheCommands) {
    Prompts.openName.clear(); // every dialog is cancelled
    struct {
        QAction *action;
        QKeySequence keys;
        QWidget *button;
        QString question;
    } const commands[] = {
        {files()->openAction(), QKeySequence(QStringLiteral("Ctrl+O")), files()->openButton(),
         QStringLiteral("open")},
        {files()->saveTargetAction(), QKeySequence(QStringLiteral("Ctrl+S")), files()->saveButton(),
         u"Save target as %1/untitled.tifinagh.txt"_s.arg(QDir::homePath())},
        {files()->saveTargetAsAction(), QKeySequence(QStringLiteral("Ctrl+Shift+S")), nullptr,
         u"Save target as %1/untitled.tifinagh.txt"_s.arg(QDir::homePath())},
    };
    for (const auto &command : commands) {
        EXPECT_EQ(command.action->shortcut(), command.keys);
        Prompts.asked.clear();
        QTest::keySequence(Form.get(), command.keys);
        EXPECT_EQ(Prompts.asked, QStringList{command.question})
            << command.keys.toString().toStdString();
        if (command.button != nullptr) {
            Prompts.asked.clear();
            QTest::mouseClick(command.button, Qt::LeftButton, {}, QPoint(6, 6));
            EXPECT_EQ(Prompts.asked, QStringList{command.question});
        }
    }
}

TEST_F(FilesFixture, CopyTargetPutsTheWholeTargetOnTheClipboard) {
    ChooseLatinToTifinagh();
    Type(Form->sourcePane(), QStringLiteral("azul"));
    Press(Form->sourcePane(), Qt::Key_Return);
    Type(Form->sourcePane(), QStringLiteral("ul"));
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(Form.get(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ⴰⵣⵓⵍ\nⵓⵍ"));
    QGuiApplication::clipboard()->clear();
    click(files()->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ⴰⵣⵓⵍ\nⵓⵍ"));
}

TEST(CommandLineFiles, EachFileOpensInAWindowOfItsOwn) {
    QTemporaryDir folder;
    const QStringList paths = {folder.filePath(QStringLiteral("a.txt")),
                               folder.filePath(QStringLiteral("b.txt"))};
    for (const QString &path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QFileInfo(path).fileName().toUtf8());
    }
    const PrivateConfig config;
    keyboard::MemoryKeyboardBackend keyboard;
    MainWindows program(&keyboard);
    program.openFiles(paths);
    const std::vector<MainWindow *> windows = program.windows();
    ASSERT_EQ(windows.size(), 2u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_TRUE(windows[i]->isVisible());
        EXPECT_EQ(windows[i]->files()->sourcePath(), paths[static_cast<qsizetype>(i)]);
        EXPECT_EQ(windows[i]->sourcePane()->text(),
                  QFileInfo(paths[static_cast<qsizetype>(i)]).fileName());
    }
    MainWindows empty(&keyboard);
    empty.openFiles({});
    EXPECT_EQ(empty.windows().size(), 1u);
}

} // namespace
} // namespace lumaret::window::testing
