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

void NamePane(controls::TAbjMemo *pane, const QString &name, const QString &tip) {
    Name(pane, name, tip);
    pane->horizontalScrollBar()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "%1, horizontal scroll bar").arg(name));
    pane->verticalScrollBar()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "%1, vertical scroll bar").arg(name));
}

} // namespace

void NameControls(Tfrm_Tifinagh_Convert &form) {
    NamePane(
        form.txtSource(), QCoreApplication::translate("ControlNames", "Source text"),
        QCoreApplication::translate(
            "ControlNames", "Type or paste the text to convert here; Ctrl+Tab leaves the pane"));
    NamePane(form.txtTarget1(), QCoreApplication::translate("ControlNames", "Converted text"),
             QCoreApplication::translate("ControlNames",
                                         "The converted text; Ctrl+Tab leaves the pane"));

    const struct {
        TSpeedButton *button;
        const char *name;
        const char *tip;
        QKeySequence keys;
    } scripts[] = {
        {form.bt_Source_Arabic(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Arabic"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from the Arabic script"),
         QKeySequence(Qt::ALT | Qt::Key_1)},
        {form.bt_Source_Latin(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Latin"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from the Latin alphabet"),
         QKeySequence(Qt::ALT | Qt::Key_2)},
        {form.bt_Source_Tifinagh(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Tifinagh"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from Tifinagh"),
         QKeySequence(Qt::ALT | Qt::Key_3)},
        {form.bt_Source_Kavro(), QT_TRANSLATE_NOOP("ControlNames", "Source script: Latin Kavro"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert from Latin Kavro"), QKeySequence()},
        {form.bt_Target_Arabic(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Arabic"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into the Arabic script"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_1)},
        {form.bt_Target_Latin(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Latin"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into the Latin alphabet"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_2)},
        {form.bt_Target_Tifinagh(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Tifinagh"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into Tifinagh"),
         QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_3)},
        {form.bt_Target_Kavro(), QT_TRANSLATE_NOOP("ControlNames", "Target script: Latin Kavro"),
         QT_TRANSLATE_NOOP("ControlNames", "Convert into Latin Kavro"), QKeySequence()},
    };
    for (const auto &s : scripts)
        Name(s.button, Tr(s.name), s.keys.isEmpty() ? Tr(s.tip) : WithKeys(Tr(s.tip), s.keys));

    Name(form.bt_Zoom_In(), QCoreApplication::translate("ControlNames", "Zoom in"),
         WithKeys(QCoreApplication::translate("ControlNames", "Zoom in"),
                  QKeySequence(QKeySequence::ZoomIn)));
    Name(form.bt_zoom_Out(), QCoreApplication::translate("ControlNames", "Zoom out"),
         WithKeys(QCoreApplication::translate("ControlNames", "Zoom out"),
                  QKeySequence(QKeySequence::ZoomOut)));
    // A button with a menu opens it from the keyboard with Alt+Down, as a combo box does.
    const QString menuKeys =
        QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText);
    for (QWidget *tool :
         {static_cast<QWidget *>(form.bt_Wrap_Text()), static_cast<QWidget *>(form.btSwap_Text())})
        tool->setAccessibleName(tool->toolTip()); // the window's own hint
    // Its caption shows two of the letters; its tooltip says which set is in use.
    form.bt_Extended_Letters()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "Extended letters"));
    // The file commands' buttons say what their commands do; their tooltips, with the keys,
    // come with the commands.
    const DocumentFiles &files = *form.Files();
    const std::pair<TSpeedButton *, QAction *> commands[] = {
        {files.bt_Open(), files.act_Open()},
        {files.bt_Save(), files.act_Save_Target()},
        {files.bt_Copy_Target(), files.act_Copy_Target()}};
    for (const auto &[button, action] : commands)
        button->setAccessibleName(action->text().remove(u'&').remove(u'…').trimmed());
    files.bt_Save()->setToolTip(
        QCoreApplication::translate("ControlNames",
                                    "Save target (%1); the arrow or %2 offers the other saves")
            .arg(files.act_Save_Target()->shortcut().toString(QKeySequence::NativeText), menuKeys));
    Name(form.lbl_About(), QCoreApplication::translate("ControlNames", "About Lumaret"),
         QCoreApplication::translate("ControlNames", "About Lumaret"));
    Name(form.ToolButton1(), QCoreApplication::translate("ControlNames", "Character palettes"),
         QCoreApplication::translate("ControlNames",
                                     "Shows the character palette of the source script; the "
                                     "arrow or %1 offers the others")
             .arg(menuKeys));
    form.spl()->setAccessibleName(
        QCoreApplication::translate("ControlNames", "Source and converted text"));
    Name(form.spl()->handle(1),
         QCoreApplication::translate("ControlNames", "Divider between the panes"),
         QCoreApplication::translate("ControlNames", "Drag to share the width between the panes"));
}

} // namespace lumaret::window
