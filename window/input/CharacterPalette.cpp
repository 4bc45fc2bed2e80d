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

using controls::ScriptLabel;

namespace {

constexpr int kKeyGrowth = 8; // 6 points at 96 dots per inch
constexpr int kKeyWidth = 33;
constexpr int kKeyHeight = 34;    // as laid out; more where the captions' fonts need it
constexpr int kKeyInsets = 4;     // the frame and the caption's inset, above and below
constexpr int kSecondRowTop = 40; // keys at or below this top form the second row

// The height of the tallest caption's line in font, from the ascent and descent of the fonts
// that really draw it: an Arabic letter comes from a fallback font much taller than the
// Latin font that the key asks for.
int CaptionLineHeight(const KeyPalette &palette, const QFont &font) {
    qreal height = 0;
    for (const PaletteKey &k : palette.keys) {
        QTextLayout layout(ToQString(k.caption), font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        height = std::max(height, line.ascent() + line.descent());
    }
    return int(std::ceil(height));
}

} // namespace

CharacterPalette::CharacterPalette(const KeyPalette &palette, QWidget *parent)
    : QWidget(parent), m_keyPalette(&palette) {
    setObjectName(QLatin1StringView(palette.panelName));
    buildKeys();
}

void CharacterPalette::setKeyPalette(const KeyPalette &palette) {
    if (&palette == m_keyPalette)
        return;
    qDeleteAll(m_keys);
    m_keys.clear();
    m_keyPalette = &palette;
    buildKeys();
    update();
    emit keysReplaced();
}

void CharacterPalette::buildKeys() {
    const KeyPalette &palette = *m_keyPalette;
    const QFont restFont = PaletteKeyFont(palette.fontPixels);
    const QFont hoverFont = PaletteKeyFont(palette.fontPixels + kKeyGrowth);
    m_keyHeight = std::max(kKeyHeight, CaptionLineHeight(palette, restFont) + kKeyInsets);
    const bool twoRows = std::any_of(palette.keys.begin(), palette.keys.end(),
                                     [](const PaletteKey &k) { return k.top >= kSecondRowTop; });
    // Taller keys push the second row down; the panel holds them and a hovered key too.
    const int grownRows = (m_keyHeight - kKeyHeight) * (twoRows ? 2 : 1);
    setFixedHeight(
        std::max(palette.height + grownRows, CaptionLineHeight(palette, hoverFont) + kKeyInsets));
    for (const PaletteKey &k : palette.keys) {
        auto *key = new ScriptLabel(this);
        m_keys.push_back(key);
        key->setGeometry(keyHome(key));
        key->setCaption(ToQString(k.caption));
        key->setShowAccelChar(false);
        key->setTextAlignment(controls::taCenter);
        key->setVerticalCenter(true);
        key->setTransparent(false);
        key->setBorder(true);
        key->setBorderWidth(1);
        key->setFont(PaletteKeyFont(palette.fontPixels));
        // Reached with Tab and pressed with Space or Enter; a click leaves the focus where
        // the user types.
        key->setFocusPolicy(Qt::TabFocus);
        key->installEventFilter(this);
        const QString hint = keyHint(key->caption());
        key->setToolTip(hint);
        key->setAccessibleName(key->caption());
        key->setAccessibleDescription(hint);
        connect(key, &ScriptLabel::mousePressed, this, &CharacterPalette::chooseKey);
        connect(key, &ScriptLabel::mouseEntered, this, &CharacterPalette::growKey);
        connect(key, &ScriptLabel::mouseLeft, this, &CharacterPalette::shrinkKey);
        key->show();
    }
    colourKeys();
}

void CharacterPalette::colourKeys() {
    // Keys look like a text field's background with its text, under any theme.
    const QPalette colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    const QColor border = ThemeColours::blend(base, text, 0.2);
    for (ScriptLabel *key : m_keys) {
        key->setColor(base);
        key->setBorderColor(border);
        key->setFontColor(text);
        if (key->shadowColor().isValid())
            key->setShadowColor(base);
    }
}

void CharacterPalette::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colourKeys();
}

QRect CharacterPalette::keyHome(const QObject *key) const {
    const auto at = std::find(m_keys.begin(), m_keys.end(), key);
    if (at == m_keys.end())
        return {};
    const PaletteKey &k = m_keyPalette->keys[std::size_t(at - m_keys.begin())];
    const int top = k.top + (k.top >= kSecondRowTop ? m_keyHeight - kKeyHeight : 0);
    // A right-to-left interface starts the rows at the right edge.
    const int left = isRightToLeft() ? width() - k.left - kKeyWidth : k.left;
    return {left, top, kKeyWidth, m_keyHeight};
}

void CharacterPalette::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (!isRightToLeft())
        return;
    for (ScriptLabel *key : m_keys)
        if (!key->underMouse())
            key->setGeometry(keyHome(key));
}

void CharacterPalette::chooseKey(QObject *emitter) {
    if (const auto *key = qobject_cast<const ScriptLabel *>(emitter))
        emit characterChosen(key->caption());
}

void CharacterPalette::growKey(QObject *emitter) {
    auto *key = qobject_cast<ScriptLabel *>(emitter);
    if (!key)
        return;
    // Sizes come from the palette, not from the key's current size: an enter without the
    // leave that matches it (the palette hidden under the pointer) cannot grow a key twice.
    QFont font = key->font();
    font.setPixelSize(m_keyPalette->fontPixels + kKeyGrowth);
    key->setFont(font);
    // The larger caption would run past the key's frame: the key grows about its centre
    // to hold it, above its neighbours and within its panel, until the pointer leaves.
    const QRect home = keyHome(key);
    const QRect text = key->fontMetrics().boundingRect(
        QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, key->caption());
    const QRect panel = rect();
    QRect grown(0, 0, std::max(home.width(), text.width() + 6),
                std::clamp(text.height() + 4, home.height(), panel.height()));
    grown.moveCenter(home.center());
    grown.moveTop(std::clamp(grown.top(), 0, std::max(0, panel.height() - grown.height())));
    grown.moveLeft(std::clamp(grown.left(), 0, std::max(0, panel.width() - grown.width())));
    key->setGeometry(grown);
    key->raise();
    key->setShadowColor(palette().color(QPalette::Base)); // white, in a light theme

    key->setToolTip(keyHint(key->caption()));
}

ScriptLabel *CharacterPalette::key(QStringView caption) const {
    for (ScriptLabel *key : m_keys)
        if (key->caption() == caption)
            return key;
    return nullptr;
}

QString CharacterPalette::keyHint(const QString &caption) const {
    return ToQString(m_keyPalette->firstHint(Utf16(caption))) + QStringLiteral(" , ") +
           ToQString(m_keyPalette->secondHint(Utf16(caption)));
}

bool CharacterPalette::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<const QKeyEvent *>(event);
        const int pressed = keyEvent->key();
        const bool plain = !(keyEvent->modifiers() & ~Qt::KeypadModifier);
        if (plain &&
            (pressed == Qt::Key_Space || pressed == Qt::Key_Return || pressed == Qt::Key_Enter)) {
            if (const auto *key = qobject_cast<const ScriptLabel *>(watched)) {
                emit characterChosen(key->caption());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CharacterPalette::shrinkKey(QObject *emitter) {
    auto *key = qobject_cast<ScriptLabel *>(emitter);
    if (!key)
        return;
    QFont font = key->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(m_keyPalette->fontPixels);
    key->setFont(font);
    key->setGeometry(keyHome(key));
    key->setShadowColor(QColor());
}

} // namespace lumaret::window
