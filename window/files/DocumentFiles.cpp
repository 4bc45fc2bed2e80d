// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/files/DocumentFiles.h"

#include "controls/ScriptMemo.h"
#include "window/look/FlatButton.h"
#include "window/look/icons/Pictures.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaret::window {
namespace {

QString Shown(const QString &path) {
    return QDir::toNativeSeparators(path);
}

/// The one local file that a drag carries, or empty.
QString DraggedFile(const QMimeData *data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

class DialogPrompts final : public DocumentPrompts {
  public:
    QString openFileName(QWidget *parent, const QString &folder) override {
        return QFileDialog::getOpenFileName(parent, DocumentFiles::tr("Open into the source"),
                                            folder,
                                            DocumentFiles::tr("Text files (*.txt);;All files (*)"));
    }

    QString saveFileName(QWidget *parent, const QString &title,
                         const QString &suggestedPath) override {
        return QFileDialog::getSaveFileName(parent, title, suggestedPath,
                                            DocumentFiles::tr("Text files (*.txt);;All files (*)"));
    }

    UnsavedAnswer askUnsaved(QWidget *parent, const QString &name) override {
        return ask(parent,
                   name.isEmpty()
                       ? DocumentFiles::tr("Save the text typed into the source pane?")
                       : DocumentFiles::tr("Save the changes to the source “%1”?").arg(name));
    }

    UnsavedAnswer askUnsavedTarget(QWidget *parent) override {
        return ask(parent, DocumentFiles::tr("Save the changes typed into the target pane?"));
    }

    static UnsavedAnswer ask(QWidget *parent, const QString &question) {
        QMessageBox box(QMessageBox::Warning, DocumentFiles::tr("Unsaved text"), question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setInformativeText(
            DocumentFiles::tr("Your changes will be lost if you don’t save them."));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        // Each answer with its own Alt key, as the question is answered from the keyboard.
        box.button(QMessageBox::Save)->setText(DocumentFiles::tr("&Save"));
        box.button(QMessageBox::Discard)->setText(DocumentFiles::tr("&Don’t Save"));
        box.button(QMessageBox::Cancel)->setText(DocumentFiles::tr("&Cancel"));
        switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedAnswer::Discard;
        default:
            return UnsavedAnswer::Cancel;
        }
    }

    bool askOpenLarge(QWidget *parent, const QString &path, qint64 size) override {
        const QString text =
            DocumentFiles::tr(
                "“%1” is %2 MiB large. Opening and converting it takes a while and much memory.")
                .arg(Shown(path))
                .arg(static_cast<double>(size) / (1 << 20), 0, 'f', 0);
        return QMessageBox::question(parent, DocumentFiles::tr("Large file"), text,
                                     QMessageBox::Open | QMessageBox::Cancel,
                                     QMessageBox::Open) == QMessageBox::Open;
    }

    bool askOpenAnyway(QWidget *parent, const QString &path,
                       const DecodeFailure &failure) override {
        QMessageBox box(
            QMessageBox::Warning, DocumentFiles::tr("Invalid text"),
            DocumentFiles::tr("“%1” is not valid text: %2 at line %3, column %4. Nothing was "
                              "opened.")
                .arg(Shown(path), failure.what)
                .arg(failure.line)
                .arg(failure.column),
            QMessageBox::Cancel, parent);
        box.setInformativeText(
            DocumentFiles::tr("It can be opened with � (U+FFFD) in place of each "
                              "invalid sequence."));
        QPushButton *anyway =
            box.addButton(DocumentFiles::tr("Open anyway"), QMessageBox::AcceptRole);
        box.setDefaultButton(QMessageBox::Cancel);
        box.exec();
        return box.clickedButton() == anyway;
    }

    ChangedAnswer askChanged(QWidget *parent, const QString &path) override {
        QMessageBox box(QMessageBox::Warning, DocumentFiles::tr("File changed"),
                        DocumentFiles::tr("“%1” was changed by another program since it was "
                                          "opened or saved here.")
                            .arg(Shown(path)),
                        QMessageBox::Cancel, parent);
        box.setInformativeText(DocumentFiles::tr("Saving over it loses that change."));
        QPushButton *overwrite =
            box.addButton(DocumentFiles::tr("Overwrite"), QMessageBox::DestructiveRole);
        QPushButton *saveAs = box.addButton(DocumentFiles::tr("Save as…"), QMessageBox::AcceptRole);
        box.setDefaultButton(saveAs);
        box.exec();
        if (box.clickedButton() == overwrite)
            return ChangedAnswer::Overwrite;
        return box.clickedButton() == saveAs ? ChangedAnswer::SaveAs : ChangedAnswer::Cancel;
    }

    void showError(QWidget *parent, const QString &message) override {
        QMessageBox::critical(parent, DocumentFiles::tr("Lumaret"), message);
    }
};

QString TooLarge(const QString &path, qint64 limit) {
    return DocumentFiles::tr("Could not open “%1”: it is larger than %2, more than the panes can "
                             "hold. Nothing was read.")
        .arg(Shown(path), QLocale().formattedDataSize(limit, 0));
}

// Why a save failed, in the interface's language where the reason is one of ours.
QString SaveFailure(const output::Error &error) {
    switch (error.Kind()) {
    case output::Failure::Changed:
        return DocumentFiles::tr("it was changed by another program meanwhile");
    case output::Failure::SeveralLinks:
        return DocumentFiles::tr("it has other hard links, which would keep the old text; save "
                                 "it under another name");
    case output::Failure::IsDirectory:
        return DocumentFiles::tr("it is a folder");
    case output::Failure::NotRegular:
        return DocumentFiles::tr("it is not a regular file");
    case output::Failure::DanglingLink:
        return DocumentFiles::tr("it is a symbolic link to nothing");
    case output::Failure::CannotKeep:
        return DocumentFiles::tr("its owner, group, permissions or attributes cannot be kept (%1)")
            .arg(QString::fromLocal8Bit(error.what()));
    default:
        return QString::fromLocal8Bit(error.what());
    }
}

FlatButton *CommandButton(QWidget *parent, const char *name, const char *picture, QAction *action,
                          int width) {
    auto *button = new FlatButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setFixedSize(width, 22);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(SvgIcon(QLatin1StringView(picture)));
    button->setToolTip(QStringLiteral("%1 (%2)").arg(
        action->text().remove(u'&'), action->shortcut().toString(QKeySequence::NativeText)));
    QObject::connect(button, &FlatButton::activated, action, &QAction::trigger);
    return button;
}

} // namespace

std::unique_ptr<DocumentPrompts> MakeDialogPrompts() {
    return std::make_unique<DialogPrompts>();
}

DocumentFiles::DocumentFiles(DocumentWindow window)
    : m_window(std::move(window)), m_dialogs(MakeDialogPrompts()), m_prompts(m_dialogs.get()) {
    setObjectName(QStringLiteral("files"));
    buildCommands();
    connect(m_window.source, &controls::ScriptMemo::changed, this, &DocumentFiles::sourceChanged);
    connect(m_window.source->document(), &QTextDocument::modificationChanged, this,
            &DocumentFiles::sourceChanged);
    m_window.window->installEventFilter(this);
    // A file dropped onto either pane opens into the source.
    m_window.source->viewport()->installEventFilter(this);
    m_window.target->viewport()->installEventFilter(this);
    updateTitle();
}

DocumentFiles::~DocumentFiles() = default;

void DocumentFiles::buildCommands() {
    const auto command = [this](const char *name, const QString &text, QKeySequence shortcut,
                                auto slot) {
        auto *action = new QAction(text, m_window.window);
        action->setObjectName(QLatin1StringView(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        m_window.window->addAction(action);
        return action;
    };
    m_openAction = command("openAction", tr("&Open…"), QKeySequence(Qt::CTRL | Qt::Key_O),
                           &DocumentFiles::openWithDialog);
    m_saveTargetAction = command("saveTargetAction", tr("&Save target"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), &DocumentFiles::saveTarget);
    m_saveTargetAsAction =
        command("saveTargetAsAction", tr("Save target &as…"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &DocumentFiles::saveTargetAs);
    m_saveSourceAction =
        command("saveSourceAction", tr("Save s&ource"), {}, &DocumentFiles::saveSource);
    m_saveSourceAsAction =
        command("saveSourceAsAction", tr("Save source as…"), {}, &DocumentFiles::saveSourceAs);
    m_copyTargetAction =
        command("copyTargetAction", tr("&Copy target"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &DocumentFiles::copyTarget);

    m_saveMenu = new QMenu(m_window.window);
    m_saveMenu->setObjectName(QStringLiteral("saveMenu"));
    m_saveMenu->addActions({m_saveTargetAction, m_saveTargetAsAction});
    m_saveMenu->addSeparator();
    m_saveMenu->addActions({m_saveSourceAction, m_saveSourceAsAction});

    // Beside "About ...", at the right end of the tool row, clear of the swap button that
    // moves with the splitter.
    QWidget *row = m_window.toolRow;
    // Wide enough for the arrow of its menu, the recent files.
    m_openButton = CommandButton(row, "openButton", pictures::kOpen, m_openAction, 32);
    m_saveButton = CommandButton(row, "saveButton", pictures::kSave, m_saveTargetAction, 32);
    m_saveButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_saveButton->setMenu(m_saveMenu);
    m_copyButton = CommandButton(row, "copyButton", pictures::kCopy, m_copyTargetAction, 22);
    auto *layout = qobject_cast<QBoxLayout *>(row->layout());
    const int aboutAt = layout->indexOf(m_window.placeBefore);
    layout->insertWidget(aboutAt, m_copyButton);
    layout->insertWidget(aboutAt, m_saveButton);
    layout->insertWidget(aboutAt, m_openButton);
    layout->insertSpacing(aboutAt + 3, 12);
}

bool DocumentFiles::open(const QString &path) {
    if (!mayReplaceSource())
        return false;
    const QFileInfo info(path);
    QFile file(path);
    if (info.exists() && !info.isFile()) {
        m_prompts->showError(m_window.window,
                             tr("Could not open “%1”: it is not a file.").arg(Shown(path)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts->showError(m_window.window,
                             tr("Could not open “%1”: %2.").arg(Shown(path), file.errorString()));
        return false;
    }
    if (file.size() > m_maxFileBytes) {
        m_prompts->showError(m_window.window, TooLarge(path, m_maxFileBytes));
        return false;
    }
    if (file.size() > LargeFileBytes &&
        !m_prompts->askOpenLarge(m_window.window, path, file.size()))
        return false;
    // What the file was when read, for the check before saving over it.
    struct stat opened {};
    const bool known = fstat(file.handle(), &opened) == 0;
    // A file may say it is empty and still hold more (as those under /proc do): read it in
    // pieces, up to the limit.
    QByteArray bytes;
    for (;;) {
        const qsizetype at = bytes.size();
        const qint64 room = m_maxFileBytes + 1 - at;
        if (room <= 0)
            break;
        const qint64 piece = std::min<qint64>(room, qint64{1} << 20);
        bytes.resize(at + piece);
        const qint64 got = file.read(bytes.data() + at, piece);
        if (got <= 0) {
            bytes.resize(at);
            break;
        }
        bytes.resize(at + got);
    }
    if (file.error() != QFileDevice::NoError) {
        m_prompts->showError(m_window.window,
                             tr("Could not read “%1”: %2.").arg(Shown(path), file.errorString()));
        return false;
    }
    if (bytes.size() > m_maxFileBytes) {
        m_prompts->showError(m_window.window, TooLarge(path, m_maxFileBytes));
        return false;
    }

    auto result = DecodeTextFile(bytes, false);
    bool replaced = false;
    if (const auto *failure = std::get_if<DecodeFailure>(&result)) {
        if (!m_prompts->askOpenAnyway(m_window.window, path, *failure))
            return false;
        result = DecodeTextFile(bytes, true);
        replaced = true;
    }
    bytes = QByteArray();
    auto &decoded = std::get<DecodedText>(result);

    emit fileOpening(decoded.text);
    m_loading = true;
    m_window.source->setText(decoded.text);
    m_loading = false;
    m_window.source->moveCursor(QTextCursor::Start);
    m_sourcePath = info.absoluteFilePath();
    m_swappedFrom.clear();
    m_sourceState = known ? std::optional(output::FileState::Of(opened)) : std::nullopt;
    m_targetPath.clear();
    m_targetState.reset();
    m_format = decoded.format;
    // Text read with replacements is not what the file holds.
    m_unlikeFile = replaced;
    m_sourceModified = replaced;
    m_window.source->document()->setModified(false);
    updateTitle();
    m_lastFolder = info.absolutePath();
    emit fileOpened();
    emit fileUsed(m_sourcePath);
    return true;
}

bool DocumentFiles::openWithDialog() {
    // The question about unsaved text comes once the file is chosen.
    const QString folder = m_lastFolder.isEmpty() ? suggestedFolder() : m_lastFolder;
    const QString path = m_prompts->openFileName(m_window.window, folder);
    return !path.isEmpty() && open(path);
}

bool DocumentFiles::saveTarget() {
    return m_targetPath.isEmpty() ? saveTargetAs() : saveTargetTo(m_targetPath);
}

bool DocumentFiles::saveTargetAs() {
    const QString source = m_sourcePath.isEmpty() ? untitledPath() : m_sourcePath;
    const QString path = m_prompts->saveFileName(
        m_window.window, tr("Save target"), ConvertedFileName(source, m_window.targetScript()));
    return !path.isEmpty() && saveTargetTo(path);
}

bool DocumentFiles::saveSource() {
    return m_sourcePath.isEmpty() ? saveSourceAs() : saveSourceTo(m_sourcePath);
}

bool DocumentFiles::saveSourceAs() {
    const QString untitled = m_swappedFrom.isEmpty() ? untitledPath() : m_swappedFrom;
    const QString suggested = m_sourcePath.isEmpty()
                                  ? ConvertedFileName(untitled, m_window.sourceScript())
                                  : m_sourcePath;
    const QString path = m_prompts->saveFileName(m_window.window, tr("Save source"), suggested);
    return !path.isEmpty() && saveSourceTo(path);
}

void DocumentFiles::panesSwapped() {
    if (!m_sourcePath.isEmpty())
        m_swappedFrom = m_sourcePath;
    m_sourcePath.clear();
    m_sourceState.reset();
    m_targetPath.clear();
    m_targetState.reset();
    m_unlikeFile = !m_window.source->document()->isEmpty();
    m_sourceModified = m_unlikeFile;
    updateTitle();
}

void DocumentFiles::copyTarget() {
    QString text = m_window.target->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(text);
}

bool DocumentFiles::mayReplaceSource() {
    if (!m_sourceModified)
        return true;
    const QString name = m_sourcePath.isEmpty() ? QString() : QFileInfo(m_sourcePath).fileName();
    switch (m_prompts->askUnsaved(m_window.window, name)) {
    case DocumentPrompts::UnsavedAnswer::Save:
        return saveSource();
    case DocumentPrompts::UnsavedAnswer::Discard:
        return true;
    case DocumentPrompts::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

bool DocumentFiles::mayCloseTarget() {
    if (!targetModified())
        return true;
    switch (m_prompts->askUnsavedTarget(m_window.window)) {
    case DocumentPrompts::UnsavedAnswer::Save:
        return saveTarget();
    case DocumentPrompts::UnsavedAnswer::Discard:
        return true;
    case DocumentPrompts::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

bool DocumentFiles::targetModified() const {
    return m_window.targetEdited && m_window.targetEdited() &&
           m_window.target->document()->revision() != m_targetSavedRevision;
}

bool DocumentFiles::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window.window && event->type() == QEvent::Close) {
        if (!mayReplaceSource() || !mayCloseTarget()) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (watched != m_window.source->viewport() && watched != m_window.target->viewport())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (DraggedFile(drag->mimeData()).isEmpty())
            return false; // text and the like: the pane's own drop
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = DraggedFile(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        open(path);
        return true;
    }
    default:
        return false;
    }
}

DocumentFiles::Written DocumentFiles::writeFile(const QString &path, const QString &memoText,
                                                const std::optional<output::FileState> &expected,
                                                std::optional<output::FileState> &state) {
    const QByteArray bytes = EncodeTextFile(memoText, m_format);
    const QByteArray native = QFile::encodeName(path);
    const auto failed = [&](const QString &reason) {
        m_prompts->showError(
            m_window.window,
            tr("Could not save “%1”: %2. The file was left as it was.").arg(Shown(path), reason));
        return Written::Failed;
    };
    // A new file beside the old one takes its owner, group, mode, ACL and attributes and is
    // put in its place only when complete and flushed: a failure leaves the file as it was.
    // The folder is held by a handle from here on; links on the path are followed once, now.
    output::ReplaceOptions options;
    options.followSymlinks = true;
    try {
        auto file = output::Replacement::Open(native.toStdString(), options);
        if (expected && file.Original() && !file.Original()->SameAs(*expected)) {
            switch (m_prompts->askChanged(m_window.window, path)) {
            case DocumentPrompts::ChangedAnswer::Overwrite:
                break;
            case DocumentPrompts::ChangedAnswer::SaveAs:
                return Written::ChooseAnother;
            case DocumentPrompts::ChangedAnswer::Cancel:
                return Written::Cancelled;
            }
        }
        const int fd = file.Begin();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n =
                ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int error = n < 0 ? errno : ENOSPC;
                file.Discard();
                return failed(QString::fromLocal8Bit(std::strerror(error)));
            }
            done += n;
        }
        file.Commit();
    } catch (const output::Error &error) {
        if (error.Kind() != output::Failure::FolderNotFlushed)
            return failed(SaveFailure(error));
        // In place; only the folder's entry may not have reached the disk yet.
        m_prompts->showError(m_window.window,
                             tr("Saved “%1”, but %2.").arg(Shown(path), SaveFailure(error)));
    }
    struct stat st {};
    state = ::stat(native.constData(), &st) == 0 ? std::optional(output::FileState::Of(st))
                                                 : std::nullopt;
    return Written::Saved;
}

bool DocumentFiles::saveSourceTo(const QString &path) {
    const bool same = QFileInfo(path).absoluteFilePath() == m_sourcePath;
    std::optional<output::FileState> state;
    switch (writeFile(path, m_window.source->text(), same ? m_sourceState : std::nullopt, state)) {
    case Written::Saved:
        break;
    case Written::ChooseAnother:
        return saveSourceAs();
    case Written::Failed:
    case Written::Cancelled:
        return false;
    }
    m_sourcePath = QFileInfo(path).absoluteFilePath();
    m_swappedFrom.clear();
    m_sourceState = state;
    m_unlikeFile = false;
    m_sourceModified = false;
    m_window.source->document()->setModified(false);
    updateTitle();
    m_lastFolder = QFileInfo(m_sourcePath).absolutePath();
    emit fileUsed(m_sourcePath);
    return true;
}

bool DocumentFiles::saveTargetTo(const QString &path) {
    const bool same = QFileInfo(path).absoluteFilePath() == m_targetPath;
    std::optional<output::FileState> state;
    switch (writeFile(path, m_window.target->text(), same ? m_targetState : std::nullopt, state)) {
    case Written::Saved:
        break;
    case Written::ChooseAnother:
        return saveTargetAs();
    case Written::Failed:
    case Written::Cancelled:
        return false;
    }
    m_targetPath = QFileInfo(path).absoluteFilePath();
    m_targetSavedRevision = m_window.target->document()->revision();
    m_targetState = state;
    m_lastFolder = QFileInfo(m_targetPath).absolutePath();
    emit fileUsed(m_targetPath);
    return true;
}

void DocumentFiles::sourceChanged() {
    // Undoing back to the text last opened or saved leaves nothing unsaved.
    const bool modified = m_unlikeFile || m_window.source->document()->isModified();
    if (m_loading || modified == m_sourceModified)
        return;
    m_sourceModified = modified;
    updateTitle();
}

void DocumentFiles::updateTitle() {
    // "[*]" shows as "*" while modified; the desktop adds " — Lumaret" after a file's name.
    const QString name = !m_sourcePath.isEmpty() ? QFileInfo(m_sourcePath).fileName()
                         : m_swappedFrom.isEmpty()
                             ? QStringLiteral("Lumaret")
                             : tr("untitled, from %1").arg(QFileInfo(m_swappedFrom).fileName());
    m_window.window->setWindowTitle(
        m_sourcePath.isEmpty() && !m_sourceModified ? name : QStringLiteral("[*]") + name);
    m_window.window->setWindowModified(m_sourceModified);
}

QString DocumentFiles::untitledPath() const {
    return suggestedFolder() + u'/' + tr("untitled") + QStringLiteral(".txt");
}

QString DocumentFiles::suggestedFolder() const {
    if (!m_sourcePath.isEmpty())
        return QFileInfo(m_sourcePath).absolutePath();
    return m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
}

} // namespace lumaret::window
