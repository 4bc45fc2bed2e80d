// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/MainWindow.h"

#include "controls/ScriptLabel.h"
#include "controls/ScriptMemo.h"
#include "window/about/AboutBox.h"
#include "window/files/DocumentFiles.h"
#include "window/input/AccessibleNames.h"
#include "window/input/CharacterPalette.h"
#include "window/input/InputLanguage.h"
#include "window/input/KeyboardAccess.h"
#include "window/input/LetterSetChoice.h"
#include "window/look/FlatButton.h"
#include "window/look/MirroredRow.h"
#include "window/look/ScriptNames.h"
#include "window/look/ThemeColours.h"
#include "window/look/icons/Pictures.h"
#include "window/panes/LivePass.h"
#include "window/panes/PaneShare.h"
#include "window/panes/PaneView.h"
#include "window/panes/ScriptSettings.h"
#include "window/panes/Utf16.h"
#include "window/report/CounterpartHighlight.h"
#include "window/report/LettersAdvice.h"
#include "window/report/LossReport.h"
#include "window/report/PasteSwitch.h"
#include "window/report/StatusLine.h"
#include "window/report/TargetEdits.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace lumaret::window {

using controls::ScriptLabel;
using controls::ScriptMemo;
using engine::ScriptKind;

namespace {

// Replaces the selection of memo by its upper- or lower-case form; no selection, no change.
void ChangeCase(ScriptMemo *memo, std::u16string (*change)(std::u16string_view)) {
    if (!memo)
        return;
    const QString selected = memo->selectedText();
    if (selected.isEmpty())
        return;
    memo->setSelectedText(ToQString(change(Utf16(selected))));
}

// The first of the row's buttons that is down names the script; none down keeps it.
ScriptKind ScriptFromButtons(const ScriptButtonRow &row, ScriptKind current) {
    for (std::size_t script = 0; script < row.buttons.size(); ++script)
        if (row.buttons[script]->isOn())
            return static_cast<ScriptKind>(script);
    return current;
}

// Big enough for each pane to show a sentence in two wrapped lines: about 30 characters of the
// panes' font across each, within the screen.
QSize FirstStartSize(const QWidget &window) {
    const QFontMetrics pane(PaneFont());
    const int paneWidth = 30 * pane.averageCharWidth() + 24; // and its scroll bar
    QSize size(std::max(727, 2 * paneWidth + 3), std::max(432, 16 * pane.lineSpacing()));
    if (const QScreen *screen = window.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    return size;
}

} // namespace

MainWindow::MainWindow(keyboard::KeyboardBackend *keyboardBackend, QWidget *parent)
    : QWidget(parent) {
    InstallFontSubstitutions();
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Lumaret"));
    setWindowIcon(SvgIcon(QLatin1StringView(pictures::kProgram)));
    setFont(WindowFont());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    layout->setMenuBar(m_editMenuBar);
    buildToolRow();
    buildPanes();
    m_livePass = std::make_unique<LivePass>(*m_sourcePane, *m_targetPane);
    m_counterpart =
        std::make_unique<CounterpartHighlight>(*m_sourcePane, *m_targetPane, *m_livePass);
    m_paneView = std::make_unique<PaneView>(*m_sourcePane, *m_targetPane);
    buildBottomRow();
    buildStatus();
    // Before anything switches: it remembers the layout the user has now.
    m_inputLanguage = std::make_unique<InputLanguage>(
        keyboardBackend ? *keyboardBackend : keyboard::DefaultKeyboardBackend(), m_keyboardButton);
    for (ScriptMemo *pane : {m_sourcePane, m_targetPane})
        pane->setKeyboardLanguageNameProvider(m_inputLanguage->languageNameProvider());
    layout->addWidget(m_toolRow);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_statusLine);
    layout->addWidget(m_latinPalette);
    layout->addWidget(m_arabicPalette);
    layout->addWidget(m_tifinaghPalette);
    layout->addWidget(m_bottomRow);

    // The source pane takes the focus first when the window is activated.
    setTabOrder(m_sourcePane, m_targetPane);
    resize(727, 432);
    const int sourceWidth = 345;
    const int targetWidth = 727 - sourceWidth - m_splitter->handleWidth();
    m_splitter->setSizes({sourceWidth, targetWidth});
    m_paneShare = new PaneShare(*m_splitter, sourceWidth, targetWidth);
    m_swapOffset = 343 - 345; // as laid out: the button at 343, the splitter right of 345

    connectTools();
    m_files = std::make_unique<DocumentFiles>(
        DocumentWindow{this, m_sourcePane, m_targetPane, m_toolRow, m_aboutLabel,
                       [this] { return m_sourceScript; }, [this] { return m_targetScript; },
                       [this] { return m_livePass->targetEdited(); }});
    // A file in another script than the source's switches it, as a paste does.
    connect(m_files.get(), &DocumentFiles::fileOpening, m_pasteSwitch.get(),
            &PasteSwitch::followOpening);
    connect(m_files.get(), &DocumentFiles::fileOpened, m_pasteSwitch.get(),
            &PasteSwitch::followOpened);
    const ToolButtons tools{m_zoomInButton,  m_zoomOutButton, m_wrapButton,
                            m_lettersButton, m_swapButton,    m_markupButton};
    new KeyboardAccess(KeyboardControls{this,
                                        m_sourcePane,
                                        m_targetPane,
                                        &m_sourceButtons,
                                        &m_targetButtons,
                                        tools,
                                        m_files.get(),
                                        m_aboutLabel,
                                        m_statusLine,
                                        {m_latinPalette, m_arabicPalette, m_tifinaghPalette},
                                        m_keyboardButton,
                                        m_upperCaseAction,
                                        m_lowerCaseAction});
    new ThemeColours(ColouredControls{this,
                                      {m_sourceButtons.row, m_targetButtons.row},
                                      m_splitter,
                                      m_aboutLabel,
                                      m_convertLabel,
                                      {{m_zoomInButton, pictures::kZoomIn},
                                       {m_zoomOutButton, pictures::kZoomOut},
                                       {m_wrapButton, pictures::kWrap},
                                       {m_swapButton, pictures::kSwap},
                                       {m_keyboardButton, pictures::kKeyboard},
                                       {m_files->openButton(), pictures::kOpen},
                                       {m_files->saveButton(), pictures::kSave},
                                       {m_files->copyButton(), pictures::kCopy}}});
    // The swap button too, at first; from the first resize on it follows the splitter.
    new MirroredRow(*m_toolRow);
    NameControls(NamedControls{m_sourcePane, m_targetPane, &m_sourceButtons, &m_targetButtons,
                               tools, m_files.get(), m_aboutLabel, m_keyboardButton, m_splitter});
    m_inputLanguage->setKeyboardButtonTip(m_keyboardButton->toolTip());
}

MainWindow::~MainWindow() {
    // The panes are taken down after this part of the window: what they report meanwhile
    // (a focus lost, a view scrolled) must not reach its handlers.
    // The live pass, which follows their documents, goes before them with this part.
    for (ScriptMemo *memo : {m_sourcePane, m_targetPane})
        memo->disconnect(this);
    // What reads the live pass goes before it.
    m_files.reset();
    m_inputLanguage.reset();
    m_paneView.reset();
    m_counterpart.reset();
    m_pasteSwitch.reset();
    m_targetEdits.reset();
    m_lettersAdvice.reset();
    m_lossReport.reset();
    m_livePass.reset();
}

// Window events

void MainWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closing(this);
}

void MainWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) // not when the window comes back from the task bar
        prepareToShow();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event); // the layout has already given the panes their new sizes
    keepPaneShare();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_sourcePane && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_A)
            m_sourcePane->selectAll();
    }
    return QWidget::eventFilter(watched, event); // the memo still gets every key
}

void MainWindow::prepareToShow() {
    m_activePane = m_sourcePane;
    m_sourceButtons.list->setCurrentIndex(0);
    m_targetButtons.list->setCurrentIndex(2);
    applyScriptSettings();
    // Once the splitter has been laid out in the shown window: the remembered share holds.
    QTimer::singleShot(0, this, [this] { m_paneShare->restore(); });
}

// Settings

WindowSettings MainWindow::settings() const {
    WindowSettings settings;
    settings.geometry = saveGeometry();
    settings.sourceShare = m_paneShare->share();
    settings.sourceScript = m_sourceScript;
    settings.targetScript = m_targetScript;
    settings.letterSet = m_letterSet;
    settings.keepMarkup = m_keepMarkup;
    settings.wrap = m_wrapButton->isOn();
    settings.zoom = m_sourcePane->font().pointSize() - PaneFont().pointSize();
    // Hidden, not invisible: a palette shown in a minimised window is still open.
    settings.palette = !m_arabicPalette->isHidden()     ? OpenPalette::Arabic
                       : !m_latinPalette->isHidden()    ? OpenPalette::Latin
                       : !m_tifinaghPalette->isHidden() ? OpenPalette::Tifinagh
                                                        : OpenPalette::None;
    settings.lastFolder = m_files->lastFolder();
    return settings;
}

void MainWindow::applySettings(const WindowSettings &settings) {
    if (settings.geometry.isEmpty() || !restoreGeometry(settings.geometry))
        resize(FirstStartSize(*this));
    m_paneShare->setShare(settings.sourceShare);

    m_sourceButtons.button(settings.sourceScript)->setOn(true);
    m_targetButtons.button(settings.targetScript)->setOn(true);
    applyScriptSettings();
    m_letterSetChoice->choose(settings.letterSet);
    m_markupButton->setOn(settings.keepMarkup);
    applyKeepMarkup();
    m_wrapButton->setOn(settings.wrap);
    applyWrap();
    // A point at a time: the view keeps the panes within their smallest and largest sizes.
    for (int step = 0; step < std::abs(settings.zoom); ++step)
        m_paneView->zoom(settings.zoom > 0 ? +1 : -1);

    for (CharacterPalette *palette : {m_latinPalette, m_arabicPalette, m_tifinaghPalette})
        palette->hide();
    switch (settings.palette) {
    case OpenPalette::Arabic:
        m_arabicPalette->show();
        break;
    case OpenPalette::Latin:
        m_latinPalette->show();
        break;
    case OpenPalette::Tifinagh:
        m_tifinaghPalette->show();
        break;
    case OpenPalette::None:
        break;
    }
    m_files->setLastFolder(settings.lastFolder);
}

void MainWindow::keepPaneShare() {
    // The panes keep the share the user gave them, and the swap button stays by the splitter.
    // The first resize comes while the window is being shown, before the splitter has placed
    // its handle: the layout's geometry stands then.
    if (!m_splitter->isVisible())
        return;
    m_paneShare->restore();
    placeSwapButton();
}

void MainWindow::followSplitter() {
    m_swapOffset = -m_swapButton->width() / 2;
    placeSwapButton();
}

void MainWindow::placeSwapButton() {
    // Beside the splitter, but always in view: after the other tools and before the file
    // commands and "About ...", however narrow the window. Reckoned in the reading direction
    // of the interface, from the right edge under a right-to-left one.
    const bool mirrored = isRightToLeft();
    const int rowWidth = m_toolRow->width();
    const int width = m_swapButton->width();
    const auto logical = [&](int left, int w) { return mirrored ? rowWidth - left - w : left; };
    QWidget *handle = m_splitter->handle(1);
    const int splLeft =
        logical(handle->mapTo(this, QPoint(0, 0)).x() - m_toolRow->x(), handle->width());
    // The markup button is the last of the tools at the row's start.
    const QRect tools = m_markupButton->geometry();
    const int lowest = logical(tools.x(), tools.width()) + tools.width() + 6;
    // The row's layout holds what stands at its end, the file commands and "About ...", and
    // may not have placed them yet: its least width is theirs.
    const int endWidth = m_toolRow->layout()->minimumSize().width();
    const int highest = rowWidth - endWidth - width - 2;
    // The window narrows no further than the row holds the tools, the swap button and its end.
    if (const int needed = lowest + width + 2 + endWidth; m_toolRow->minimumWidth() != needed)
        m_toolRow->setMinimumWidth(needed);
    const int left = std::clamp(splLeft + m_swapOffset, lowest, std::max(lowest, highest));
    m_swapButton->move(logical(left, width), m_swapButton->y());
}

void MainWindow::buildStatus() {
    m_lossReport = std::make_unique<LossReport>(*m_livePass, *m_sourcePane, *m_targetPane);
    m_statusLine = new StatusLine(*m_lossReport, this);
    m_pasteSwitch = std::make_unique<PasteSwitch>(
        *m_sourcePane, [this] { return m_sourceScript; },
        [this](ScriptKind script) { chooseSourceScript(script); });
    connect(m_pasteSwitch.get(), &PasteSwitch::switched, m_statusLine,
            [this](ScriptKind from, ScriptKind to, PasteSwitch::Cause cause) {
                m_statusLine->showSwitch(from, to, cause == PasteSwitch::Cause::Opening);
            });
    connect(m_pasteSwitch.get(), &PasteSwitch::outdated, m_statusLine, &StatusLine::hideSwitch);
    connect(m_statusLine, &StatusLine::undoSwitch, m_pasteSwitch.get(), &PasteSwitch::undo);
    m_targetEdits = std::make_unique<TargetEdits>(*m_livePass, *m_targetPane);
    connect(m_targetEdits.get(), &TargetEdits::replaced, m_statusLine,
            &StatusLine::showEditsReplaced);
    connect(m_targetEdits.get(), &TargetEdits::settled, m_statusLine,
            &StatusLine::hideEditsReplaced);
    connect(m_statusLine, &StatusLine::undoEdits, m_targetEdits.get(), &TargetEdits::restore);
    m_lettersAdvice = std::make_unique<LettersAdvice>(*m_livePass, *m_sourcePane);
    connect(m_lettersAdvice.get(), &LettersAdvice::changed, m_statusLine,
            [this] { m_statusLine->showLettersAdvice(m_lettersAdvice->hint()); });
    connect(m_statusLine, &StatusLine::extendedLettersChosen, m_letterSetChoice,
            [this] { m_letterSetChoice->choose(engine::LetterSet::Extended); });
}

// Scripts

void MainWindow::applyScriptSettings() {
    const ScriptKind before = m_sourceScript;
    m_sourceScript = ScriptFromButtons(m_sourceButtons, m_sourceScript);
    m_targetScript = ScriptFromButtons(m_targetButtons, m_targetScript);
    if (m_sourceScript != before)
        followSourceWithPalette();

    m_inputLanguage->selectFor(m_sourceScript);
    ApplyPaneScripts(*m_sourcePane, m_sourceScript, *m_targetPane, m_targetScript);
    m_paneView->setScripts(m_sourceScript, m_targetScript);
    m_livePass->expectScripts(m_sourceScript, m_targetScript, m_letterSet, m_keepMarkup);
}

void MainWindow::chooseSourceScript(ScriptKind script) {
    m_sourceButtons.button(script)->setOn(true); // already down after a click
    m_sourcePane->setFocus(Qt::OtherFocusReason);
    applyScriptSettings();
    convertText(m_sourcePane);
}

void MainWindow::chooseTargetScript(ScriptKind script) {
    m_targetButtons.button(script)->setOn(true);
    // The focus goes back to the source pane, not to the target.
    m_sourcePane->setFocus(Qt::OtherFocusReason);
    applyScriptSettings();
    convertText(m_sourcePane);
}

void MainWindow::reconvert() {
    convertText(m_sourcePane);
}

void MainWindow::followPaneFocus(QObject *pane) {
    if (pane != m_sourcePane && pane != m_targetPane)
        return;
    m_activePane = static_cast<ScriptMemo *>(pane);
    const ScriptKind script = pane == m_sourcePane ? m_sourceScript : m_targetScript;
    if (script != ScriptKind::skKavro) // unlike applyScriptSettings, which selects Latin
        m_inputLanguage->selectFor(script);
}

// Character palettes

void MainWindow::togglePalette(CharacterPalette *palette) {
    for (CharacterPalette *other : {m_latinPalette, m_arabicPalette, m_tifinaghPalette})
        if (other != palette)
            other->hide();
    palette->setVisible(palette->isHidden());
    if (palette->isVisible())
        palette->repaint();
}

void MainWindow::toggleArabicPalette() {
    togglePalette(m_arabicPalette);
}

void MainWindow::toggleLatinPalette() {
    togglePalette(m_latinPalette);
}

void MainWindow::toggleTifinaghPalette() {
    togglePalette(m_tifinaghPalette);
}

CharacterPalette *MainWindow::paletteOf(ScriptKind script) const {
    switch (script) {
    case ScriptKind::skArabic:
        return m_arabicPalette;
    case ScriptKind::skLatin:
        return m_latinPalette;
    case ScriptKind::skTifinagh:
    case ScriptKind::skKavro:
        break;
    }
    return m_tifinaghPalette;
}

void MainWindow::togglePaletteOfSourceScript() {
    togglePalette(paletteOf(m_sourceScript));
}

void MainWindow::followSourceWithPalette() {
    // An open palette types into the source: it changes with the source's script.
    const bool open = m_latinPalette->isVisible() || m_arabicPalette->isVisible() ||
                      m_tifinaghPalette->isVisible();
    if (CharacterPalette *wanted = paletteOf(m_sourceScript); open && wanted->isHidden())
        togglePalette(wanted);
}

void MainWindow::insertIntoSource(const QString &caption) {
    const int at = m_sourcePane->selectionStart();
    // In front of any selection, as one edit of the source: the result is that of
    // assigning the whole new text, while the user keeps the undo history and the pass
    // reconverts only the line that changed.
    m_sourcePane->setSelectionStart(at);
    m_sourcePane->setSelectedText(caption);
    m_sourcePane->setSelectionStart(at + int(caption.size()));
}

// View and editing tools

void MainWindow::connectTools() {
    connect(m_arabicPaletteAction, &QAction::triggered, this, &MainWindow::toggleArabicPalette);
    connect(m_latinPaletteAction, &QAction::triggered, this, &MainWindow::toggleLatinPalette);
    connect(m_tifinaghPaletteAction, &QAction::triggered, this, &MainWindow::toggleTifinaghPalette);
    // The button part; the arrow opens m_paletteMenu.
    connect(m_keyboardButton, &QToolButton::clicked, this,
            &MainWindow::togglePaletteOfSourceScript);

    connect(m_zoomInButton, &FlatButton::activated, this, &MainWindow::zoomIn);
    connect(m_zoomOutButton, &FlatButton::activated, this, &MainWindow::zoomOut);
    for (ScriptMemo *memo : {m_sourcePane, m_targetPane}) {
        connect(memo, &ScriptMemo::wheelTurnedUp, this, &MainWindow::zoomOnWheelUp);
        connect(memo, &ScriptMemo::wheelTurnedDown, this, &MainWindow::zoomOnWheelDown);
    }
    connect(m_wrapButton, &FlatButton::activated, this, &MainWindow::applyWrap);
    connect(m_letterSetChoice, &LetterSetChoice::chosen, this, &MainWindow::applyLetterSet);
    connect(m_markupButton, &FlatButton::activated, this, &MainWindow::applyKeepMarkup);
    connect(m_swapButton, &FlatButton::activated, this, &MainWindow::swapTexts);

    connect(m_sourcePane, &ScriptMemo::verticalScrolled, this, &MainWindow::followSourceScroll);
    connect(m_aboutLabel, &ScriptLabel::activated, this, &MainWindow::showAboutBox);
    connect(m_aboutLabel, &ScriptLabel::mouseEntered, this, &MainWindow::boldAboutLabel);
    connect(m_aboutLabel, &ScriptLabel::mouseLeft, this, &MainWindow::plainAboutLabel);
    connect(m_convertLabel, &ScriptLabel::mouseEntered, this, &MainWindow::shadeConvertLabel);
    connect(m_convertLabel, &ScriptLabel::mouseLeft, this, &MainWindow::unshadeConvertLabel);
    connect(m_upperCaseAction, &QAction::triggered, this, &MainWindow::upperCaseSelection);
    connect(m_lowerCaseAction, &QAction::triggered, this, &MainWindow::lowerCaseSelection);
}

void MainWindow::zoomIn() {
    m_paneView->zoom(+1);
}

void MainWindow::zoomOut() {
    m_paneView->zoom(-1);
}

void MainWindow::zoomOnWheelUp(QObject *, Qt::KeyboardModifiers modifiers, QPoint, bool &handled) {
    if (m_paneView->wheel(+1, modifiers))
        handled = true;
}

void MainWindow::zoomOnWheelDown(QObject *, Qt::KeyboardModifiers modifiers, QPoint,
                                 bool &handled) {
    if (m_paneView->wheel(-1, modifiers))
        handled = true;
}

void MainWindow::applyWrap() {
    m_paneView->setWrap(m_wrapButton->isOn());
    // The target still holds the conversion of the source's own lines; wrapping changes only
    // how both panes show them.
    convertText(m_sourcePane);
}

void MainWindow::applyLetterSet(engine::LetterSet letters) {
    m_letterSet = letters;
    m_latinPalette->setKeyPalette(PaletteFor(kLatinPalette, m_letterSet));
    m_arabicPalette->setKeyPalette(PaletteFor(kArabicPalette, m_letterSet));
    m_tifinaghPalette->setKeyPalette(PaletteFor(kTifinaghPalette, m_letterSet));
    m_livePass->expectScripts(m_sourceScript, m_targetScript, m_letterSet, m_keepMarkup);
    convertText(m_sourcePane);
}

void MainWindow::applyKeepMarkup() {
    m_keepMarkup = m_markupButton->isOn();
    m_markupButton->setToolTip(markupHint(m_keepMarkup));
    m_livePass->expectScripts(m_sourceScript, m_targetScript, m_letterSet, m_keepMarkup);
    convertText(m_sourcePane);
}

void MainWindow::swapTexts() {
    // The first pass runs at once, under the old scripts.
    m_sourcePane->setText(m_targetPane->text());

    // Kavro keeps its place: its buttons are shown only while down.
    const ScriptKind swapped[] = {ScriptKind::skArabic, ScriptKind::skLatin,
                                  ScriptKind::skTifinagh};
    bool targetDown[3];
    for (const ScriptKind script : swapped)
        targetDown[static_cast<int>(script)] = m_targetButtons.button(script)->isOn();
    for (const ScriptKind script : swapped)
        if (m_sourceButtons.button(script)->isOn())
            m_targetButtons.button(script)->setOn(true);
    for (const ScriptKind script : swapped)
        if (targetDown[static_cast<int>(script)])
            m_sourceButtons.button(script)->setOn(true);

    m_sourcePane->setFocus(Qt::OtherFocusReason);
    applyScriptSettings();
    convertText(m_sourcePane);
    // The source now holds another text than its file's: saving it must not overwrite that.
    m_files->panesSwapped();
}

void MainWindow::followSourceScroll(QObject *, int) {
    // The source's view itself, not the position a scroll action reports: arrow and page
    // clicks carry none, and forwarding 0 would throw the target back to its top.
    m_paneView->followSourceScroll();
}

void MainWindow::showAboutBox() {
    auto *about = findChild<AboutBox *>();
    if (!about)
        return;
    // Modeless; an open box only comes to the front. Raised and activated at once: letting
    // the events queue up meanwhile be handled here would run whatever they start (another
    // click, a pass, closing the window) in the middle of this click.
    about->show();
    about->raise();
    about->activateWindow();
}

void MainWindow::boldAboutLabel() {
    QFont font = m_aboutLabel->font();
    font.setBold(true);
    m_aboutLabel->setFont(font);
}

void MainWindow::plainAboutLabel() {
    QFont font = m_aboutLabel->font();
    font.setBold(false);
    m_aboutLabel->setFont(font);
}

void MainWindow::shadeConvertLabel() {
    m_convertLabel->setShadowColor(QColor(128, 128, 128));
}

void MainWindow::unshadeConvertLabel() {
    m_convertLabel->setShadowColor(QColor());
}

void MainWindow::upperCaseSelection() {
    ChangeCase(m_activePane, &engine::UpperText);
}

void MainWindow::lowerCaseSelection() {
    ChangeCase(m_activePane, &engine::LowerText);
}

// The conversion pass

void MainWindow::convertText(ScriptMemo *sourceMemo) {
    // Nothing reads the hidden script lists; they only get an item each.
    if (m_sourceButtons.list->currentIndex() == -1)
        m_sourceButtons.list->setCurrentIndex(0);
    if (m_targetButtons.list->currentIndex() == -1)
        m_targetButtons.list->setCurrentIndex(2);

    // Qt paints once the handler has returned, so the target repaints once per pass, and
    // only where it changed: there is no need to switch its painting off meanwhile.
    m_livePass->run(*sourceMemo, m_sourceScript, m_targetScript, m_letterSet, m_keepMarkup);
    // The target shows the lines the source shows; scrolling it down by the number of the
    // source's caret line would put another line at its top than the source has at its own.
    m_paneView->followSourceScroll();
}

} // namespace lumaret::window
