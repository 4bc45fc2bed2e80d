// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/CharacterPalettes.h"

#include <QWidget>

namespace lumaret::window {

/// A panel of keys for the letters a keyboard lacks. A key under the pointer grows to show
/// its caption larger, with a hint of what the caption becomes in the other two scripts;
/// pressing a key with either button chooses its caption. The keys never take the focus, so
/// the pane being typed in keeps it.
class CharacterPalette : public QWidget {
    Q_OBJECT

  public:
    /// Builds palette's keys on a panel named and sized as the palette says; palette must
    /// outlive the widget.
    explicit CharacterPalette(const TPalette &palette, QWidget *parent = nullptr);

    [[nodiscard]] const TPalette &Palette() const noexcept { return *FPalette; }
    /// Puts palette's keys in place of the present ones (as for another letter set); palette
    /// must outlive the widget.
    void SetPalette(const TPalette &palette);

  signals:
    /// A key was pressed: the text it inserts.
    void CharacterChosen(const QString &text);

  private:
    void lblKaMouseDown(QObject *Sender);
    void lblKaMouseEnter(QObject *Sender);
    void lblKaMouseLeave(QObject *Sender);
    [[nodiscard]] QRect KeyHome(const QObject *key) const;
    void BuildKeys();

    const TPalette *FPalette;
};

} // namespace lumaret::window
