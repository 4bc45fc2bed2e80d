// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window builds its rows of controls, its menus and the parts under the panes.
#include "window/app/MainWindow.h"

#include "controls/ScriptLabel.h"
#include "controls/ScriptMemo.h"
#include "window/input/CharacterPalette.h"
#include "window/input/LetterSetChoice.h"
#include "window/look/FlatButton.h"
#include "window/look/ScriptNames.h"
#include "window/look/icons/Pictures.h"
#include "window/panes/ScriptSettings.h"
#include "window/report/LossReport.h"
#include "window/report/PasteSwitch.h"
#include "window/report/StatusLine.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace lumaret::window {

using controls::ScriptLabel;
using controls::ScriptMemo;
using engine::ScriptKind;

namespace {

constexpr ScriptKind kScripts[] = {ScriptKind::skArabic, ScriptKind::skLatin,
                                   ScriptKind::skTifinagh, ScriptKind::skKavro};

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

} // namespace

QString MainWindow::markupHint(bool keep) {
    return keep ? QCoreApplication::translate(
                      "MainWindow", "Keep markup: on. Placeholders such as %s and {0}, tags, "
                                    "entities, escapes and addresses stay as they are; only the "
                                    "text around them converts. Click to convert everything.")
                : QCoreApplication::translate(
                      "MainWindow", "Keep markup: off. Everything converts. Click to keep "
                                    "placeholders, tags, entities, escapes and addresses as "
                                    "they are.");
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
    // Down, the conversion uses the extended or the Kabyle letter set, which its menu offers.
    m_lettersButton = new FlatButton(m_toolRow);
    m_lettersButton->setObjectName(QStringLiteral("lettersButton"));
    m_lettersButton->setGeometry(120, 5, 40, 22);
    m_lettersButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_letterSetChoice = new LetterSetChoice(m_lettersButton, this);
    // Beside it, a toggle too; down, markup is copied and the text around it converts.
    m_markupButton = new FlatButton(m_toolRow);
    m_markupButton->setObjectName(QStringLiteral("markupButton"));
    m_markupButton->setGeometry(162, 5, 30, 22);
    m_markupButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_markupButton->setText(QStringLiteral("</>"));
    m_markupButton->setGroupIndex(3);
    m_markupButton->setAllowAllUp(true);
    m_markupButton->setToolTip(markupHint(m_keepMarkup));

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

} // namespace lumaret::window
