// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptMemoBase.h"

#include "controls/AlignedTextLayout_p.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace lumaret::controls {

namespace {

// The control's window style, kept as the three bits a right-to-left edit window carries.
constexpr int kStyleRight = 0x1000;         // right-aligned text
constexpr int kStyleRtlReading = 0x2000;    // right-to-left reading order
constexpr int kStyleLeftScrollBar = 0x4000; // vertical scroll bar on the left
constexpr int kStyleRightToLeft = kStyleRight | kStyleRtlReading | kStyleLeftScrollBar;

int StyleFor(TBiDiMode mode) {
    switch (mode) {
    case bdLeftToRight:
        return 0;
    case bdRightToLeft:
        return kStyleRightToLeft;
    case bdRightToLeftNoAlign:
        return kStyleRtlReading | kStyleLeftScrollBar;
    case bdRightToLeftReadingOnly:
        return kStyleRtlReading;
    }
    return 0;
}

// The document breaks lines at LF; CR LF and a lone CR become one LF.
QString ToDocumentText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString DocumentSelection(const QTextCursor &cursor) {
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace

TAbjCustomMemo::TAbjCustomMemo(QWidget *parent) : QPlainTextEdit(parent) {
    auto *document = new QTextDocument(this);
    InstallLayout(document);
    document->setDefaultFont(font());
    setDocument(document);

    connect(this, &QPlainTextEdit::textChanged, this, &TAbjCustomMemo::Change);
    // Scrolling that follows the caret moves the view without a valueChanged of the scroll
    // bar; updateRequest reports it with the distance scrolled.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TAbjCustomMemo::CheckVScroll);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0)
            CheckVScroll();
    });
}

TAbjCustomMemo::~TAbjCustomMemo() = default;

void TAbjCustomMemo::InstallLayout(QTextDocument *document) {
    FLayout = new detail::AlignedTextLayout(document);
    document->setDocumentLayout(FLayout);
    FDocumentWidth = 0;
    // A line wider than all before it moves every right-aligned or centred line: repaint them
    // all. Left-aligned and wrapped lines stay where they are, so only the edit repaints.
    connect(FLayout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) {
                if (size.width() != FDocumentWidth) {
                    FDocumentWidth = size.width();
                    if (FLayout->MovesLines())
                        viewport()->update();
                }
            });
}

void TAbjCustomMemo::AdoptDocument(std::unique_ptr<QTextDocument> document) {
    QTextDocument *old = this->document();
    QTextDocument *adopted = document.release();
    adopted->setParent(this);
    // The settings go over before the layout exists, which would lay the text out for each.
    adopted->setDefaultFont(old->defaultFont());
    adopted->setDefaultTextOption(old->defaultTextOption());
    adopted->setDocumentMargin(old->documentMargin());
    adopted->setUndoRedoEnabled(old->isUndoRedoEnabled());
    const qreal rowAscent = FLayout->RowAscent();
    const qreal rowHeight = FLayout->RowHeight();
    InstallLayout(adopted);
    // Rows as high as the old ones, so that they still stand level with another pane's.
    FLayout->SetRowMetrics(rowAscent, rowHeight);
    FPasteRevision = -1;
    setDocument(adopted);
    delete old;
}

// Direction

bool TAbjCustomMemo::RightToLeft() {
    FRightToLeft = IsRightToLeft();
    return FRightToLeft;
}

void TAbjCustomMemo::SetRightToLeft(bool value) {
    if (value == FRightToLeft)
        return;
    ApplyRightToLeftStyle(value);
    FRightToLeft = value;
    SyncBiDiMode();
    SetSelStart(TextLength());
}

bool TAbjCustomMemo::IsRightToLeft() const noexcept {
    return (FExStyle & kStyleRight) != 0;
}

void TAbjCustomMemo::ApplyRightToLeftStyle(bool value) {
    if (value)
        FExStyle |= kStyleRightToLeft;
    else
        FExStyle &= ~kStyleRightToLeft;
    ApplyWindowStyle();
}

void TAbjCustomMemo::SyncBiDiMode() {
    if (FRightToLeft && FBiDiMode != bdRightToLeft)
        SetBiDiMode(bdRightToLeft);
    else if (!FRightToLeft && FBiDiMode != bdLeftToRight)
        SetBiDiMode(bdLeftToRight);
}

void TAbjCustomMemo::SetBiDiMode(TBiDiMode value) {
    if (value != FBiDiMode) {
        FBiDiMode = value;
        FExStyle = StyleFor(value);
        ApplyWindowStyle();
        RefreshRightToLeft();
    }
    SetRightToLeft(FBiDiMode == bdRightToLeft);
}

void TAbjCustomMemo::RefreshRightToLeft() {
    FRightToLeft = IsRightToLeft();
    emit OnBIDIChange(this);
}

void TAbjCustomMemo::ApplyWindowStyle() {
    setLayoutDirection((FExStyle & kStyleLeftScrollBar) ? Qt::RightToLeft : Qt::LeftToRight);

    // The plain-text layout takes the alignment literally, so a right-to-left paragraph
    // needs an explicit right alignment; the style mirrors the chosen alignment.
    const bool mirrored = (FExStyle & kStyleRight) != 0;
    Qt::Alignment alignment = Qt::AlignHCenter;
    if (FAlignment == taLeftJustify)
        alignment = mirrored ? Qt::AlignRight : Qt::AlignLeft;
    else if (FAlignment == taRightJustify)
        alignment = mirrored ? Qt::AlignLeft : Qt::AlignRight;
    alignment |= Qt::AlignAbsolute;
    const Qt::LayoutDirection direction =
        (FExStyle & kStyleRtlReading) ? Qt::RightToLeft : Qt::LeftToRight;

    // Keep the stored option: it holds the wrap mode.
    QTextOption option = document()->defaultTextOption();
    if (option.alignment() == alignment && option.textDirection() == direction)
        return;
    option.setAlignment(alignment);
    option.setTextDirection(direction);
    document()->setDefaultTextOption(option);
}

// Switches

void TAbjCustomMemo::SetAutoBiDI(bool value) {
    FAutoBiDI = value;
    if (value && !document()->isEmpty())
        SetRightToLeft(IsRightToLeftText(TextHead()));
}

void TAbjCustomMemo::SetNoKashida(bool value) {
    if (value == FNoKashida)
        return;
    FNoKashida = value;
    if (value)
        FilterTextNow();
}

void TAbjCustomMemo::SetNoSpace(bool value) {
    if (value == FNoSpace)
        return;
    FNoSpace = value;
    if (value)
        FilterTextNow();
}

void TAbjCustomMemo::SetNumbersOnly(bool value) {
    if (value == FNumbersOnly)
        return;
    FNumbersOnly = value;
    if (value)
        SetText(FilterNumberText(Text(), GetFilterOptions()));
}

void TAbjCustomMemo::FilterTextNow() {
    SetText(ApplyTextFilters(Text(), GetFilterOptions()));
}

TTextFilterOptions TAbjCustomMemo::GetFilterOptions() const {
    TTextFilterOptions options;
    options.NoKashida = FNoKashida;
    options.NoSpace = FNoSpace;
    options.NumbersOnly = FNumbersOnly;
    return options;
}

void TAbjCustomMemo::SetTextHint(const QString &value) {
    if (value == FTextHint)
        return;
    FTextHint = value;
    ApplyTextHint(value);
}

void TAbjCustomMemo::ApplyTextHint(const QString &hint) {
    setPlaceholderText(hint);
}

QString TAbjCustomMemo::LocalName() const {
    return GetKeyboardLanguageName();
}

void TAbjCustomMemo::SetAlignment(TAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    ApplyWindowStyle();
}

// Text and lines

QString TAbjCustomMemo::Text() const {
    // The raw text keeps no-break spaces, which the plain-text export turns into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void TAbjCustomMemo::SetText(const QString &value) {
    const QString wanted = ToDocumentText(AdjustIncomingText(value));
    QString current = document()->toRawText();
    current.replace(QChar::ParagraphSeparator, u'\n');
    if (wanted == current)
        return;
    setPlainText(wanted);
}

QString TAbjCustomMemo::AdjustIncomingText(const QString &text) const {
    return text;
}

QString TAbjCustomMemo::TextHead() const {
    // Enough of the text for IsRightToLeftText: the first line, and the CR after it.
    const QTextBlock first = document()->firstBlock();
    QString head = first.text();
    if (first.next().isValid())
        head += u'\r';
    return head;
}

int TAbjCustomMemo::LinesCount() const {
    const QTextDocument *doc = document();
    if (doc->isEmpty())
        return 0;
    const int blocks = doc->blockCount();
    return blocks > 1 && doc->lastBlock().length() == 1 ? blocks - 1 : blocks;
}

QString TAbjCustomMemo::Line(int index) const {
    const QTextBlock block = document()->findBlockByNumber(index);
    return block.isValid() ? block.text() : QString();
}

bool TAbjCustomMemo::WordWrap() const {
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TAbjCustomMemo::SetWordWrap(bool value) {
    setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Positions: the document counts a line break as one character, Text as two (CR LF).

int TAbjCustomMemo::TextLength() const {
    const QTextDocument *doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int TAbjCustomMemo::ToTextPosition(int documentPosition) const {
    const QTextBlock block = document()->findBlock(documentPosition);
    return documentPosition + std::max(0, block.blockNumber());
}

int TAbjCustomMemo::ToDocumentPosition(int textPosition) const {
    const QTextDocument *doc = document();
    textPosition = std::clamp(textPosition, 0, TextLength());
    // The last block whose start, counted in Text, is at or before textPosition.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (doc->findBlockByNumber(middle).position() + middle <= textPosition)
            low = middle;
        else
            high = middle - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    // A position between CR and LF stands at the end of the line.
    const int column = std::min(textPosition - (block.position() + low), block.length() - 1);
    return block.position() + column;
}

int TAbjCustomMemo::SelStart() const {
    return ToTextPosition(textCursor().selectionStart());
}

void TAbjCustomMemo::SetSelStart(int value) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToDocumentPosition(value));
    setTextCursor(cursor);
}

int TAbjCustomMemo::SelLength() const {
    const QTextCursor cursor = textCursor();
    return ToTextPosition(cursor.selectionEnd()) - ToTextPosition(cursor.selectionStart());
}

void TAbjCustomMemo::SetSelLength(int value) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(ToDocumentPosition(ToTextPosition(start) + value), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TAbjCustomMemo::SelText() const {
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void TAbjCustomMemo::SetSelText(const QString &value) {
    QTextCursor cursor = textCursor();
    cursor.insertText(ToDocumentText(AdjustIncomingText(value)));
    setTextCursor(cursor);
}

// Lines, caret line and column

int TAbjCustomMemo::LineFromChar(int position) const {
    const int documentPosition = ToDocumentPosition(position);
    const QTextBlock block = document()->findBlock(documentPosition);
    if (!WordWrap())
        return block.blockNumber();
    // Rows exist only for blocks laid out; this one is, after blockBoundingRect.
    document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(documentPosition - block.position());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

int TAbjCustomMemo::LineIndex(int line) const {
    const QTextDocument *doc = document();
    if (line < 0)
        return -1;
    if (!WordWrap()) {
        const QTextBlock block = doc->findBlockByNumber(line);
        return block.isValid() ? ToTextPosition(block.position()) : -1;
    }
    QTextBlock block = doc->findBlockByLineNumber(line);
    while (block.isValid()) {
        // Laying the block out fixes its row count; a row past its end lies in a later block.
        doc->documentLayout()->blockBoundingRect(block);
        const int row = line - block.firstLineNumber();
        const QTextLayout *layout = block.layout();
        if (row >= 0 && row < layout->lineCount())
            return ToTextPosition(block.position() + layout->lineAt(row).textStart());
        const QTextBlock next = doc->findBlockByLineNumber(line);
        if (next == block || row < 0)
            break;
        block = next;
    }
    return -1;
}

int TAbjCustomMemo::LastLineIndex() const {
    const QTextBlock block = document()->lastBlock();
    int start = 0;
    if (WordWrap()) {
        document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        if (layout->lineCount() > 0)
            start = layout->lineAt(layout->lineCount() - 1).textStart();
    }
    return ToTextPosition(block.position() + start);
}

int TAbjCustomMemo::CurLine() const {
    return LineFromChar(SelStart());
}

void TAbjCustomMemo::SetCurLine(int value) {
    LineScroll(value - CurLine());
    int index = LineIndex(std::max(value, 0));
    // Beyond the last line there is no line start to go to: stay on the last line.
    if (index < 0)
        index = LastLineIndex();
    SetSelStart(index);
}

int TAbjCustomMemo::CurCol() const {
    return SelStart() - LineIndex(CurLine());
}

void TAbjCustomMemo::SetCurCol(int value) {
    SetSelStart(LineIndex(CurLine()) + value);
}

// Repainting and scrolling

void TAbjCustomMemo::BeginUpdate() {
    if (FUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void TAbjCustomMemo::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    setUpdatesEnabled(true);
    CheckVScroll(); // scrolling while repainting was off reported nothing
}

void TAbjCustomMemo::SetRowMetrics(qreal ascent, qreal height) {
    if (!FLayout->SetRowMetrics(ascent, height))
        return;
    // Every block's height changes: lay them out again, with the scroll range and the view.
    document()->markContentsDirty(0, document()->characterCount());
}

int TAbjCustomMemo::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

void TAbjCustomMemo::ScrollToLine(int line) {
    verticalScrollBar()->setValue(line);
}

void TAbjCustomMemo::LineScroll(int lines) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
}

void TAbjCustomMemo::CheckVScroll() {
    const int line = FirstVisibleLine();
    if (line == FLastFirstLine)
        return;
    FLastFirstLine = line;
    DoVScrollChange(line);
}

void TAbjCustomMemo::DoVScrollChange(int position) {
    emit OnVScrollChange(this, position);
}

// Change of the text

void TAbjCustomMemo::Change() {
    emit OnChange(this);
    if (FAutoBiDI && !document()->isEmpty())
        SetRightToLeft(IsRightToLeftText(TextHead()));
    const TTextFilterOptions options = GetFilterOptions();
    if (options.NoKashida || options.NoSpace || options.NumbersOnly) {
        // The same position number comes back, not moved for removed characters.
        const int selStart = SelStart();
        SetText(ApplyTextFilters(Text(), options));
        SetSelStart(selStart);
    }
}

// Edit commands

void TAbjCustomMemo::cut() {
    FCutting = true;
    QPlainTextEdit::cut();
    FCutting = false;
    emit OnCut(this);
}

void TAbjCustomMemo::copy() {
    if (FNoCopy) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    QPlainTextEdit::copy();
}

void TAbjCustomMemo::undo() {
    if (!isReadOnly())
        QPlainTextEdit::undo();
    emit OnUndo(this);
}

void TAbjCustomMemo::clear() {
    QPlainTextEdit::clear();
    emit OnClear(this);
}

void TAbjCustomMemo::ClearSelection() {
    if (!isReadOnly()) {
        QTextCursor cursor = textCursor();
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
    emit OnClear(this);
}

QMimeData *TAbjCustomMemo::createMimeDataFromSelection() const {
    // Every copy of the selection comes here: the copy command, the selection clipboard of
    // X11 and dragging. Under NoCopy none of them gets the text; only a cut does.
    if (FNoCopy && !FCutting)
        return nullptr;
    return QPlainTextEdit::createMimeDataFromSelection();
}

bool TAbjCustomMemo::canInsertFromMimeData(const QMimeData *source) const {
    return !FNoPaste && QPlainTextEdit::canInsertFromMimeData(source);
}

void TAbjCustomMemo::insertFromMimeData(const QMimeData *source) {
    // Pastes (keys, menu, paste()), drops and the X11 middle-button paste all come here.
    if (FNoPaste || !source)
        return;
    const bool fromClipboard =
        source == QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The paste() slot comes here in a read-only memo too, where Qt's own insertion refuses.
    if (source->hasText() && (textInteractionFlags() & Qt::TextEditable)) {
        // Only the text goes in, whatever else (HTML, Markdown) the source also offers.
        InsertPastedText(ToDocumentText(AdjustIncomingText(source->text())));
    }
    if (fromClipboard)
        DoPaste();
}

void TAbjCustomMemo::InsertPastedText(const QString &text) {
    // Qt's own paste builds a document fragment of the text and then copies the fragment's
    // blocks into the document, so every block is built twice; inserting the text itself
    // builds them once. The edit block keeps the paste one undo step of its own, apart from
    // the typing before it, as the fragment did.
    QTextCursor cursor = textCursor();
    FPasteStart = cursor.selectionStart();
    if (text.isEmpty())
        return; // an empty fragment left a selection in place too
    emit TextAboutToBeInserted(FPasteStart, cursor.selectionEnd(), text);
    cursor.beginEditBlock();
    insertPlainText(text);
    cursor.endEditBlock();
    ensureCursorVisible();
    FPasteInserted = text;
    FPasteRevision = document()->revision();
}

void TAbjCustomMemo::DoPaste() {
    if (isReadOnly())
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Without text on the clipboard nothing was pasted: the text of an earlier paste must
    // not replace what stands before the caret.
    if (!data || !data->hasText())
        return;
    FPastedText = GetClipboardUnicodeText();
    const QString wanted = ToDocumentText(AdjustIncomingText(FPastedText));
    QTextCursor inserted = textCursor();
    const int end = inserted.position();
    // Mostly the paste has just put this very text before the caret and nothing has changed
    // the document since: then there is no need to read a large paste back to compare.
    const bool inPlace = document()->revision() == FPasteRevision && !inserted.hasSelection() &&
                         end == FPasteStart + wanted.size() && wanted == FPasteInserted;
    FPasteInserted.clear();
    inserted.setPosition(std::min(FPasteStart, end));
    inserted.setPosition(end, QTextCursor::KeepAnchor);
    if (!inPlace && DocumentSelection(inserted) != wanted) {
        inserted.joinPreviousEditBlock(); // one undo step with the paste itself
        inserted.insertText(wanted);
        inserted.endEditBlock();
        setTextCursor(inserted);
    }
    emit OnPaste(this, FPastedText);
}

// Events

void TAbjCustomMemo::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!FWantReturns) {
            e->ignore(); // dropped here; the parent (a dialog's default button) may take it
            return;
        }
        if (e->modifiers() & Qt::ShiftModifier) {
            // Shift+Enter would insert a soft line separator, which Text and the lines
            // have no place for: make it an ordinary line break.
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(),
                            e->isAutoRepeat(), e->count());
            QPlainTextEdit::keyPressEvent(&plain);
            e->setAccepted(plain.isAccepted());
            return;
        }
    }
    // The edit-command slots are not virtual and the base handles these keys without them.
    if (e->matches(QKeySequence::Copy)) {
        copy();
    } else if (e->matches(QKeySequence::Cut)) {
        cut();
    } else if (e->matches(QKeySequence::Undo)) {
        undo();
    } else {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TAbjCustomMemo::contextMenuEvent(QContextMenuEvent *e) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(e->pos()));
    const auto reroute = [&](const char *name, void (TAbjCustomMemo::*command)()) {
        if (QAction *action = menu->findChild<QAction *>(QLatin1StringView(name))) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, command);
        }
    };
    reroute("edit-undo", &TAbjCustomMemo::undo);
    reroute("edit-cut", &TAbjCustomMemo::cut);
    reroute("edit-copy", &TAbjCustomMemo::copy);
    reroute("edit-delete", &TAbjCustomMemo::ClearSelection);
    // Paste needs no detour: it ends in insertFromMimeData.
    emit OnContextPopup(this, menu.get());
    menu->exec(e->globalPos());
}

void TAbjCustomMemo::enterEvent(QEnterEvent *e) {
    QPlainTextEdit::enterEvent(e);
    if (FMouseInside)
        return;
    FMouseInside = true;
    DoMouseEnter();
}

void TAbjCustomMemo::leaveEvent(QEvent *e) {
    QPlainTextEdit::leaveEvent(e);
    if (!FMouseInside)
        return;
    FMouseInside = false;
    DoMouseLeave();
}

void TAbjCustomMemo::DoMouseEnter() {
    if (FAutoFocus && isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    emit OnMouseEnter(this);
}

void TAbjCustomMemo::DoMouseLeave() {
    emit OnMouseLeave(this);
}

void TAbjCustomMemo::focusInEvent(QFocusEvent *e) {
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason) // a context menu closing is no entry
        emit OnEnter(this);
}

void TAbjCustomMemo::focusOutEvent(QFocusEvent *e) {
    QPlainTextEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit OnExit(this);
}

void TAbjCustomMemo::wheelEvent(QWheelEvent *e) {
    bool handled = false;
    const int delta = e->angleDelta().y();
    const QPoint position = e->position().toPoint();
    if (delta < 0)
        emit OnMouseWheelDown(this, e->modifiers(), position, handled);
    else if (delta > 0)
        emit OnMouseWheelUp(this, e->modifiers(), position, handled);
    if (handled)
        e->accept();
    else
        QPlainTextEdit::wheelEvent(e);
}

} // namespace lumaret::controls
