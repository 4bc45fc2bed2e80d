// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptLabel.h"
#include "controls/ScriptMemo.h"
#include "engine/convert.h"
#include "keyboard/KeyboardLayout.h"
#include "window/files/DocumentFiles.h"
#include "window/input/CharacterPalette.h"
#include "window/input/InputLanguage.h"
#include "window/look/FlatButton.h"
#include "window/panes/LivePass.h"
#include "window/panes/PaneShare.h"
#include "window/panes/PaneView.h"
#include "window/report/CounterpartHighlight.h"
#include "window/report/LossReport.h"
#include "window/report/PasteSwitch.h"
#include "window/report/StatusLine.h"

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QSplitter;
class QToolBar;
class QToolButton;

namespace lumaret::window {

/// The main window: the source pane on the left and the target pane on the right, each with
/// its row of script buttons, a tool row along the top and a bar along the bottom. Every
/// change of the source converts it into the target at once, through a LivePass: the
/// target's text always equals ConvertWholeText of the source's Text for the two scripts.
class Tfrm_Tifinagh_Convert : public QWidget {
    Q_OBJECT

  public:
    /// Builds the window with every control. keyboardBackend, when given, must outlive the
    /// window; without it the process-wide backend is used.
    explicit Tfrm_Tifinagh_Convert(keyboard::KeyboardBackend *keyboardBackend = nullptr,
                                   QWidget *parent = nullptr);
    ~Tfrm_Tifinagh_Convert() override;

    /// Reads the scripts from the script buttons and sets each pane's direction and font,
    /// and the input language for the source script.
    void ApplyScriptSettings();
    /// The conversion pass: brings txtTarget1 up to the conversion of sourceMemo (always
    /// txtSource), puts the target's caret before its last character and levels the target's
    /// view with the source's.
    void ConvertText(controls::TAbjMemo *sourceMemo);

    [[nodiscard]] engine::ScriptKind SourceScript() const noexcept { return FSourceScript; }
    [[nodiscard]] engine::ScriptKind TargetScript() const noexcept { return FTargetScript; }
    /// The letter set of the conversion, which bt_Extended_Letters chooses.
    [[nodiscard]] engine::LetterSet Letters() const noexcept { return FLetterSet; }
    /// The memo that last received the focus.
    [[nodiscard]] controls::TAbjMemo *ActiveMemo() const noexcept { return FActiveMemo; }

    /// The window's file commands: open, save, copy, and the question before text is lost.
    [[nodiscard]] DocumentFiles *Files() const noexcept { return FFiles.get(); }
    /// What the conversion lost, and the line under the panes that says so.
    [[nodiscard]] LossReport *Losses() const noexcept { return FLossReport.get(); }
    [[nodiscard]] StatusLine *statusLine() const noexcept { return FStatusLine; }

    // The controls, all owned by the window; for the tests and the benchmark.
    [[nodiscard]] QWidget *pnl_Top() const noexcept { return Fpnl_Top; }
    [[nodiscard]] TSpeedButton *bt_Zoom_In() const noexcept { return Fbt_Zoom_In; }
    [[nodiscard]] TSpeedButton *bt_zoom_Out() const noexcept { return Fbt_zoom_Out; }
    [[nodiscard]] TSpeedButton *bt_Wrap_Text() const noexcept { return Fbt_Wrap_Text; }
    [[nodiscard]] TSpeedButton *bt_Extended_Letters() const noexcept {
        return Fbt_Extended_Letters;
    }
    [[nodiscard]] controls::TAbjLabel *lbl_Convert() const noexcept { return Flbl_Convert; }
    [[nodiscard]] TSpeedButton *btSwap_Text() const noexcept { return FbtSwap_Text; }
    [[nodiscard]] controls::TAbjLabel *lbl_About() const noexcept { return Flbl_About; }
    [[nodiscard]] QSplitter *spl() const noexcept { return Fspl; }
    [[nodiscard]] QWidget *Panel2() const noexcept { return FPanel2; }
    [[nodiscard]] TSpeedButton *bt_Source_Arabic() const noexcept { return Fbt_Source_Arabic; }
    [[nodiscard]] TSpeedButton *bt_Source_Latin() const noexcept { return Fbt_Source_Latin; }
    [[nodiscard]] TSpeedButton *bt_Source_Tifinagh() const noexcept { return Fbt_Source_Tifinagh; }
    [[nodiscard]] TSpeedButton *bt_Source_Kavro() const noexcept { return Fbt_Source_Kavro; }
    [[nodiscard]] QComboBox *cmb_Source() const noexcept { return Fcmb_Source; }
    [[nodiscard]] controls::TAbjMemo *txtSource() const noexcept { return FtxtSource; }
    [[nodiscard]] TSpeedButton *bt_Target_Arabic() const noexcept { return Fbt_Target_Arabic; }
    [[nodiscard]] TSpeedButton *bt_Target_Latin() const noexcept { return Fbt_Target_Latin; }
    [[nodiscard]] TSpeedButton *bt_Target_Tifinagh() const noexcept { return Fbt_Target_Tifinagh; }
    [[nodiscard]] TSpeedButton *bt_Target_Kavro() const noexcept { return Fbt_Target_Kavro; }
    [[nodiscard]] QComboBox *cmb_Target1() const noexcept { return Fcmb_Target1; }
    [[nodiscard]] controls::TAbjMemo *txtTarget1() const noexcept { return FtxtTarget1; }
    [[nodiscard]] CharacterPalette *pnl_Tamz_Char() const noexcept { return Fpnl_Tamz_Char; }
    [[nodiscard]] CharacterPalette *pnl_Arabic_Char() const noexcept { return Fpnl_Arabic_Char; }
    [[nodiscard]] CharacterPalette *pnl_Latin_Char() const noexcept { return Fpnl_Latin_Char; }
    [[nodiscard]] QWidget *Panel4() const noexcept { return FPanel4; }
    [[nodiscard]] QToolButton *ToolButton1() const noexcept { return FToolButton1; }
    [[nodiscard]] keyboard::TKeyboardLayout *KeyboardLayout1() const noexcept {
        return FKeyboardLayout1;
    }
    [[nodiscard]] QMenuBar *MainMenu1() const noexcept { return FMainMenu1; }
    [[nodiscard]] QMenu *mnu_Edit() const noexcept { return Fmnu_Edit; }
    [[nodiscard]] QAction *MNU_uPPERCASE() const noexcept { return FMNU_uPPERCASE; }
    [[nodiscard]] QAction *mnu_Lowercase() const noexcept { return Fmnu_Lowercase; }
    [[nodiscard]] QAction *mnu_Kb_Arabic() const noexcept { return Fmnu_Kb_Arabic; }
    [[nodiscard]] QAction *mnu_Kb_Latin() const noexcept { return Fmnu_Kb_Latin; }
    [[nodiscard]] QAction *mnu_Kb_Tifinagh() const noexcept { return Fmnu_Kb_Tifinagh; }

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void BuildToolRow();
    void BuildPanes();
    void BuildBottom();
    void BuildStatus();
    void SwitchSourceScript(engine::ScriptKind script);
    void BuildMenus();

    void FormShow();
    void FormResize();
    void splMoved();
    void PlaceSwapButton();
    void bt_Source_ArabicClick(QObject *Sender);
    void bt_Target_ArabicClick(QObject *Sender);
    void cmb_SourceClick();
    void cmb_Target1Click();
    void lbl_ConvertClick(QObject *Sender);
    void txtSourceChange(QObject *Sender);
    void txtTarget1Enter(QObject *Sender);
    void txtSourceKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);

    // Palettes
    void TogglePalette(CharacterPalette *palette);
    void mnu_Kb_ArabicClick();
    void mnu_Kb_LatinClick();
    void mnu_Kb_TifinaghClick();
    void ToolButton1Click();
    void InsertIntoSource(const QString &caption);

    // View and editing tools
    void ConnectTools();
    void bt_Zoom_InClick();
    void bt_zoom_OutClick();
    void txtSourceMouseWheelUp(QObject *Sender, Qt::KeyboardModifiers Shift, QPoint MousePos,
                               bool &Handled);
    void txtSourceMouseWheelDown(QObject *Sender, Qt::KeyboardModifiers Shift, QPoint MousePos,
                                 bool &Handled);
    void bt_Wrap_TextClick();
    void bt_Extended_LettersClick();
    void btSwap_TextClick();
    void txtSourceVScrollChange(QObject *Sender, int Position);
    void lbl_AboutClick();
    void lbl_AboutMouseEnter();
    void lbl_AboutMouseLeave();
    void lbl_ConvertMouseEnter();
    void lbl_ConvertMouseLeave();
    void MNU_uPPERCASEClick();
    void mnu_LowercaseClick();

    // The controls, all owned by the window.
    QWidget *Fpnl_Top = nullptr;
    TSpeedButton *Fbt_Zoom_In = nullptr;
    TSpeedButton *Fbt_zoom_Out = nullptr;
    TSpeedButton *Fbt_Wrap_Text = nullptr;
    TSpeedButton *Fbt_Extended_Letters = nullptr;
    controls::TAbjLabel *Flbl_Convert = nullptr;
    TSpeedButton *FbtSwap_Text = nullptr;
    controls::TAbjLabel *Flbl_About = nullptr;
    QSplitter *Fspl = nullptr;
    QWidget *Fpnl_Source_Host = nullptr;
    QWidget *FPanel2 = nullptr;
    TSpeedButton *Fbt_Source_Arabic = nullptr;
    TSpeedButton *Fbt_Source_Latin = nullptr;
    TSpeedButton *Fbt_Source_Tifinagh = nullptr;
    TSpeedButton *Fbt_Source_Kavro = nullptr;
    QComboBox *Fcmb_Source = nullptr;
    controls::TAbjMemo *FtxtSource = nullptr;
    QWidget *Fpnl_Tifinagh_Host = nullptr;
    QWidget *FPanel3 = nullptr;
    TSpeedButton *Fbt_Target_Arabic = nullptr;
    TSpeedButton *Fbt_Target_Latin = nullptr;
    TSpeedButton *Fbt_Target_Tifinagh = nullptr;
    TSpeedButton *Fbt_Target_Kavro = nullptr;
    QComboBox *Fcmb_Target1 = nullptr;
    controls::TAbjMemo *FtxtTarget1 = nullptr;
    CharacterPalette *Fpnl_Tamz_Char = nullptr;
    CharacterPalette *Fpnl_Arabic_Char = nullptr;
    CharacterPalette *Fpnl_Latin_Char = nullptr;
    QWidget *FPanel4 = nullptr;
    QToolBar *FToolBar1 = nullptr;
    QToolButton *FToolButton1 = nullptr;
    keyboard::TKeyboardLayout *FKeyboardLayout1 = nullptr;
    QMenuBar *FMainMenu1 = nullptr;
    QMenu *Fmnu_Edit = nullptr;
    QMenu *FCaseTools1 = nullptr;
    QAction *FMNU_uPPERCASE = nullptr;
    QAction *Fmnu_Lowercase = nullptr;
    QMenu *Fpop_Keypoard = nullptr;
    QAction *Fmnu_Kb_Arabic = nullptr;
    QAction *Fmnu_Kb_Latin = nullptr;
    QAction *Fmnu_Kb_Tifinagh = nullptr;

    engine::ScriptKind FSourceScript = engine::ScriptKind::skArabic;
    engine::ScriptKind FTargetScript = engine::ScriptKind::skArabic;
    engine::LetterSet FLetterSet = engine::LetterSet::Classic;
    controls::TAbjMemo *FActiveMemo = nullptr;

    std::unique_ptr<LivePass> FLivePass;
    std::unique_ptr<LossReport> FLossReport; // follows the pass, so it goes first
    StatusLine *FStatusLine = nullptr;
    std::unique_ptr<PasteSwitch> FPasteSwitch;
    std::unique_ptr<CounterpartHighlight> FCounterpart;
    std::unique_ptr<PaneView> FPaneView;
    PaneShare *FPaneShare = nullptr; // owned by the splitter
    int FSwapOffset = 0;             // the swap button's left edge from the splitter's
    std::unique_ptr<InputLanguage> FInputLanguage;
    std::unique_ptr<DocumentFiles> FFiles;
};

} // namespace lumaret::window
