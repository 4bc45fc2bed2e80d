// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ControlTypes.h"
#include "controls/TextRoutines.h"

#include <QPlainTextEdit>

#include <memory>

class QMenu;
class QMimeData;

namespace lumaret::controls {

namespace detail {
class AlignedTextLayout;
}

/// The multi-line text control: a plain-text editor with a direction switch, edit-command
/// events, copy and paste blocks, typing filters, caret line and column, and a notification
/// after every vertical scroll.
///
/// Positions (SelStart, SelLength, CurCol, LineIndex) count a line break as two characters,
/// as Text does, which joins its lines with CR LF. Line numbers count the text's own lines
/// without wrapping and displayed rows with it.
class TAbjCustomMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE SetRightToLeft)
    Q_PROPERTY(lumaret::controls::TBiDiMode BiDiMode READ BiDiMode WRITE SetBiDiMode)
    Q_PROPERTY(bool AutoBiDI READ AutoBiDI WRITE SetAutoBiDI)
    Q_PROPERTY(bool NoCopy READ NoCopy WRITE SetNoCopy)
    Q_PROPERTY(bool NoPaste READ NoPaste WRITE SetNoPaste)
    Q_PROPERTY(bool NoKashida READ NoKashida WRITE SetNoKashida)
    Q_PROPERTY(bool NoSpace READ NoSpace WRITE SetNoSpace)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
    Q_PROPERTY(QString LocalName READ LocalName)
    Q_PROPERTY(lumaret::controls::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QString TagStr MEMBER FTagStr)
    Q_PROPERTY(QString DataSource MEMBER FDataSource)
    Q_PROPERTY(QString DataField MEMBER FDataField)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
    Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)

  public:
    /// Creates an empty, left-to-right, wrapping memo.
    explicit TAbjCustomMemo(QWidget *parent = nullptr);
    ~TAbjCustomMemo() override;

    /// Whether the text is right-aligned for right-to-left reading.
    bool RightToLeft();
    /// Switches direction, alignment and scroll-bar side, keeps BiDiMode in step, raises
    /// OnBIDIChange once per real change and puts the caret at the end.
    void SetRightToLeft(bool value);
    /// Whether the control's style is right-aligned right-to-left (the direction as shown).
    [[nodiscard]] bool IsRightToLeft() const noexcept;

    /// The reading order and alignment mode.
    [[nodiscard]] TBiDiMode BiDiMode() const noexcept { return FBiDiMode; }
    /// Applies the mode's styles, raises OnBIDIChange, then sets RightToLeft to match.
    virtual void SetBiDiMode(TBiDiMode value);

    /// Whether each change of the text sets RightToLeft from the text's first letter.
    [[nodiscard]] bool AutoBiDI() const noexcept { return FAutoBiDI; }
    /// Stores the switch and, when on, sets RightToLeft from the current text.
    void SetAutoBiDI(bool value);

    /// Whether copy commands empty the clipboard instead of copying.
    [[nodiscard]] bool NoCopy() const noexcept { return FNoCopy; }
    /// Stores the copy block.
    void SetNoCopy(bool value) { FNoCopy = value; }
    /// Whether paste commands and drops are ignored.
    [[nodiscard]] bool NoPaste() const noexcept { return FNoPaste; }
    /// Stores the paste block.
    void SetNoPaste(bool value) { FNoPaste = value; }

    /// Whether the typing filter removes U+0640 ARABIC TATWEEL.
    [[nodiscard]] bool NoKashida() const noexcept { return FNoKashida; }
    /// Stores the switch and, when on, filters the text at once.
    void SetNoKashida(bool value);
    /// Whether the typing filter collapses runs of spaces.
    [[nodiscard]] bool NoSpace() const noexcept { return FNoSpace; }
    /// Stores the switch and, when on, filters the text at once.
    void SetNoSpace(bool value);

    /// The cue banner shown while the control is empty.
    [[nodiscard]] QString TextHint() const { return FTextHint; }
    /// Stores and shows a new cue banner.
    void SetTextHint(const QString &value);

    /// The English name of the active keyboard layout's language, read afresh.
    [[nodiscard]] QString LocalName() const;

    /// Left, right or centred text (mirrored while right-to-left).
    [[nodiscard]] TAlignment Alignment() const noexcept { return FAlignment; }
    /// Stores and applies the alignment.
    void SetAlignment(TAlignment value);

    /// The text, lines joined with CR LF.
    [[nodiscard]] QString Text() const;
    /// Replaces the text when it differs (CR LF, LF and CR all break lines); clears undo.
    void SetText(const QString &value);

    /// Number of lines: 0 for the empty text, and a final line break opens no new line.
    [[nodiscard]] int LinesCount() const;
    /// The text of line index (from 0) without its line break; empty when out of range.
    [[nodiscard]] QString Line(int index) const;

    /// Whether long lines wrap at the control's width.
    [[nodiscard]] bool WordWrap() const;
    /// Switches wrapping.
    void SetWordWrap(bool value);
    /// Whether Enter inserts a line break (otherwise the key goes to the parent).
    [[nodiscard]] bool WantReturns() const noexcept { return FWantReturns; }
    /// Stores the Enter switch.
    void SetWantReturns(bool value) { FWantReturns = value; }

    /// Start of the selection, or the caret position.
    [[nodiscard]] int SelStart() const;
    /// Puts the caret at value (clamped to the text) and clears the selection.
    void SetSelStart(int value);
    /// Length of the selection.
    [[nodiscard]] int SelLength() const;
    /// Selects value characters from SelStart.
    void SetSelLength(int value);
    /// The selected text, lines joined with CR LF.
    [[nodiscard]] QString SelText() const;
    /// Replaces the selection (or inserts at the caret); the caret ends after the new text.
    void SetSelText(const QString &value);

    /// The line that holds character position (numbered as CurLine).
    [[nodiscard]] int LineFromChar(int position) const;
    /// Position of the first character of line, or -1 when there is no such line.
    [[nodiscard]] int LineIndex(int line) const;

    /// Makes document, filled elsewhere (on another thread, say, and moved to this one), the
    /// memo's own: it takes over the memo's font, alignment, direction, wrapping and undo
    /// switch, and the old document with its undo steps is deleted.
    void AdoptDocument(std::unique_ptr<QTextDocument> document);

    /// Stops repainting until the matching EndUpdate; calls nest.
    void BeginUpdate();
    /// Ends one BeginUpdate; the last one repaints.
    void EndUpdate();

    /// Gives every row height pixels with its baseline ascent below its top, so that the
    /// rows of memos in different fonts stand level; a line taller than that keeps its own
    /// height. 0 and 0: every line as high as its fonts make it.
    void SetRowMetrics(qreal ascent, qreal height);

    /// The first visible line, in the numbering of CurLine.
    [[nodiscard]] int FirstVisibleLine() const;
    /// Scrolls so that line is the first visible one (as far as the text allows).
    void ScrollToLine(int line);
    /// Scrolls the view by lines (negative: up); the caret stays.
    void LineScroll(int lines);

    /// The filter switches of this control; MaxNumber is 0 for a memo.
    [[nodiscard]] virtual TTextFilterOptions GetFilterOptions() const;

  public slots:
    /// Cuts the selection to the clipboard (also under NoCopy), then raises OnCut.
    void cut();
    /// Copies the selection, or under NoCopy empties the clipboard.
    void copy();
    /// Undoes the last edit, then raises OnUndo.
    void undo();
    /// Deletes all text, then raises OnClear.
    void clear();
    /// Deletes the selection, then raises OnClear.
    void ClearSelection();

  signals:
    /// After every change of the text, before the typing filters run.
    void OnChange(QObject *Sender);
    /// After the control received the focus.
    void OnEnter(QObject *Sender);
    /// After the control lost the focus.
    void OnExit(QObject *Sender);
    /// After a paste from the clipboard, with the clipboard's text.
    void OnPaste(QObject *Sender, const QString &AText);
    /// Just before a paste or drop puts text, in the document's line breaks, in place of the
    /// document's positions from to to; what follows the change can start on it meanwhile.
    void TextAboutToBeInserted(int from, int to, const QString &text);
    /// After an undo command.
    void OnUndo(QObject *Sender);
    /// After a cut command.
    void OnCut(QObject *Sender);
    /// After a clear command.
    void OnClear(QObject *Sender);
    /// After the direction of the control changed.
    void OnBIDIChange(QObject *Sender);
    /// The context menu is about to open: the owner may add its own items to Menu.
    void OnContextPopup(QObject *Sender, QMenu *Menu);
    /// After every change of the vertical scroll position, with the new first visible line.
    void OnVScrollChange(QObject *Sender, int Position);
    /// After the mouse entered the control.
    void OnMouseEnter(QObject *Sender);
    /// After the mouse left the control.
    void OnMouseLeave(QObject *Sender);
    /// Wheel turned towards the user; set Handled to skip the default scrolling.
    void OnMouseWheelDown(QObject *Sender, Qt::KeyboardModifiers Shift, QPoint MousePos,
                          bool &Handled);
    /// Wheel turned away from the user; set Handled to skip the default scrolling.
    void OnMouseWheelUp(QObject *Sender, Qt::KeyboardModifiers Shift, QPoint MousePos,
                        bool &Handled);

  protected:
    /// The caret's line: the text's own line without wrapping, the displayed row with it.
    [[nodiscard]] int CurLine() const;
    /// Scrolls by the difference, then puts the caret at the start of line value (the last
    /// line when value is beyond it).
    void SetCurLine(int value);
    /// The caret's column within its line.
    [[nodiscard]] int CurCol() const;
    /// Puts the caret value characters after the start of its line.
    void SetCurCol(int value);
    /// Whether the control takes the focus when the mouse enters it.
    [[nodiscard]] bool AutoFocus() const noexcept { return FAutoFocus; }
    /// Stores the switch.
    void SetAutoFocus(bool value) { FAutoFocus = value; }
    /// Whether the typing filter keeps only a number (edit fields only).
    [[nodiscard]] bool NumbersOnly() const noexcept { return FNumbersOnly; }
    /// Stores the switch and, when on, filters the text at once.
    void SetNumbersOnly(bool value);

    /// Shows the cue banner.
    virtual void ApplyTextHint(const QString &hint);
    /// Focuses the control when AutoFocus allows it, then raises OnMouseEnter.
    virtual void DoMouseEnter();
    /// Raises OnMouseLeave.
    virtual void DoMouseLeave();
    /// After a paste from the clipboard: makes the inserted text the clipboard's text, then
    /// raises OnPaste. Nothing happens when the clipboard offers no text.
    virtual void DoPaste();
    /// Raises OnVScrollChange.
    virtual void DoVScrollChange(int position);
    /// Text about to enter the control (typed text excepted), adapted to it; the memo keeps it.
    [[nodiscard]] virtual QString AdjustIncomingText(const QString &text) const;

    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

  private slots:
    void Change();
    void CheckVScroll();

  private:
    void ApplyRightToLeftStyle(bool value);
    void SyncBiDiMode();
    void RefreshRightToLeft();
    void ApplyWindowStyle();
    void FilterTextNow();
    void InstallLayout(QTextDocument *document);
    void InsertPastedText(const QString &text);
    [[nodiscard]] QString TextHead() const;
    [[nodiscard]] int ToTextPosition(int documentPosition) const;
    [[nodiscard]] int ToDocumentPosition(int textPosition) const;
    [[nodiscard]] int TextLength() const;
    [[nodiscard]] int LastLineIndex() const;

    detail::AlignedTextLayout *FLayout = nullptr;
    int FExStyle = 0; // the right, right-to-left-reading and left-scroll-bar style bits
    bool FRightToLeft = false;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoBiDI = false;
    bool FNoCopy = false;
    bool FNoPaste = false;
    bool FNoKashida = false;
    bool FNoSpace = false;
    bool FNumbersOnly = false;
    bool FAutoFocus = false;
    bool FWantReturns = true;
    bool FCutting = false;
    bool FMouseInside = false;
    int FUpdateCount = 0;
    int FLastFirstLine = 0;
    int FPasteStart = 0;
    int FPasteRevision = -1; // the document's revision right after the last paste's insertion
    QString FPasteInserted;  // what that insertion put in, in the document's line breaks
    qreal FDocumentWidth = 0;
    QString FTextHint;
    QString FPastedText;
    QString FTagStr;
    QString FDataSource;
    QString FDataField;
};

} // namespace lumaret::controls
