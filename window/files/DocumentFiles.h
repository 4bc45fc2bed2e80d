// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a main window: opening into the source pane (dialog, drop, command line),
// saving the target and the source, copying the target, the question before unsaved text is
// lost, and the window title that names the file.
#pragma once

#include "window/files/TextFile.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace lumaret::window {

class Tfrm_Tifinagh_Convert;
class TSpeedButton;

/// The questions and messages of the file commands. The window asks them with dialogs;
/// tests answer them without.
class DocumentPrompts {
  public:
    enum class UnsavedAnswer { Save, Discard, Cancel };

    virtual ~DocumentPrompts() = default;
    /// The file to open, or empty when the user cancelled.
    [[nodiscard]] virtual QString OpenFileName(QWidget *parent, const QString &folder) = 0;
    /// Where to save, starting from suggestedPath; empty when the user cancelled.
    [[nodiscard]] virtual QString SaveFileName(QWidget *parent, const QString &title,
                                               const QString &suggestedPath) = 0;
    /// What to do with the source's unsaved text before it goes.
    [[nodiscard]] virtual UnsavedAnswer AskUnsaved(QWidget *parent, const QString &name) = 0;
    /// Whether to open a file of more than LargeFileBytes.
    [[nodiscard]] virtual bool AskOpenLarge(QWidget *parent, const QString &path, qint64 size) = 0;
    /// Whether to open an ill-formed file with U+FFFD for its bad bytes.
    [[nodiscard]] virtual bool AskOpenAnyway(QWidget *parent, const QString &path,
                                             const DecodeFailure &failure) = 0;
    virtual void ShowError(QWidget *parent, const QString &message) = 0;
};

/// The prompts as dialogs over the window.
[[nodiscard]] std::unique_ptr<DocumentPrompts> MakeDialogPrompts();

class DocumentFiles : public QObject {
    Q_OBJECT

  public:
    /// Files larger than this are opened only after a question.
    static constexpr qint64 LargeFileBytes = qint64{64} << 20;

    /// Adds the file commands to form: their tool buttons in its tool row, their shortcuts,
    /// the drop of a file onto either pane and the question on closing. Must go before
    /// the form's panes do.
    explicit DocumentFiles(Tfrm_Tifinagh_Convert &form);
    ~DocumentFiles() override;

    /// Replaces the dialogs (for tests); prompts must outlive this object.
    void SetPrompts(DocumentPrompts &prompts) { FPrompts = &prompts; }

    /// Reads path into the source pane, after the question about unsaved text, the one
    /// about a large file, and, for ill-formed text, the offer to open it anyway. False
    /// when nothing was opened; an error has been shown then, unless the user cancelled.
    bool Open(const QString &path);
    /// Open with the file dialog.
    bool OpenWithDialog();
    /// Writes the target to the file it was last saved to, or asks where (SaveTargetAs).
    bool SaveTarget();
    /// Asks where to write the target, suggesting the source's name with the target script.
    bool SaveTargetAs();
    /// Writes the source to its file, or asks where when it has none (SaveSourceAs).
    bool SaveSource();
    bool SaveSourceAs();
    /// Puts the whole target on the clipboard.
    void CopyTarget();
    /// Asks Save, Discard or Cancel when the source has unsaved text; true when it may go.
    bool MayReplaceSource();

    [[nodiscard]] QString SourcePath() const { return FSourcePath; }
    [[nodiscard]] QString TargetPath() const { return FTargetPath; }
    /// The file's form, which saving uses for both panes: UTF-8 and LF for typed text.
    [[nodiscard]] TextFormat Format() const { return FFormat; }
    /// Whether the source holds text typed or changed since it was last opened or saved.
    [[nodiscard]] bool SourceModified() const { return FSourceModified; }

    // The commands' controls, all owned by the window; for the tests.
    [[nodiscard]] TSpeedButton *bt_Open() const noexcept { return Fbt_Open; }
    [[nodiscard]] TSpeedButton *bt_Save() const noexcept { return Fbt_Save; }
    [[nodiscard]] TSpeedButton *bt_Copy_Target() const noexcept { return Fbt_Copy_Target; }
    [[nodiscard]] QMenu *pop_Save() const noexcept { return Fpop_Save; }
    [[nodiscard]] QAction *act_Open() const noexcept { return Fact_Open; }
    [[nodiscard]] QAction *act_Save_Target() const noexcept { return Fact_Save_Target; }
    [[nodiscard]] QAction *act_Save_Target_As() const noexcept { return Fact_Save_Target_As; }
    [[nodiscard]] QAction *act_Save_Source() const noexcept { return Fact_Save_Source; }
    [[nodiscard]] QAction *act_Save_Source_As() const noexcept { return Fact_Save_Source_As; }
    [[nodiscard]] QAction *act_Copy_Target() const noexcept { return Fact_Copy_Target; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void BuildCommands();
    bool WriteFile(const QString &path, const QString &memoText);
    bool SaveSourceTo(const QString &path);
    bool SaveTargetTo(const QString &path);
    void SourceChanged();
    void UpdateTitle();
    [[nodiscard]] QString SuggestedFolder() const;
    /// Where a text without a file would be saved, before the script is added to its name.
    [[nodiscard]] QString UntitledPath() const;

    Tfrm_Tifinagh_Convert &FForm;
    TSpeedButton *Fbt_Open = nullptr;
    TSpeedButton *Fbt_Save = nullptr;
    TSpeedButton *Fbt_Copy_Target = nullptr;
    QMenu *Fpop_Save = nullptr;
    QAction *Fact_Open = nullptr;
    QAction *Fact_Save_Target = nullptr;
    QAction *Fact_Save_Target_As = nullptr;
    QAction *Fact_Save_Source = nullptr;
    QAction *Fact_Save_Source_As = nullptr;
    QAction *Fact_Copy_Target = nullptr;
    std::unique_ptr<DocumentPrompts> FDialogs;
    DocumentPrompts *FPrompts;
    QString FSourcePath;
    QString FTargetPath;
    TextFormat FFormat;
    bool FSourceModified = false;
    bool FLoading = false;
};

} // namespace lumaret::window
