// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>

#include <utility>
#include <vector>

class QAbstractButton;
class QPalette;
class QSplitter;
class QWidget;

namespace lumaret::controls {
class ScriptLabel;
} // namespace lumaret::controls

namespace lumaret::window {

/// The parts of a main window that take colours of their own.
struct ColouredControls {
    QWidget *window = nullptr; ///< whose palette the colours follow
    std::vector<QWidget *> buttonRows;
    QSplitter *splitter = nullptr;
    controls::ScriptLabel *aboutLabel = nullptr;
    controls::ScriptLabel *convertLabel = nullptr;
    /// The tool buttons with their pictures, drawn to stand out on them.
    std::vector<std::pair<QAbstractButton *, const char *>> pictures;
};

/// The main window's own colours, taken from the palette of the desktop's theme or chosen
/// against it, so that every caption stays readable under a light theme and a dark one
/// alike; they follow every change of the palette.
class ThemeColours : public QObject {
    Q_OBJECT

  public:
    /// Colours the controls now and whenever the window's palette changes; the window owns
    /// this.
    explicit ThemeColours(ColouredControls controls);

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

    ColouredControls m_controls;
};

} // namespace lumaret::window
