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
#include "window/report/LossReport.h"
#include "window/report/PasteSwitch.h"
#include "window/report/StatusLine.h"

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

FlatButton *ToolButton(QWidget *parent, const char *name, QRect geometry, const char *picture,
                       const QString &hint) {
    auto *button = new FlatButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(geometry);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(SvgIcon(QLatin1StringView(picture)));
    button->setToolTip(hint);
    return button;
}

FlatButton *ScriptButton(QHBoxLayout *row, const char *name, const QString &caption, int width) {
    auto *button = new FlatButton(row->parentWidget());
    button->setObjectName(QLatin1StringView(name));
    button->setText(caption);
    button->setGroupIndex(1);
    // A row always shows the script in use: a click on the pressed button keeps it down.
    button->setAllowAllUp(false);
    // Never narrower than its caption, which is longer in some languages.
    button->setMinimumSize(std::max(width, button->sizeHint().width()), 22);
    row->addWidget(button);
    return button;
}

QComboBox *ScriptList(QWidget *parent, const char *name) {
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1StringView(name));
    for (const ScriptKind script :
         {ScriptKind::skArabic, ScriptKind::skLatin, ScriptKind::skTifinagh, ScriptKind::skKavro})
        list->addItem(ScriptName(script));
    list->setCurrentIndex(-1);
    list->setFixedWidth(100);
    list->hide();
    return list;
}

ScriptMemo *Pane(QWidget *host, const char *name) {
    auto *memo = new ScriptMemo(host);
    memo->setObjectName(QLatin1StringView(name));
    memo->setFrameShape(QFrame::NoFrame);
    memo->setWordWrap(false);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(PaneFont());
    return memo;
}

// Replaces the selection of memo by its upper- or lower-case form; no selection, no change.
void ChangeCase(ScriptMemo *memo, std::u16string (*change)(std::u16string_view)) {
    if (!memo)
        return;
    const QString selected = memo->selectedText();
    if (selected.isEmpty())
        return;
    memo->setSelectedText(ToQString(change(Utf16(selected))));
}

QString LettersHint(engine::LetterSet letters) {
    return letters == engine::LetterSet::Extended
               ? QCoreApplication::translate(
                     "MainWindow", "Extended letters: on. Today's standard spelling, with %1; "
                                   "web and mail addresses stay as they are. Click for the "
                                   "classic letters.")
                     .arg(QStringLiteral("\u1E5B \u2D55, \u010D \u2D5E, \u01E7 \u2D35, v \u2D60"))
               : QCoreApplication::translate(
                     "MainWindow", "Extended letters: off. The classic letter tables, for texts "
                                   "made with them. Click for today's standard spelling.");
}

QString MarkupHint(bool keep) {
    return keep ? QCoreApplication::translate(
                      "MainWindow", "Keep markup: on. Placeholders such as %s and {0}, tags, "
                                    "entities, escapes and addresses stay as they are; only the "
                                    "text around them converts. Click to convert everything.")
                : QCoreApplication::translate(
                      "MainWindow", "Keep markup: off. Everything converts. Click to keep "
                                    "placeholders, tags, entities, escapes and addresses as "
                                    "they are.");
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

constexpr ScriptKind kScripts[] = {ScriptKind::skArabic, ScriptKind::skLatin,
                                   ScriptKind::skTifinagh, ScriptKind::skKavro};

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
                       [this] { return m_sourceScript; }, [this] { return m_targetScript; }});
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
    m_lossReport.reset();
    m_livePass.reset();
}

void MainWindow::buildMenus() {
    // The Edit menu exists but is never shown, so the bar stays empty and hidden.
    m_editMenuBar = new QMenuBar(this);
    m_editMenuBar->setObjectName(QStringLiteral("editMenuBar"));
    m_editMenu = m_editMenuBar->addMenu(QCoreApplication::translate("MainWindow", "Edit"));
    m_editMenu->setObjectName(QStringLiteral("editMenu"));
    m_editMenu->menuAction()->setVisible(false);
    m_caseMenu = m_editMenu->addMenu(QCoreApplication::translate("MainWindow", "Case Tools"));
    m_caseMenu->setObjectName(QStringLiteral("caseMenu"));
    m_upperCaseAction =
        m_caseMenu->addAction(QCoreApplication::translate("MainWindow", "UPPERCASE"));
    m_upperCaseAction->setObjectName(QStringLiteral("upperCaseAction"));
    m_lowerCaseAction =
        m_caseMenu->addAction(QCoreApplication::translate("MainWindow", "lowercase"));
    m_lowerCaseAction->setObjectName(QStringLiteral("lowerCaseAction"));
    m_editMenuBar->hide();

    m_paletteMenu = new QMenu(this);
    m_paletteMenu->setObjectName(QStringLiteral("paletteMenu"));
    m_arabicPaletteAction = m_paletteMenu->addAction(ScriptName(ScriptKind::skArabic));
    m_arabicPaletteAction->setObjectName(QStringLiteral("arabicPaletteAction"));
    m_latinPaletteAction = m_paletteMenu->addAction(ScriptName(ScriptKind::skLatin));
    m_latinPaletteAction->setObjectName(QStringLiteral("latinPaletteAction"));
    m_tifinaghPaletteAction = m_paletteMenu->addAction(ScriptName(ScriptKind::skTifinagh));
    m_tifinaghPaletteAction->setObjectName(QStringLiteral("tifinaghPaletteAction"));
}

void MainWindow::buildToolRow() {
    m_toolRow = new QWidget(this);
    m_toolRow->setObjectName(QStringLiteral("toolRow"));
    m_toolRow->setFixedHeight(29);

    // The buttons keep their places; only the swap button moves, with the splitter.
    m_zoomInButton = ToolButton(m_toolRow, "zoomInButton", {39, 5, 18, 22}, pictures::kZoomIn,
                                QCoreApplication::translate("MainWindow", "Zoom in"));
    m_zoomOutButton = ToolButton(m_toolRow, "zoomOutButton", {57, 5, 18, 22}, pictures::kZoomOut,
                                 QCoreApplication::translate("MainWindow", "Zoom out"));
    m_wrapButton = ToolButton(m_toolRow, "wrapButton", {94, 5, 23, 22}, pictures::kWrap,
                              QCoreApplication::translate("MainWindow", "Text Wrap"));
    m_wrapButton->setGroupIndex(1);
    m_wrapButton->setAllowAllUp(true);
    m_swapButton = ToolButton(m_toolRow, "swapButton", {343, 5, 33, 22}, pictures::kSwap,
                              QCoreApplication::translate("MainWindow", "Swap text"));
    // A toggle like the wrap button; down, the conversion uses the extended letter set.
    m_lettersButton = new FlatButton(m_toolRow);
    m_lettersButton->setObjectName(QStringLiteral("lettersButton"));
    m_lettersButton->setGeometry(120, 5, 30, 22);
    m_lettersButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_lettersButton->setText(QStringLiteral("\u1E5B\u2D55"));
    m_lettersButton->setGroupIndex(2);
    m_lettersButton->setAllowAllUp(true);
    m_lettersButton->setToolTip(LettersHint(m_letterSet));
    // Beside it, a toggle too; down, markup is copied and the text around it converts.
    m_markupButton = new FlatButton(m_toolRow);
    m_markupButton->setObjectName(QStringLiteral("markupButton"));
    m_markupButton->setGeometry(152, 5, 30, 22);
    m_markupButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_markupButton->setText(QStringLiteral("</>"));
    m_markupButton->setGroupIndex(3);
    m_markupButton->setAllowAllUp(true);
    m_markupButton->setToolTip(MarkupHint(m_keepMarkup));

    m_convertLabel = new ScriptLabel(m_toolRow);
    m_convertLabel->setObjectName(QStringLiteral("convertLabel"));
    m_convertLabel->setGeometry(144, 4, 57, 20);
    m_convertLabel->setCaption(QCoreApplication::translate("MainWindow", "Convert"));
    m_convertLabel->hide();
    connect(m_convertLabel, &ScriptLabel::activated, this, &MainWindow::reconvert);

    m_aboutLabel = new ScriptLabel(m_toolRow);
    m_aboutLabel->setObjectName(QStringLiteral("aboutLabel"));
    m_aboutLabel->setCaption(QCoreApplication::translate("MainWindow", "About ..."));
    m_aboutLabel->setVerticalCenter(true);
    // As laid out, or as wide as the caption needs in the interface's language, in bold
    // as under the pointer.
    QFont bold = m_aboutLabel->font();
    bold.setBold(true);
    m_aboutLabel->setFixedWidth(
        std::max(57, QFontMetrics(bold).horizontalAdvance(m_aboutLabel->caption()) + 8));
    m_aboutLabel->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(m_toolRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_aboutLabel);
}

void MainWindow::buildPanes() {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(3);
    m_splitter->setChildrenCollapsible(false);

    buildPaneColumn(m_sourceButtons, m_sourcePane, 17, 69);
    m_sourceButtons.button(ScriptKind::skArabic)->setOn(true);
    m_sourcePane->setRightToLeft(true);
    buildPaneColumn(m_targetButtons, m_targetPane, 12, 66);
    m_targetButtons.button(ScriptKind::skTifinagh)->setOn(true);
    m_targetPane->setRightToLeft(false);

    // The source pane keeps its width when the window is resized; the target takes the rest.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    for (const ScriptKind script : kScripts) {
        connect(m_sourceButtons.button(script), &FlatButton::activated, this,
                [this, script] { chooseSourceScript(script); });
        connect(m_targetButtons.button(script), &FlatButton::activated, this,
                [this, script] { chooseTargetScript(script); });
    }
    connect(m_sourceButtons.list, &QComboBox::activated, this, [this] {
        reconvert();
        m_sourcePane->setFocus(Qt::OtherFocusReason);
    });
    connect(m_targetButtons.list, &QComboBox::activated, this, &MainWindow::reconvert);
    connect(m_splitter, &QSplitter::splitterMoved, this, &MainWindow::followSplitter);

    connect(m_sourcePane, &ScriptMemo::changed, this, &MainWindow::reconvert);
    connect(m_sourcePane, &ScriptMemo::entered, this, &MainWindow::followPaneFocus);
    connect(m_targetPane, &ScriptMemo::entered, this, &MainWindow::followPaneFocus);
    m_sourcePane->installEventFilter(this);
}

QWidget *MainWindow::buildPaneColumn(ScriptButtonRow &buttons, ScriptMemo *&pane, int rowInset,
                                     int kavroWidth) {
    const bool source = &buttons == &m_sourceButtons;
    auto *column = new QWidget(m_splitter);
    column->setObjectName(source ? QStringLiteral("sourceColumn") : QStringLiteral("targetColumn"));
    column->setMinimumWidth(200);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buttons.row = new QWidget(column);
    buttons.row->setObjectName(source ? QStringLiteral("sourceButtonRow")
                                      : QStringLiteral("targetButtonRow"));
    buttons.row->setFixedHeight(32);
    auto *row = new QHBoxLayout(buttons.row);
    row->setContentsMargins(rowInset, 4, 4, 6);
    row->setSpacing(6);
    layout->addWidget(buttons.row);

    const char *const names[2][4] = {
        {"sourceArabicButton", "sourceLatinButton", "sourceTifinaghButton", "sourceKavroButton"},
        {"targetArabicButton", "targetLatinButton", "targetTifinaghButton", "targetKavroButton"}};
    for (const ScriptKind script : kScripts) {
        const auto at = static_cast<std::size_t>(script);
        buttons.buttons[at] = ScriptButton(row, names[source ? 0 : 1][at], ScriptName(script),
                                           script == ScriptKind::skKavro ? kavroWidth : 40);
    }
    buttons.button(ScriptKind::skKavro)->hide();
    buttons.list = ScriptList(buttons.row, source ? "sourceScriptList" : "targetScriptList");
    row->addWidget(buttons.list);
    row->addStretch(1);

    pane = Pane(column, source ? "sourcePane" : "targetPane");
    layout->addWidget(pane);
    return column;
}

void MainWindow::buildBottomRow() {
    const auto palette = [this](const KeyPalette &keys) {
        auto *panel = new CharacterPalette(keys, this);
        panel->hide();
        connect(panel, &CharacterPalette::characterChosen, this, &MainWindow::insertIntoSource);
        return panel;
    };
    m_latinPalette = palette(kLatinPalette);
    m_arabicPalette = palette(kArabicPalette);
    m_tifinaghPalette = palette(kTifinaghPalette);

    m_bottomRow = new QWidget(this);
    m_bottomRow->setObjectName(QStringLiteral("bottomRow"));
    m_bottomRow->setFixedHeight(26);
    m_keyboardBar = new QToolBar(m_bottomRow);
    m_keyboardBar->setObjectName(QStringLiteral("keyboardBar"));
    m_keyboardBar->setIconSize(QSize(16, 16));
    m_keyboardBar->setMovable(false);
    m_keyboardBar->setFixedWidth(57);
    m_keyboardButton = new FlatButton(m_keyboardBar); // flat, with the speed buttons' focus frame
    m_keyboardButton->setObjectName(QStringLiteral("keyboardButton"));
    m_keyboardButton->setIcon(SvgIcon(QLatin1StringView(pictures::kKeyboard)));
    m_keyboardButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_keyboardButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_keyboardButton->setMenu(m_paletteMenu);
    m_keyboardBar->addWidget(m_keyboardButton);
    auto *row = new QHBoxLayout(m_bottomRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_keyboardBar);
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
        prepareFirstShow();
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

void MainWindow::prepareFirstShow() {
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
    m_lettersButton->setOn(settings.letterSet == engine::LetterSet::Extended);
    applyLetterSet();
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
    const int highest = rowWidth - m_toolRow->layout()->minimumSize().width() - width - 2;
    const int left = std::clamp(splLeft + m_swapOffset, lowest, std::max(lowest, highest));
    m_swapButton->move(logical(left, width), m_swapButton->y());
}

void MainWindow::buildStatus() {
    m_lossReport = std::make_unique<LossReport>(*m_livePass, *m_sourcePane, *m_targetPane);
    m_statusLine = new StatusLine(*m_lossReport, this);
    m_pasteSwitch = std::make_unique<PasteSwitch>(
        *m_sourcePane, [this] { return m_sourceScript; },
        [this](ScriptKind script) { chooseSourceScript(script); });
    connect(m_pasteSwitch.get(), &PasteSwitch::switched, m_statusLine, &StatusLine::showSwitch);
    connect(m_pasteSwitch.get(), &PasteSwitch::emptied, m_statusLine, &StatusLine::hideSwitch);
    connect(m_statusLine, &StatusLine::undoSwitch, m_pasteSwitch.get(), &PasteSwitch::undo);
}

// Scripts

void MainWindow::applyScriptSettings() {
    m_sourceScript = ScriptFromButtons(m_sourceButtons, m_sourceScript);
    m_targetScript = ScriptFromButtons(m_targetButtons, m_targetScript);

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

void MainWindow::togglePaletteOfSourceScript() {
    switch (m_sourceScript) {
    case ScriptKind::skArabic:
        toggleArabicPalette();
        break;
    case ScriptKind::skLatin:
        toggleLatinPalette();
        break;
    case ScriptKind::skTifinagh:
    case ScriptKind::skKavro:
        toggleTifinaghPalette();
        break;
    }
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
    connect(m_lettersButton, &FlatButton::activated, this, &MainWindow::applyLetterSet);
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

void MainWindow::applyLetterSet() {
    m_letterSet =
        m_lettersButton->isOn() ? engine::LetterSet::Extended : engine::LetterSet::Classic;
    m_lettersButton->setToolTip(LettersHint(m_letterSet));
    m_latinPalette->setKeyPalette(PaletteFor(kLatinPalette, m_letterSet));
    m_arabicPalette->setKeyPalette(PaletteFor(kArabicPalette, m_letterSet));
    m_tifinaghPalette->setKeyPalette(PaletteFor(kTifinaghPalette, m_letterSet));
    m_livePass->expectScripts(m_sourceScript, m_targetScript, m_letterSet, m_keepMarkup);
    convertText(m_sourcePane);
}

void MainWindow::applyKeepMarkup() {
    m_keepMarkup = m_markupButton->isOn();
    m_markupButton->setToolTip(MarkupHint(m_keepMarkup));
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
