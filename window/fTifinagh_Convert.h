// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/TAbjLabel.h"
#include "controls/TAbjMemo.h"
#include "engine/uTifinagh.h"
#include "keyboard/KeyboardLayout.h"
#include "window/CharacterPalette.h"
#include "window/LivePass.h"
#include "window/PaneView.h"
#include "window/TSpeedButton.h"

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
    /// The memo that last received the focus.
    [[nodiscard]] controls::TAbjMemo *ActiveMemo() const noexcept { return FActiveMemo; }

    // The controls, all owned by the window.
    QWidget *pnl_Top;
    TSpeedButton *bt_Zoom_In;
    TSpeedButton *bt_zoom_Out;
    TSpeedButton *bt_Wrap_Text;
    controls::TAbjLabel *lbl_Convert;
    TSpeedButton *btSwap_Text;
    controls::TAbjLabel *lbl_About;
    QSplitter *spl;
    QWidget *pnl_Source_Host;
    QWidget *Panel2;
    TSpeedButton *bt_Source_Arabic;
    TSpeedButton *bt_Source_Latin;
    TSpeedButton *bt_Source_Tifinagh;
    TSpeedButton *bt_Source_Kavro;
    QComboBox *cmb_Source;
    controls::TAbjMemo *txtSource;
    QWidget *pnl_Tifinagh_Host;
    QWidget *Panel3;
    TSpeedButton *bt_Target_Arabic;
    TSpeedButton *bt_Target_Latin;
    TSpeedButton *bt_Target_Tifinagh;
    TSpeedButton *bt_Target_Kavro;
    QComboBox *cmb_Target1;
    controls::TAbjMemo *txtTarget1;
    CharacterPalette *pnl_Tamz_Char;
    CharacterPalette *pnl_Arabic_Char;
    CharacterPalette *pnl_Latin_Char;
    QWidget *Panel4;
    QToolBar *ToolBar1;
    QToolButton *ToolButton1;
    keyboard::TKeyboardLayout *KeyboardLayout1;
    QMenuBar *MainMenu1;
    QMenu *mnu_Edit;
    QMenu *CaseTools1;
    QAction *MNU_uPPERCASE;
    QAction *mnu_Lowercase;
    QMenu *pop_Keypoard;
    QAction *mnu_Kb_Arabic;
    QAction *mnu_Kb_Latin;
    QAction *mnu_Kb_Tifinagh;

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void BuildToolRow();
    void BuildPanes();
    void BuildBottom();
    void BuildMenus();
    void LoadKeyboardLayout();

    void FormShow();
    void FormResize();
    void splMoved();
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
    void btSwap_TextClick();
    void txtSourceVScrollChange(QObject *Sender, int Position);
    void lbl_AboutClick();
    void lbl_AboutMouseEnter();
    void lbl_AboutMouseLeave();
    void lbl_ConvertMouseEnter();
    void lbl_ConvertMouseLeave();
    void MNU_uPPERCASEClick();
    void mnu_LowercaseClick();

    engine::ScriptKind FSourceScript = engine::ScriptKind::skArabic;
    engine::ScriptKind FTargetScript = engine::ScriptKind::skArabic;
    controls::TAbjMemo *FActiveMemo = nullptr;

    std::unique_ptr<LivePass> FLivePass;
    std::unique_ptr<PaneView> FPaneView;
};

} // namespace lumaret::window
