// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/MainWindow.h"

#include "window/about/AboutBox.h"
#include "window/input/AccessibleNames.h"
#include "window/input/CharacterPalette.h"
#include "window/input/KeyboardAccess.h"
#include "window/look/MirroredRow.h"
#include "window/look/ScriptNames.h"
#include "window/look/ThemeColours.h"
#include "window/look/icons/Pictures.h"
#include "window/panes/ScriptSettings.h"
#include "window/panes/Utf16.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace lumaret::window {

using controls::TAbjLabel;
using controls::TAbjMemo;
using engine::ScriptKind;

namespace {

TSpeedButton *ToolButton(QWidget *parent, const char *name, QRect geometry, const char *picture,
                         const QString &hint) {
    auto *button = new TSpeedButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(geometry);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(SvgIcon(QLatin1StringView(picture)));
    button->setToolTip(hint);
    return button;
}

TSpeedButton *ScriptButton(QHBoxLayout *row, const char *name, const QString &caption, int width) {
    auto *button = new TSpeedButton(row->parentWidget());
    button->setObjectName(QLatin1StringView(name));
    button->setText(caption);
    button->SetGroupIndex(1);
    // A row always shows the script in use: a click on the pressed button keeps it down.
    button->SetAllowAllUp(false);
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

TAbjMemo *Pane(QWidget *host, const char *name, int tag) {
    auto *memo = new TAbjMemo(host);
    memo->setObjectName(QLatin1StringView(name));
    memo->setProperty("Tag", tag);
    memo->setFrameShape(QFrame::NoFrame);
    memo->SetWordWrap(false);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(PaneFont());
    return memo;
}

// Replaces the selection of memo by its upper- or lower-case form; no selection, no change.
void ChangeCase(TAbjMemo *memo, std::u16string (*change)(std::u16string_view)) {
    if (!memo)
        return;
    const QString selected = memo->SelText();
    if (selected.isEmpty())
        return;
    memo->SetSelText(ToQString(change(Utf16(selected))));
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

// The first of the four buttons that is down names the script; none down keeps it.
ScriptKind ScriptFromButtons(std::initializer_list<const TSpeedButton *> buttons,
                             ScriptKind current) {
    int script = 0;
    for (const TSpeedButton *button : buttons) {
        if (button->Down())
            return static_cast<ScriptKind>(script);
        ++script;
    }
    return current;
}

} // namespace

Tfrm_Tifinagh_Convert::Tfrm_Tifinagh_Convert(keyboard::KeyboardBackend *keyboardBackend,
                                             QWidget *parent)
    : QWidget(parent) {
    InstallFontSubstitutions();
    setObjectName(QStringLiteral("frm_Tifinagh_Convert"));
    setWindowTitle(QStringLiteral("Lumaret"));
    setWindowIcon(SvgIcon(QLatin1StringView(pictures::kProgram)));
    setFont(WindowFont());

    FKeyboardLayout1 = keyboardBackend ? new keyboard::TKeyboardLayout(*keyboardBackend, this)
                                       : new keyboard::TKeyboardLayout(this);
    FKeyboardLayout1->setObjectName(QStringLiteral("KeyboardLayout1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenus();
    layout->setMenuBar(FMainMenu1);
    BuildToolRow();
    BuildPanes();
    FLivePass = std::make_unique<LivePass>(*FtxtSource, *FtxtTarget1);
    FCounterpart = std::make_unique<CounterpartHighlight>(*FtxtSource, *FtxtTarget1, *FLivePass);
    FPaneView = std::make_unique<PaneView>(*FtxtSource, *FtxtTarget1);
    BuildBottom();
    BuildStatus();
    // Before anything switches: it remembers the layout the user has now.
    FInputLanguage = std::make_unique<InputLanguage>(
        keyboardBackend ? *keyboardBackend : keyboard::DefaultKeyboardBackend(), FToolButton1);
    layout->addWidget(Fpnl_Top);
    layout->addWidget(Fspl, 1);
    layout->addWidget(FStatusLine);
    layout->addWidget(Fpnl_Latin_Char);
    layout->addWidget(Fpnl_Arabic_Char);
    layout->addWidget(Fpnl_Tamz_Char);
    layout->addWidget(FPanel4);

    // The source pane takes the focus first when the window is activated.
    setTabOrder(FtxtSource, FtxtTarget1);
    resize(727, 432);
    const int sourceWidth = 345;
    const int targetWidth = 727 - sourceWidth - Fspl->handleWidth();
    Fspl->setSizes({sourceWidth, targetWidth});
    FPaneShare = new PaneShare(*Fspl, sourceWidth, targetWidth);
    FSwapOffset = 343 - 345; // as laid out: the button at 343, the splitter right of 345

    ConnectTools();
    FFiles = std::make_unique<DocumentFiles>(*this);
    new KeyboardAccess(*this);
    new ThemeColours(*this); // the rows', the splitter's and the labels' colours
    // The swap button too, at first; from the first resize on it follows the splitter.
    new MirroredRow(*Fpnl_Top);
    NameControls(*this);
    FInputLanguage->SetKeyboardButtonTip(FToolButton1->toolTip());
}

Tfrm_Tifinagh_Convert::~Tfrm_Tifinagh_Convert() {
    // The panes are taken down after this part of the window: what they report meanwhile
    // (a focus lost, a view scrolled) must not reach its handlers.
    // The live pass, which follows their documents, goes before them with this part.
    for (TAbjMemo *memo : {FtxtSource, FtxtTarget1})
        memo->disconnect(this);
}

void Tfrm_Tifinagh_Convert::BuildMenus() {
    // The Edit menu exists but is never shown, so the bar stays empty and hidden.
    FMainMenu1 = new QMenuBar(this);
    FMainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Fmnu_Edit = FMainMenu1->addMenu(QCoreApplication::translate("MainWindow", "Edit"));
    Fmnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
    Fmnu_Edit->menuAction()->setVisible(false);
    FCaseTools1 = Fmnu_Edit->addMenu(QCoreApplication::translate("MainWindow", "Case Tools"));
    FCaseTools1->setObjectName(QStringLiteral("CaseTools1"));
    FMNU_uPPERCASE = FCaseTools1->addAction(QCoreApplication::translate("MainWindow", "UPPERCASE"));
    FMNU_uPPERCASE->setObjectName(QStringLiteral("MNU_uPPERCASE"));
    Fmnu_Lowercase = FCaseTools1->addAction(QCoreApplication::translate("MainWindow", "lowercase"));
    Fmnu_Lowercase->setObjectName(QStringLiteral("mnu_Lowercase"));
    FMainMenu1->hide();

    Fpop_Keypoard = new QMenu(this);
    Fpop_Keypoard->setObjectName(QStringLiteral("pop_Keypoard"));
    Fmnu_Kb_Arabic = Fpop_Keypoard->addAction(ScriptName(ScriptKind::skArabic));
    Fmnu_Kb_Arabic->setObjectName(QStringLiteral("mnu_Kb_Arabic"));
    Fmnu_Kb_Latin = Fpop_Keypoard->addAction(ScriptName(ScriptKind::skLatin));
    Fmnu_Kb_Latin->setObjectName(QStringLiteral("mnu_Kb_Latin"));
    Fmnu_Kb_Tifinagh = Fpop_Keypoard->addAction(ScriptName(ScriptKind::skTifinagh));
    Fmnu_Kb_Tifinagh->setObjectName(QStringLiteral("mnu_Kb_Tifinagh"));
}

void Tfrm_Tifinagh_Convert::BuildToolRow() {
    Fpnl_Top = new QWidget(this);
    Fpnl_Top->setObjectName(QStringLiteral("pnl_Top"));
    Fpnl_Top->setFixedHeight(29);

    // The buttons keep their places; only the swap button moves, with the splitter.
    Fbt_Zoom_In = ToolButton(Fpnl_Top, "bt_Zoom_In", {39, 5, 18, 22}, pictures::kZoomIn,
                             QCoreApplication::translate("MainWindow", "Zoom in"));
    Fbt_zoom_Out = ToolButton(Fpnl_Top, "bt_zoom_Out", {57, 5, 18, 22}, pictures::kZoomOut,
                              QCoreApplication::translate("MainWindow", "Zoom out"));
    Fbt_Wrap_Text = ToolButton(Fpnl_Top, "bt_Wrap_Text", {94, 5, 23, 22}, pictures::kWrap,
                               QCoreApplication::translate("MainWindow", "Text Wrap"));
    Fbt_Wrap_Text->SetGroupIndex(1);
    Fbt_Wrap_Text->SetAllowAllUp(true);
    FbtSwap_Text = ToolButton(Fpnl_Top, "btSwap_Text", {343, 5, 33, 22}, pictures::kSwap,
                              QCoreApplication::translate("MainWindow", "Swap text"));
    // A toggle like the wrap button; down, the conversion uses the extended letter set.
    Fbt_Extended_Letters = new TSpeedButton(Fpnl_Top);
    Fbt_Extended_Letters->setObjectName(QStringLiteral("bt_Extended_Letters"));
    Fbt_Extended_Letters->setGeometry(120, 5, 30, 22);
    Fbt_Extended_Letters->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Fbt_Extended_Letters->setText(QStringLiteral("\u1E5B\u2D55"));
    Fbt_Extended_Letters->SetGroupIndex(2);
    Fbt_Extended_Letters->SetAllowAllUp(true);
    Fbt_Extended_Letters->setToolTip(LettersHint(FLetterSet));

    Flbl_Convert = new TAbjLabel(Fpnl_Top);
    Flbl_Convert->setObjectName(QStringLiteral("lbl_Convert"));
    Flbl_Convert->setGeometry(144, 4, 57, 20);
    Flbl_Convert->SetCaption(QCoreApplication::translate("MainWindow", "Convert"));
    Flbl_Convert->hide();
    connect(Flbl_Convert, &TAbjLabel::OnClick, this, &Tfrm_Tifinagh_Convert::lbl_ConvertClick);

    Flbl_About = new TAbjLabel(Fpnl_Top);
    Flbl_About->setObjectName(QStringLiteral("lbl_About"));
    Flbl_About->SetCaption(QCoreApplication::translate("MainWindow", "About ..."));
    Flbl_About->SetVericalCenter(true);
    // As laid out, or as wide as the caption needs in the interface's language, in bold
    // as under the pointer.
    QFont bold = Flbl_About->font();
    bold.setBold(true);
    Flbl_About->setFixedWidth(
        std::max(57, QFontMetrics(bold).horizontalAdvance(Flbl_About->Caption()) + 8));
    Flbl_About->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(Fpnl_Top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(Flbl_About);
}

void Tfrm_Tifinagh_Convert::BuildPanes() {
    Fspl = new QSplitter(Qt::Horizontal, this);
    Fspl->setObjectName(QStringLiteral("spl"));
    Fspl->setHandleWidth(3);
    Fspl->setChildrenCollapsible(false);

    const auto host = [this](const char *hostName, const char *rowName, int left,
                             QWidget *&rowOut) {
        auto *panel = new QWidget(Fspl);
        panel->setObjectName(QLatin1StringView(hostName));
        panel->setMinimumWidth(200);
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        rowOut = new QWidget(panel);
        rowOut->setObjectName(QLatin1StringView(rowName));
        rowOut->setFixedHeight(32);
        auto *row = new QHBoxLayout(rowOut);
        row->setContentsMargins(left, 4, 4, 6);
        row->setSpacing(6);
        column->addWidget(rowOut);
        return panel;
    };

    Fpnl_Source_Host = host("pnl_Source_Host", "Panel2", 17, FPanel2);
    auto *sourceRow = static_cast<QHBoxLayout *>(FPanel2->layout());
    Fbt_Source_Arabic =
        ScriptButton(sourceRow, "bt_Source_Arabic", ScriptName(ScriptKind::skArabic), 40);
    Fbt_Source_Latin =
        ScriptButton(sourceRow, "bt_Source_Latin", ScriptName(ScriptKind::skLatin), 40);
    Fbt_Source_Tifinagh =
        ScriptButton(sourceRow, "bt_Source_Tifinagh", ScriptName(ScriptKind::skTifinagh), 40);
    Fbt_Source_Kavro =
        ScriptButton(sourceRow, "bt_Source_Kavro", ScriptName(ScriptKind::skKavro), 69);
    Fbt_Source_Kavro->hide();
    Fcmb_Source = ScriptList(FPanel2, "cmb_Source");
    sourceRow->addWidget(Fcmb_Source);
    sourceRow->addStretch(1);
    Fbt_Source_Arabic->SetDown(true);
    FtxtSource = Pane(Fpnl_Source_Host, "txtSource", 0);
    FtxtSource->SetRightToLeft(true);
    Fpnl_Source_Host->layout()->addWidget(FtxtSource);

    Fpnl_Tifinagh_Host = host("pnl_Tifinagh_Host", "Panel3", 12, FPanel3);
    auto *targetRow = static_cast<QHBoxLayout *>(FPanel3->layout());
    Fbt_Target_Arabic =
        ScriptButton(targetRow, "bt_Target_Arabic", ScriptName(ScriptKind::skArabic), 40);
    Fbt_Target_Latin =
        ScriptButton(targetRow, "bt_Target_Latin", ScriptName(ScriptKind::skLatin), 40);
    Fbt_Target_Tifinagh =
        ScriptButton(targetRow, "bt_Target_Tifinagh", ScriptName(ScriptKind::skTifinagh), 40);
    Fbt_Target_Kavro =
        ScriptButton(targetRow, "bt_Target_Kavro", ScriptName(ScriptKind::skKavro), 66);
    Fbt_Target_Kavro->hide();
    Fcmb_Target1 = ScriptList(FPanel3, "cmb_Target1");
    targetRow->addWidget(Fcmb_Target1);
    targetRow->addStretch(1);
    Fbt_Target_Tifinagh->SetDown(true);
    FtxtTarget1 = Pane(Fpnl_Tifinagh_Host, "txtTarget1", 1);
    FtxtTarget1->SetRightToLeft(false);
    Fpnl_Tifinagh_Host->layout()->addWidget(FtxtTarget1);

    // The source pane keeps its width when the window is resized; the target takes the rest.
    Fspl->setStretchFactor(0, 0);
    Fspl->setStretchFactor(1, 1);

    for (TSpeedButton *button :
         {Fbt_Source_Arabic, Fbt_Source_Latin, Fbt_Source_Tifinagh, Fbt_Source_Kavro})
        connect(button, &TSpeedButton::OnClick, this,
                &Tfrm_Tifinagh_Convert::bt_Source_ArabicClick);
    for (TSpeedButton *button :
         {Fbt_Target_Arabic, Fbt_Target_Latin, Fbt_Target_Tifinagh, Fbt_Target_Kavro})
        connect(button, &TSpeedButton::OnClick, this,
                &Tfrm_Tifinagh_Convert::bt_Target_ArabicClick);
    connect(Fcmb_Source, &QComboBox::activated, this, &Tfrm_Tifinagh_Convert::cmb_SourceClick);
    connect(Fcmb_Target1, &QComboBox::activated, this, &Tfrm_Tifinagh_Convert::cmb_Target1Click);
    connect(Fspl, &QSplitter::splitterMoved, this, &Tfrm_Tifinagh_Convert::splMoved);

    connect(FtxtSource, &TAbjMemo::OnChange, this, &Tfrm_Tifinagh_Convert::txtSourceChange);
    connect(FtxtSource, &TAbjMemo::OnEnter, this, &Tfrm_Tifinagh_Convert::txtTarget1Enter);
    connect(FtxtTarget1, &TAbjMemo::OnEnter, this, &Tfrm_Tifinagh_Convert::txtTarget1Enter);
    FtxtSource->installEventFilter(this);
}

void Tfrm_Tifinagh_Convert::BuildBottom() {
    const auto palette = [this](const TPalette &keys) {
        auto *panel = new CharacterPalette(keys, this);
        panel->hide();
        connect(panel, &CharacterPalette::CharacterChosen, this,
                &Tfrm_Tifinagh_Convert::InsertIntoSource);
        return panel;
    };
    Fpnl_Latin_Char = palette(kLatinPalette);
    Fpnl_Arabic_Char = palette(kArabicPalette);
    Fpnl_Tamz_Char = palette(kTifinaghPalette);

    FPanel4 = new QWidget(this);
    FPanel4->setObjectName(QStringLiteral("Panel4"));
    FPanel4->setFixedHeight(26);
    FToolBar1 = new QToolBar(FPanel4);
    FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar1->setIconSize(QSize(16, 16));
    FToolBar1->setMovable(false);
    FToolBar1->setFixedWidth(57);
    FToolButton1 = new TSpeedButton(FToolBar1); // flat, with the speed buttons' focus frame
    FToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    FToolButton1->setIcon(SvgIcon(QLatin1StringView(pictures::kKeyboard)));
    FToolButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FToolButton1->setPopupMode(QToolButton::MenuButtonPopup);
    FToolButton1->setMenu(Fpop_Keypoard);
    FToolBar1->addWidget(FToolButton1);
    auto *row = new QHBoxLayout(FPanel4);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(FToolBar1);
}

// Window events

void Tfrm_Tifinagh_Convert::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) // not when the window comes back from the task bar
        FormShow();
}

void Tfrm_Tifinagh_Convert::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event); // the layout has already given the panes their new sizes
    FormResize();
}

bool Tfrm_Tifinagh_Convert::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FtxtSource && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        int key = keyEvent->key();
        txtSourceKeyDown(FtxtSource, key, keyEvent->modifiers());
    }
    return QWidget::eventFilter(watched, event); // the memo still gets every key
}

void Tfrm_Tifinagh_Convert::FormShow() {
    FActiveMemo = FtxtSource;
    Fcmb_Source->setCurrentIndex(0);
    Fcmb_Target1->setCurrentIndex(2);
    ApplyScriptSettings();
}

void Tfrm_Tifinagh_Convert::FormResize() {
    // The panes keep the share the user gave them, and the swap button stays by the splitter.
    // The first resize comes while the window is being shown, before the splitter has placed
    // its handle: the layout's geometry stands then.
    if (!Fspl->isVisible())
        return;
    FPaneShare->Restore();
    PlaceSwapButton();
}

void Tfrm_Tifinagh_Convert::splMoved() {
    FSwapOffset = -FbtSwap_Text->width() / 2;
    PlaceSwapButton();
}

void Tfrm_Tifinagh_Convert::PlaceSwapButton() {
    // Beside the splitter, but always in view: after the other tools and before the file
    // commands and "About ...", however narrow the window. Reckoned in the reading direction
    // of the interface, from the right edge under a right-to-left one.
    const bool mirrored = isRightToLeft();
    const int rowWidth = Fpnl_Top->width();
    const int width = FbtSwap_Text->width();
    const auto logical = [&](int left, int w) { return mirrored ? rowWidth - left - w : left; };
    QWidget *handle = Fspl->handle(1);
    const int splLeft =
        logical(handle->mapTo(this, QPoint(0, 0)).x() - Fpnl_Top->x(), handle->width());
    // The letter-set button is the last of the tools at the row's start.
    const QRect tools = Fbt_Extended_Letters->geometry();
    const int lowest = logical(tools.x(), tools.width()) + tools.width() + 6;
    // The row's layout holds what stands at its end, the file commands and "About ...", and
    // may not have placed them yet: its least width is theirs.
    const int highest = rowWidth - Fpnl_Top->layout()->minimumSize().width() - width - 2;
    const int left = std::clamp(splLeft + FSwapOffset, lowest, std::max(lowest, highest));
    FbtSwap_Text->move(logical(left, width), FbtSwap_Text->y());
}

void Tfrm_Tifinagh_Convert::BuildStatus() {
    FLossReport = std::make_unique<LossReport>(*FLivePass, *FtxtSource, *FtxtTarget1);
    FStatusLine = new StatusLine(*FLossReport, this);
    FPasteSwitch = std::make_unique<PasteSwitch>(
        *FtxtSource, [this] { return FSourceScript; },
        [this](ScriptKind script) { SwitchSourceScript(script); });
    connect(FPasteSwitch.get(), &PasteSwitch::Switched, FStatusLine, &StatusLine::ShowSwitch);
    connect(FPasteSwitch.get(), &PasteSwitch::Emptied, FStatusLine, &StatusLine::HideSwitch);
    connect(FStatusLine, &StatusLine::UndoSwitch, FPasteSwitch.get(), &PasteSwitch::Undo);
}

// Scripts

void Tfrm_Tifinagh_Convert::SwitchSourceScript(ScriptKind script) {
    TSpeedButton *const buttons[] = {Fbt_Source_Arabic, Fbt_Source_Latin, Fbt_Source_Tifinagh,
                                     Fbt_Source_Kavro};
    buttons[static_cast<int>(script)]->SetDown(true);
    bt_Source_ArabicClick(nullptr);
}

void Tfrm_Tifinagh_Convert::ApplyScriptSettings() {
    FSourceScript = ScriptFromButtons(
        {Fbt_Source_Arabic, Fbt_Source_Latin, Fbt_Source_Tifinagh, Fbt_Source_Kavro},
        FSourceScript);
    FTargetScript = ScriptFromButtons(
        {Fbt_Target_Arabic, Fbt_Target_Latin, Fbt_Target_Tifinagh, Fbt_Target_Kavro},
        FTargetScript);

    FInputLanguage->SelectFor(FSourceScript);
    ApplyPaneScripts(*FtxtSource, FSourceScript, *FtxtTarget1, FTargetScript);
    FPaneView->SetScripts(FSourceScript, FTargetScript);
    FLivePass->ExpectScripts(FSourceScript, FTargetScript, FLetterSet);
}

void Tfrm_Tifinagh_Convert::bt_Source_ArabicClick(QObject *) {
    FtxtSource->setFocus(Qt::OtherFocusReason);
    ApplyScriptSettings();
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::bt_Target_ArabicClick(QObject *) {
    // The focus goes back to the source pane, not to the target.
    FtxtSource->setFocus(Qt::OtherFocusReason);
    ApplyScriptSettings();
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::cmb_SourceClick() {
    ConvertText(FtxtSource);
    FtxtSource->setFocus(Qt::OtherFocusReason);
}

void Tfrm_Tifinagh_Convert::cmb_Target1Click() {
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::lbl_ConvertClick(QObject *) {
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::txtSourceChange(QObject *) {
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::txtTarget1Enter(QObject *Sender) {
    auto *memo = qobject_cast<TAbjMemo *>(Sender);
    if (!memo)
        return;
    FActiveMemo = memo;
    const int tag = memo->property("Tag").toInt();
    if (tag != 0 && tag != 1)
        return;
    const ScriptKind script = tag == 0 ? FSourceScript : FTargetScript;
    if (script != ScriptKind::skKavro) // unlike ApplyScriptSettings, which selects Latin
        FInputLanguage->SelectFor(script);
}

void Tfrm_Tifinagh_Convert::txtSourceKeyDown(QObject *, int &Key, Qt::KeyboardModifiers Shift) {
    if ((Shift & Qt::ControlModifier) && Key == Qt::Key_A)
        FtxtSource->selectAll();
}

// Character palettes

void Tfrm_Tifinagh_Convert::TogglePalette(CharacterPalette *palette) {
    for (CharacterPalette *other : {Fpnl_Latin_Char, Fpnl_Arabic_Char, Fpnl_Tamz_Char})
        if (other != palette)
            other->hide();
    palette->setVisible(palette->isHidden());
    if (palette->isVisible())
        palette->repaint();
}

void Tfrm_Tifinagh_Convert::mnu_Kb_ArabicClick() {
    TogglePalette(Fpnl_Arabic_Char);
}

void Tfrm_Tifinagh_Convert::mnu_Kb_LatinClick() {
    TogglePalette(Fpnl_Latin_Char);
}

void Tfrm_Tifinagh_Convert::mnu_Kb_TifinaghClick() {
    TogglePalette(Fpnl_Tamz_Char);
}

void Tfrm_Tifinagh_Convert::ToolButton1Click() {
    switch (FSourceScript) {
    case ScriptKind::skArabic:
        mnu_Kb_ArabicClick();
        break;
    case ScriptKind::skLatin:
        mnu_Kb_LatinClick();
        break;
    case ScriptKind::skTifinagh:
    case ScriptKind::skKavro:
        mnu_Kb_TifinaghClick();
        break;
    }
}

void Tfrm_Tifinagh_Convert::InsertIntoSource(const QString &caption) {
    const int at = FtxtSource->SelStart();
    // In front of any selection, as one edit of the source: the result is that of
    // assigning the whole new text, while the user keeps the undo history and the pass
    // reconverts only the line that changed.
    FtxtSource->SetSelStart(at);
    FtxtSource->SetSelText(caption);
    FtxtSource->SetSelStart(at + int(caption.size()));
}

// View and editing tools

void Tfrm_Tifinagh_Convert::ConnectTools() {
    connect(Fmnu_Kb_Arabic, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::mnu_Kb_ArabicClick);
    connect(Fmnu_Kb_Latin, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::mnu_Kb_LatinClick);
    connect(Fmnu_Kb_Tifinagh, &QAction::triggered, this,
            &Tfrm_Tifinagh_Convert::mnu_Kb_TifinaghClick);
    // The button part; the arrow opens Fpop_Keypoard.
    connect(FToolButton1, &QToolButton::clicked, this, &Tfrm_Tifinagh_Convert::ToolButton1Click);

    connect(Fbt_Zoom_In, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::bt_Zoom_InClick);
    connect(Fbt_zoom_Out, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::bt_zoom_OutClick);
    for (TAbjMemo *memo : {FtxtSource, FtxtTarget1}) {
        connect(memo, &TAbjMemo::OnMouseWheelUp, this,
                &Tfrm_Tifinagh_Convert::txtSourceMouseWheelUp);
        connect(memo, &TAbjMemo::OnMouseWheelDown, this,
                &Tfrm_Tifinagh_Convert::txtSourceMouseWheelDown);
    }
    connect(Fbt_Wrap_Text, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::bt_Wrap_TextClick);
    connect(Fbt_Extended_Letters, &TSpeedButton::OnClick, this,
            &Tfrm_Tifinagh_Convert::bt_Extended_LettersClick);
    connect(FbtSwap_Text, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::btSwap_TextClick);

    connect(FtxtSource, &TAbjMemo::OnVScrollChange, this,
            &Tfrm_Tifinagh_Convert::txtSourceVScrollChange);
    connect(Flbl_About, &TAbjLabel::OnClick, this, &Tfrm_Tifinagh_Convert::lbl_AboutClick);
    connect(Flbl_About, &TAbjLabel::OnMouseEnter, this,
            &Tfrm_Tifinagh_Convert::lbl_AboutMouseEnter);
    connect(Flbl_About, &TAbjLabel::OnMouseLeave, this,
            &Tfrm_Tifinagh_Convert::lbl_AboutMouseLeave);
    connect(Flbl_Convert, &TAbjLabel::OnMouseEnter, this,
            &Tfrm_Tifinagh_Convert::lbl_ConvertMouseEnter);
    connect(Flbl_Convert, &TAbjLabel::OnMouseLeave, this,
            &Tfrm_Tifinagh_Convert::lbl_ConvertMouseLeave);
    connect(FMNU_uPPERCASE, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::MNU_uPPERCASEClick);
    connect(Fmnu_Lowercase, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::mnu_LowercaseClick);
}

void Tfrm_Tifinagh_Convert::bt_Zoom_InClick() {
    FPaneView->Zoom(+1);
}

void Tfrm_Tifinagh_Convert::bt_zoom_OutClick() {
    FPaneView->Zoom(-1);
}

void Tfrm_Tifinagh_Convert::txtSourceMouseWheelUp(QObject *, Qt::KeyboardModifiers Shift, QPoint,
                                                  bool &Handled) {
    if (FPaneView->Wheel(+1, Shift))
        Handled = true;
}

void Tfrm_Tifinagh_Convert::txtSourceMouseWheelDown(QObject *, Qt::KeyboardModifiers Shift, QPoint,
                                                    bool &Handled) {
    if (FPaneView->Wheel(-1, Shift))
        Handled = true;
}

void Tfrm_Tifinagh_Convert::bt_Wrap_TextClick() {
    FPaneView->SetWrap(Fbt_Wrap_Text->Down());
    // The target still holds the conversion of the source's own lines; wrapping changes only
    // how both panes show them.
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::bt_Extended_LettersClick() {
    FLetterSet =
        Fbt_Extended_Letters->Down() ? engine::LetterSet::Extended : engine::LetterSet::Classic;
    Fbt_Extended_Letters->setToolTip(LettersHint(FLetterSet));
    Fpnl_Latin_Char->SetPalette(PaletteFor(kLatinPalette, FLetterSet));
    Fpnl_Arabic_Char->SetPalette(PaletteFor(kArabicPalette, FLetterSet));
    Fpnl_Tamz_Char->SetPalette(PaletteFor(kTifinaghPalette, FLetterSet));
    FLivePass->ExpectScripts(FSourceScript, FTargetScript, FLetterSet);
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::btSwap_TextClick() {
    // The first pass runs at once, under the old scripts.
    FtxtSource->SetText(FtxtTarget1->Text());

    const bool targetArabic = Fbt_Target_Arabic->Down();
    const bool targetLatin = Fbt_Target_Latin->Down();
    const bool targetTifinagh = Fbt_Target_Tifinagh->Down();
    if (Fbt_Source_Arabic->Down())
        Fbt_Target_Arabic->SetDown(true);
    if (Fbt_Source_Latin->Down())
        Fbt_Target_Latin->SetDown(true);
    if (Fbt_Source_Tifinagh->Down())
        Fbt_Target_Tifinagh->SetDown(true);
    if (targetArabic)
        Fbt_Source_Arabic->SetDown(true);
    if (targetLatin)
        Fbt_Source_Latin->SetDown(true);
    if (targetTifinagh)
        Fbt_Source_Tifinagh->SetDown(true);

    FtxtSource->setFocus(Qt::OtherFocusReason);
    ApplyScriptSettings();
    ConvertText(FtxtSource);
}

void Tfrm_Tifinagh_Convert::txtSourceVScrollChange(QObject *, int) {
    // The source's view itself, not the position a scroll action reports: arrow and page
    // clicks carry none, and forwarding 0 would throw the target back to its top.
    FPaneView->FollowSourceScroll();
}

void Tfrm_Tifinagh_Convert::lbl_AboutClick() {
    auto *about = findChild<Tfrm_T_About *>();
    if (!about)
        return;
    // Modeless; an open box only comes to the front. Raised and activated at once: letting
    // the events queue up meanwhile be handled here would run whatever they start (another
    // click, a pass, closing the window) in the middle of this click.
    about->show();
    about->raise();
    about->activateWindow();
}

void Tfrm_Tifinagh_Convert::lbl_AboutMouseEnter() {
    QFont font = Flbl_About->font();
    font.setBold(true);
    Flbl_About->setFont(font);
}

void Tfrm_Tifinagh_Convert::lbl_AboutMouseLeave() {
    QFont font = Flbl_About->font();
    font.setBold(false);
    Flbl_About->setFont(font);
}

void Tfrm_Tifinagh_Convert::lbl_ConvertMouseEnter() {
    Flbl_Convert->SetShadowColor(QColor(128, 128, 128));
}

void Tfrm_Tifinagh_Convert::lbl_ConvertMouseLeave() {
    Flbl_Convert->SetShadowColor(QColor());
}

void Tfrm_Tifinagh_Convert::MNU_uPPERCASEClick() {
    ChangeCase(FActiveMemo, &engine::UpperText);
}

void Tfrm_Tifinagh_Convert::mnu_LowercaseClick() {
    ChangeCase(FActiveMemo, &engine::LowerText);
}

// The conversion pass

void Tfrm_Tifinagh_Convert::ConvertText(TAbjMemo *sourceMemo) {
    // Nothing reads the hidden script lists; they only get an item each.
    if (Fcmb_Source->currentIndex() == -1)
        Fcmb_Source->setCurrentIndex(0);
    if (Fcmb_Target1->currentIndex() == -1)
        Fcmb_Target1->setCurrentIndex(2);

    // Qt paints once the handler has returned, so the target repaints once per pass, and
    // only where it changed: there is no need to switch its painting off meanwhile.
    FLivePass->Run(*sourceMemo, FSourceScript, FTargetScript, FLetterSet);
    // The target shows the lines the source shows; scrolling it down by the number of the
    // source's caret line would put another line at its top than the source has at its own.
    FPaneView->FollowSourceScroll();
}

} // namespace lumaret::window
