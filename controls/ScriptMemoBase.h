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
/// Positions (selectionStart, selectionLength, caretColumn, lineIndex) count a line break as two
/// characters, as Text does, which joins its lines with CR LF. Line numbers count the text's own
/// lines without wrapping and displayed rows with it.
class ScriptMemoBase : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft)
    Q_PROPERTY(lumaret::controls::BiDiMode biDiMode READ biDiMode WRITE setBiDiMode)
    Q_PROPERTY(bool autoBiDi READ autoBiDi WRITE setAutoBiDi)
    Q_PROPERTY(bool noCopy READ noCopy WRITE setNoCopy)
    Q_PROPERTY(bool noPaste READ noPaste WRITE setNoPaste)
    Q_PROPERTY(bool noKashida READ noKashida WRITE setNoKashida)
    Q_PROPERTY(bool noSpace READ noSpace WRITE setNoSpace)
    Q_PROPERTY(QString textHint READ textHint WRITE setTextHint)
    Q_PROPERTY(QString keyboardLanguageName READ keyboardLanguageName)
    Q_PROPERTY(
        lumaret::controls::TextAlignment textAlignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(QString tagStr MEMBER m_tagStr)
    Q_PROPERTY(QString dataSource MEMBER m_dataSource)
    Q_PROPERTY(QString dataField MEMBER m_dataField)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool wantReturns READ wantReturns WRITE setWantReturns)
    Q_PROPERTY(int selectionStart READ selectionStart WRITE setSelectionStart)
    Q_PROPERTY(int selectionLength READ selectionLength WRITE setSelectionLength)
    Q_PROPERTY(QString selectedText READ selectedText WRITE setSelectedText)

  public:
    /// Creates an empty, left-to-right, wrapping memo.
    explicit ScriptMemoBase(QWidget *parent = nullptr);
    ~ScriptMemoBase() override;

    /// Whether the text is right-aligned for right-to-left reading.
    bool rightToLeft();
    /// Switches direction, alignment and scroll-bar side, keeps biDiMode in step, raises
    /// directionChanged once per real change and puts the caret at the end.
    void setRightToLeft(bool value);
    /// Whether the control's style is right-aligned right-to-left (the direction as shown).
    [[nodiscard]] bool isShownRightToLeft() const noexcept;

    /// The reading order and alignment mode.
    [[nodiscard]] BiDiMode biDiMode() const noexcept { return m_biDiMode; }
    /// Applies the mode's styles, raises directionChanged, then sets rightToLeft to match.
    virtual void setBiDiMode(BiDiMode value);

    /// Whether each change of the text sets rightToLeft from the text's first letter.
    [[nodiscard]] bool autoBiDi() const noexcept { return m_autoBiDi; }
    /// Stores the switch and, when on, sets rightToLeft from the current text.
    void setAutoBiDi(bool value);

    /// Whether copy commands empty the clipboard instead of copying.
    [[nodiscard]] bool noCopy() const noexcept { return m_noCopy; }
    /// Stores the copy block.
    void setNoCopy(bool value) { m_noCopy = value; }
    /// Whether paste commands and drops are ignored.
    [[nodiscard]] bool noPaste() const noexcept { return m_noPaste; }
    /// Stores the paste block.
    void setNoPaste(bool value) { m_noPaste = value; }

    /// Whether the typing filter removes U+0640 ARABIC TATWEEL.
    [[nodiscard]] bool noKashida() const noexcept { return m_noKashida; }
    /// Stores the switch and, when on, filters the text at once.
    void setNoKashida(bool value);
    /// Whether the typing filter collapses runs of spaces.
    [[nodiscard]] bool noSpace() const noexcept { return m_noSpace; }
    /// Stores the switch and, when on, filters the text at once.
    void setNoSpace(bool value);

    /// The cue banner shown while the control is empty.
    [[nodiscard]] QString textHint() const { return m_textHint; }
    /// Stores and shows a new cue banner.
    void setTextHint(const QString &value);

    /// The English name of the active keyboard layout's language, read afresh.
    [[nodiscard]] QString keyboardLanguageName() const;
    /// Says whom keyboardLanguageName asks; without one it answers nothing.
    void setKeyboardLanguageNameProvider(KeyboardLanguageNameProvider provider);

    /// Left, right or centred text (mirrored while right-to-left).
    [[nodiscard]] TextAlignment textAlignment() const noexcept { return m_textAlignment; }
    /// Stores and applies the alignment.
    void setTextAlignment(TextAlignment value);

    /// The text, lines joined with CR LF.
    [[nodiscard]] QString text() const;
    /// Replaces the text when it differs (CR LF, LF and CR all break lines); clears undo.
    void setText(const QString &value);

    /// Number of lines: 0 for the empty text, and a final line break opens no new line.
    [[nodiscard]] int linesCount() const;
    /// The text of line index (from 0) without its line break; empty when out of range.
    [[nodiscard]] QString line(int index) const;

    /// Whether long lines wrap at the control's width.
    [[nodiscard]] bool wordWrap() const;
    /// Switches wrapping.
    void setWordWrap(bool value);
    /// Whether Enter inserts a line break (otherwise the key goes to the parent).
    [[nodiscard]] bool wantReturns() const noexcept { return m_wantReturns; }
    /// Stores the Enter switch.
    void setWantReturns(bool value) { m_wantReturns = value; }

    /// Start of the selection, or the caret position.
    [[nodiscard]] int selectionStart() const;
    /// Puts the caret at value (clamped to the text) and clears the selection.
    void setSelectionStart(int value);
    /// Length of the selection.
    [[nodiscard]] int selectionLength() const;
    /// Selects value characters from selectionStart.
    void setSelectionLength(int value);
    /// The selected text, lines joined with CR LF.
    [[nodiscard]] QString selectedText() const;
    /// Replaces the selection (or inserts at the caret); the caret ends after the new text.
    void setSelectedText(const QString &value);

    /// The line that holds character position (numbered as caretLine).
    [[nodiscard]] int lineFromChar(int position) const;
    /// Position of the first character of line, or -1 when there is no such line.
    [[nodiscard]] int lineIndex(int line) const;

    /// Makes document, filled elsewhere (on another thread, say, and moved to this one), the
    /// memo's own: it takes over the memo's font, alignment, direction, wrapping and undo
    /// switch, and the old document with its undo steps is deleted.
    void adoptDocument(std::unique_ptr<QTextDocument> document);

    /// Stops repainting until the matching endUpdate; calls nest.
    void beginUpdate();
    /// Ends one beginUpdate; the last one repaints.
    void endUpdate();

    /// Gives every row height pixels with its baseline ascent below its top, so that the
    /// rows of memos in different fonts stand level; a line taller than that keeps its own
    /// height. 0 and 0: every line as high as its fonts make it.
    void setRowMetrics(qreal ascent, qreal height);

    /// The first visible line, in the numbering of caretLine.
    [[nodiscard]] int firstVisibleLine() const;
    /// Scrolls so that line is the first visible one (as far as the text allows).
    void scrollToLine(int line);
    /// Scrolls the view by lines (negative: up); the caret stays.
    void lineScroll(int lines);

    /// The filter switches of this control; maxNumber is 0 for a memo.
    [[nodiscard]] virtual TextFilterOptions filterOptions() const;

  public slots:
    /// Cuts the selection to the clipboard (also under noCopy), then raises cutDone.
    void cut();
    /// Copies the selection, or under noCopy empties the clipboard.
    void copy();
    /// Undoes the last edit, then raises undone.
    void undo();
    /// Deletes all text, then raises cleared.
    void clear();
    /// Deletes the selection, then raises cleared.
    void clearSelection();

  signals:
    /// After every change of the text, before the typing filters run.
    void changed(QObject *emitter);
    /// After the control received the focus.
    void entered(QObject *emitter);
    /// After the control lost the focus.
    void exited(QObject *emitter);
    /// After a paste from the clipboard, with the clipboard's text.
    void pasted(QObject *emitter, const QString &pastedText);
    /// Just before a paste or drop puts text, in the document's line breaks, in place of the
    /// document's positions from to to; what follows the change can start on it meanwhile.
    void textAboutToBeInserted(int from, int to, const QString &text);
    /// After an undo command.
    void undone(QObject *emitter);
    /// After a cut command.
    void cutDone(QObject *emitter);
    /// After a clear command.
    void cleared(QObject *emitter);
    /// After the direction of the control changed.
    void directionChanged(QObject *emitter);
    /// The context menu is about to open: the owner may add its own items to Menu.
    void contextMenuAboutToShow(QObject *emitter, QMenu *menu);
    /// After every change of the vertical scroll position, with the new first visible line.
    void verticalScrolled(QObject *emitter, int position);
    /// After the mouse entered the control.
    void mouseEntered(QObject *emitter);
    /// After the mouse left the control.
    void mouseLeft(QObject *emitter);
    /// Wheel turned towards the user; set Handled to skip the default scrolling.
    void wheelTurnedDown(QObject *emitter, Qt::KeyboardModifiers modifiers, QPoint mousePosition,
                         bool &handled);
    /// Wheel turned away from the user; set Handled to skip the default scrolling.
    void wheelTurnedUp(QObject *emitter, Qt::KeyboardModifiers modifiers, QPoint mousePosition,
                       bool &handled);

  protected:
    /// The caret's line: the text's own line without wrapping, the displayed row with it.
    [[nodiscard]] int caretLine() const;
    /// Scrolls by the difference, then puts the caret at the start of line value (the last
    /// line when value is beyond it).
    void setCaretLine(int value);
    /// The caret's column within its line.
    [[nodiscard]] int caretColumn() const;
    /// Puts the caret value characters after the start of its line.
    void setCaretColumn(int value);
    /// Whether the control takes the focus when the mouse enters it.
    [[nodiscard]] bool autoFocus() const noexcept { return m_autoFocus; }
    /// Stores the switch.
    void setAutoFocus(bool value) { m_autoFocus = value; }
    /// Whether the typing filter keeps only a number (edit fields only).
    [[nodiscard]] bool numbersOnly() const noexcept { return m_numbersOnly; }
    /// Stores the switch and, when on, filters the text at once.
    void setNumbersOnly(bool value);

    /// Shows the cue banner.
    virtual void applyTextHint(const QString &hint);
    /// Focuses the control when autoFocus allows it, then raises mouseEntered.
    virtual void handleMouseEnter();
    /// Raises mouseLeft.
    virtual void handleMouseLeave();
    /// After a paste from the clipboard: makes the inserted text the clipboard's text, then
    /// raises pasted. Nothing happens when the clipboard offers no text.
    virtual void handlePaste();
    /// Raises verticalScrolled.
    virtual void handleVerticalScroll(int position);
    /// Text about to enter the control (typed text excepted), adapted to it; the memo keeps it.
    [[nodiscard]] virtual QString adjustIncomingText(const QString &text) const;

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
    void handleChange();
    void checkVerticalScroll();

  private:
    void applyRightToLeftStyle(bool value);
    void syncBiDiMode();
    void refreshRightToLeft();
    void applyWindowStyle();
    void filterTextNow();
    void installLayout(QTextDocument *document);
    void insertPastedText(const QString &text);
    [[nodiscard]] QString textHead() const;
    [[nodiscard]] int toTextPosition(int documentPosition) const;
    [[nodiscard]] int toDocumentPosition(int textPosition) const;
    [[nodiscard]] int textLength() const;
    [[nodiscard]] int lastLineIndex() const;

    detail::AlignedTextLayout *m_layout = nullptr;
    int m_exStyle = 0; // the right, right-to-left-reading and left-scroll-bar style bits
    bool m_rightToLeft = false;
    BiDiMode m_biDiMode = bdLeftToRight;
    TextAlignment m_textAlignment = taLeftJustify;
    bool m_autoBiDi = false;
    bool m_noCopy = false;
    bool m_noPaste = false;
    bool m_noKashida = false;
    bool m_noSpace = false;
    bool m_numbersOnly = false;
    bool m_autoFocus = false;
    bool m_wantReturns = true;
    bool m_cutting = false;
    bool m_mouseInside = false;
    int m_updateCount = 0;
    int m_lastFirstLine = 0;
    int m_pasteStart = 0;
    int m_pasteRevision = -1; // the document's revision right after the last paste's insertion
    QString m_pasteInserted;  // what that insertion put in, in the document's line breaks
    QString m_pasteSource;    // the text a paste from the clipboard brought, while it goes in
    qreal m_documentWidth = 0;
    QString m_textHint;
    KeyboardLanguageNameProvider m_keyboardLanguageName;
    QString m_pastedText;
    QString m_tagStr;
    QString m_dataSource;
    QString m_dataField;
};

} // namespace lumaret::controls
