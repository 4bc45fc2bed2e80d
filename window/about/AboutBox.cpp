// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/about/AboutBox.h"

#include "controls/ScriptEdit.h"
#include "controls/ScriptLabel.h"
#include "window/about/AboutSettings.h"
#include "window/look/icons/Pictures.h"

#include "lumaret/Version.h"

#include <QApplication>
#include <QCoreApplication>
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

// a moved the share t of the way towards b.
QColor Blend(const QColor &a, const QColor &b, double t) {
    const auto mix = [t](double x, double y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()));
}

// The box's colours, all from the palette of the window it belongs to: under a light theme
// the greys and blues of the box as it was drawn, under a dark one their dark counterparts.
struct BoxColours {
    explicit BoxColours(const QPalette &palette)
        : Box(Blend(palette.color(QPalette::Window), palette.color(QPalette::Base), 0.5)),
          Text(palette.color(QPalette::WindowText)) {
        const bool dark = Box.lightnessF() < 0.5;
        Link = dark ? QColor(140, 165, 255) : QColor(85, 85, 255);
        LinkHover = dark ? QColor(185, 200, 255) : QColor(0, 0, 255);
    }
    [[nodiscard]] QColor Softened(double t) const { return Blend(Text, Box, t); }
    [[nodiscard]] QColor Shadow() const { return Blend(Box, Text, 0.22); } // silver when light
    [[nodiscard]] QColor Frame() const { return Blend(Box, Text, 0.35); }

    QColor Box;
    QColor Text;
    QColor Link;
    QColor LinkHover;
};

QPalette OwnersPalette(const QWidget *box) {
    return box->parentWidget() ? box->parentWidget()->palette() : QApplication::palette();
}

QFont PixelFont(const QString &family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

// The box's one-pixel grey frame; it lies under every other control, so it sees the pointer
// only where nothing else covers the box.
class TShape : public QWidget {
  public:
    explicit TShape(QWidget *parent, std::function<void()> onMouseEnter)
        : QWidget(parent), FOnMouseEnter(std::move(onMouseEnter)) {}

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(BoxColours(OwnersPalette(parentWidget())).Frame());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void enterEvent(QEnterEvent *e) override {
        QWidget::enterEvent(e);
        FOnMouseEnter();
    }

  private:
    std::function<void()> FOnMouseEnter;
};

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
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    if (left < screen.x())
        left = screen.x();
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
    setAutoFillBackground(true);

    auto *shape = new TShape(this, [this] { Shape1MouseEnter(); });
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setGeometry(rect());

    Picture(this, "Image1", {26, 26, 32, 32}, QString::fromLatin1(pictures::kProgram));

    lbl_App_Name = FLabel("lbl_App_Name", {80, 26, 209, 22}, {});
    lbl_App_Name->setFont(PixelFont(QStringLiteral("Arial"), 19));

    lbl_Version = FLabel("lbl_Version", {82, 50, 110, 13}, {});
    FLabel("AbjLabel1", {83, 67, 110, 13}, QStringLiteral("2023 – 2025"));

    Picture(this, "Image2", {80, 92, 85, 22}, QStringLiteral(":/lumaret/about/maker-wordmark.svg"));

    FLabel("AbjLabel3", {80, 120, 107, 17}, QStringLiteral("من إصدارات مجلة لوماريت"));
    FLabel("XLabel6", {125, 152, 107, 17}, QStringLiteral("مؤسسة لوماريت للثقافة"));
    Picture(this, "Image3", {238, 152, 44, 42}, QStringLiteral(":/lumaret/about/maker-emblem.svg"));

    TAbjLabel *family =
        FLabel("XLabel3", {71, 168, 161, 34},
               QStringLiteral("هذا البرنامج من سلسلة أدوات لوماريت للكتابة الأمازيغية"));
    family->SetBiDiMode(controls::bdRightToLeft);
    family->setWordWrap(true);

    XLabel4 = FLabel("XLabel4", {140, 200, 92, 13}, {});
    XLabel4->SetAlignment(controls::taRightJustify);
    XLabel4->setCursor(Qt::PointingHandCursor);
    connect(XLabel4, &TAbjLabel::OnMouseEnter, this, &Tfrm_T_About::XLabel4MouseEnter);
    connect(XLabel4, &TAbjLabel::OnMouseLeave, this, &Tfrm_T_About::XLabel4MouseLeave);
    connect(XLabel4, &TAbjLabel::OnMouseDown, this, &Tfrm_T_About::XLabel4MouseDown);

    TAbjLabel *idea =
        FLabel("AbjLabel4", {125, 219, 107, 16}, QStringLiteral("الفكرة: فريق لوماريت"));
    idea->SetBiDiMode(controls::bdRightToLeft);

    FLabel("XLabel2", {82, 263, 0, 0}, QCoreApplication::translate("AboutBox", "Development:"));
    FLabel("XLabel1", {93, 282, 0, 0},
           QCoreApplication::translate("AboutBox", "The Lumaret developers"));

    AbjEdit1 = new controls::TAbjEdit(this);
    AbjEdit1->setObjectName(QStringLiteral("AbjEdit1"));
    AbjEdit1->setFrameShape(QFrame::NoFrame);
    AbjEdit1->setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    AbjEdit1->move(94, 301);
    AbjEdit1->SetText(QStringLiteral("developers@lumaret.example"));
    // Wide enough to show the whole address without scrolling it.
    const int addressWidth = AbjEdit1->fontMetrics().horizontalAdvance(AbjEdit1->Text()) +
                             int(2 * AbjEdit1->document()->documentMargin()) + 6;
    AbjEdit1->setFixedWidth(std::max(121, addressWidth));

    bt_Ok = new QPushButton(QCoreApplication::translate("AboutBox", "&Ok"), this);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Ok->setGeometry(207, 328, 75, 25);
    bt_Ok->setDefault(true);
    connect(bt_Ok, &QPushButton::clicked, this, &Tfrm_T_About::bt_OkClick);

    SetWebAddress(DefaultWebAddress());
    ApplyColours();
    if (isRightToLeft())
        MirrorForRightToLeft();
}

void Tfrm_T_About::MirrorForRightToLeft() {
    // The box is laid out by hand for left-to-right reading: under a right-to-left interface
    // every control goes to the mirrored place, and captions start at their right edge.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QRect r = control->geometry();
        r.moveLeft(width() - r.left() - r.width());
        control->setGeometry(r);
        if (auto *label = qobject_cast<TAbjLabel *>(control))
            label->SetBiDiMode(controls::bdRightToLeft);
    }
}

void Tfrm_T_About::ApplyColours() {
    const BoxColours colours(OwnersPalette(this));
    QPalette box = palette();
    box.setColor(QPalette::Window, colours.Box);
    box.setColor(QPalette::WindowText, colours.Text);
    setPalette(box);
    // The greys of the captions, each a little softer than the text but well readable.
    const std::pair<const char *, double> softened[] = {
        {"lbl_App_Name", 0.3}, {"lbl_Version", 0.35}, {"AbjLabel1", 0.35},
        {"AbjLabel4", 0.28},   {"XLabel2", 0.28},     {"XLabel1", 0.28}};
    for (const auto &[name, t] : softened)
        if (auto *label = findChild<TAbjLabel *>(QLatin1StringView(name)))
            label->SetFontColor(colours.Softened(t));
    for (const char *name : {"lbl_App_Name", "AbjLabel3", "XLabel6"})
        if (auto *label = findChild<TAbjLabel *>(QLatin1StringView(name)))
            label->SetShadowColor(colours.Shadow());
    XLabel4->SetFontColor(XLabel4->underMouse() ? colours.LinkHover : colours.Link);
    QPalette edit = AbjEdit1->palette();
    edit.setColor(QPalette::Base, colours.Box);
    edit.setColor(QPalette::Text, colours.Softened(0.4));
    AbjEdit1->setPalette(edit);
}

void Tfrm_T_About::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // The owner's palette changed (a new theme): colour the box anew. The box's own
    // palette, set here, changes it too; that change needs no second pass.
    if (event->type() == QEvent::PaletteChange && !FColouring) {
        FColouring = true;
        ApplyColours();
        FColouring = false;
    }
}

TAbjLabel *Tfrm_T_About::FLabel(const char *name, QRect geometry, const QString &caption) {
    auto *label = new TAbjLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->SetShowAccelChar(false);
    label->setGeometry(geometry);
    label->SetCaption(caption);
    return label;
}

void Tfrm_T_About::SetWebAddress(const QString &value) {
    FWebAddress = value;
    XLabel4->SetCaption(IsWebAddress(value) ? WebAddressCaption(QUrl(value, QUrl::StrictMode))
                                            : value);
}

void Tfrm_T_About::SetUrlOpener(TUrlOpener opener) {
    FUrlOpener = std::move(opener);
}

void Tfrm_T_About::setVisible(bool visible) {
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void Tfrm_T_About::FormShow() {
    lbl_App_Name->SetCaption(QStringLiteral("Lumaret"));
    lbl_Version->SetCaption(
        QCoreApplication::translate("AboutBox", "Version %1").arg(QLatin1StringView(kVersion)));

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
        const int right = r.right();
        r.setWidth(std::max(r.width(), needed));
        r.setHeight(std::max(r.height(), label->sizeHint().height()));
        if (keepRight)
            r.moveRight(right);
        label->setGeometry(r);
    }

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
    XLabel4->SetFontColor(BoxColours(OwnersPalette(this)).LinkHover);
}

void Tfrm_T_About::XLabel4MouseLeave() {
    XLabel4->SetFontColor(BoxColours(OwnersPalette(this)).Link);
}

void Tfrm_T_About::XLabel4MouseDown() {
    // Only a web page ever goes to the desktop's handler, whatever the build set.
    if (IsWebAddress(FWebAddress) && FUrlOpener)
        FUrlOpener(QUrl(FWebAddress, QUrl::StrictMode));
}

} // namespace lumaret::window
