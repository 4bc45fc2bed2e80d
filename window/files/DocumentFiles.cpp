// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/files/DocumentFiles.h"

#include "window/app/MainWindow.h"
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
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>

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
    QString OpenFileName(QWidget *parent, const QString &folder) override {
        return QFileDialog::getOpenFileName(parent, DocumentFiles::tr("Open into the source"),
                                            folder,
                                            DocumentFiles::tr("Text files (*.txt);;All files (*)"));
    }

    QString SaveFileName(QWidget *parent, const QString &title,
                         const QString &suggestedPath) override {
        return QFileDialog::getSaveFileName(parent, title, suggestedPath,
                                            DocumentFiles::tr("Text files (*.txt);;All files (*)"));
    }

    UnsavedAnswer AskUnsaved(QWidget *parent, const QString &name) override {
        QMessageBox box(QMessageBox::Warning, DocumentFiles::tr("Unsaved text"),
                        name.isEmpty()
                            ? DocumentFiles::tr("Save the text typed into the source pane?")
                            : DocumentFiles::tr("Save the changes to the source “%1”?").arg(name),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setInformativeText(DocumentFiles::tr("Otherwise they are lost."));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedAnswer::Discard;
        default:
            return UnsavedAnswer::Cancel;
        }
    }

    bool AskOpenLarge(QWidget *parent, const QString &path, qint64 size) override {
        const QString text =
            DocumentFiles::tr(
                "“%1” is %2 MiB large. Opening and converting it takes a while and much memory.")
                .arg(Shown(path))
                .arg(static_cast<double>(size) / (1 << 20), 0, 'f', 0);
        return QMessageBox::question(parent, DocumentFiles::tr("Large file"), text,
                                     QMessageBox::Open | QMessageBox::Cancel,
                                     QMessageBox::Open) == QMessageBox::Open;
    }

    bool AskOpenAnyway(QWidget *parent, const QString &path,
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

    void ShowError(QWidget *parent, const QString &message) override {
        QMessageBox::critical(parent, DocumentFiles::tr("Lumaret"), message);
    }
};

TSpeedButton *CommandButton(QWidget *parent, const char *name, const char *picture, QAction *action,
                            int width) {
    auto *button = new TSpeedButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setFixedSize(width, 22);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(SvgIcon(QLatin1StringView(picture)));
    button->setToolTip(QStringLiteral("%1 (%2)").arg(
        action->text().remove(u'&'), action->shortcut().toString(QKeySequence::NativeText)));
    QObject::connect(button, &TSpeedButton::OnClick, action, &QAction::trigger);
    return button;
}

} // namespace

std::unique_ptr<DocumentPrompts> MakeDialogPrompts() {
    return std::make_unique<DialogPrompts>();
}

DocumentFiles::DocumentFiles(Tfrm_Tifinagh_Convert &form)
    : FForm(form), FDialogs(MakeDialogPrompts()), FPrompts(FDialogs.get()) {
    setObjectName(QStringLiteral("Files"));
    BuildCommands();
    connect(FForm.txtSource(), &controls::TAbjMemo::OnChange, this, &DocumentFiles::SourceChanged);
    FForm.installEventFilter(this);
    // A file dropped onto either pane opens into the source.
    FForm.txtSource()->viewport()->installEventFilter(this);
    FForm.txtTarget1()->viewport()->installEventFilter(this);
    UpdateTitle();
}

DocumentFiles::~DocumentFiles() = default;

void DocumentFiles::BuildCommands() {
    const auto command = [this](const char *name, const QString &text, QKeySequence shortcut,
                                auto slot) {
        auto *action = new QAction(text, &FForm);
        action->setObjectName(QLatin1StringView(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        FForm.addAction(action);
        return action;
    };
    Fact_Open = command("act_Open", tr("&Open…"), QKeySequence(Qt::CTRL | Qt::Key_O),
                        &DocumentFiles::OpenWithDialog);
    Fact_Save_Target = command("act_Save_Target", tr("&Save target"),
                               QKeySequence(Qt::CTRL | Qt::Key_S), &DocumentFiles::SaveTarget);
    Fact_Save_Target_As =
        command("act_Save_Target_As", tr("Save target &as…"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &DocumentFiles::SaveTargetAs);
    Fact_Save_Source =
        command("act_Save_Source", tr("Save s&ource"), {}, &DocumentFiles::SaveSource);
    Fact_Save_Source_As =
        command("act_Save_Source_As", tr("Save source as…"), {}, &DocumentFiles::SaveSourceAs);
    Fact_Copy_Target =
        command("act_Copy_Target", tr("&Copy target"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &DocumentFiles::CopyTarget);

    Fpop_Save = new QMenu(&FForm);
    Fpop_Save->setObjectName(QStringLiteral("pop_Save"));
    Fpop_Save->addActions({Fact_Save_Target, Fact_Save_Target_As});
    Fpop_Save->addSeparator();
    Fpop_Save->addActions({Fact_Save_Source, Fact_Save_Source_As});

    // Beside "About ...", at the right end of the tool row, clear of the swap button that
    // moves with the splitter.
    QWidget *row = FForm.pnl_Top();
    Fbt_Open = CommandButton(row, "bt_Open", pictures::kOpen, Fact_Open, 22);
    Fbt_Save = CommandButton(row, "bt_Save", pictures::kSave, Fact_Save_Target, 32);
    Fbt_Save->setPopupMode(QToolButton::MenuButtonPopup);
    Fbt_Save->setMenu(Fpop_Save);
    Fbt_Copy_Target = CommandButton(row, "bt_Copy_Target", pictures::kCopy, Fact_Copy_Target, 22);
    auto *layout = qobject_cast<QBoxLayout *>(row->layout());
    const int aboutAt = layout->indexOf(FForm.lbl_About());
    layout->insertWidget(aboutAt, Fbt_Copy_Target);
    layout->insertWidget(aboutAt, Fbt_Save);
    layout->insertWidget(aboutAt, Fbt_Open);
    layout->insertSpacing(aboutAt + 3, 12);
}

bool DocumentFiles::Open(const QString &path) {
    if (!MayReplaceSource())
        return false;
    const QFileInfo info(path);
    QFile file(path);
    if (info.exists() && !info.isFile()) {
        FPrompts->ShowError(&FForm, tr("Could not open “%1”: it is not a file.").arg(Shown(path)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        FPrompts->ShowError(&FForm,
                            tr("Could not open “%1”: %2.").arg(Shown(path), file.errorString()));
        return false;
    }
    if (file.size() > LargeFileBytes && !FPrompts->AskOpenLarge(&FForm, path, file.size()))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FPrompts->ShowError(&FForm,
                            tr("Could not read “%1”: %2.").arg(Shown(path), file.errorString()));
        return false;
    }

    auto result = DecodeTextFile(bytes, false);
    bool replaced = false;
    if (const auto *failure = std::get_if<DecodeFailure>(&result)) {
        if (!FPrompts->AskOpenAnyway(&FForm, path, *failure))
            return false;
        result = DecodeTextFile(bytes, true);
        replaced = true;
    }
    bytes = QByteArray();
    auto &decoded = std::get<DecodedText>(result);

    FLoading = true;
    FForm.txtSource()->SetText(decoded.text);
    FLoading = false;
    FForm.txtSource()->moveCursor(QTextCursor::Start);
    FSourcePath = info.absoluteFilePath();
    FTargetPath.clear();
    FFormat = decoded.format;
    // Text read with replacements is not what the file holds.
    FSourceModified = replaced;
    UpdateTitle();
    return true;
}

bool DocumentFiles::OpenWithDialog() {
    // The question about unsaved text comes once the file is chosen.
    const QString path = FPrompts->OpenFileName(&FForm, SuggestedFolder());
    return !path.isEmpty() && Open(path);
}

bool DocumentFiles::SaveTarget() {
    return FTargetPath.isEmpty() ? SaveTargetAs() : SaveTargetTo(FTargetPath);
}

bool DocumentFiles::SaveTargetAs() {
    const QString source = FSourcePath.isEmpty() ? UntitledPath() : FSourcePath;
    const QString path = FPrompts->SaveFileName(&FForm, tr("Save target"),
                                                ConvertedFileName(source, FForm.TargetScript()));
    return !path.isEmpty() && SaveTargetTo(path);
}

bool DocumentFiles::SaveSource() {
    return FSourcePath.isEmpty() ? SaveSourceAs() : SaveSourceTo(FSourcePath);
}

bool DocumentFiles::SaveSourceAs() {
    const QString suggested = FSourcePath.isEmpty()
                                  ? ConvertedFileName(UntitledPath(), FForm.SourceScript())
                                  : FSourcePath;
    const QString path = FPrompts->SaveFileName(&FForm, tr("Save source"), suggested);
    return !path.isEmpty() && SaveSourceTo(path);
}

void DocumentFiles::CopyTarget() {
    QString text = FForm.txtTarget1()->Text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(text);
}

bool DocumentFiles::MayReplaceSource() {
    if (!FSourceModified)
        return true;
    const QString name = FSourcePath.isEmpty() ? QString() : QFileInfo(FSourcePath).fileName();
    switch (FPrompts->AskUnsaved(&FForm, name)) {
    case DocumentPrompts::UnsavedAnswer::Save:
        return SaveSource();
    case DocumentPrompts::UnsavedAnswer::Discard:
        return true;
    case DocumentPrompts::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

bool DocumentFiles::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &FForm && event->type() == QEvent::Close) {
        if (!MayReplaceSource()) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (watched != FForm.txtSource()->viewport() && watched != FForm.txtTarget1()->viewport())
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
        Open(path);
        return true;
    }
    default:
        return false;
    }
}

bool DocumentFiles::WriteFile(const QString &path, const QString &memoText) {
    const QByteArray bytes = EncodeTextFile(memoText, FFormat);
    // Written beside the file and renamed over it only when complete: a failure leaves the
    // file as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // A full disk first shows as a short write without an error; the next write gives the
    // reason.
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        written = n > 0;
        done += n;
    }
    if (written && file.commit())
        return true;
    FPrompts->ShowError(&FForm, tr("Could not save “%1”: %2. The file was left as it was.")
                                    .arg(Shown(path), file.errorString()));
    return false;
}

bool DocumentFiles::SaveSourceTo(const QString &path) {
    if (!WriteFile(path, FForm.txtSource()->Text()))
        return false;
    FSourcePath = QFileInfo(path).absoluteFilePath();
    FSourceModified = false;
    UpdateTitle();
    return true;
}

bool DocumentFiles::SaveTargetTo(const QString &path) {
    if (!WriteFile(path, FForm.txtTarget1()->Text()))
        return false;
    FTargetPath = QFileInfo(path).absoluteFilePath();
    return true;
}

void DocumentFiles::SourceChanged() {
    if (FLoading || FSourceModified)
        return;
    FSourceModified = true;
    UpdateTitle();
}

void DocumentFiles::UpdateTitle() {
    // "[*]" shows as "*" while modified; the desktop adds " — Lumaret" after a file's name.
    const QString name =
        FSourcePath.isEmpty() ? QStringLiteral("Lumaret") : QFileInfo(FSourcePath).fileName();
    FForm.setWindowTitle(FSourcePath.isEmpty() && !FSourceModified ? name
                                                                   : QStringLiteral("[*]") + name);
    FForm.setWindowModified(FSourceModified);
}

QString DocumentFiles::UntitledPath() const {
    return SuggestedFolder() + u'/' + tr("untitled") + QStringLiteral(".txt");
}

QString DocumentFiles::SuggestedFolder() const {
    return FSourcePath.isEmpty() ? QDir::homePath() : QFileInfo(FSourcePath).absolutePath();
}

} // namespace lumaret::window
