// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptEditBase.h"

#include <QEvent>
#include <QTextDocument>

#include <cmath>
#include <cstdint>

namespace lumaret::controls {

TAbjCustomEdit::TAbjCustomEdit(QWidget *parent) : TAbjCustomMemo(parent) {
    SetWantReturns(false);
    SetWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the view follows the caret
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    resize(121, 25);
    FitHeight();
}

void TAbjCustomEdit::FitHeight() {
    // One line, its margins and the frame; one spare pixel keeps the line from scrolling.
    const double margins = 2 * document()->documentMargin();
    setFixedHeight(int(std::ceil(fontMetrics().lineSpacing() + margins)) + 2 * frameWidth() + 1);
}

void TAbjCustomEdit::changeEvent(QEvent *e) {
    TAbjCustomMemo::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        FitHeight();
}

QString TAbjCustomEdit::AdjustIncomingText(const QString &text) const {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator),
                            QChar(QChar::ParagraphSeparator)})
        line.replace(lineBreak, u' ');
    return line;
}

TTextFilterOptions TAbjCustomEdit::GetFilterOptions() const {
    TTextFilterOptions options = TAbjCustomMemo::GetFilterOptions();
    options.MaxNumber = FMaxNumber;
    return options;
}

int TAbjCustomEdit::AsInteger() const {
    // nearbyint rounds a value halfway between two integers to the even one.
    const double value = std::nearbyint(StrToFloatDef(Trim(Text()), 0));
    std::int64_t whole = 0;
    if (std::isfinite(value) && std::fabs(value) < 9.2e18) // beyond 64 bits: 0
        whole = static_cast<std::int64_t>(value);
    return static_cast<int>(static_cast<std::uint32_t>(whole));
}

void TAbjCustomEdit::SetAsInteger(int value) {
    if (NumbersOnly())
        SetText(QString::number(value));
}

QString TAbjCustomEdit::AsSQLValue() const {
    return NumbersOnly() ? Text() : QuoteSqlText(Text());
}

} // namespace lumaret::controls
