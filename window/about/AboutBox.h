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

#include <functional>

class QPushButton;

namespace lumaret::controls {
class TAbjEdit;
class TAbjLabel;
} // namespace lumaret::controls

namespace lumaret::window {

/// Hands a web address to the desktop; true when something took it.
using TUrlOpener = std::function<bool(const QUrl &)>;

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
class Tfrm_T_About : public QDialog {
    Q_OBJECT

  public:
    /// Creates the box hidden, for the main window mainWindow (which may be null).
    explicit Tfrm_T_About(QWidget *mainWindow = nullptr);

    /// The address the link opens.
    [[nodiscard]] QString WebAddress() const { return FWebAddress; }
    /// Sets the address and its caption; an address that is not http:// or https:// is shown
    /// but never opened.
    void SetWebAddress(const QString &value);
    /// Replaces what opens the address (the desktop's URL handler by default).
    void SetUrlOpener(TUrlOpener opener);

    /// Runs FormShow before a hidden box appears.
    void setVisible(bool visible) override;

  protected:
    void changeEvent(QEvent *event) override;

  private slots:
    void FormShow();
    void bt_OkClick();
    void Shape1MouseEnter();
    void XLabel4MouseEnter();
    void XLabel4MouseLeave();
    void XLabel4MouseDown();

  private:
    controls::TAbjLabel *FLabel(const char *name, QRect geometry, const QString &caption);
    void ApplyColours();
    void MirrorForRightToLeft();

    QString FWebAddress;
    TUrlOpener FUrlOpener;
    controls::TAbjLabel *lbl_App_Name = nullptr;
    controls::TAbjLabel *lbl_Version = nullptr;
    controls::TAbjLabel *XLabel4 = nullptr;
    controls::TAbjEdit *AbjEdit1 = nullptr;
    QPushButton *bt_Ok = nullptr;
    bool FColouring = false;
};

} // namespace lumaret::window
