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

using controls::ScriptLabel;

// a moved the share t of the way towards b.
QColor blend(const QColor &a, const QColor &b, double t) {
    const auto mix = [t](double x, double y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()));
}

// The box's colours, all from the palette of the window it belongs to: under a light theme
// the greys and blues of the box as it was drawn, under a dark one their dark counterparts.
struct BoxColours {
    explicit BoxColours(const QPalette &palette)
        : box(blend(palette.color(QPalette::Window), palette.color(QPalette::Base), 0.5)),
          text(palette.color(QPalette::WindowText)) {
        const bool dark = box.lightnessF() < 0.5;
        link = dark ? QColor(140, 165, 255) : QColor(85, 85, 255);
        linkHover = dark ? QColor(185, 200, 255) : QColor(0, 0, 255);
    }
    [[nodiscard]] QColor softened(double t) const { return blend(text, box, t); }
    [[nodiscard]] QColor shadow() const { return blend(box, text, 0.22); } // silver when light
    [[nodiscard]] QColor frame() const { return blend(box, text, 0.35); }

    QColor box;
    QColor text;
    QColor link;
    QColor linkHover;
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
class HoverArea : public QWidget {
  public:
    explicit HoverArea(QWidget *parent, std::function<void()> onMouseEnter)
        : QWidget(parent), m_onMouseEnter(std::move(onMouseEnter)) {}

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(BoxColours(OwnersPalette(parentWidget())).frame());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void enterEvent(QEnterEvent *e) override {
        QWidget::enterEvent(e);
        m_onMouseEnter();
    }

  private:
    std::function<void()> m_onMouseEnter;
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

AboutBox::AboutBox(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      m_urlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); }) {
    // Under X11 a drop shadow is the compositor's to draw; nothing here turns it off.
    setObjectName(QStringLiteral("aboutBox"));
    setFixedSize(304, 364);
    setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    setAutoFillBackground(true);

    auto *shape = new HoverArea(this, [this] { focusOkButton(); });
    shape->setObjectName(QStringLiteral("hoverArea"));
    shape->setGeometry(rect());

    m_pictures[0] =
        Picture(this, "programPicture", {26, 26, 32, 32}, QString::fromLatin1(pictures::kProgram));

    m_nameLabel = addLabel("nameLabel", {80, 26, 209, 22}, {});
    m_nameLabel->setFont(PixelFont(QStringLiteral("Arial"), 19));

    m_versionLabel = addLabel("versionLabel", {82, 50, 110, 13}, {});
    ScriptLabel *years = addLabel("yearsLabel", {83, 67, 110, 13}, QStringLiteral("2023 – 2025"));

    m_pictures[1] = Picture(this, "wordmarkPicture", {80, 92, 85, 22},
                            QStringLiteral(":/lumaret/about/maker-wordmark.svg"));

    ScriptLabel *publisher =
        addLabel("publisherLabel", {80, 120, 107, 17},
                 QCoreApplication::translate("AboutBox", "Published by the Lumaret magazine"));
    ScriptLabel *foundation =
        addLabel("foundationLabel", {125, 152, 107, 17},
                 QCoreApplication::translate("AboutBox", "The Lumaret cultural foundation"));
    // The foundation's line ends where its emblem begins, and the idea's line under it, however
    // long the language makes them.
    foundation->move(125 + 107 - foundation->sizeHint().width(), foundation->y());
    m_pictures[2] = Picture(this, "emblemPicture", {238, 152, 44, 42},
                            QStringLiteral(":/lumaret/about/maker-emblem.svg"));

    ScriptLabel *family = addLabel(
        "familyLabel", {71, 168, 161, 34},
        QCoreApplication::translate("AboutBox", "One of the Lumaret tools for writing Amazigh"));
    family->setWordWrap(true);

    m_webLink = addLabel("webLink", {140, 200, 92, 13}, {});
    m_webLink->setTextAlignment(controls::taRightJustify);
    m_webLink->setCursor(Qt::PointingHandCursor);
    connect(m_webLink, &ScriptLabel::mouseEntered, this, &AboutBox::highlightWebLink);
    connect(m_webLink, &ScriptLabel::mouseLeft, this, &AboutBox::plainWebLink);
    connect(m_webLink, &ScriptLabel::mousePressed, this, &AboutBox::openWebAddress);

    ScriptLabel *idea = addLabel("ideaLabel", {125, 219, 107, 16},
                                 QCoreApplication::translate("AboutBox", "Idea: the Lumaret team"));
    idea->move(125 + 107 - idea->sizeHint().width(), idea->y());

    ScriptLabel *development = addLabel("developmentLabel", {82, 263, 0, 0},
                                        QCoreApplication::translate("AboutBox", "Development:"));
    ScriptLabel *developers =
        addLabel("developersLabel", {93, 282, 0, 0},
                 QCoreApplication::translate("AboutBox", "The Lumaret developers"));

    m_mailAddress = new controls::ScriptEdit(this);
    m_mailAddress->setObjectName(QStringLiteral("mailAddress"));
    m_mailAddress->setFrameShape(QFrame::NoFrame);
    m_mailAddress->setFont(PixelFont(QStringLiteral("Tahoma"), 11));
    m_mailAddress->move(94, 301);
    m_mailAddress->setText(QStringLiteral("developers@lumaret.example"));
    // Wide enough to show the whole address without scrolling it.
    const int addressWidth = m_mailAddress->fontMetrics().horizontalAdvance(m_mailAddress->text()) +
                             int(2 * m_mailAddress->document()->documentMargin()) + 6;
    m_mailAddress->setFixedWidth(std::max(121, addressWidth));

    m_okButton = new QPushButton(QCoreApplication::translate("AboutBox", "&Ok"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(207, 328, 75, 25);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::close);

    // The greys of the captions, each a little softer than the text but well readable, and
    // the captions with a shadow.
    m_softened = {{m_nameLabel, 0.3}, {m_versionLabel, 0.35}, {years, 0.35},
                  {idea, 0.28},       {development, 0.28},    {developers, 0.28}};
    m_shadowed = {m_nameLabel, publisher, foundation};

    setWebAddress(DefaultWebAddress());
    applyColours();
    if (isRightToLeft())
        mirrorForRightToLeft();
}

void AboutBox::mirrorForRightToLeft() {
    // The box is laid out by hand for left-to-right reading: under a right-to-left interface
    // every control goes to the mirrored place, and captions start at their right edge.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QRect r = control->geometry();
        r.moveLeft(width() - r.left() - r.width());
        control->setGeometry(r);
        if (auto *label = qobject_cast<ScriptLabel *>(control))
            label->setBiDiMode(controls::bdRightToLeft);
    }
}

void AboutBox::applyColours() {
    const BoxColours colours(OwnersPalette(this));
    QPalette box = palette();
    box.setColor(QPalette::Window, colours.box);
    box.setColor(QPalette::WindowText, colours.text);
    setPalette(box);
    for (const auto &[label, t] : m_softened)
        label->setFontColor(colours.softened(t));
    for (ScriptLabel *label : m_shadowed)
        label->setShadowColor(colours.shadow());
    m_webLink->setFontColor(m_webLink->underMouse() ? colours.linkHover : colours.link);
    QPalette edit = m_mailAddress->palette();
    edit.setColor(QPalette::Base, colours.box);
    edit.setColor(QPalette::Text, colours.softened(0.4));
    m_mailAddress->setPalette(edit);
}

void AboutBox::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    // The owner's palette changed (a new theme): colour the box anew. The box's own
    // palette, set here, changes it too; that change needs no second pass.
    if (event->type() == QEvent::PaletteChange && !m_colouring) {
        m_colouring = true;
        applyColours();
        m_colouring = false;
    }
}

ScriptLabel *AboutBox::addLabel(const char *name, QRect geometry, const QString &caption) {
    auto *label = new ScriptLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setShowAccelChar(false);
    label->setGeometry(geometry);
    label->setCaption(caption);
    return label;
}

void AboutBox::setWebAddress(const QString &value) {
    m_webAddress = value;
    m_webLink->setCaption(IsWebAddress(value) ? WebAddressCaption(QUrl(value, QUrl::StrictMode))
                                              : value);
}

void AboutBox::setUrlOpener(UrlOpener opener) {
    m_urlOpener = std::move(opener);
}

void AboutBox::setVisible(bool visible) {
    if (visible && !isVisible())
        prepareToShow();
    QDialog::setVisible(visible);
}

void AboutBox::prepareToShow() {
    m_nameLabel->setCaption(QStringLiteral("Lumaret"));
    m_versionLabel->setCaption(
        QCoreApplication::translate("AboutBox", "Version %1").arg(QLatin1StringView(kVersion)));

    // Our own texts and the fonts the platform found may be wider than the boxes laid out
    // for them: widen them, keeping the edge their text is aligned to.
    for (auto *label : findChildren<ScriptLabel *>()) {
        if (label->wordWrap())
            continue;
        const int needed = label->sizeHint().width() + 4; // the caption's insets
        QRect r = label->geometry();
        if (r.width() >= needed && r.height() >= label->sizeHint().height())
            continue;
        const bool keepRight = label->textAlignment() == controls::taRightJustify ||
                               label->biDiMode() == controls::bdRightToLeft;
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

void AboutBox::focusOkButton() {
    m_okButton->setFocus(Qt::MouseFocusReason);
}

void AboutBox::highlightWebLink() {
    m_webLink->setFontColor(BoxColours(OwnersPalette(this)).linkHover);
}

void AboutBox::plainWebLink() {
    m_webLink->setFontColor(BoxColours(OwnersPalette(this)).link);
}

void AboutBox::openWebAddress() {
    // Only a web page ever goes to the desktop's handler, whatever the build set.
    if (IsWebAddress(m_webAddress) && m_urlOpener)
        m_urlOpener(QUrl(m_webAddress, QUrl::StrictMode));
}

} // namespace lumaret::window
