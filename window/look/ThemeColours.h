// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>

class QPalette;

namespace lumaret::window {

class MainWindow;

/// The main window's own colours, taken from the palette of the desktop's theme or chosen
/// against it, so that every caption stays readable under a light theme and a dark one
/// alike; they follow every change of the palette.
class ThemeColours : public QObject {
    Q_OBJECT

  public:
    /// Colours form now and whenever its palette changes; form must outlive this.
    explicit ThemeColours(MainWindow &form);

    /// a moved the share t (0 to 1) of the way towards b.
    [[nodiscard]] static QColor blend(const QColor &a, const QColor &b, double t);
    /// The background of the rows of script buttons: between the window's and the text's
    /// background.
    [[nodiscard]] static QColor buttonRow(const QPalette &palette);
    /// The splitter's warm accent, light beside a light window and dark beside a dark one.
    [[nodiscard]] static QColor splitterAccent(const QPalette &palette);
    /// The colour of the "About ..." link: the window's text colour, a little softened.
    [[nodiscard]] static QColor aboutText(const QPalette &palette);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void apply();

    MainWindow &m_form;
};

} // namespace lumaret::window
