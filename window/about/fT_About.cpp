// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/about/fT_About.h"

#include "controls/TAbjEdit.h"
#include "controls/TAbjLabel.h"
#include "window/about/AboutSettings.h"
#include "window/icons/Pictures.h"

#include "lumaret/Version.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace lumaret::window {

namespace {

using controls::TAbjLabel;

// Builds a fixed-size, frameless box from child widgets placed at pixel coordinates, and opens one
// web address when its link is pressed. The constructor creates the widgets and sets the default
// address last, because that writes the link's caption. Whenever a hidden box is shown, setVisible
// runs FormShow first, which fills in the name and version, widens labels whose text does not fit
// and moves the box. The address is kept as given and tested twice: once to choose the caption,
// and again at the press, just before it goes to the opener.
const QColor kBoxColor(247, 247, 247);
const QColor kLinkColor(85, 85, 255);
const QColor kLinkHoverColor(0, 0, 255);
const QColor kSilver(192, 192, 192);

QFont PixelFont(const QString &family, int pixelSize) {
    QFont font(family);
    // Pixels, not points, so that the text keeps its proportion to the layout's pixel coordinates
    // whatever the screen's DPI.
    font.setPixelSize(pixelSize);
    return font;
}

// The box's one-pixel grey frame; it lies under every other control, so it sees the pointer
// only where nothing else covers the box.
class TShape : public QWidget {
  public:
    // onMouseEnter must not be empty: enterEvent calls it without a test, and calling an empty
    // std::function throws.
    explicit TShape(QWidget *parent, std::function<void()> onMouseEnter)
        : QWidget(parent), FOnMouseEnter(std::move(onMouseEnter)) {}

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(QColor(160, 160, 160));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines at x + width and y + height. For the
        // 304 by 364 box that would be column 304 and row 364, just outside; one less puts them on
        // the last visible ones, 303 and 363.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void enterEvent(QEnterEvent *e) override {
        QWidget::enterEvent(e);
        FOnMouseEnter();
    }

  private:
    std::function<void()> FOnMouseEnter;
};

// The label belongs to parent, which deletes it. The pixmap is rendered for the parent's pixel
// ratio at the time of the call: 32 by 32 at a ratio of 2 gives 64 by 64 device pixels.
QLabel *Picture(QWidget *parent, const char *name, QRect geometry, const QString &path) {
    auto *image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(geometry);
    image->setPixmap(SvgPixmap(path, geometry.size(), parent->devicePixelRatioF()));
    return image;
}

} // namespace

QString DefaultWebAddress() {
    return QString::fromUtf8(kDefaultWebAddress);
}

QString WebAddressCaption(const QUrl &address) {
    if (!IsWebAddress(address))
        return address.toString();
    QString caption = address.toDisplayString(QUrl::RemoveScheme | QUrl::RemoveUserInfo);
    if (caption.startsWith(u"//"))
        caption.remove(0, 2);
    while (caption.endsWith(u'/'))
        caption.chop(1);
    return caption;
}

QPoint AboutBoxPosition(QPoint mainTopLeft, QSize boxSize, QRect screen) noexcept {
    int top = mainTopLeft.y() + 100;
    int left = mainTopLeft.x() + boxSize.width() / 2;
    // One past the last column; QRect::right() would give one less. A box that ends exactly here
    // still fits, hence the strict comparisons below.
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (left < screen.x())
        left = screen.x();
    // The box goes 30 pixels inside the edge, not flush with it. On a 1024-wide screen at 0, a
    // main window at 800 gives left 952, so the box would end at 1256; left becomes 1024 - 304 -
    // 30 = 690.
    if (left + boxSize.width() > screenRight)
        left = screenRight - boxSize.width() - 30;
    if (top + boxSize.height() > screenBottom)
        top = screenBottom - boxSize.height() - 30;
    return {left, top};
}

Tfrm_T_About::Tfrm_T_About(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      FUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); }) {
    // Under X11 a drop shadow is the compositor's to draw; nothing here turns it off.
    setObjectName(QStringLiteral("frm_T_About"));
    setFixedSize(304, 364);
    setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::Window, kBoxColor);
    setPalette(boxPalette);
    setAutoFillBackground(true);

    // Created before the other controls, because Qt stacks later siblings above earlier ones. The
    // fixed size must already be set, since the frame copies rect().
    auto *shape = new TShape(this, [this] { Shape1MouseEnter(); });
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(rect());

    Picture(this, "Image1", {26, 26, 32, 32}, QString::fromLatin1(pictures::kProgram));

    lbl_App_Name = FLabel("lbl_App_Name", {80, 26, 209, 22}, {});
    lbl_App_Name->setFont(PixelFont(QStringLiteral("Arial"), 19));
    lbl_App_Name->SetFontColor(QColor(75, 75, 75));
    lbl_App_Name->SetShadowColor(kSilver);

    lbl_Version = FLabel("lbl_Version", {82, 50, 110, 13}, {});
    lbl_Version->SetFontColor(QColor(93, 93, 93));
    FLabel("AbjLabel1", {83, 67, 110, 13}, QStringLiteral("2023 – 2025"))
        ->SetFontColor(QColor(93, 93, 93));

    Picture(this, "Image2", {80, 92, 85, 22}, QStringLiteral(":/lumaret/about/maker-wordmark.svg"));

    FLabel("AbjLabel3", {80, 120, 107, 17}, QStringLiteral("من إصدارات مجلة لوماريت"))
        ->SetShadowColor(kSilver);
    FLabel("XLabel6", {125, 152, 107, 17}, QStringLiteral("مؤسسة لوماريت للثقافة"))
        ->SetShadowColor(kSilver);
    Picture(this, "Image3", {238, 152, 44, 42}, QStringLiteral(":/lumaret/about/maker-emblem.svg"));

    TAbjLabel *family =
        FLabel("XLabel3", {71, 168, 161, 34},
               QStringLiteral("هذا البرنامج من سلسلة أدوات لوماريت للكتابة الأمازيغية"));
    family->SetBiDiMode(controls::bdRightToLeft);
    family->setWordWrap(true);

    XLabel4 = FLabel("XLabel4", {140, 200, 92, 13}, {});
    // Right-justified, so FormShow widens the link leftwards, away from the emblem on its right.
    XLabel4->SetAlignment(controls::taRightJustify);
    XLabel4->SetFontColor(kLinkColor);
    XLabel4->setCursor(Qt::PointingHandCursor);
    connect(XLabel4, &TAbjLabel::OnMouseEnter, this, &Tfrm_T_About::XLabel4MouseEnter);
    connect(XLabel4, &TAbjLabel::OnMouseLeave, this, &Tfrm_T_About::XLabel4MouseLeave);
    connect(XLabel4, &TAbjLabel::OnMouseDown, this, &Tfrm_T_About::XLabel4MouseDown);

    TAbjLabel *idea =
        FLabel("AbjLabel4", {125, 219, 107, 16}, QStringLiteral("الفكرة: فريق لوماريت"));
    idea->SetBiDiMode(controls::bdRightToLeft);
    idea->SetFontColor(QColor(70, 70, 70));

    // The zero size lasts only until the first showing: FormShow finds the label too small and
    // gives it at least its size hint.
    FLabel("XLabel2", {82, 263, 0, 0}, QStringLiteral("Development:"))
        ->SetFontColor(QColor(70, 70, 70));
    FLabel("XLabel1", {93, 282, 0, 0}, QStringLiteral("The Lumaret developers"))
        ->SetFontColor(QColor(70, 70, 70));

    AbjEdit1 = new controls::TAbjEdit(this);
    AbjEdit1->setObjectName(QStringLiteral("AbjEdit1"));
    AbjEdit1->setFrameShape(QFrame::NoFrame);
    AbjEdit1->setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    QPalette editPalette = AbjEdit1->palette();
    editPalette.setColor(QPalette::Base, kBoxColor);
    editPalette.setColor(QPalette::Text, QColor(125, 125, 125));
    AbjEdit1->setPalette(editPalette);
    AbjEdit1->move(94, 301);
    AbjEdit1->SetText(QStringLiteral("developers@lumaret.example"));
    // Wide enough to show the whole address without scrolling it.
    const int addressWidth = AbjEdit1->fontMetrics().horizontalAdvance(AbjEdit1->Text()) +
                             int(2 * AbjEdit1->document()->documentMargin()) + 6;
    // The width rests on the font and the text set above. With a document margin of 4 and an
    // advance of 150 it is 150 + 8 + 6 = 164; a short address keeps the minimum of 121.
    AbjEdit1->setFixedWidth(std::max(121, addressWidth));

    bt_Ok = new QPushButton(QStringLiteral("&Ok"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Ok->setGeometry(207, 328, 75, 25);
    bt_Ok->setDefault(true);
    connect(bt_Ok, &QPushButton::clicked, this, &Tfrm_T_About::bt_OkClick);

    SetWebAddress(DefaultWebAddress());
}

TAbjLabel *Tfrm_T_About::FLabel(const char *name, QRect geometry, const QString &caption) {
    auto *label = new TAbjLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->SetShowAccelChar(false);
    label->setGeometry(geometry);
    label->SetCaption(caption);
    return label;
}

// Set the address before showing the box: the new caption may be wider than the label, and the
// fitting is done in FormShow. Text that fails the test is shown unchanged.
void Tfrm_T_About::SetWebAddress(const QString &value) {
    FWebAddress = value;
    XLabel4->SetCaption(IsWebAddress(value) ? WebAddressCaption(QUrl(value, QUrl::StrictMode))
                                            : value);
}

void Tfrm_T_About::SetUrlOpener(TUrlOpener opener) {
    FUrlOpener = std::move(opener);
}

void Tfrm_T_About::setVisible(bool visible) {
    // Showing an open box again skips FormShow, so it stays where it is. FormShow comes before
    // QDialog::setVisible so that the box appears with its texts and position already settled.
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void Tfrm_T_About::FormShow() {
    // The captions are set before the loop below because it measures them.
    lbl_App_Name->SetCaption(QStringLiteral("Lumaret"));
    lbl_Version->SetCaption(QStringLiteral("Version ") + QLatin1StringView(kVersion));

    // Our own texts and the fonts the platform found may be wider than the boxes laid out
    // for them: widen them, keeping the edge their text is aligned to.
    for (auto *label : findChildren<TAbjLabel *>()) {
        if (label->wordWrap())
            continue;
        const int needed = label->sizeHint().width() + 4; // the caption's insets
        QRect r = label->geometry();
        if (r.width() >= needed && r.height() >= label->sizeHint().height())
            continue;
        const bool keepRight = label->Alignment() == controls::taRightJustify ||
                               label->BiDiMode() == controls::bdRightToLeft;
        // Taken before the width changes, because setWidth keeps the left edge and moves the right
        // one. The link at 140, 92 wide, has its right edge at 231; if it needs 120, moveRight
        // puts its left edge at 112.
        const int right = r.right();
        r.setWidth(std::max(r.width(), needed));
        r.setHeight(std::max(r.height(), label->sizeHint().height()));
        if (keepRight)
            r.moveRight(right);
        label->setGeometry(r);
    }

    // The parent may be a widget inside the main window, so its top-level window is used. Without
    // a parent the corner is (0, 0), which puts the box at (152, 100) on a large enough screen at
    // the origin.
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = main ? main->screen() : this->screen();
    const QPoint mainTopLeft = main ? main->frameGeometry().topLeft() : QPoint();
    move(AboutBoxPosition(mainTopLeft, size(), screen ? screen->geometry() : QRect()));
}

void Tfrm_T_About::bt_OkClick() {
    close();
}

void Tfrm_T_About::Shape1MouseEnter() {
    bt_Ok->setFocus(Qt::MouseFocusReason);
}

void Tfrm_T_About::XLabel4MouseEnter() {
    XLabel4->SetFontColor(kLinkHoverColor);
}

void Tfrm_T_About::XLabel4MouseLeave() {
    XLabel4->SetFontColor(kLinkColor);
}

// Runs on the press, not the release, and does not look at which button it was. An empty opener
// makes it do nothing.
void Tfrm_T_About::XLabel4MouseDown() {
    // Only a web page ever goes to the desktop's handler, whatever the build set.
    if (IsWebAddress(FWebAddress) && FUrlOpener)
        FUrlOpener(QUrl(FWebAddress, QUrl::StrictMode));
}

} // namespace lumaret::window
