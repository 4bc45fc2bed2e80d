// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/CharacterPalette.h"

#include "controls/TAbjLabel.h"
#include "window/ScriptSettings.h"
#include "window/Utf16.h"

#include <algorithm>

namespace lumaret::window {

using controls::TAbjLabel;

namespace {

// Shows a palette's letters as a panel of labels and reports the caption of the one pressed.
// FPalette is the single source of the layout: BuildKeys creates a child label for each entry
// under the entry's name, and KeyHome later finds the entry again by that name. The enter handler
// enlarges a label starting from the palette's sizes, and the leave handler restores font size and
// geometry from the same data, so no earlier size has to be remembered.
constexpr int kKeyGrowth = 8; // 6 points at 96 dots per inch
const QColor kKeyColour(248, 248, 248);
const QColor kKeyBorderColour(205, 205, 205);

} // namespace

CharacterPalette::CharacterPalette(const TPalette &palette, QWidget *parent)
    : QWidget(parent), FPalette(&palette) {
    setObjectName(QLatin1StringView(palette.PanelName));
    setFixedHeight(palette.Height);
    BuildKeys();
}

void CharacterPalette::SetPalette(const TPalette &palette) {
    if (&palette == FPalette)
        return;
    // The keys are deleted at once, not through deleteLater, so this must not be called while one
    // of them is still delivering a signal, which includes a slot run directly by CharacterChosen.
    qDeleteAll(findChildren<TAbjLabel *>(Qt::FindDirectChildrenOnly));
    FPalette = &palette;
    setFixedHeight(palette.Height);
    BuildKeys();
    update();
}

void CharacterPalette::BuildKeys() {
    const TPalette &palette = *FPalette;
    for (const TPaletteKey &k : palette.Keys) {
        auto *key = new TAbjLabel(this);
        key->setObjectName(QLatin1StringView(k.Name));
        key->setGeometry(k.Left, k.Top, 33, 34);
        key->SetCaption(ToQString(k.Caption));
        key->SetShowAccelChar(false);
        key->SetAlignment(controls::taCenter);
        key->SetVericalCenter(true);
        key->SetColor(kKeyColour);
        key->SetTransparent(false);
        key->SetBorder(true);
        key->SetBorderColor(kKeyBorderColour);
        key->SetBorderWidth(1);
        key->setFont(PaletteKeyFont(palette.FontPixels));
        connect(key, &TAbjLabel::OnMouseDown, this, &CharacterPalette::lblKaMouseDown);
        connect(key, &TAbjLabel::OnMouseEnter, this, &CharacterPalette::lblKaMouseEnter);
        connect(key, &TAbjLabel::OnMouseLeave, this, &CharacterPalette::lblKaMouseLeave);
        // A child added to a panel that is already on screen stays hidden until it is shown, as
        // happens after SetPalette.
        key->show();
    }
}

QRect CharacterPalette::KeyHome(const QObject *key) const {
    for (const TPaletteKey &k : FPalette->Keys)
        if (key->objectName() == QLatin1StringView(k.Name))
            return {k.Left, k.Top, 33, 34};
    return {};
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
    // Measured after setFont, so these are the metrics of the larger font; the 1000-pixel box just
    // gives the caption room.
    const QRect text = key->fontMetrics().boundingRect(
        QRect(0, 0, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, key->Caption());
    const QRect panel = rect();
    // std::clamp needs its lower bound to be no greater than its upper one, so a panel must be at
    // least as high as a key, 34 pixels.
    QRect grown(0, 0, std::max(home.width(), text.width() + 6),
                std::clamp(text.height() + 4, home.height(), panel.height()));
    grown.moveCenter(home.center());
    // A key at top 47 in a panel 86 high, grown to a height of 54, would start at 37 and run past
    // the bottom edge, so it moves up to 32. std::max keeps the bounds in order for a key larger
    // than the panel, which is then placed at 0.
    grown.moveTop(std::clamp(grown.top(), 0, std::max(0, panel.height() - grown.height())));
    grown.moveLeft(std::clamp(grown.left(), 0, std::max(0, panel.width() - grown.width())));
    key->setGeometry(grown);
    key->raise();
    key->SetShadowColor(Qt::white);

    const QString caption = key->Caption();
    key->setToolTip(ToQString(FPalette->FirstHint(Utf16(caption))) + QStringLiteral(" , ") +
                    ToQString(FPalette->SecondHint(Utf16(caption))));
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
