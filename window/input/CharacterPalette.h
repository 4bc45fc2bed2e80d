// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/input/CharacterPalettes.h"

#include <QStringView>
#include <QWidget>

#include <vector>

namespace lumaret::controls {
class ScriptLabel;
} // namespace lumaret::controls

namespace lumaret::window {

/// A panel of keys for the letters a keyboard lacks. A key under the pointer grows to show
/// its caption larger, with a hint of what the caption becomes in the other two scripts;
/// pressing a key with either button chooses its caption. A click leaves the focus in the
/// pane being typed in; from the keyboard, Tab reaches the keys and Space or Enter presses one.
class CharacterPalette : public QWidget {
    Q_OBJECT

  public:
    /// Builds palette's keys on a panel named and sized as the palette says; palette must
    /// outlive the widget.
    explicit CharacterPalette(const KeyPalette &palette, QWidget *parent = nullptr);

    [[nodiscard]] const KeyPalette &keyPalette() const noexcept { return *m_keyPalette; }
    /// Puts palette's keys in place of the present ones (as for another letter set); palette
    /// must outlive the widget.
    void setKeyPalette(const KeyPalette &palette);
    /// The keys, in the palette's order.
    [[nodiscard]] const std::vector<controls::ScriptLabel *> &keys() const noexcept {
        return m_keys;
    }
    /// The first key with that caption, or none.
    [[nodiscard]] controls::ScriptLabel *key(QStringView caption) const;

  signals:
    /// A key was pressed: the text it inserts.
    void characterChosen(const QString &text);
    /// setKeyPalette put new keys in place: they stand last in the focus chain until placed.
    void keysReplaced();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    [[nodiscard]] QString keyHint(const QString &caption) const;
    void colourKeys();
    void chooseKey(QObject *emitter);
    void growKey(QObject *emitter);
    void shrinkKey(QObject *emitter);
    [[nodiscard]] QRect keyHome(const QObject *key) const;
    void buildKeys();

    const KeyPalette *m_keyPalette;
    std::vector<controls::ScriptLabel *> m_keys;
    int m_keyHeight = 34; // at rest, tall enough for the real line of every caption
};

} // namespace lumaret::window
