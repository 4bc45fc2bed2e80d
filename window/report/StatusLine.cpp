// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/report/StatusLine.h"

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

} // namespace

StatusLine::StatusLine(LossReport &report, QWidget *parent) : QWidget(parent), FReport(report) {
    setObjectName(QStringLiteral("StatusLine"));
    setFixedHeight(20);
    FLoss = Part(this, "StatusLoss", tr("Click to select the next character that did not convert"));
    FRoundTrip = Part(this, "StatusRoundTrip",
                      tr("Click to select the next line that does not convert back"));
    FSwitchNote = new QLabel(this);
    FSwitchNote->setObjectName(QStringLiteral("StatusSwitch"));
    FUndoSwitch = Part(this, "StatusUndoSwitch", tr("Put the source script back"));
    FUndoSwitch->setText(tr("Undo"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    row->addWidget(FLoss);
    row->addWidget(FRoundTrip);
    row->addStretch(1);
    row->addWidget(FSwitchNote);
    row->addWidget(FUndoSwitch);
    HideSwitch();

    connect(FLoss, &QToolButton::clicked, this, [this] { FReport.SelectNextLoss(); });
    connect(FRoundTrip, &QToolButton::clicked, this, [this] { FReport.SelectNextNotReturning(); });
    connect(FUndoSwitch, &QToolButton::clicked, this, [this] {
        HideSwitch();
        emit UndoSwitch();
    });
    connect(&FReport, &LossReport::Changed, this, &StatusLine::Refresh);
    Refresh();
}

void StatusLine::ShowSwitch(engine::ScriptKind from, engine::ScriptKind to) {
    FSwitchNote->setText(tr("The pasted text is %1: the source switched from %2")
                             .arg(ScriptName(to), ScriptName(from)));
    FSwitchNote->show();
    FUndoSwitch->show();
}

void StatusLine::HideSwitch() {
    FSwitchNote->hide();
    FUndoSwitch->hide();
}

void StatusLine::Refresh() {
    // Only what changed is set: a label set to the same text still lays the line out again.
    const QString loss = FReport.LossText();
    if (FLoss->text() != loss)
        FLoss->setText(loss);
    FLoss->setEnabled(FReport.LostCount() > 0);
    const QString trip = FReport.RoundTripText();
    if (FRoundTrip->text() != trip)
        FRoundTrip->setText(trip);
    FRoundTrip->setEnabled(FReport.NotReturningCount() > 0);
}

} // namespace lumaret::window
