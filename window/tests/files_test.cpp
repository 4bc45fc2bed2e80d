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
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <ostream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaret::window::testing {
namespace {

using namespace std::string_view_literals;

using namespace Qt::StringLiterals;
using Answer = DocumentPrompts::UnsavedAnswer;
using engine::ScriptKind;

/// Answers the file commands' questions as a test says, and notes each one asked.
class ScriptedPrompts final : public DocumentPrompts {
  public:
    QString openName;
    QString saveName;
    Answer unsaved = Answer::Cancel;
    Answer unsavedTarget = Answer::Cancel;
    bool openLarge = false;
    bool openAnyway = false;
    DocumentPrompts::ChangedAnswer changed = DocumentPrompts::ChangedAnswer::Cancel;
    // One entry per call, in the order asked and added before the answer is returned. Comparing
    // the whole list therefore checks which questions came, their order and that no others did.
    // Tests clear it between steps.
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
    Answer askUnsavedTarget(QWidget *) override {
        asked.append(QStringLiteral("unsaved target"));
        return unsavedTarget;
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
    ChangedAnswer askChanged(QWidget *, const QString &path) override {
        asked.append(QStringLiteral("changed %1").arg(path));
        return changed;
    }
    void showError(QWidget *, const QString &message) override {
        asked.append(QStringLiteral("error %1").arg(message));
    }
};

// Copies by length, not up to a terminator: the UTF-16 cases are full of zero bytes, and a
// QByteArray made from the bare pointer would end at the first one.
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

    // Replaces a file that is already there. The name may lead through a subfolder, which has to
    // exist. The file is closed on return, so the bytes are written out before a test opens the
    // path. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    QString Write(const QString &name, const QByteArray &bytes) const {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A file that cannot be read gives a marker text rather than an empty array, which would look
    // the same as an empty file in a comparison.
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

    // Deletes itself and its contents when the test object goes, so a test that takes permissions
    // away has to give them back.
    QTemporaryDir Folder;
    ScriptedPrompts Prompts;
};

// Opening a file and saving the target writes what the command-line converter writes.
struct EncodingCase {
    const char *name;
    // A view keeps its length, so zero bytes can be part of the content. It points into string
    // literals, which live as long as the program.
    std::string_view bytes;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in messages instead
// of a dump of the struct's bytes.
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
    // U+2029, U+FDD0 and U+FDD1, which the pane's document would take for its own breaks.
    {"DocumentSeparatorsAreText", "azul\xE2\x80\xA9tira \xEF\xB7\x90n\xEF\xB7\x91 tmazight\n"},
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

// A file larger than the panes can hold is refused before it is read, and so is one that
// says it is empty but goes on past the limit.
TEST_F(FilesFixture, FileTooLargeToHoldIsRefused) {
    files()->setMaxFileBytes(4096);
    const QString large = Folder.filePath(QStringLiteral("large.txt"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(4097));
    file.close();
    const QString endless = QStringLiteral("/proc/self/pagemap"); // its size reads as 0
    for (const QString &path : {large, endless}) {
        if (path == endless && QFileInfo(path).size() != 0)
            continue;
        Prompts.asked.clear();
        EXPECT_FALSE(files()->open(path));
        EXPECT_EQ(Prompts.asked,
                  QStringList{u"error Could not open “%1”: it is larger than 4 KiB, more than the "
                              u"panes can hold. Nothing was read."_s.arg(path)});
        EXPECT_TRUE(files()->sourcePath().isEmpty());
    }
    ASSERT_TRUE(file.resize(4096));
    EXPECT_TRUE(files()->open(large));
}

// A file another program changed since it was opened: saving over it asks first.
struct ChangedCase {
    const char *name;
    DocumentPrompts::ChangedAnswer answer;
    QByteArray fileAfter; ///< what the opened file holds after the save
    bool savedElsewhere;  ///< the text went to the name the save dialog gave
};

void PrintTo(const ChangedCase &c, std::ostream *os) {
    *os << c.name;
}

const ChangedCase kChangedCases[] = {
    {"Overwrite", DocumentPrompts::ChangedAnswer::Overwrite, "azul!", false},
    {"SaveAs", DocumentPrompts::ChangedAnswer::SaveAs, "azul, and theirs", true},
    {"Cancel", DocumentPrompts::ChangedAnswer::Cancel, "azul, and theirs", false},
};

class ChangedOnDisk : public FilesFixture, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedOnDisk, AsksBeforeSavingOverIt) {
    const ChangedCase &c = GetParam();
    const QString path = Write(QStringLiteral("story.txt"), "azul");
    ASSERT_TRUE(files()->open(path));
    Form->sourcePane()->setSelectionStart(4);
    Type(Form->sourcePane(), QStringLiteral("!"));
    {
        QFile other(path); // another program's save, as big as ours
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write(", and theirs");
    }
    Prompts.changed = c.answer;
    Prompts.saveName = Folder.filePath(QStringLiteral("mine.txt"));
    EXPECT_EQ(files()->saveSource(), c.answer != DocumentPrompts::ChangedAnswer::Cancel);
    ASSERT_FALSE(Prompts.asked.isEmpty());
    EXPECT_EQ(Prompts.asked[0], u"changed %1"_s.arg(path));
    EXPECT_EQ(Read(path), c.fileAfter);
    EXPECT_EQ(QFile::exists(Prompts.saveName), c.savedElsewhere);
    EXPECT_EQ(files()->sourceModified(), c.answer == DocumentPrompts::ChangedAnswer::Cancel);

    // Our own save is the file now: the next save asks nothing.
    if (c.answer == DocumentPrompts::ChangedAnswer::Overwrite) {
        Prompts.asked.clear();
        Type(Form->sourcePane(), QStringLiteral("?"));
        ASSERT_TRUE(files()->saveSource());
        EXPECT_TRUE(Prompts.asked.isEmpty());
        EXPECT_EQ(Read(path), "azul!?");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ChangedOnDisk, ::testing::ValuesIn(kChangedCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Saving keeps what decides who may do what with the file, and never splits hard links.
TEST_F(FilesFixture, SaveKeepsModeOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner takes root";
    const QString path = Write(QStringLiteral("story.txt"), "azul");
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(chown(native.constData(), 1234, 1235), 0);
    ASSERT_EQ(chmod(native.constData(), 0444), 0);
    ASSERT_TRUE(files()->open(path));
    Type(Form->sourcePane(), QStringLiteral("!"));
    ASSERT_TRUE(files()->saveSource()) << Prompts.asked.join(u'\n').toStdString();
    struct stat st {};
    ASSERT_EQ(stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 1235u);
    EXPECT_EQ(Read(path), "!azul");
}

TEST_F(FilesFixture, SaveRefusesToSplitHardLinks) {
    const QString path = Write(QStringLiteral("story.txt"), "azul");
    const QString other = Folder.filePath(QStringLiteral("other-name.txt"));
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(files()->open(path));
    Type(Form->sourcePane(), QStringLiteral("!"));
    EXPECT_FALSE(files()->saveSource());
    ASSERT_EQ(Prompts.asked.size(), 1);
    EXPECT_EQ(Prompts.asked[0], u"error Could not save “%1”: it has other hard links, which would "
                                u"keep the old text; save it under another name. The file was "
                                u"left as it was."_s.arg(path));
    EXPECT_EQ(Read(path), "azul");
    EXPECT_EQ(Read(other), "azul");
    EXPECT_TRUE(files()->sourceModified());
}

// A small file system of the test's own, filled up: the save fails with the reason and the
// file keeps its text, however short the text.
TEST_F(FilesFixture, SaveOnAFullDiskSaysSoAndKeepsTheFile) {
    const QString disk = Folder.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkdir(disk));
    const QByteArray mountPoint = QFile::encodeName(disk);
    if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    const QString path = disk + u"/story.txt"_s;
    Write(QStringLiteral("disk/story.txt"), "azul");
    {
        QFile filler(disk + u"/filler"_s);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    ASSERT_TRUE(files()->open(path));
    for (const QString &typed : {QStringLiteral("a"), QString(16 * 1024, u'a')}) {
        Prompts.asked.clear();
        Type(Form->sourcePane(), typed);
        EXPECT_FALSE(files()->saveSource());
        ASSERT_EQ(Prompts.asked.size(), 1);
        EXPECT_TRUE(Prompts.asked[0].startsWith(u"error Could not save “%1”: "_s.arg(path)))
            << Prompts.asked[0].toStdString();
        EXPECT_TRUE(Prompts.asked[0].contains(u"No space left on device"_s))
            << Prompts.asked[0].toStdString();
        EXPECT_EQ(Read(path), "azul");
        EXPECT_TRUE(files()->sourceModified());
    }
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("story.txt")}));
    umount(mountPoint.constData());
}

// Closing the window with unsaved text in the source, and each answer to the question.
struct CloseCase {
    const char *name;
    Answer answer;
    QString saveName; ///< what the save dialog gives; empty: cancelled
    // The result expected of close(). The window stays open exactly when this is false.
    bool closes;
    bool saved;
};

void PrintTo(const CloseCase &c, std::ostream *os) {
    *os << c.name;
}

// Save with a cancelled dialog must end like Cancel: nothing was written, so closing would lose
// the text.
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

// A file in another script than the source's switches the source to its script before it is
// converted, says so until the next edit, and one click puts the script back.
struct OpenedScriptCase {
    const char *name;
    QString fileText;
    ScriptKind sourceBefore;
    ScriptKind sourceAfter;
};

void PrintTo(const OpenedScriptCase &c, std::ostream *os) {
    *os << c.name;
}

const OpenedScriptCase kOpenedScriptCases[] = {
    {"LatinIntoArabic", u"azul fellawen, imaziɣen tettwarun.\n"_s, ScriptKind::skArabic,
     ScriptKind::skLatin},
    {"TifinaghIntoLatin", u"ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ\n"_s, ScriptKind::skLatin, ScriptKind::skTifinagh},
    {"ArabicIntoTifinagh", u"أزول فلاون\n"_s, ScriptKind::skTifinagh, ScriptKind::skArabic},
};

class OpenedScript : public FilesFixture, public ::testing::WithParamInterface<OpenedScriptCase> {};

TEST_P(OpenedScript, SwitchesTheSourceAsAPasteDoes) {
    const OpenedScriptCase &c = GetParam();
    click(Form->sourceButtons().button(c.sourceBefore));
    if (Form->targetScript() == c.sourceAfter)
        click(Form->targetButtons().button(c.sourceBefore));
    const ScriptKind target = Form->targetScript();
    ASSERT_TRUE(files()->open(Write(u"story.txt"_s, c.fileText.toUtf8())));
    EXPECT_EQ(Form->sourceScript(), c.sourceAfter);
    EXPECT_TRUE(Form->sourceButtons().button(c.sourceAfter)->isOn());
    EXPECT_EQ(Form->targetScript(), target);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_EQ(Form->losses()->lostCount(), 0);
    EXPECT_FALSE(files()->sourceModified());
    QLabel *note = Form->statusLine()->switchNote();
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(u"file"_s)) << note->text().toStdString();

    click(Form->statusLine()->undoSwitchButton());
    EXPECT_EQ(Form->sourceScript(), c.sourceBefore);
    EXPECT_EQ(Form->targetPane()->text(), expectedTarget());
    EXPECT_FALSE(note->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenedScript, ::testing::ValuesIn(kOpenedScriptCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The close question is answered from the keyboard too: each of its answers has an Alt key of
// its own.
TEST(CloseQuestionKeys, EachAnswerHasItsOwnAltKey) {
    const std::unique_ptr<DocumentPrompts> prompts = MakeDialogPrompts();
    QStringList captions;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            captions.append(button->text());
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(prompts->askUnsaved(nullptr, QStringLiteral("story.txt")), Answer::Cancel);
    ASSERT_EQ(captions.size(), 3);
    QSet<QChar> keys;
    for (const QString &caption : captions) {
        const qsizetype at = caption.indexOf(u'&');
        ASSERT_TRUE(at >= 0 && at + 1 < caption.size()) << caption.toStdString();
        keys.insert(caption.at(at + 1).toLower());
    }
    EXPECT_EQ(keys.size(), 3) << captions.join(u' ').toStdString();
}

TEST_F(FilesFixture, TheSwitchNoteGoesWithTheNextEdit) {
    ASSERT_TRUE(files()->open(Write(u"story.txt"_s, "azul fellawen\n")));
    QLabel *note = Form->statusLine()->switchNote();
    ASSERT_TRUE(note->isVisible());
    Type(Form->sourcePane(), u"a"_s);
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skLatin);

    // A file in the source's own script switches nothing and says nothing.
    Prompts.unsaved = Answer::Discard;
    ASSERT_TRUE(files()->open(Write(u"other.txt"_s, "tira n tmazight\n")));
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skLatin);
    EXPECT_FALSE(note->isVisible());
}

// Typing in the target that was not saved is asked about before the window closes, after
// the source's question; once saved, it is not.
TEST_F(FilesFixture, TargetEditsAreAskedAboutBeforeClosing) {
    ChooseLatinToTifinagh();
    Type(Form->sourcePane(), u"azul"_s);
    Form->targetPane()->setFocus();
    Type(Form->targetPane(), u"ⵜ"_s);
    const QString edited = Form->targetPane()->text();
    Prompts.unsaved = Answer::Discard;
    Prompts.unsavedTarget = Answer::Cancel;
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(Prompts.asked, (QStringList{u"unsaved "_s, u"unsaved target"_s}));
    EXPECT_TRUE(Form->isVisible());

    Prompts.asked.clear();
    Prompts.unsavedTarget = Answer::Save;
    Prompts.saveName = Folder.filePath(u"edited.txt"_s);
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(QString::fromUtf8(Read(Prompts.saveName)), edited);

    Form->show();
    Prompts.asked.clear();
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Prompts.asked, QStringList{u"unsaved "_s});
}

// After a swap the source holds the converted text, not its file's: it is untitled, and
// saving it asks where, suggesting the file's name with the source's new script.
TEST_F(FilesFixture, SwapLeavesTheOpenedFileAlone) {
    ChooseLatinToTifinagh();
    const QString path = Write(u"swapme.txt"_s, "azul fellawen\n");
    ASSERT_TRUE(files()->open(path));
    click(Form->swapButton());
    EXPECT_EQ(Form->sourceScript(), ScriptKind::skTifinagh);
    EXPECT_TRUE(files()->sourcePath().isEmpty());
    EXPECT_EQ(Form->windowTitle(), u"[*]untitled, from swapme.txt"_s);
    EXPECT_TRUE(Form->isWindowModified());

    ASSERT_FALSE(files()->saveSource()); // the dialog is cancelled
    EXPECT_EQ(Prompts.asked,
              QStringList{u"Save source as %1"_s.arg(Folder.filePath(u"swapme.tifinagh.txt"_s))});
    EXPECT_EQ(Read(path), "azul fellawen\n");

    Prompts.saveName = Folder.filePath(u"swapme.tifinagh.txt"_s);
    ASSERT_TRUE(files()->saveSource());
    EXPECT_EQ(Read(path), "azul fellawen\n");
    EXPECT_EQ(Form->windowTitle(), u"[*]swapme.tifinagh.txt"_s);
    EXPECT_FALSE(Form->isWindowModified());
}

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
    // Undoing back to the opened text leaves nothing unsaved, and nothing to ask on closing.
    Press(Form->sourcePane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form->sourcePane()->text(), QStringLiteral("azul\r\n"));
    EXPECT_FALSE(Form->isWindowModified());
    EXPECT_FALSE(files()->sourceModified());
    Type(Form->sourcePane(), QStringLiteral("x"));
    ASSERT_TRUE(files()->saveSource());
    EXPECT_FALSE(Form->isWindowModified());
    Press(Form->sourcePane(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Form->isWindowModified()); // the file now holds the x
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
        // Each file opens once its window is on screen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !windows[i]->files()->sourcePath().isEmpty(); }));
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
