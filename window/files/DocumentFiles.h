// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a main window: opening into the source pane (dialog, drop, command line),
// saving the target and the source, copying the target, the question before unsaved text is
// lost, and the window title that names the file.
#pragma once

#include "output/replace.h"
#include "window/files/TextFile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace lumaret::controls {
class ScriptMemo;
} // namespace lumaret::controls

namespace lumaret::window {

class FlatButton;

/// What the file commands work on.
struct DocumentWindow {
    /// Its title names the file and shows unsaved text; the dialogs stand over it, and its
    /// closing waits for the question about unsaved text.
    QWidget *window = nullptr;
    controls::ScriptMemo *source = nullptr;
    controls::ScriptMemo *target = nullptr;
    /// The row that takes the commands' buttons, in front of placeBefore.
    QWidget *toolRow = nullptr;
    QWidget *placeBefore = nullptr;
    std::function<engine::ScriptKind()> sourceScript;
    std::function<engine::ScriptKind()> targetScript;
    /// Whether the target holds typing of its own, which a conversion has not replaced.
    std::function<bool()> targetEdited;
};

/// The questions and messages of the file commands. The window asks them with dialogs;
/// tests answer them without.
class DocumentPrompts {
  public:
    enum class UnsavedAnswer { Save, Discard, Cancel };
    enum class ChangedAnswer { Overwrite, SaveAs, Cancel };

    virtual ~DocumentPrompts() = default;
    /// The file to open, or empty when the user cancelled.
    [[nodiscard]] virtual QString openFileName(QWidget *parent, const QString &folder) = 0;
    /// Where to save, starting from suggestedPath; empty when the user cancelled.
    [[nodiscard]] virtual QString saveFileName(QWidget *parent, const QString &title,
                                               const QString &suggestedPath) = 0;
    /// What to do with the source's unsaved text before it goes.
    [[nodiscard]] virtual UnsavedAnswer askUnsaved(QWidget *parent, const QString &name) = 0;
    /// The same for what was typed into the target.
    [[nodiscard]] virtual UnsavedAnswer askUnsavedTarget(QWidget *parent) = 0;
    /// Whether to open a file of more than LargeFileBytes.
    [[nodiscard]] virtual bool askOpenLarge(QWidget *parent, const QString &path, qint64 size) = 0;
    /// Whether to open an ill-formed file with U+FFFD for its bad bytes.
    [[nodiscard]] virtual bool askOpenAnyway(QWidget *parent, const QString &path,
                                             const DecodeFailure &failure) = 0;
    /// What to do with a file that another program changed since it was opened or saved here.
    [[nodiscard]] virtual ChangedAnswer askChanged(QWidget *parent, const QString &path) = 0;
    virtual void showError(QWidget *parent, const QString &message) = 0;
};

/// The prompts as dialogs over the window.
[[nodiscard]] std::unique_ptr<DocumentPrompts> MakeDialogPrompts();

class DocumentFiles : public QObject {
    Q_OBJECT

  public:
    /// Files larger than this are opened only after a question.
    static constexpr qint64 LargeFileBytes = qint64{64} << 20;
    /// Files larger than this are refused: the panes cannot hold them.
    static constexpr qint64 MaxFileBytes = qint64{256} << 20;

    /// Adds the file commands to the window: their tool buttons in its tool row, their
    /// shortcuts, the drop of a file onto either pane and the question on closing. Must go
    /// before the panes do.
    explicit DocumentFiles(DocumentWindow window);
    ~DocumentFiles() override;

    /// Replaces the dialogs (for tests); prompts must outlive this object.
    void setPrompts(DocumentPrompts &prompts) { m_prompts = &prompts; }
    /// Lowers the size of the largest file opened (for tests).
    void setMaxFileBytes(qint64 bytes) { m_maxFileBytes = bytes; }

    /// Reads path into the source pane, after the question about unsaved text, the one
    /// about a large file, and, for ill-formed text, the offer to open it anyway. False
    /// when nothing was opened; an error has been shown then, unless the user cancelled.
    bool open(const QString &path);
    /// Open with the file dialog.
    bool openWithDialog();
    /// Writes the target to the file it was last saved to, or asks where (saveTargetAs).
    bool saveTarget();
    /// Asks where to write the target, suggesting the source's name with the target script.
    bool saveTargetAs();
    /// Writes the source to its file, or asks where when it has none (saveSourceAs).
    bool saveSource();
    bool saveSourceAs();
    /// Puts the whole target on the clipboard.
    void copyTarget();
    /// The panes swapped their texts: the source no longer holds its file's text and becomes
    /// untitled, naming the file it came from; the target has no file either.
    void panesSwapped();
    /// Asks Save, Discard or Cancel when the source has unsaved text; true when it may go.
    bool mayReplaceSource();
    /// The same for the target's own edits, before the window closes.
    bool mayCloseTarget();
    /// Whether the target holds typing of its own that was not saved.
    [[nodiscard]] bool targetModified() const;

    /// The folder the file dialogs start in when the source has no file: where a file was
    /// last opened or saved; empty for the home folder.
    [[nodiscard]] QString lastFolder() const { return m_lastFolder; }
    void setLastFolder(const QString &folder) { m_lastFolder = folder; }

    [[nodiscard]] QString sourcePath() const { return m_sourcePath; }
    [[nodiscard]] QString targetPath() const { return m_targetPath; }
    /// The file's form, which saving uses for both panes: UTF-8 and LF for typed text.
    [[nodiscard]] TextFormat format() const { return m_format; }
    /// Whether the source holds text typed or changed since it was last opened or saved.
    [[nodiscard]] bool sourceModified() const { return m_sourceModified; }

    // The commands' controls, all owned by the window; for the tests.
    [[nodiscard]] FlatButton *openButton() const noexcept { return m_openButton; }
    [[nodiscard]] FlatButton *saveButton() const noexcept { return m_saveButton; }
    [[nodiscard]] FlatButton *copyButton() const noexcept { return m_copyButton; }
    [[nodiscard]] QMenu *saveMenu() const noexcept { return m_saveMenu; }
    [[nodiscard]] QAction *openAction() const noexcept { return m_openAction; }
    [[nodiscard]] QAction *saveTargetAction() const noexcept { return m_saveTargetAction; }
    [[nodiscard]] QAction *saveTargetAsAction() const noexcept { return m_saveTargetAsAction; }
    [[nodiscard]] QAction *saveSourceAction() const noexcept { return m_saveSourceAction; }
    [[nodiscard]] QAction *saveSourceAsAction() const noexcept { return m_saveSourceAsAction; }
    [[nodiscard]] QAction *copyTargetAction() const noexcept { return m_copyTargetAction; }

  signals:
    /// A file's text is about to replace the source's, and has replaced it.
    void fileOpening(const QString &text);
    void fileOpened();
    /// A file was opened or saved; path is absolute.
    void fileUsed(const QString &path);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildCommands();
    enum class Written { Saved, Failed, Cancelled, ChooseAnother };
    /// Writes memoText to path in the file's format, through a new file put in its place.
    /// expected is what the file was when last opened or saved here; a file that changed
    /// since is overwritten only after a question. state receives the new file's.
    Written writeFile(const QString &path, const QString &memoText,
                      const std::optional<output::FileState> &expected,
                      std::optional<output::FileState> &state);
    /// The whole file, or nothing (and a message) when it is larger than the panes can hold
    /// or cannot be read.
    [[nodiscard]] std::optional<QByteArray> readFile(const QString &path);
    bool saveSourceTo(const QString &path);
    bool saveTargetTo(const QString &path);
    void sourceChanged();
    void updateTitle();
    [[nodiscard]] QString suggestedFolder() const;
    /// Where a text without a file would be saved, before the script is added to its name.
    [[nodiscard]] QString untitledPath() const;

    DocumentWindow m_window;
    FlatButton *m_openButton = nullptr;
    FlatButton *m_saveButton = nullptr;
    FlatButton *m_copyButton = nullptr;
    QMenu *m_saveMenu = nullptr;
    QAction *m_openAction = nullptr;
    QAction *m_saveTargetAction = nullptr;
    QAction *m_saveTargetAsAction = nullptr;
    QAction *m_saveSourceAction = nullptr;
    QAction *m_saveSourceAsAction = nullptr;
    QAction *m_copyTargetAction = nullptr;
    std::unique_ptr<DocumentPrompts> m_dialogs;
    DocumentPrompts *m_prompts;
    QString m_sourcePath;
    QString m_targetPath;
    QString m_swappedFrom; // the file whose text a swap took out of the source
    QString m_lastFolder;
    std::optional<output::FileState> m_sourceState; // of the file when opened or saved here
    std::optional<output::FileState> m_targetState;
    qint64 m_maxFileBytes = MaxFileBytes;
    TextFormat m_format;
    bool m_sourceModified = false;
    // The source's text at its last open or save is not its file's: read with replacements,
    // or brought over from the target by a swap.
    bool m_unlikeFile = false;
    int m_targetSavedRevision = -1; // the target document's revision when last saved
    bool m_loading = false;
};

} // namespace lumaret::window
