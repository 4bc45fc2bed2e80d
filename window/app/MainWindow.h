// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptLabel.h"
#include "controls/ScriptMemo.h"
#include "engine/uTifinagh.h"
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
class MainWindow : public QWidget {
    Q_OBJECT

  public:
    /// Builds the window with every control. keyboardBackend, when given, must outlive the
    /// window; without it the process-wide backend is used.
    explicit MainWindow(keyboard::KeyboardBackend *keyboardBackend = nullptr,
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Reads the scripts from the script buttons and sets each pane's direction and font,
    /// and the input language for the source script.
    void applyScriptSettings();
    /// The conversion pass: brings targetPane up to the conversion of sourceMemo (always
    /// sourcePane), puts the target's caret before its last character and levels the target's
    /// view with the source's.
    void convertText(controls::ScriptMemo *sourceMemo);

    [[nodiscard]] engine::ScriptKind sourceScript() const noexcept { return FSourceScript; }
    [[nodiscard]] engine::ScriptKind targetScript() const noexcept { return FTargetScript; }
    /// The letter set of the conversion, which lettersButton chooses.
    [[nodiscard]] engine::LetterSet letterSet() const noexcept { return FLetterSet; }
    /// The memo that last received the focus.
    [[nodiscard]] controls::ScriptMemo *activePane() const noexcept { return FActiveMemo; }

    /// The window's file commands: open, save, copy, and the question before text is lost.
    [[nodiscard]] DocumentFiles *files() const noexcept { return FFiles.get(); }
    /// What the conversion lost, and the line under the panes that says so.
    [[nodiscard]] LossReport *losses() const noexcept { return FLossReport.get(); }
    [[nodiscard]] StatusLine *statusLine() const noexcept { return FStatusLine; }

    // The controls, all owned by the window; for the tests and the benchmark.
    [[nodiscard]] QWidget *toolRow() const noexcept { return Fpnl_Top; }
    [[nodiscard]] FlatButton *zoomInButton() const noexcept { return Fbt_Zoom_In; }
    [[nodiscard]] FlatButton *zoomOutButton() const noexcept { return Fbt_zoom_Out; }
    [[nodiscard]] FlatButton *wrapButton() const noexcept { return Fbt_Wrap_Text; }
    [[nodiscard]] FlatButton *lettersButton() const noexcept { return Fbt_Extended_Letters; }
    [[nodiscard]] controls::ScriptLabel *convertLabel() const noexcept { return Flbl_Convert; }
    [[nodiscard]] FlatButton *swapButton() const noexcept { return FbtSwap_Text; }
    [[nodiscard]] controls::ScriptLabel *aboutLabel() const noexcept { return Flbl_About; }
    [[nodiscard]] QSplitter *splitter() const noexcept { return Fspl; }
    [[nodiscard]] QWidget *sourceButtonRow() const noexcept { return FPanel2; }
    [[nodiscard]] FlatButton *sourceArabicButton() const noexcept { return Fbt_Source_Arabic; }
    [[nodiscard]] FlatButton *sourceLatinButton() const noexcept { return Fbt_Source_Latin; }
    [[nodiscard]] FlatButton *sourceTifinaghButton() const noexcept { return Fbt_Source_Tifinagh; }
    [[nodiscard]] FlatButton *sourceKavroButton() const noexcept { return Fbt_Source_Kavro; }
    [[nodiscard]] QComboBox *sourceScriptList() const noexcept { return Fcmb_Source; }
    [[nodiscard]] controls::ScriptMemo *sourcePane() const noexcept { return FtxtSource; }
    [[nodiscard]] FlatButton *targetArabicButton() const noexcept { return Fbt_Target_Arabic; }
    [[nodiscard]] FlatButton *targetLatinButton() const noexcept { return Fbt_Target_Latin; }
    [[nodiscard]] FlatButton *targetTifinaghButton() const noexcept { return Fbt_Target_Tifinagh; }
    [[nodiscard]] FlatButton *targetKavroButton() const noexcept { return Fbt_Target_Kavro; }
    [[nodiscard]] QComboBox *targetScriptList() const noexcept { return Fcmb_Target1; }
    [[nodiscard]] controls::ScriptMemo *targetPane() const noexcept { return FtxtTarget1; }
    [[nodiscard]] CharacterPalette *tifinaghPalette() const noexcept { return Fpnl_Tamz_Char; }
    [[nodiscard]] CharacterPalette *arabicPalette() const noexcept { return Fpnl_Arabic_Char; }
    [[nodiscard]] CharacterPalette *latinPalette() const noexcept { return Fpnl_Latin_Char; }
    [[nodiscard]] QWidget *bottomRow() const noexcept { return FPanel4; }
    [[nodiscard]] QToolButton *keyboardButton() const noexcept { return FToolButton1; }
    [[nodiscard]] keyboard::KeyboardLayout *keyboardLayout() const noexcept {
        return FKeyboardLayout1;
    }
    [[nodiscard]] QMenuBar *editMenuBar() const noexcept { return FMainMenu1; }
    [[nodiscard]] QMenu *editMenu() const noexcept { return Fmnu_Edit; }
    [[nodiscard]] QAction *upperCaseAction() const noexcept { return FMNU_uPPERCASE; }
    [[nodiscard]] QAction *lowerCaseAction() const noexcept { return Fmnu_Lowercase; }
    [[nodiscard]] QAction *arabicPaletteAction() const noexcept { return Fmnu_Kb_Arabic; }
    [[nodiscard]] QAction *latinPaletteAction() const noexcept { return Fmnu_Kb_Latin; }
    [[nodiscard]] QAction *tifinaghPaletteAction() const noexcept { return Fmnu_Kb_Tifinagh; }

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildToolRow();
    void buildPanes();
    void buildBottomRow();
    void buildStatus();
    void switchSourceScript(engine::ScriptKind script);
    void buildMenus();

    void prepareFirstShow();
    void keepPaneShare();
    void followSplitter();
    void placeSwapButton();
    void chooseSourceScript(QObject *emitter);
    void chooseTargetScript(QObject *emitter);
    void reconvertAndFocusSource();
    void reconvert();
    void reconvertOnClick(QObject *emitter);
    void reconvertOnEdit(QObject *emitter);
    void followPaneFocus(QObject *emitter);
    void selectAllOnCtrlA(QObject *emitter, int &entryKey, Qt::KeyboardModifiers modifiers);

    // Palettes
    void togglePalette(CharacterPalette *palette);
    void toggleArabicPalette();
    void toggleLatinPalette();
    void toggleTifinaghPalette();
    void togglePaletteOfSourceScript();
    void insertIntoSource(const QString &caption);

    // View and editing tools
    void connectTools();
    void zoomIn();
    void zoomOut();
    void zoomOnWheelUp(QObject *emitter, Qt::KeyboardModifiers modifiers, QPoint mousePosition,
                       bool &handled);
    void zoomOnWheelDown(QObject *emitter, Qt::KeyboardModifiers modifiers, QPoint mousePosition,
                         bool &handled);
    void applyWrap();
    void applyLetterSet();
    void swapTexts();
    void followSourceScroll(QObject *emitter, int position);
    void showAboutBox();
    void boldAboutLabel();
    void plainAboutLabel();
    void shadeConvertLabel();
    void unshadeConvertLabel();
    void upperCaseSelection();
    void lowerCaseSelection();

    // The controls, all owned by the window.
    QWidget *Fpnl_Top = nullptr;
    FlatButton *Fbt_Zoom_In = nullptr;
    FlatButton *Fbt_zoom_Out = nullptr;
    FlatButton *Fbt_Wrap_Text = nullptr;
    FlatButton *Fbt_Extended_Letters = nullptr;
    controls::ScriptLabel *Flbl_Convert = nullptr;
    FlatButton *FbtSwap_Text = nullptr;
    controls::ScriptLabel *Flbl_About = nullptr;
    QSplitter *Fspl = nullptr;
    QWidget *Fpnl_Source_Host = nullptr;
    QWidget *FPanel2 = nullptr;
    FlatButton *Fbt_Source_Arabic = nullptr;
    FlatButton *Fbt_Source_Latin = nullptr;
    FlatButton *Fbt_Source_Tifinagh = nullptr;
    FlatButton *Fbt_Source_Kavro = nullptr;
    QComboBox *Fcmb_Source = nullptr;
    controls::ScriptMemo *FtxtSource = nullptr;
    QWidget *Fpnl_Tifinagh_Host = nullptr;
    QWidget *FPanel3 = nullptr;
    FlatButton *Fbt_Target_Arabic = nullptr;
    FlatButton *Fbt_Target_Latin = nullptr;
    FlatButton *Fbt_Target_Tifinagh = nullptr;
    FlatButton *Fbt_Target_Kavro = nullptr;
    QComboBox *Fcmb_Target1 = nullptr;
    controls::ScriptMemo *FtxtTarget1 = nullptr;
    CharacterPalette *Fpnl_Tamz_Char = nullptr;
    CharacterPalette *Fpnl_Arabic_Char = nullptr;
    CharacterPalette *Fpnl_Latin_Char = nullptr;
    QWidget *FPanel4 = nullptr;
    QToolBar *FToolBar1 = nullptr;
    QToolButton *FToolButton1 = nullptr;
    keyboard::KeyboardLayout *FKeyboardLayout1 = nullptr;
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
    controls::ScriptMemo *FActiveMemo = nullptr;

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
