// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/input/AccessibleNames.h"

#include "controls/ScriptMemo.h"
#include "window/files/DocumentFiles.h"
#include "window/look/FlatButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

namespace lumaret::window {

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("AccessibleNames", text);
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
        QCoreApplication::translate("AccessibleNames", "%1, horizontal scroll bar").arg(name));
    pane->verticalScrollBar()->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "%1, vertical scroll bar").arg(name));
}

} // namespace

void NameControls(const NamedControls &named) {
    NamePane(
        named.sourcePane, QCoreApplication::translate("AccessibleNames", "Source text"),
        QCoreApplication::translate(
            "AccessibleNames", "Type or paste the text to convert here; Ctrl+Tab leaves the pane"));
    NamePane(named.targetPane, QCoreApplication::translate("AccessibleNames", "Converted text"),
             QCoreApplication::translate("AccessibleNames",
                                         "The converted text; Ctrl+Tab leaves the pane"));

    const struct {
        FlatButton *button;
        const char *name;
        const char *tip;
        QKeySequence keys;
    } scripts[] = {
        {named.sourceButtons->button(engine::ScriptKind::skArabic),
         QT_TRANSLATE_NOOP("AccessibleNames", "Source script: Arabic"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert from the Arabic script"),
         QKeySequence(Qt::ALT | Qt::Key_1)},
        {named.sourceButtons->button(engine::ScriptKind::skLatin),
         QT_TRANSLATE_NOOP("AccessibleNames", "Source script: Latin"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert from the Latin alphabet"),
         QKeySequence(Qt::ALT | Qt::Key_2)},
        {named.sourceButtons->button(engine::ScriptKind::skTifinagh),
         QT_TRANSLATE_NOOP("AccessibleNames", "Source script: Tifinagh"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert from Tifinagh"),
         QKeySequence(Qt::ALT | Qt::Key_3)},
        {named.sourceButtons->button(engine::ScriptKind::skKavro),
         QT_TRANSLATE_NOOP("AccessibleNames", "Source script: Latin Kavro"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert from Latin Kavro"), QKeySequence()},
        {named.targetButtons->button(engine::ScriptKind::skArabic),
         QT_TRANSLATE_NOOP("AccessibleNames", "Target script: Arabic"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert into the Arabic script"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_1)},
        {named.targetButtons->button(engine::ScriptKind::skLatin),
         QT_TRANSLATE_NOOP("AccessibleNames", "Target script: Latin"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert into the Latin alphabet"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_2)},
        {named.targetButtons->button(engine::ScriptKind::skTifinagh),
         QT_TRANSLATE_NOOP("AccessibleNames", "Target script: Tifinagh"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert into Tifinagh"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_3)},
        {named.targetButtons->button(engine::ScriptKind::skKavro),
         QT_TRANSLATE_NOOP("AccessibleNames", "Target script: Latin Kavro"),
         QT_TRANSLATE_NOOP("AccessibleNames", "Convert into Latin Kavro"), QKeySequence()},
    };
    for (const auto &s : scripts)
        Name(s.button, Tr(s.name), s.keys.isEmpty() ? Tr(s.tip) : WithKeys(Tr(s.tip), s.keys));

    Name(named.tools.zoomIn, QCoreApplication::translate("AccessibleNames", "Zoom in"),
         WithKeys(QCoreApplication::translate("AccessibleNames", "Zoom in"),
                  QKeySequence(QKeySequence::ZoomIn)));
    Name(named.tools.zoomOut, QCoreApplication::translate("AccessibleNames", "Zoom out"),
         WithKeys(QCoreApplication::translate("AccessibleNames", "Zoom out"),
                  QKeySequence(QKeySequence::ZoomOut)));
    // A button with a menu opens it from the keyboard with Alt+Down, as a combo box does.
    const QString menuKeys =
        QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText);
    for (QWidget *tool :
         {static_cast<QWidget *>(named.tools.wrap), static_cast<QWidget *>(named.tools.swap)})
        tool->setAccessibleName(tool->toolTip()); // the window's own hint
    // The letter-set button names the set in use itself (LetterSetChoice).
    if (named.tools.markup)
        named.tools.markup->setAccessibleName(
            QCoreApplication::translate("AccessibleNames", "Keep markup"));
    // The file commands' buttons say what their commands do; their tooltips, with the keys,
    // come with the commands.
    const DocumentFiles &files = *named.files;
    const std::pair<FlatButton *, QAction *> commands[] = {
        {files.openButton(), files.openAction()},
        {files.saveButton(), files.saveTargetAction()},
        {files.copyButton(), files.copyTargetAction()}};
    for (const auto &[button, action] : commands)
        button->setAccessibleName(action->text().remove(u'&').remove(u'…').trimmed());
    files.saveButton()->setToolTip(
        QCoreApplication::translate("AccessibleNames",
                                    "Save target (%1); the arrow or %2 offers the other saves")
            .arg(files.saveTargetAction()->shortcut().toString(QKeySequence::NativeText),
                 menuKeys));
    Name(named.aboutLabel, QCoreApplication::translate("AccessibleNames", "About Lumaret"),
         QCoreApplication::translate("AccessibleNames", "About Lumaret"));
    Name(named.keyboardButton, QCoreApplication::translate("AccessibleNames", "Character palettes"),
         QCoreApplication::translate("AccessibleNames",
                                     "Shows the character palette of the source script; the "
                                     "arrow or %1 offers the others")
             .arg(menuKeys));
    named.splitter->setAccessibleName(
        QCoreApplication::translate("AccessibleNames", "Source and converted text"));
    Name(named.splitter->handle(1),
         QCoreApplication::translate("AccessibleNames", "Divider between the panes"),
         QCoreApplication::translate("AccessibleNames",
                                     "Drag to share the width between the panes"));
}

} // namespace lumaret::window
