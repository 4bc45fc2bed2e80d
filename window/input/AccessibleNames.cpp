// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input/AccessibleNames.h"

#include "window/app/MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

namespace lumaret::window {

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("ControlNames", text);
}

QString WithKeys(const QString &text, const QKeySequence &keys) {
    return QStringLiteral("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText));
}

void Name(QWidget *control, const QString &name, const QString &tip) {
    control->setAccessibleName(name);
    control->setToolTip(tip);
}

void NamePane(controls::ScriptMemo *pane, const QString &name, const QString &tip) {
    Name(pane, name, tip);
    pane->horizontalScrollBar()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "%1, horizontal scroll bar").arg(name));
    pane->verticalScrollBar()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "%1, vertical scroll bar").arg(name));
}

} // namespace

void NameControls(MainWindow &form) {
    NamePane(
        form.sourcePane(), QCoreApplication::translate("ControlNames", "Source text"),
        QCoreApplication::translate(
            "ControlNames", "Type or paste the text to convert here; Ctrl+Tab leaves the pane"));
    NamePane(form.targetPane(), QCoreApplication::translate("ControlNames", "Converted text"),
             QCoreApplication::translate("ControlNames",
                                         "The converted text; Ctrl+Tab leaves the pane"));

    const struct {
        FlatButton *button;
        const char *name;
        const char *tip;
        QKeySequence keys;
    } scripts[] = {
        {form.sourceArabicButton(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Arabic"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from the Arabic script"),
         QKeySequence(Qt::ALT | Qt::Key_1)},
        {form.sourceLatinButton(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Latin"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from the Latin alphabet"),
         QKeySequence(Qt::ALT | Qt::Key_2)},
        {form.sourceTifinaghButton(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Tifinagh"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from Tifinagh"),
         QKeySequence(Qt::ALT | Qt::Key_3)},
        {form.sourceKavroButton(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Latin Kavro"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from Latin Kavro"), QKeySequence()},
        {form.targetArabicButton(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Arabic"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into the Arabic script"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_1)},
        {form.targetLatinButton(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Latin"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into the Latin alphabet"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_2)},
        {form.targetTifinaghButton(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Tifinagh"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into Tifinagh"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_3)},
        {form.targetKavroButton(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Latin Kavro"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into Latin Kavro"), QKeySequence()},
    };
    for (const auto &s : scripts)
        Name(s.button, Tr(s.name), s.keys.isEmpty() ? Tr(s.tip) : WithKeys(Tr(s.tip), s.keys));

    Name(form.zoomInButton(), QCoreApplication::translate("ControlNames", "Zoom in"),
         WithKeys(QCoreApplication::translate("ControlNames", "Zoom in"),
                  QKeySequence(QKeySequence::ZoomIn)));
    Name(form.zoomOutButton(), QCoreApplication::translate("ControlNames", "Zoom out"),
         WithKeys(QCoreApplication::translate("ControlNames", "Zoom out"),
                  QKeySequence(QKeySequence::ZoomOut)));
    // A button with a menu opens it from the keyboard with Alt+Down, as a combo box does.
    const QString menuKeys =
        QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText);
    for (QWidget *tool :
         {static_cast<QWidget *>(form.wrapButton()), static_cast<QWidget *>(form.swapButton())})
        tool->setAccessibleName(tool->toolTip()); // the window's own hint
    // Its caption shows two of the letters; its tooltip says which set is in use.
    form.lettersButton()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "Extended letters"));
    // The file commands' buttons say what their commands do; their tooltips, with the keys,
    // come with the commands.
    const DocumentFiles &files = *form.files();
    const std::pair<FlatButton *, QAction *> commands[] = {
        {files.openButton(), files.openAction()},
        {files.saveButton(), files.saveTargetAction()},
        {files.copyButton(), files.copyTargetAction()}};
    for (const auto &[button, action] : commands)
        button->setAccessibleName(action->text().remove(u'&').remove(u'…').trimmed());
    files.saveButton()->setToolTip(
        QCoreApplication::translate("ControlNames",
                                    "Save target (%1); the arrow or %2 offers the other saves")
            .arg(files.saveTargetAction()->shortcut().toString(QKeySequence::NativeText),
                 menuKeys));
    Name(form.aboutLabel(), QCoreApplication::translate("ControlNames", "About Lumaret"),
         QCoreApplication::translate("ControlNames", "About Lumaret"));
    Name(form.keyboardButton(), QCoreApplication::translate("ControlNames", "Character palettes"),
         QCoreApplication::translate("ControlNames",
                                     "Shows the character palette of the source script; the "
                                     "arrow or %1 offers the others")
             .arg(menuKeys));
    form.splitter()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "Source and converted text"));
    Name(form.splitter()->handle(1),
         QCoreApplication::translate("ControlNames", "Divider between the panes"),
         QCoreApplication::translate("ControlNames", "Drag to share the width between the panes"));
}

} // namespace lumaret::window
