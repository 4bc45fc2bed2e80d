// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/StatusLine.h"

#include "window/report/ElidedParts.h"
#include "window/report/LossReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace lumaret::window {

namespace {

QString ScriptName(engine::ScriptKind script) {
    switch (script) {
    case engine::ScriptKind::skArabic:
        return StatusLine::tr("Arabic");
    case engine::ScriptKind::skLatin:
        return StatusLine::tr("Latin");
    case engine::ScriptKind::skTifinagh:
        return StatusLine::tr("Tifinagh");
    case engine::ScriptKind::skKavro:
        return StatusLine::tr("Kavro");
    }
    return {};
}

QToolButton *Part(QWidget *parent, const char *name, const QString &hint) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setToolTip(hint);
    return button;
}

// A part whose text may grow long: cut short rather than widen the window, with the whole
// text in its tooltip.
QToolButton *ReportPart(QWidget *parent, const char *name, const QString &hint) {
    auto *button = new ElidedButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setToolTip(hint);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

} // namespace

StatusLine::StatusLine(LossReport &report, QWidget *parent) : QWidget(parent), m_report(report) {
    setObjectName(QStringLiteral("StatusLine"));
    setFixedHeight(20);
    m_loss = ReportPart(this, "StatusLoss",
                        tr("Click to select the next character that did not convert"));
    m_roundTrip = ReportPart(this, "StatusRoundTrip",
                             tr("Click to select the next line that does not convert back"));
    m_switchNote = new ElidedLabel(this);
    m_switchNote->setObjectName(QStringLiteral("StatusSwitch"));
    m_undoSwitch = Part(this, "StatusUndoSwitch", tr("Put the source script back"));
    m_undoSwitch->setText(tr("Undo"));
    m_editsNote = new ElidedLabel(tr("Your changes in the target were replaced"), this);
    m_editsNote->setToolTip(m_editsNote->text());
    m_editsNote->setObjectName(QStringLiteral("StatusEdits"));
    m_undoEdits = Part(this, "StatusUndoEdits", tr("Bring your changes in the target back"));
    m_undoEdits->setText(tr("Undo"));
    m_useExtended = Part(this, "StatusExtendedLetters", QString());
    m_useExtended->setText(tr("Use extended letters"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    row->addWidget(m_loss);
    row->addWidget(m_roundTrip);
    row->addWidget(m_useExtended);
    row->addStretch(1);
    row->addWidget(m_switchNote);
    row->addWidget(m_undoSwitch);
    row->addWidget(m_editsNote);
    row->addWidget(m_undoEdits);
    hideSwitch();
    hideEditsReplaced();
    showLettersAdvice(engine::ExtendedLettersHint::None);

    connect(m_loss, &QToolButton::clicked, this, [this] { m_report.selectNextLoss(); });
    connect(m_roundTrip, &QToolButton::clicked, this,
            [this] { m_report.selectNextNotReturning(); });
    connect(m_undoSwitch, &QToolButton::clicked, this, [this] {
        hideSwitch();
        emit undoSwitch();
    });
    connect(m_undoEdits, &QToolButton::clicked, this, [this] {
        hideEditsReplaced();
        emit undoEdits();
    });
    connect(m_useExtended, &QToolButton::clicked, this, &StatusLine::extendedLettersChosen);
    connect(&m_report, &LossReport::changed, this, &StatusLine::refreshText);
    refreshText();
}

void StatusLine::showSwitch(engine::ScriptKind from, engine::ScriptKind to, bool fromFile) {
    m_switchNote->setText((fromFile ? tr("The file is %1: the source switched from %2")
                                    : tr("The pasted text is %1: the source switched from %2"))
                              .arg(ScriptName(to), ScriptName(from)));
    m_switchNote->setToolTip(m_switchNote->text());
    m_switchNote->show();
    m_undoSwitch->show();
}

void StatusLine::hideSwitch() {
    m_switchNote->hide();
    m_undoSwitch->hide();
}

void StatusLine::showEditsReplaced() {
    m_editsNote->show();
    m_undoEdits->show();
}

void StatusLine::hideEditsReplaced() {
    m_editsNote->hide();
    m_undoEdits->hide();
}

void StatusLine::showLettersAdvice(engine::ExtendedLettersHint why) {
    switch (why) {
    case engine::ExtendedLettersHint::None:
        m_useExtended->hide();
        return;
    case engine::ExtendedLettersHint::Letters:
        m_useExtended->setToolTip(
            tr("The text holds letters that only the extended letters convert. Click to use "
               "them."));
        break;
    case engine::ExtendedLettersHint::SentenceCapitals:
        m_useExtended->setToolTip(
            tr("A sentence begins with a capital T, which the classic letters read as %1. "
               "Click to use the extended letters, which read capitals as small letters.")
                .arg(QStringLiteral("\u1E6D")));
        break;
    }
    m_useExtended->show();
}

void StatusLine::refreshText() {
    // Only what changed is set: a label set to the same text still lays the line out again.
    const QString loss = m_report.lossText();
    if (m_loss->text() != loss) {
        m_loss->setText(loss);
        m_loss->setToolTip(loss + u'\n' +
                           tr("Click to select the next character that did not convert"));
    }
    m_loss->setEnabled(m_report.lostCount() > 0);
    const QString trip = m_report.roundTripText();
    if (m_roundTrip->text() != trip) {
        m_roundTrip->setText(trip);
        m_roundTrip->setToolTip(trip + u'\n' +
                                tr("Click to select the next line that does not convert back"));
    }
    m_roundTrip->setEnabled(m_report.notReturningCount() > 0);
}

} // namespace lumaret::window
