// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the program's name and version, the makers' credits and a link to their site.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include "window/about/WebAddress.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace lumaret::controls {
class ScriptEdit;
class ScriptLabel;
} // namespace lumaret::controls

namespace lumaret::window {

/// Hands a web address to the desktop; true when something took it.
using UrlOpener = std::function<bool(const QUrl &)>;

/// The web address the box links to when nothing else is set (chosen at build time).
[[nodiscard]] QString DefaultWebAddress();

/// The caption that shows address: without its scheme and a closing "/".
[[nodiscard]] QString WebAddressCaption(const QUrl &address);

/// The top-left corner of a box of boxSize shown for a main window whose outer top-left corner
/// is mainTopLeft, on the screen with the rectangle screen: 100 pixels below the main window's
/// top, half the box's width right of its left, then pulled back from the left, right and
/// bottom edges of the screen in that order.
[[nodiscard]] QPoint AboutBoxPosition(QPoint mainTopLeft, QSize boxSize, QRect screen) noexcept;

/// The About box: borderless, modeless, hidden (not destroyed) by Ok, Enter or Esc, and placed
/// anew beside the main window every time it is shown.
class AboutBox : public QDialog {
    Q_OBJECT

  public:
    /// Creates the box hidden, for the main window mainWindow (which may be null).
    explicit AboutBox(QWidget *mainWindow = nullptr);

    /// The address the link opens.
    [[nodiscard]] QString webAddress() const { return m_webAddress; }
    /// Sets the address and its caption; an address that is not http:// or https:// is shown
    /// but never opened.
    void setWebAddress(const QString &value);
    /// Replaces what opens the address (the desktop's URL handler by default).
    void setUrlOpener(UrlOpener opener);

    /// Runs prepareToShow before a hidden box appears.
    void setVisible(bool visible) override;

    // The controls; for the tests.
    [[nodiscard]] controls::ScriptLabel *nameLabel() const noexcept { return m_nameLabel; }
    [[nodiscard]] controls::ScriptLabel *versionLabel() const noexcept { return m_versionLabel; }
    [[nodiscard]] controls::ScriptLabel *webLink() const noexcept { return m_webLink; }
    [[nodiscard]] controls::ScriptEdit *mailAddress() const noexcept { return m_mailAddress; }
    [[nodiscard]] QPushButton *okButton() const noexcept { return m_okButton; }
    /// The program's picture, the makers' wordmark and their emblem.
    [[nodiscard]] const std::array<QLabel *, 3> &pictures() const noexcept { return m_pictures; }

  protected:
    void changeEvent(QEvent *event) override;

  private slots:
    void prepareToShow();
    void focusOkButton();
    void highlightWebLink();
    void plainWebLink();
    void openWebAddress();

  private:
    controls::ScriptLabel *addLabel(const char *name, QRect geometry, const QString &caption);
    void applyColours();
    void mirrorForRightToLeft();

    QString m_webAddress;
    UrlOpener m_urlOpener;
    std::array<QLabel *, 3> m_pictures{};
    std::vector<std::pair<controls::ScriptLabel *, double>> m_softened;
    std::vector<controls::ScriptLabel *> m_shadowed;
    controls::ScriptLabel *m_nameLabel = nullptr;
    controls::ScriptLabel *m_versionLabel = nullptr;
    controls::ScriptLabel *m_webLink = nullptr;
    controls::ScriptEdit *m_mailAddress = nullptr;
    QPushButton *m_okButton = nullptr;
    bool m_colouring = false;
};

} // namespace lumaret::window
