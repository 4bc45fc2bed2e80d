// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/convert.h"
#include "window/app/WindowSettings.h"
#include "window/look/ButtonRows.h"

#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QSplitter;
class QToolBar;
class QToolButton;

namespace lumaret::controls {
class ScriptLabel;
class ScriptMemo;
} // namespace lumaret::controls

namespace lumaret::keyboard {
class KeyboardBackend;
} // namespace lumaret::keyboard

namespace lumaret::window {

class CharacterPalette;
class CounterpartHighlight;
class DocumentFiles;
class FlatButton;
class InputLanguage;
class LetterSetChoice;
class LettersAdvice;
class LivePass;
class LossReport;
class PaneShare;
class PaneView;
class PasteSwitch;
class StatusLine;
class TargetEdits;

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

    [[nodiscard]] engine::ScriptKind sourceScript() const noexcept { return m_sourceScript; }
    [[nodiscard]] engine::ScriptKind targetScript() const noexcept { return m_targetScript; }
    /// The letter set of the conversion, which lettersButton and its menu choose.
    [[nodiscard]] engine::LetterSet letterSet() const noexcept { return m_letterSet; }
    /// The letter-set button's menu and what it shows.
    [[nodiscard]] LetterSetChoice *letterSetChoice() const noexcept { return m_letterSetChoice; }
    /// Whether the conversion keeps markup (placeholders, tags, entities, escapes, addresses),
    /// which markupButton chooses.
    [[nodiscard]] bool keepsMarkup() const noexcept { return m_keepMarkup; }
    /// The window's state to remember: its place and size, the panes' share, the scripts, the
    /// letter set and markup switches, wrapping, zoom, the open palette and the last folder.
    [[nodiscard]] WindowSettings settings() const;
    /// Gives the window that state; an empty geometry gives the first start's size. Call
    /// before the window is first shown.
    void applySettings(const WindowSettings &settings);

    /// The memo that last received the focus.
    [[nodiscard]] controls::ScriptMemo *activePane() const noexcept { return m_activePane; }

    /// The window's file commands: open, save, copy, and the question before text is lost.
    [[nodiscard]] DocumentFiles *files() const noexcept { return m_files.get(); }
    /// What the conversion lost, and the line under the panes that says so.
    [[nodiscard]] LossReport *losses() const noexcept { return m_lossReport.get(); }
    [[nodiscard]] StatusLine *statusLine() const noexcept { return m_statusLine; }
    /// What the user typed into the target, kept when a conversion replaces it.
    [[nodiscard]] TargetEdits *targetEdits() const noexcept { return m_targetEdits.get(); }
    /// Whether the extended letters would serve the source, for the status line.
    [[nodiscard]] LettersAdvice *lettersAdvice() const noexcept { return m_lettersAdvice.get(); }

    // The controls, all owned by the window; for the tests and the benchmark.
    [[nodiscard]] QWidget *toolRow() const noexcept { return m_toolRow; }
    [[nodiscard]] FlatButton *zoomInButton() const noexcept { return m_zoomInButton; }
    [[nodiscard]] FlatButton *zoomOutButton() const noexcept { return m_zoomOutButton; }
    [[nodiscard]] FlatButton *wrapButton() const noexcept { return m_wrapButton; }
    [[nodiscard]] FlatButton *lettersButton() const noexcept { return m_lettersButton; }
    [[nodiscard]] FlatButton *markupButton() const noexcept { return m_markupButton; }
    [[nodiscard]] controls::ScriptLabel *convertLabel() const noexcept { return m_convertLabel; }
    [[nodiscard]] FlatButton *swapButton() const noexcept { return m_swapButton; }
    [[nodiscard]] controls::ScriptLabel *aboutLabel() const noexcept { return m_aboutLabel; }
    [[nodiscard]] QSplitter *splitter() const noexcept { return m_splitter; }
    /// The rows of script buttons over the source pane and over the target pane.
    [[nodiscard]] const ScriptButtonRow &sourceButtons() const noexcept { return m_sourceButtons; }
    [[nodiscard]] const ScriptButtonRow &targetButtons() const noexcept { return m_targetButtons; }
    [[nodiscard]] QWidget *sourceButtonRow() const noexcept { return m_sourceButtons.row; }
    [[nodiscard]] FlatButton *sourceArabicButton() const noexcept {
        return m_sourceButtons.button(engine::ScriptKind::skArabic);
    }
    [[nodiscard]] FlatButton *sourceLatinButton() const noexcept {
        return m_sourceButtons.button(engine::ScriptKind::skLatin);
    }
    [[nodiscard]] FlatButton *sourceTifinaghButton() const noexcept {
        return m_sourceButtons.button(engine::ScriptKind::skTifinagh);
    }
    [[nodiscard]] FlatButton *sourceKavroButton() const noexcept {
        return m_sourceButtons.button(engine::ScriptKind::skKavro);
    }
    [[nodiscard]] QComboBox *sourceScriptList() const noexcept { return m_sourceButtons.list; }
    [[nodiscard]] controls::ScriptMemo *sourcePane() const noexcept { return m_sourcePane; }
    [[nodiscard]] FlatButton *targetArabicButton() const noexcept {
        return m_targetButtons.button(engine::ScriptKind::skArabic);
    }
    [[nodiscard]] FlatButton *targetLatinButton() const noexcept {
        return m_targetButtons.button(engine::ScriptKind::skLatin);
    }
    [[nodiscard]] FlatButton *targetTifinaghButton() const noexcept {
        return m_targetButtons.button(engine::ScriptKind::skTifinagh);
    }
    [[nodiscard]] FlatButton *targetKavroButton() const noexcept {
        return m_targetButtons.button(engine::ScriptKind::skKavro);
    }
    [[nodiscard]] QComboBox *targetScriptList() const noexcept { return m_targetButtons.list; }
    [[nodiscard]] controls::ScriptMemo *targetPane() const noexcept { return m_targetPane; }
    [[nodiscard]] CharacterPalette *tifinaghPalette() const noexcept { return m_tifinaghPalette; }
    [[nodiscard]] CharacterPalette *arabicPalette() const noexcept { return m_arabicPalette; }
    [[nodiscard]] CharacterPalette *latinPalette() const noexcept { return m_latinPalette; }
    [[nodiscard]] QWidget *bottomRow() const noexcept { return m_bottomRow; }
    [[nodiscard]] QToolButton *keyboardButton() const noexcept { return m_keyboardButton; }
    [[nodiscard]] QMenuBar *editMenuBar() const noexcept { return m_editMenuBar; }
    [[nodiscard]] QMenu *editMenu() const noexcept { return m_editMenu; }
    [[nodiscard]] QAction *upperCaseAction() const noexcept { return m_upperCaseAction; }
    [[nodiscard]] QAction *lowerCaseAction() const noexcept { return m_lowerCaseAction; }
    [[nodiscard]] QAction *arabicPaletteAction() const noexcept { return m_arabicPaletteAction; }
    [[nodiscard]] QAction *latinPaletteAction() const noexcept { return m_latinPaletteAction; }
    [[nodiscard]] QAction *tifinaghPaletteAction() const noexcept {
        return m_tifinaghPaletteAction;
    }

  signals:
    /// The window closes: nothing stopped it (the question about unsaved text was answered).
    void closing(MainWindow *window);

  protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    /// The markup button's tooltip for keep.
    [[nodiscard]] static QString markupHint(bool keep);
    void buildToolRow();
    void buildPanes();
    /// One pane's column in the splitter: its row of script buttons (their start inset by
    /// rowInset, the Kavro button kavroWidth wide) over the pane.
    QWidget *buildPaneColumn(ScriptButtonRow &buttons, controls::ScriptMemo *&pane, int rowInset,
                             int kavroWidth);
    void buildBottomRow();
    void buildStatus();
    void buildMenus();

    void prepareToShow();
    void keepPaneShare();
    void followSplitter();
    void placeSwapButton();
    /// A click on a script button of the source row, or of the target row: the script it
    /// names is in use from now on.
    void chooseSourceScript(engine::ScriptKind script);
    void chooseTargetScript(engine::ScriptKind script);
    void reconvert();
    void followPaneFocus(QObject *pane);

    // Palettes
    void togglePalette(CharacterPalette *palette);
    void toggleArabicPalette();
    void toggleLatinPalette();
    void toggleTifinaghPalette();
    void togglePaletteOfSourceScript();
    [[nodiscard]] CharacterPalette *paletteOf(engine::ScriptKind script) const;
    void followSourceWithPalette();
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
    void applyLetterSet(engine::LetterSet letters);
    void applyKeepMarkup();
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
    QWidget *m_toolRow = nullptr;
    FlatButton *m_zoomInButton = nullptr;
    FlatButton *m_zoomOutButton = nullptr;
    FlatButton *m_wrapButton = nullptr;
    FlatButton *m_lettersButton = nullptr;
    LetterSetChoice *m_letterSetChoice = nullptr; // owned by the window
    FlatButton *m_markupButton = nullptr;
    controls::ScriptLabel *m_convertLabel = nullptr;
    FlatButton *m_swapButton = nullptr;
    controls::ScriptLabel *m_aboutLabel = nullptr;
    QSplitter *m_splitter = nullptr;
    ScriptButtonRow m_sourceButtons;
    controls::ScriptMemo *m_sourcePane = nullptr;
    ScriptButtonRow m_targetButtons;
    controls::ScriptMemo *m_targetPane = nullptr;
    CharacterPalette *m_tifinaghPalette = nullptr;
    CharacterPalette *m_arabicPalette = nullptr;
    CharacterPalette *m_latinPalette = nullptr;
    QWidget *m_bottomRow = nullptr;
    QToolBar *m_keyboardBar = nullptr;
    QToolButton *m_keyboardButton = nullptr;
    QMenuBar *m_editMenuBar = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_caseMenu = nullptr;
    QAction *m_upperCaseAction = nullptr;
    QAction *m_lowerCaseAction = nullptr;
    QMenu *m_paletteMenu = nullptr;
    QAction *m_arabicPaletteAction = nullptr;
    QAction *m_latinPaletteAction = nullptr;
    QAction *m_tifinaghPaletteAction = nullptr;
    StatusLine *m_statusLine = nullptr;
    PaneShare *m_paneShare = nullptr; // owned by the splitter

    engine::ScriptKind m_sourceScript = engine::ScriptKind::skArabic;
    engine::ScriptKind m_targetScript = engine::ScriptKind::skArabic;
    engine::LetterSet m_letterSet = engine::LetterSet::Classic;
    bool m_keepMarkup = false;
    controls::ScriptMemo *m_activePane = nullptr;
    int m_swapOffset = 0; // the swap button's left edge from the splitter's

    // The helpers that follow the panes; the destructor takes them down, in the order that
    // their ties need, before the panes go.
    std::unique_ptr<DocumentFiles> m_files;
    std::unique_ptr<InputLanguage> m_inputLanguage;
    std::unique_ptr<PasteSwitch> m_pasteSwitch;
    std::unique_ptr<TargetEdits> m_targetEdits;
    std::unique_ptr<LossReport> m_lossReport;
    std::unique_ptr<LettersAdvice> m_lettersAdvice;
    std::unique_ptr<CounterpartHighlight> m_counterpart;
    std::unique_ptr<PaneView> m_paneView;
    std::unique_ptr<LivePass> m_livePass;
};

} // namespace lumaret::window
