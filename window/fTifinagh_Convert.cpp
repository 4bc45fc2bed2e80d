// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fTifinagh_Convert.h"

#include "window/CharacterPalette.h"
#include "window/ScriptSettings.h"
#include "window/Utf16.h"
#include "window/about/fT_About.h"
#include "window/icons/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace lumaret::window {

using controls::TAbjLabel;
using controls::TAbjMemo;
using engine::ScriptKind;

namespace {

// Builds the converter window and routes its events to the helper objects that do the work. The
// constructor creates the menus, tool row, panes and bottom bar, then hands references to them to
// the pass, the view and the other helpers, so its order matters. The script buttons hold the
// choice of scripts; ApplyScriptSettings copies it into FSourceScript and FTargetScript, and
// ConvertText runs the pass with those fields. A handler that changes a script therefore applies
// the settings first and converts afterwards. Edits of the source arrive through OnChange and go
// straight to ConvertText, while zoom, wrapping and scrolling go through FPaneView.
const QColor kButtonRowColour(245, 245, 245);
const QColor kSplitterColour(255, 217, 179);

// Changes the Window role alone in a copy of the widget's palette, so the other colours stay as
// they were. A plain child widget paints no background of its own, hence the automatic fill.
void FillBackground(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The geometry is relative to parent and no layout manages the button, so it stays where it is put
// until something moves it.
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

// The parent comes from the row, so the row must already be installed on a widget; the host lambda
// in BuildPanes sees to that.
TSpeedButton *ScriptButton(QHBoxLayout *row, const char *name, const QString &caption, int width) {
    auto *button = new TSpeedButton(row->parentWidget());
    button->setObjectName(QLatin1StringView(name));
    button->setText(caption);
    // Both script rows and the wrap button use group 1, each under a different parent. The
    // extended letters button shares its parent with the wrap button and so needs another number.
    button->SetGroupIndex(1);
    // A row may end up with no button down; ScriptFromButtons then keeps the script in use.
    button->SetAllowAllUp(true);
    button->setMinimumSize(width, 22);
    row->addWidget(button);
    return button;
}

QComboBox *ScriptList(QWidget *parent, const char *name) {
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1StringView(name));
    // Same order as the script buttons, so index 0 is Arabic and index 2 is Tifinagh, the two that
    // FormShow and ConvertText select.
    list->addItems({QStringLiteral("Arabic"), QStringLiteral("Latin"), QStringLiteral("Tifinagh"),
                    QStringLiteral("Kavro")});
    // Adding items to an empty combo box selects the first one, so the selection is cleared after
    // the items are in.
    list->setCurrentIndex(-1);
    list->setFixedWidth(100);
    list->hide();
    return list;
}

// The tag tells the panes apart in txtTarget1Enter: 0 is the source and 1 the target.
TAbjMemo *Pane(QWidget *host, const char *name, int tag) {
    auto *memo = new TAbjMemo(host);
    memo->setObjectName(QLatin1StringView(name));
    memo->setProperty("Tag", tag);
    memo->setFrameShape(QFrame::NoFrame);
    memo->SetWordWrap(false);
    // With both bars on at all times, the visible area does not shrink or grow as text comes and
    // goes, and the two panes keep matching heights.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFont(PaneFont());
    return memo;
}

// Replaces the selection of memo by its upper- or lower-case form; no selection, no change.
void ChangeCase(TAbjMemo *memo, std::u16string (*change)(std::u16string_view)) {
    // The active memo is null until the window is first shown or a pane gets the focus.
    if (!memo)
        return;
    const QString selected = memo->SelText();
    if (selected.isEmpty())
        return;
    memo->SetSelText(ToQString(change(Utf16(selected))));
}

// The first of the four buttons that is down names the script; none down keeps it.
ScriptKind ScriptFromButtons(std::initializer_list<const TSpeedButton *> buttons,
                             ScriptKind current) {
    // The position in the list becomes the ScriptKind value, so callers must pass the buttons in
    // the order of the enumeration: Arabic, Latin, Tifinagh, Kavro.
    int script = 0;
    for (const TSpeedButton *button : buttons) {
        // With only the third button down, two buttons are passed over, script has reached 2, and
        // the result is the ScriptKind with the value 2.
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

    KeyboardLayout1 = keyboardBackend ? new keyboard::TKeyboardLayout(*keyboardBackend, this)
                                      : new keyboard::TKeyboardLayout(this);
    KeyboardLayout1->setObjectName(QStringLiteral("KeyboardLayout1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenus();
    layout->setMenuBar(MainMenu1);
    BuildToolRow();
    BuildPanes();
    FLivePass = std::make_unique<LivePass>(*txtSource, *txtTarget1);
    FPaneView = std::make_unique<PaneView>(*txtSource, *txtTarget1);
    BuildBottom();
    layout->addWidget(pnl_Top);
    layout->addWidget(spl, 1);
    layout->addWidget(pnl_Latin_Char);
    layout->addWidget(pnl_Arabic_Char);
    layout->addWidget(pnl_Tamz_Char);
    layout->addWidget(Panel4);

    // The source pane takes the focus first when the window is activated.
    setTabOrder(txtSource, txtTarget1);
    resize(727, 432);
    spl->setSizes({345, 727 - 345 - spl->handleWidth()});

    ConnectTools();
    LoadKeyboardLayout();
}

Tfrm_Tifinagh_Convert::~Tfrm_Tifinagh_Convert() {
    // The panes are taken down after this part of the window: what they report meanwhile
    // (a focus lost, a view scrolled) must not reach its handlers.
    for (TAbjMemo *memo : {txtSource, txtTarget1}) {
        memo->disconnect(this);
        memo->document()->disconnect(this);
    }
}

void Tfrm_Tifinagh_Convert::BuildMenus() {
    // The Edit menu exists but is never shown, so the bar stays empty and hidden.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    mnu_Edit = MainMenu1->addMenu(QStringLiteral("Edit"));
    mnu_Edit->setObjectName(QStringLiteral("mnu_Edit"));
    mnu_Edit->menuAction()->setVisible(false);
    CaseTools1 = mnu_Edit->addMenu(QStringLiteral("Case Tools"));
    CaseTools1->setObjectName(QStringLiteral("CaseTools1"));
    MNU_uPPERCASE = CaseTools1->addAction(QStringLiteral("UPPERCASE"));
    MNU_uPPERCASE->setObjectName(QStringLiteral("MNU_uPPERCASE"));
    mnu_Lowercase = CaseTools1->addAction(QStringLiteral("lowercase"));
    mnu_Lowercase->setObjectName(QStringLiteral("mnu_Lowercase"));
    MainMenu1->hide();

    pop_Keypoard = new QMenu(this);
    pop_Keypoard->setObjectName(QStringLiteral("pop_Keypoard"));
    mnu_Kb_Arabic = pop_Keypoard->addAction(QStringLiteral("Arabic"));
    mnu_Kb_Arabic->setObjectName(QStringLiteral("mnu_Kb_Arabic"));
    mnu_Kb_Latin = pop_Keypoard->addAction(QStringLiteral("Latin"));
    mnu_Kb_Latin->setObjectName(QStringLiteral("mnu_Kb_Latin"));
    mnu_Kb_Tifinagh = pop_Keypoard->addAction(QStringLiteral("Tifinagh"));
    mnu_Kb_Tifinagh->setObjectName(QStringLiteral("mnu_Kb_Tifinagh"));
}

void Tfrm_Tifinagh_Convert::BuildToolRow() {
    pnl_Top = new QWidget(this);
    pnl_Top->setObjectName(QStringLiteral("pnl_Top"));
    pnl_Top->setFixedHeight(29);

    // The buttons keep their places; only the swap button moves, with the splitter.
    bt_Zoom_In = ToolButton(pnl_Top, "bt_Zoom_In", {39, 5, 18, 22}, pictures::kZoomIn,
                            QStringLiteral("Zoom in"));
    bt_zoom_Out = ToolButton(pnl_Top, "bt_zoom_Out", {57, 5, 18, 22}, pictures::kZoomOut,
                             QStringLiteral("Zoom out"));
    bt_Wrap_Text = ToolButton(pnl_Top, "bt_Wrap_Text", {94, 5, 23, 22}, pictures::kWrap,
                              QStringLiteral("Text Wrap"));
    bt_Wrap_Text->SetGroupIndex(1);
    bt_Wrap_Text->SetAllowAllUp(true);
    btSwap_Text = ToolButton(pnl_Top, "btSwap_Text", {343, 5, 33, 22}, pictures::kSwap,
                             QStringLiteral("Swap text"));

    lbl_Convert = new TAbjLabel(pnl_Top);
    lbl_Convert->setObjectName(QStringLiteral("lbl_Convert"));
    lbl_Convert->setGeometry(144, 4, 57, 20);
    lbl_Convert->SetCaption(QStringLiteral("Convert"));
    lbl_Convert->SetFontColor(QColor(0, 0, 128));
    lbl_Convert->hide();
    connect(lbl_Convert, &TAbjLabel::OnClick, this, &Tfrm_Tifinagh_Convert::lbl_ConvertClick);

    lbl_About = new TAbjLabel(pnl_Top);
    lbl_About->setObjectName(QStringLiteral("lbl_About"));
    lbl_About->SetCaption(QStringLiteral("About ..."));
    lbl_About->SetFontColor(QColor(54, 54, 54));
    lbl_About->SetVericalCenter(true);
    lbl_About->setFixedWidth(57);
    lbl_About->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(pnl_Top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(lbl_About);
}

void Tfrm_Tifinagh_Convert::BuildPanes() {
    spl = new QSplitter(Qt::Horizontal, this);
    spl->setObjectName(QStringLiteral("spl"));
    spl->setHandleWidth(3);
    spl->setChildrenCollapsible(false);

    const auto host = [this](const char *hostName, const char *rowName, int left,
                             QWidget *&rowOut) {
        auto *panel = new QWidget(spl);
        panel->setObjectName(QLatin1StringView(hostName));
        panel->setMinimumWidth(200);
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        rowOut = new QWidget(panel);
        rowOut->setObjectName(QLatin1StringView(rowName));
        rowOut->setFixedHeight(32);
        FillBackground(rowOut, kButtonRowColour);
        auto *row = new QHBoxLayout(rowOut);
        row->setContentsMargins(left, 4, 4, 6);
        row->setSpacing(6);
        column->addWidget(rowOut);
        return panel;
    };

    pnl_Source_Host = host("pnl_Source_Host", "Panel2", 17, Panel2);
    auto *sourceRow = static_cast<QHBoxLayout *>(Panel2->layout());
    bt_Source_Arabic = ScriptButton(sourceRow, "bt_Source_Arabic", QStringLiteral("Arabic"), 40);
    bt_Source_Latin = ScriptButton(sourceRow, "bt_Source_Latin", QStringLiteral("Latin"), 40);
    bt_Source_Tifinagh =
        ScriptButton(sourceRow, "bt_Source_Tifinagh", QStringLiteral("Tifinagh"), 40);
    bt_Source_Kavro = ScriptButton(sourceRow, "bt_Source_Kavro", QStringLiteral("Latin Kavro"), 69);
    bt_Source_Kavro->hide();
    cmb_Source = ScriptList(Panel2, "cmb_Source");
    sourceRow->addWidget(cmb_Source);
    sourceRow->addStretch(1);
    bt_Source_Arabic->SetDown(true);
    txtSource = Pane(pnl_Source_Host, "txtSource", 0);
    txtSource->SetRightToLeft(true);
    pnl_Source_Host->layout()->addWidget(txtSource);

    pnl_Tifinagh_Host = host("pnl_Tifinagh_Host", "Panel3", 12, Panel3);
    auto *targetRow = static_cast<QHBoxLayout *>(Panel3->layout());
    bt_Target_Arabic = ScriptButton(targetRow, "bt_Target_Arabic", QStringLiteral("Arabic"), 40);
    bt_Target_Latin = ScriptButton(targetRow, "bt_Target_Latin", QStringLiteral("Latin"), 40);
    bt_Target_Tifinagh =
        ScriptButton(targetRow, "bt_Target_Tifinagh", QStringLiteral("Tifinagh"), 40);
    bt_Target_Kavro = ScriptButton(targetRow, "bt_Target_Kavro", QStringLiteral("Latin Kavro"), 66);
    bt_Target_Kavro->hide();
    cmb_Target1 = ScriptList(Panel3, "cmb_Target1");
    targetRow->addWidget(cmb_Target1);
    targetRow->addStretch(1);
    bt_Target_Tifinagh->SetDown(true);
    txtTarget1 = Pane(pnl_Tifinagh_Host, "txtTarget1", 1);
    txtTarget1->SetRightToLeft(false);
    pnl_Tifinagh_Host->layout()->addWidget(txtTarget1);

    // The source pane keeps its width when the window is resized; the target takes the rest.
    spl->setStretchFactor(0, 0);
    spl->setStretchFactor(1, 1);
    FillBackground(spl->handle(1), kSplitterColour);

    for (TSpeedButton *button :
         {bt_Source_Arabic, bt_Source_Latin, bt_Source_Tifinagh, bt_Source_Kavro})
        connect(button, &TSpeedButton::OnClick, this,
                &Tfrm_Tifinagh_Convert::bt_Source_ArabicClick);
    for (TSpeedButton *button :
         {bt_Target_Arabic, bt_Target_Latin, bt_Target_Tifinagh, bt_Target_Kavro})
        connect(button, &TSpeedButton::OnClick, this,
                &Tfrm_Tifinagh_Convert::bt_Target_ArabicClick);
    connect(cmb_Source, &QComboBox::activated, this, &Tfrm_Tifinagh_Convert::cmb_SourceClick);
    connect(cmb_Target1, &QComboBox::activated, this, &Tfrm_Tifinagh_Convert::cmb_Target1Click);
    connect(spl, &QSplitter::splitterMoved, this, &Tfrm_Tifinagh_Convert::splMoved);

    connect(txtSource, &TAbjMemo::OnChange, this, &Tfrm_Tifinagh_Convert::txtSourceChange);
    connect(txtSource, &TAbjMemo::OnEnter, this, &Tfrm_Tifinagh_Convert::txtTarget1Enter);
    connect(txtTarget1, &TAbjMemo::OnEnter, this, &Tfrm_Tifinagh_Convert::txtTarget1Enter);
    txtSource->installEventFilter(this);
}

void Tfrm_Tifinagh_Convert::BuildBottom() {
    const auto palette = [this](const TPalette &keys) {
        auto *panel = new CharacterPalette(keys, this);
        panel->hide();
        connect(panel, &CharacterPalette::CharacterChosen, this,
                &Tfrm_Tifinagh_Convert::InsertIntoSource);
        return panel;
    };
    pnl_Latin_Char = palette(kLatinPalette);
    pnl_Arabic_Char = palette(kArabicPalette);
    pnl_Tamz_Char = palette(kTifinaghPalette);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(26);
    ToolBar1 = new QToolBar(Panel4);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFixedWidth(57);
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setIcon(SvgIcon(QLatin1StringView(pictures::kKeyboard)));
    ToolButton1->setAutoRaise(true);
    ToolButton1->setFocusPolicy(Qt::NoFocus);
    ToolButton1->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButton1->setMenu(pop_Keypoard);
    ToolBar1->addWidget(ToolButton1);
    auto *row = new QHBoxLayout(Panel4);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(ToolBar1);
}

void Tfrm_Tifinagh_Convert::LoadKeyboardLayout() {
    // The stored names, written in their stored order as loading a window does.
    KeyboardLayout1->SetLayoutName(QStringLiteral("0409"));
    KeyboardLayout1->SetLocalizedName(QStringLiteral("English (United States)"));
    KeyboardLayout1->SetEnglishName(QStringLiteral("English"));
    KeyboardLayout1->SetAbbreviatedName(QStringLiteral("ENU"));
    KeyboardLayout1->SetNativeName(QStringLiteral("English"));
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
    if (watched == txtSource && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        int key = keyEvent->key();
        txtSourceKeyDown(txtSource, key, keyEvent->modifiers());
    }
    return QWidget::eventFilter(watched, event); // the memo still gets every key
}

void Tfrm_Tifinagh_Convert::FormShow() {
    FActiveMemo = txtSource;
    cmb_Source->setCurrentIndex(0);
    cmb_Target1->setCurrentIndex(2);
    ApplyScriptSettings();
}

void Tfrm_Tifinagh_Convert::FormResize() {
    const int half = frameGeometry().width() / 2;
    const QList<int> sizes = spl->sizes();
    if (sizes.size() != 2 || std::abs(sizes[0] - half) >= 30)
        return;
    spl->setSizes({half, sizes[0] + sizes[1] - half});
}

void Tfrm_Tifinagh_Convert::splMoved() {
    const int splLeft = spl->handle(1)->mapTo(this, QPoint(0, 0)).x() - pnl_Top->x();
    btSwap_Text->move(splLeft - btSwap_Text->width() / 2, btSwap_Text->y());
}

// Scripts

void Tfrm_Tifinagh_Convert::ApplyScriptSettings() {
    FSourceScript = ScriptFromButtons(
        {bt_Source_Arabic, bt_Source_Latin, bt_Source_Tifinagh, bt_Source_Kavro}, FSourceScript);
    FTargetScript = ScriptFromButtons(
        {bt_Target_Arabic, bt_Target_Latin, bt_Target_Tifinagh, bt_Target_Kavro}, FTargetScript);

    KeyboardLayout1->SetEnglishName(KeyboardName(FSourceScript));
    ApplyPaneScripts(*txtSource, FSourceScript, *txtTarget1, FTargetScript);
}

void Tfrm_Tifinagh_Convert::bt_Source_ArabicClick(QObject *) {
    txtSource->setFocus(Qt::OtherFocusReason);
    ApplyScriptSettings();
    ConvertText(txtSource);
}

void Tfrm_Tifinagh_Convert::bt_Target_ArabicClick(QObject *) {
    // The focus goes back to the source pane, not to the target.
    txtSource->setFocus(Qt::OtherFocusReason);
    ApplyScriptSettings();
    ConvertText(txtSource);
}

void Tfrm_Tifinagh_Convert::cmb_SourceClick() {
    ConvertText(txtSource);
    txtSource->setFocus(Qt::OtherFocusReason);
}

void Tfrm_Tifinagh_Convert::cmb_Target1Click() {
    ConvertText(txtSource);
}

void Tfrm_Tifinagh_Convert::lbl_ConvertClick(QObject *) {
    ConvertText(txtSource);
}

void Tfrm_Tifinagh_Convert::txtSourceChange(QObject *) {
    ConvertText(txtSource);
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
    if (script != ScriptKind::skKavro) // unlike ApplyScriptSettings, which writes "English"
        KeyboardLayout1->SetEnglishName(KeyboardName(script));
}

void Tfrm_Tifinagh_Convert::txtSourceKeyDown(QObject *, int &Key, Qt::KeyboardModifiers Shift) {
    if ((Shift & Qt::ControlModifier) && Key == Qt::Key_A)
        txtSource->selectAll();
}

// Character palettes

void Tfrm_Tifinagh_Convert::TogglePalette(CharacterPalette *palette) {
    for (CharacterPalette *other : {pnl_Latin_Char, pnl_Arabic_Char, pnl_Tamz_Char})
        if (other != palette)
            other->hide();
    palette->setVisible(palette->isHidden());
    if (palette->isVisible())
        palette->repaint();
}

void Tfrm_Tifinagh_Convert::mnu_Kb_ArabicClick() {
    TogglePalette(pnl_Arabic_Char);
}

void Tfrm_Tifinagh_Convert::mnu_Kb_LatinClick() {
    TogglePalette(pnl_Latin_Char);
}

void Tfrm_Tifinagh_Convert::mnu_Kb_TifinaghClick() {
    TogglePalette(pnl_Tamz_Char);
}

void Tfrm_Tifinagh_Convert::ToolButton1Click() {
    // Goes by the source script whichever pane has the focus, because the palettes type into the
    // source.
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
    const int at = txtSource->SelStart();
    // In front of any selection, as one edit of the source: the result is that of
    // assigning the whole new text, while the user keeps the undo history and the pass
    // reconverts only the line that changed.
    txtSource->SetSelStart(at);
    txtSource->SetSelText(caption);
    txtSource->SetSelStart(at + int(caption.size()));
}

// View and editing tools

void Tfrm_Tifinagh_Convert::ConnectTools() {
    connect(mnu_Kb_Arabic, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::mnu_Kb_ArabicClick);
    connect(mnu_Kb_Latin, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::mnu_Kb_LatinClick);
    connect(mnu_Kb_Tifinagh, &QAction::triggered, this,
            &Tfrm_Tifinagh_Convert::mnu_Kb_TifinaghClick);
    // The button part; the arrow opens pop_Keypoard.
    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_Tifinagh_Convert::ToolButton1Click);

    connect(bt_Zoom_In, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::bt_Zoom_InClick);
    connect(bt_zoom_Out, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::bt_zoom_OutClick);
    for (TAbjMemo *memo : {txtSource, txtTarget1}) {
        connect(memo, &TAbjMemo::OnMouseWheelUp, this,
                &Tfrm_Tifinagh_Convert::txtSourceMouseWheelUp);
        connect(memo, &TAbjMemo::OnMouseWheelDown, this,
                &Tfrm_Tifinagh_Convert::txtSourceMouseWheelDown);
    }
    connect(bt_Wrap_Text, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::bt_Wrap_TextClick);
    connect(btSwap_Text, &TSpeedButton::OnClick, this, &Tfrm_Tifinagh_Convert::btSwap_TextClick);

    connect(txtSource, &TAbjMemo::OnVScrollChange, this,
            &Tfrm_Tifinagh_Convert::txtSourceVScrollChange);
    connect(lbl_About, &TAbjLabel::OnClick, this, &Tfrm_Tifinagh_Convert::lbl_AboutClick);
    connect(lbl_About, &TAbjLabel::OnMouseEnter, this, &Tfrm_Tifinagh_Convert::lbl_AboutMouseEnter);
    connect(lbl_About, &TAbjLabel::OnMouseLeave, this, &Tfrm_Tifinagh_Convert::lbl_AboutMouseLeave);
    connect(lbl_Convert, &TAbjLabel::OnMouseEnter, this,
            &Tfrm_Tifinagh_Convert::lbl_ConvertMouseEnter);
    connect(lbl_Convert, &TAbjLabel::OnMouseLeave, this,
            &Tfrm_Tifinagh_Convert::lbl_ConvertMouseLeave);
    connect(MNU_uPPERCASE, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::MNU_uPPERCASEClick);
    connect(mnu_Lowercase, &QAction::triggered, this, &Tfrm_Tifinagh_Convert::mnu_LowercaseClick);
}

void Tfrm_Tifinagh_Convert::bt_Zoom_InClick() {
    FPaneView->Zoom(+1);
}

void Tfrm_Tifinagh_Convert::bt_zoom_OutClick() {
    FPaneView->Zoom(-1);
}

void Tfrm_Tifinagh_Convert::txtSourceMouseWheelUp(QObject *, Qt::KeyboardModifiers Shift, QPoint,
                                                  bool &Handled) {
    // Handled is set only when the view has used the wheel step; otherwise the value that came in
    // stands.
    if (FPaneView->Wheel(+1, Shift))
        Handled = true;
}

void Tfrm_Tifinagh_Convert::txtSourceMouseWheelDown(QObject *, Qt::KeyboardModifiers Shift, QPoint,
                                                    bool &Handled) {
    if (FPaneView->Wheel(-1, Shift))
        Handled = true;
}

void Tfrm_Tifinagh_Convert::bt_Wrap_TextClick() {
    FPaneView->SetWrap(bt_Wrap_Text->Down());
    // The target still holds the conversion of the source's own lines; wrapping changes only
    // how both panes show them.
    ConvertText(txtSource);
}

void Tfrm_Tifinagh_Convert::btSwap_TextClick() {
    // The first pass runs at once, under the old scripts.
    txtSource->SetText(txtTarget1->Text());

    const bool targetArabic = bt_Target_Arabic->Down();
    const bool targetLatin = bt_Target_Latin->Down();
    const bool targetTifinagh = bt_Target_Tifinagh->Down();
    if (bt_Source_Arabic->Down())
        bt_Target_Arabic->SetDown(true);
    if (bt_Source_Latin->Down())
        bt_Target_Latin->SetDown(true);
    if (bt_Source_Tifinagh->Down())
        bt_Target_Tifinagh->SetDown(true);
    if (targetArabic)
        bt_Source_Arabic->SetDown(true);
    if (targetLatin)
        bt_Source_Latin->SetDown(true);
    if (targetTifinagh)
        bt_Source_Tifinagh->SetDown(true);

    txtSource->setFocus(Qt::OtherFocusReason);
    ApplyScriptSettings();
    ConvertText(txtSource);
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
    about->show(); // modeless; an open box only comes to the front
    activateWindow();
    QApplication::processEvents();
    about->raise();
    about->activateWindow();
}

void Tfrm_Tifinagh_Convert::lbl_AboutMouseEnter() {
    QFont font = lbl_About->font();
    font.setBold(true);
    lbl_About->setFont(font);
}

void Tfrm_Tifinagh_Convert::lbl_AboutMouseLeave() {
    QFont font = lbl_About->font();
    font.setBold(false);
    lbl_About->setFont(font);
}

void Tfrm_Tifinagh_Convert::lbl_ConvertMouseEnter() {
    lbl_Convert->SetShadowColor(QColor(128, 128, 128));
}

void Tfrm_Tifinagh_Convert::lbl_ConvertMouseLeave() {
    lbl_Convert->SetShadowColor(QColor());
}

void Tfrm_Tifinagh_Convert::MNU_uPPERCASEClick() {
    // Works on the pane that last had the focus, which may be the target, even if the focus has
    // since moved to another control.
    ChangeCase(FActiveMemo, &engine::UpperText);
}

void Tfrm_Tifinagh_Convert::mnu_LowercaseClick() {
    ChangeCase(FActiveMemo, &engine::LowerText);
}

// The conversion pass

void Tfrm_Tifinagh_Convert::ConvertText(TAbjMemo *sourceMemo) {
    // Nothing reads the hidden script lists; they only get an item each.
    if (cmb_Source->currentIndex() == -1)
        cmb_Source->setCurrentIndex(0);
    if (cmb_Target1->currentIndex() == -1)
        cmb_Target1->setCurrentIndex(2);

    // Qt paints once the handler has returned, so the target repaints once per pass, and
    // only where it changed: there is no need to switch its painting off meanwhile.
    FLivePass->Run(*sourceMemo, FSourceScript, FTargetScript);
    // The target shows the lines the source shows; scrolling it down by the number of the
    // source's caret line would put another line at its top than the source has at its own.
    FPaneView->FollowSourceScroll();
}

} // namespace lumaret::window
