// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input/CharacterPalette.h"

#include "controls/ScriptLabel.h"
#include "window/look/ThemeColours.h"
#include "window/panes/ScriptSettings.h"
#include "window/panes/Utf16.h"

#include <QKeyEvent>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace lumaret::window {

using controls::TAbjLabel;

namespace {

constexpr int kKeyGrowth = 8; // 6 points at 96 dots per inch
constexpr int kKeyWidth = 33;
constexpr int kKeyHeight = 34;    // as laid out; more where the captions' fonts need it
constexpr int kKeyInsets = 4;     // the frame and the caption's inset, above and below
constexpr int kSecondRowTop = 40; // keys at or below this top form the second row

// The height of the tallest caption's line in font, from the ascent and descent of the fonts
// that really draw it: an Arabic letter comes from a fallback font much taller than the
// Latin font that the key asks for.
int CaptionLineHeight(const TPalette &palette, const QFont &font) {
    qreal height = 0;
    for (const TPaletteKey &k : palette.Keys) {
        QTextLayout layout(ToQString(k.Caption), font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        height = std::max(height, line.ascent() + line.descent());
    }
    return int(std::ceil(height));
}

} // namespace

CharacterPalette::CharacterPalette(const TPalette &palette, QWidget *parent)
    : QWidget(parent), FPalette(&palette) {
    setObjectName(QLatin1StringView(palette.PanelName));
    BuildKeys();
}

void CharacterPalette::SetPalette(const TPalette &palette) {
    if (&palette == FPalette)
        return;
    qDeleteAll(findChildren<TAbjLabel *>(Qt::FindDirectChildrenOnly));
    FPalette = &palette;
    BuildKeys();
    update();
    emit KeysReplaced();
}

void CharacterPalette::BuildKeys() {
    const TPalette &palette = *FPalette;
    const QFont restFont = PaletteKeyFont(palette.FontPixels);
    const QFont hoverFont = PaletteKeyFont(palette.FontPixels + kKeyGrowth);
    FKeyHeight = std::max(kKeyHeight, CaptionLineHeight(palette, restFont) + kKeyInsets);
    const bool twoRows = std::any_of(palette.Keys.begin(), palette.Keys.end(),
                                     [](const TPaletteKey &k) { return k.Top >= kSecondRowTop; });
    // Taller keys push the second row down; the panel holds them and a hovered key too.
    const int grownRows = (FKeyHeight - kKeyHeight) * (twoRows ? 2 : 1);
    setFixedHeight(
        std::max(palette.Height + grownRows, CaptionLineHeight(palette, hoverFont) + kKeyInsets));
    for (const TPaletteKey &k : palette.Keys) {
        auto *key = new TAbjLabel(this);
        key->setObjectName(QLatin1StringView(k.Name));
        key->setGeometry(KeyHome(key));
        key->SetCaption(ToQString(k.Caption));
        key->SetShowAccelChar(false);
        key->SetAlignment(controls::taCenter);
        key->SetVericalCenter(true);
        key->SetTransparent(false);
        key->SetBorder(true);
        key->SetBorderWidth(1);
        key->setFont(PaletteKeyFont(palette.FontPixels));
        // Reached with Tab and pressed with Space or Enter; a click leaves the focus where
        // the user types.
        key->setFocusPolicy(Qt::TabFocus);
        key->installEventFilter(this);
        const QString hint = KeyHint(key->Caption());
        key->setToolTip(hint);
        key->setAccessibleName(key->Caption());
        key->setAccessibleDescription(hint);
        connect(key, &TAbjLabel::OnMouseDown, this, &CharacterPalette::lblKaMouseDown);
        connect(key, &TAbjLabel::OnMouseEnter, this, &CharacterPalette::lblKaMouseEnter);
        connect(key, &TAbjLabel::OnMouseLeave, this, &CharacterPalette::lblKaMouseLeave);
        key->show();
    }
    ColourKeys();
}

void CharacterPalette::ColourKeys() {
    // Keys look like a text field's background with its text, under any theme.
    const QPalette colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    const QColor border = ThemeColours::Blend(base, text, 0.2);
    for (TAbjLabel *key : findChildren<TAbjLabel *>(Qt::FindDirectChildrenOnly)) {
        key->SetColor(base);
        key->SetBorderColor(border);
        key->SetFontColor(text);
        if (key->ShadowColor().isValid())
            key->SetShadowColor(base);
    }
}

void CharacterPalette::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ColourKeys();
}

QRect CharacterPalette::KeyHome(const QObject *key) const {
    for (const TPaletteKey &k : FPalette->Keys) {
        if (key->objectName() == QLatin1StringView(k.Name)) {
            const int top = k.Top + (k.Top >= kSecondRowTop ? FKeyHeight - kKeyHeight : 0);
            // A right-to-left interface starts the rows at the right edge.
            const int left = isRightToLeft() ? width() - k.Left - kKeyWidth : k.Left;
            return {left, top, kKeyWidth, FKeyHeight};
        }
    }
    return {};
}

void CharacterPalette::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (!isRightToLeft())
        return;
    for (TAbjLabel *key : findChildren<TAbjLabel *>(Qt::FindDirectChildrenOnly))
        if (!key->underMouse())
            key->setGeometry(KeyHome(key));
}

void CharacterPalette::lblKaMouseDown(QObject *Sender) {
    if (const auto *key = qobject_cast<const TAbjLabel *>(Sender))
        emit CharacterChosen(key->Caption());
}

void CharacterPalette::lblKaMouseEnter(QObject *Sender) {
    auto *key = qobject_cast<TAbjLabel *>(Sender);
    if (!key)
        return;
    // Sizes come from the palette, not from the key's current size: an enter without the
    // leave that matches it (the palette hidden under the pointer) cannot grow a key twice.
    QFont font = key->font();
    font.setPixelSize(FPalette->FontPixels + kKeyGrowth);
    key->setFont(font);
    // The larger caption would run past the key's frame: the key grows about its centre
    // to hold it, above its neighbours and within its panel, until the pointer leaves.
    const QRect home = KeyHome(key);
    const QRect text = key->fontMetrics().boundingRect(
        QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, key->Caption());
    const QRect panel = rect();
    QRect grown(0, 0, std::max(home.width(), text.width() + 6),
                std::clamp(text.height() + 4, home.height(), panel.height()));
    grown.moveCenter(home.center());
    grown.moveTop(std::clamp(grown.top(), 0, std::max(0, panel.height() - grown.height())));
    grown.moveLeft(std::clamp(grown.left(), 0, std::max(0, panel.width() - grown.width())));
    key->setGeometry(grown);
    key->raise();
    key->SetShadowColor(palette().color(QPalette::Base)); // white, in a light theme

    key->setToolTip(KeyHint(key->Caption()));
}

QString CharacterPalette::KeyHint(const QString &caption) const {
    return ToQString(FPalette->FirstHint(Utf16(caption))) + QStringLiteral(" , ") +
           ToQString(FPalette->SecondHint(Utf16(caption)));
}

bool CharacterPalette::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<const QKeyEvent *>(event);
        const int pressed = keyEvent->key();
        const bool plain = !(keyEvent->modifiers() & ~Qt::KeypadModifier);
        if (plain &&
            (pressed == Qt::Key_Space || pressed == Qt::Key_Return || pressed == Qt::Key_Enter)) {
            if (const auto *key = qobject_cast<const TAbjLabel *>(watched)) {
                emit CharacterChosen(key->Caption());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CharacterPalette::lblKaMouseLeave(QObject *Sender) {
    auto *key = qobject_cast<TAbjLabel *>(Sender);
    if (!key)
        return;
    QFont font = key->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(FPalette->FontPixels);
    key->setFont(font);
    key->setGeometry(KeyHome(key));
    key->SetShadowColor(QColor());
}

} // namespace lumaret::window
