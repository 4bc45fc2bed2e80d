// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/TargetEdits.h"

#include "controls/ScriptMemo.h"
#include "controls/TextRoutines.h"
#include "window/panes/LivePass.h"

#include <QTextCursor>
#include <QTextDocument>

namespace lumaret::window {

TargetEdits::TargetEdits(LivePass &pass, controls::ScriptMemo &target, QObject *parent)
    : QObject(parent), m_target(target) {
    connect(&pass, &LivePass::targetEditsReplaced, this, [this](const QString &edited) {
        m_edited = edited;
        m_replaced = true;
        emit replaced();
    });
    // Ctrl+Z in the target, or new typing there: what stands in the target is the user's own.
    connect(&pass, &LivePass::targetEditedByHand, this, &TargetEdits::forget);
}

void TargetEdits::restore() {
    if (!m_replaced)
        return;
    QString text = m_edited;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = controls::ToDocumentCharacters(std::move(text));
    forget();
    QTextCursor cursor(m_target.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

void TargetEdits::forget() {
    if (!m_replaced)
        return;
    m_replaced = false;
    m_edited.clear();
    emit settled();
}

} // namespace lumaret::window
