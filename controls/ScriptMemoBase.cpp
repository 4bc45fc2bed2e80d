// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptMemoBase.h"

#include "controls/AlignedTextLayout_p.h"
#include "controls/MemoText_p.h"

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

using detail::ToDocumentText;

namespace {

// The control's window style, kept as the three bits a right-to-left edit window carries.
constexpr int kStyleRight = 0x1000;         // right-aligned text
constexpr int kStyleRtlReading = 0x2000;    // right-to-left reading order
constexpr int kStyleLeftScrollBar = 0x4000; // vertical scroll bar on the left
constexpr int kStyleRightToLeft = kStyleRight | kStyleRtlReading | kStyleLeftScrollBar;

int StyleFor(BiDiMode mode) {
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

} // namespace

ScriptMemoBase::ScriptMemoBase(QWidget *parent) : QPlainTextEdit(parent) {
    auto *document = new QTextDocument(this);
    installLayout(document);
    document->setDefaultFont(font());
    setDocument(document);
    // The pane's own direction from the start, not its window's: a left-to-right pane in a
    // right-to-left window would otherwise count its sideways scrolling from the right, show
    // its lines' ends and put its scroll bar on the left.
    applyWindowStyle();

    connect(this, &QPlainTextEdit::textChanged, this, &ScriptMemoBase::handleChange);
    // Scrolling that follows the caret moves the view without a valueChanged of the scroll
    // bar; updateRequest reports it with the distance scrolled.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ScriptMemoBase::checkVerticalScroll);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0)
            checkVerticalScroll();
    });
}

ScriptMemoBase::~ScriptMemoBase() = default;

void ScriptMemoBase::installLayout(QTextDocument *document) {
    m_layout = new detail::AlignedTextLayout(document);
    document->setDocumentLayout(m_layout);
    m_documentWidth = 0;
    // A line wider than all before it moves every right-aligned or centred line: repaint them
    // all. Left-aligned and wrapped lines stay where they are, so only the edit repaints.
    connect(m_layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) {
                if (size.width() != m_documentWidth) {
                    m_documentWidth = size.width();
                    if (m_layout->movesLines())
                        viewport()->update();
                }
            });
}

void ScriptMemoBase::adoptDocument(std::unique_ptr<QTextDocument> document) {
    QTextDocument *old = this->document();
    QTextDocument *adopted = document.release();
    adopted->setParent(this);
    // The settings go over before the layout exists, which would lay the text out for each.
    adopted->setDefaultFont(old->defaultFont());
    adopted->setDefaultTextOption(old->defaultTextOption());
    adopted->setDocumentMargin(old->documentMargin());
    adopted->setUndoRedoEnabled(old->isUndoRedoEnabled());
    const qreal rowAscent = m_layout->rowAscent();
    const qreal rowHeight = m_layout->rowHeight();
    installLayout(adopted);
    // Rows as high as the old ones, so that they still stand level with another pane's.
    m_layout->setRowMetrics(rowAscent, rowHeight);
    m_pasteRevision = -1;
    // The extra selections are cursors in the old document, which the pane would still
    // repaint them in once that document is gone.
    setExtraSelections({});
    setDocument(adopted);
    delete old;
}

// Direction

bool ScriptMemoBase::rightToLeft() {
    m_rightToLeft = isShownRightToLeft();
    return m_rightToLeft;
}

void ScriptMemoBase::setRightToLeft(bool value) {
    if (value == m_rightToLeft)
        return;
    applyRightToLeftStyle(value);
    m_rightToLeft = value;
    syncBiDiMode();
    setSelectionStart(textLength());
}

bool ScriptMemoBase::isShownRightToLeft() const noexcept {
    return (m_exStyle & kStyleRight) != 0;
}

void ScriptMemoBase::applyRightToLeftStyle(bool value) {
    if (value)
        m_exStyle |= kStyleRightToLeft;
    else
        m_exStyle &= ~kStyleRightToLeft;
    applyWindowStyle();
}

void ScriptMemoBase::syncBiDiMode() {
    if (m_rightToLeft && m_biDiMode != bdRightToLeft)
        setBiDiMode(bdRightToLeft);
    else if (!m_rightToLeft && m_biDiMode != bdLeftToRight)
        setBiDiMode(bdLeftToRight);
}

void ScriptMemoBase::setBiDiMode(BiDiMode value) {
    if (value != m_biDiMode) {
        m_biDiMode = value;
        m_exStyle = StyleFor(value);
        applyWindowStyle();
        refreshRightToLeft();
    }
    setRightToLeft(m_biDiMode == bdRightToLeft);
}

void ScriptMemoBase::refreshRightToLeft() {
    m_rightToLeft = isShownRightToLeft();
    emit directionChanged(this);
}

void ScriptMemoBase::applyWindowStyle() {
    setLayoutDirection((m_exStyle & kStyleLeftScrollBar) ? Qt::RightToLeft : Qt::LeftToRight);

    // The plain-text layout takes the alignment literally, so a right-to-left paragraph
    // needs an explicit right alignment; the style mirrors the chosen alignment.
    const bool mirrored = (m_exStyle & kStyleRight) != 0;
    Qt::Alignment alignment = Qt::AlignHCenter;
    if (m_textAlignment == taLeftJustify)
        alignment = mirrored ? Qt::AlignRight : Qt::AlignLeft;
    else if (m_textAlignment == taRightJustify)
        alignment = mirrored ? Qt::AlignLeft : Qt::AlignRight;
    alignment |= Qt::AlignAbsolute;
    // The pane's reading order aligns its lines and places its scroll bar; each line reads in
    // the direction of its own first letter. Forced into the pane's order, a Latin line in a
    // right-to-left pane would put its closing punctuation at its far (left) end, out of
    // view, and an Arabic line in a left-to-right pane the same at its right.
    const Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;

    // Keep the stored option: it holds the wrap mode.
    QTextOption option = document()->defaultTextOption();
    if (option.alignment() == alignment && option.textDirection() == direction)
        return;
    option.setAlignment(alignment);
    option.setTextDirection(direction);
    document()->setDefaultTextOption(option);
}

// Switches

void ScriptMemoBase::setAutoBiDi(bool value) {
    m_autoBiDi = value;
    if (value && !document()->isEmpty())
        setRightToLeft(IsRightToLeftText(textHead()));
}

void ScriptMemoBase::setNoKashida(bool value) {
    if (value == m_noKashida)
        return;
    m_noKashida = value;
    if (value)
        filterTextNow();
}

void ScriptMemoBase::setNoSpace(bool value) {
    if (value == m_noSpace)
        return;
    m_noSpace = value;
    if (value)
        filterTextNow();
}

void ScriptMemoBase::setNumbersOnly(bool value) {
    if (value == m_numbersOnly)
        return;
    m_numbersOnly = value;
    if (value)
        setText(FilterNumberText(text(), filterOptions()));
}

void ScriptMemoBase::filterTextNow() {
    setText(ApplyTextFilters(text(), filterOptions()));
}

TextFilterOptions ScriptMemoBase::filterOptions() const {
    TextFilterOptions options;
    options.noKashida = m_noKashida;
    options.noSpace = m_noSpace;
    options.numbersOnly = m_numbersOnly;
    return options;
}

void ScriptMemoBase::setTextHint(const QString &value) {
    if (value == m_textHint)
        return;
    m_textHint = value;
    applyTextHint(value);
}

void ScriptMemoBase::applyTextHint(const QString &hint) {
    setPlaceholderText(hint);
}

void ScriptMemoBase::setKeyboardLanguageNameProvider(KeyboardLanguageNameProvider provider) {
    m_keyboardLanguageName = std::move(provider);
}

QString ScriptMemoBase::keyboardLanguageName() const {
    return m_keyboardLanguageName ? m_keyboardLanguageName() : QString();
}

void ScriptMemoBase::setTextAlignment(TextAlignment value) {
    if (value == m_textAlignment)
        return;
    m_textAlignment = value;
    applyWindowStyle();
}

// Text and lines

QString ScriptMemoBase::text() const {
    // The raw text keeps no-break spaces, which the plain-text export turns into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return FromDocumentCharacters(std::move(text));
}

void ScriptMemoBase::setText(const QString &value) {
    const QString wanted = ToDocumentText(adjustIncomingText(value));
    QString current = document()->toRawText();
    current.replace(QChar::ParagraphSeparator, u'\n');
    if (wanted == current)
        return;
    setPlainText(wanted);
}

QString ScriptMemoBase::adjustIncomingText(const QString &text) const {
    return text;
}

QString ScriptMemoBase::textHead() const {
    // Enough of the text for IsRightToLeftText: the first line, and the CR after it.
    const QTextBlock first = document()->firstBlock();
    QString head = first.text();
    if (first.next().isValid())
        head += u'\r';
    return head;
}

int ScriptMemoBase::linesCount() const {
    const QTextDocument *doc = document();
    if (doc->isEmpty())
        return 0;
    const int blocks = doc->blockCount();
    return blocks > 1 && doc->lastBlock().length() == 1 ? blocks - 1 : blocks;
}

QString ScriptMemoBase::line(int index) const {
    const QTextBlock block = document()->findBlockByNumber(index);
    return block.isValid() ? FromDocumentCharacters(block.text()) : QString();
}

bool ScriptMemoBase::wordWrap() const {
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void ScriptMemoBase::setWordWrap(bool value) {
    setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Positions: the document counts a line break as one character, Text as two (CR LF).

int ScriptMemoBase::textLength() const {
    const QTextDocument *doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int ScriptMemoBase::toTextPosition(int documentPosition) const {
    const QTextBlock block = document()->findBlock(documentPosition);
    return documentPosition + std::max(0, block.blockNumber());
}

int ScriptMemoBase::toDocumentPosition(int textPosition) const {
    const QTextDocument *doc = document();
    textPosition = std::clamp(textPosition, 0, textLength());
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

int ScriptMemoBase::selectionStart() const {
    return toTextPosition(textCursor().selectionStart());
}

void ScriptMemoBase::setSelectionStart(int value) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(toDocumentPosition(value));
    setTextCursor(cursor);
}

int ScriptMemoBase::selectionLength() const {
    const QTextCursor cursor = textCursor();
    return toTextPosition(cursor.selectionEnd()) - toTextPosition(cursor.selectionStart());
}

void ScriptMemoBase::setSelectionLength(int value) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(toDocumentPosition(toTextPosition(start) + value), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString ScriptMemoBase::selectedText() const {
    return FromDocumentCharacters(
        textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
}

void ScriptMemoBase::setSelectedText(const QString &value) {
    QTextCursor cursor = textCursor();
    cursor.insertText(ToDocumentText(adjustIncomingText(value)));
    setTextCursor(cursor);
}

// Lines, caret line and column

int ScriptMemoBase::lineFromChar(int position) const {
    const int documentPosition = toDocumentPosition(position);
    const QTextBlock block = document()->findBlock(documentPosition);
    if (!wordWrap())
        return block.blockNumber();
    // Rows exist only for blocks laid out; this one is, after blockBoundingRect.
    document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(documentPosition - block.position());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

int ScriptMemoBase::lineIndex(int line) const {
    const QTextDocument *doc = document();
    if (line < 0)
        return -1;
    if (!wordWrap()) {
        const QTextBlock block = doc->findBlockByNumber(line);
        return block.isValid() ? toTextPosition(block.position()) : -1;
    }
    QTextBlock block = doc->findBlockByLineNumber(line);
    while (block.isValid()) {
        // Laying the block out fixes its row count; a row past its end lies in a later block.
        doc->documentLayout()->blockBoundingRect(block);
        const int row = line - block.firstLineNumber();
        const QTextLayout *layout = block.layout();
        if (row >= 0 && row < layout->lineCount())
            return toTextPosition(block.position() + layout->lineAt(row).textStart());
        const QTextBlock next = doc->findBlockByLineNumber(line);
        if (next == block || row < 0)
            break;
        block = next;
    }
    return -1;
}

int ScriptMemoBase::lastLineIndex() const {
    const QTextBlock block = document()->lastBlock();
    int start = 0;
    if (wordWrap()) {
        document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        if (layout->lineCount() > 0)
            start = layout->lineAt(layout->lineCount() - 1).textStart();
    }
    return toTextPosition(block.position() + start);
}

int ScriptMemoBase::caretLine() const {
    return lineFromChar(selectionStart());
}

void ScriptMemoBase::setCaretLine(int value) {
    lineScroll(value - caretLine());
    int index = lineIndex(std::max(value, 0));
    // Beyond the last line there is no line start to go to: stay on the last line.
    if (index < 0)
        index = lastLineIndex();
    setSelectionStart(index);
}

int ScriptMemoBase::caretColumn() const {
    return selectionStart() - lineIndex(caretLine());
}

void ScriptMemoBase::setCaretColumn(int value) {
    setSelectionStart(lineIndex(caretLine()) + value);
}

// Repainting and scrolling

void ScriptMemoBase::beginUpdate() {
    if (m_updateCount++ == 0)
        setUpdatesEnabled(false);
}

void ScriptMemoBase::endUpdate() {
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    setUpdatesEnabled(true);
    checkVerticalScroll(); // scrolling while repainting was off reported nothing
}

void ScriptMemoBase::setRowMetrics(qreal ascent, qreal height) {
    if (!m_layout->setRowMetrics(ascent, height))
        return;
    // Every block's height changes: lay them out again, with the scroll range and the view.
    document()->markContentsDirty(0, document()->characterCount());
}

int ScriptMemoBase::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void ScriptMemoBase::scrollToLine(int line) {
    verticalScrollBar()->setValue(line);
}

void ScriptMemoBase::lineScroll(int lines) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
}

void ScriptMemoBase::checkVerticalScroll() {
    const int line = firstVisibleLine();
    if (line == m_lastFirstLine)
        return;
    m_lastFirstLine = line;
    handleVerticalScroll(line);
}

void ScriptMemoBase::handleVerticalScroll(int position) {
    emit verticalScrolled(this, position);
}

// Change of the text

void ScriptMemoBase::handleChange() {
    emit changed(this);
    if (m_autoBiDi && !document()->isEmpty())
        setRightToLeft(IsRightToLeftText(textHead()));
    const TextFilterOptions options = filterOptions();
    if (options.noKashida || options.noSpace || options.numbersOnly) {
        // The same position number comes back, not moved for removed characters.
        const int selStart = selectionStart();
        setText(ApplyTextFilters(text(), options));
        setSelectionStart(selStart);
    }
}

// Events

void ScriptMemoBase::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!m_wantReturns) {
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

void ScriptMemoBase::contextMenuEvent(QContextMenuEvent *e) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(e->pos()));
    const auto reroute = [&](const char *name, void (ScriptMemoBase::*command)()) {
        if (QAction *action = menu->findChild<QAction *>(QLatin1StringView(name))) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, command);
        }
    };
    reroute("edit-undo", &ScriptMemoBase::undo);
    reroute("edit-cut", &ScriptMemoBase::cut);
    reroute("edit-copy", &ScriptMemoBase::copy);
    reroute("edit-delete", &ScriptMemoBase::clearSelection);
    // Paste needs no detour: it ends in insertFromMimeData.
    // The menu reads as the rest of the interface does, whatever the pane's direction.
    menu->setLayoutDirection(QGuiApplication::layoutDirection());
    emit contextMenuAboutToShow(this, menu.get());
    menu->exec(e->globalPos());
}

void ScriptMemoBase::enterEvent(QEnterEvent *e) {
    QPlainTextEdit::enterEvent(e);
    if (m_mouseInside)
        return;
    m_mouseInside = true;
    handleMouseEnter();
}

void ScriptMemoBase::leaveEvent(QEvent *e) {
    QPlainTextEdit::leaveEvent(e);
    if (!m_mouseInside)
        return;
    m_mouseInside = false;
    handleMouseLeave();
}

void ScriptMemoBase::handleMouseEnter() {
    if (m_autoFocus && isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    emit mouseEntered(this);
}

void ScriptMemoBase::handleMouseLeave() {
    emit mouseLeft(this);
}

void ScriptMemoBase::focusInEvent(QFocusEvent *e) {
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason) // a context menu closing is no entry
        emit entered(this);
}

void ScriptMemoBase::focusOutEvent(QFocusEvent *e) {
    QPlainTextEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit exited(this);
}

void ScriptMemoBase::wheelEvent(QWheelEvent *e) {
    bool handled = false;
    const int delta = e->angleDelta().y();
    const QPoint position = e->position().toPoint();
    if (delta < 0)
        emit wheelTurnedDown(this, e->modifiers(), position, handled);
    else if (delta > 0)
        emit wheelTurnedUp(this, e->modifiers(), position, handled);
    if (handled)
        e->accept();
    else
        QPlainTextEdit::wheelEvent(e);
}

} // namespace lumaret::controls
