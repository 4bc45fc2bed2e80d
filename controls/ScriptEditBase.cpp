// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ScriptEditBase.h"

#include <QEvent>
#include <QTextDocument>

#include <cmath>
#include <cstdint>

namespace lumaret::controls {

ScriptEditBase::ScriptEditBase(QWidget *parent) : ScriptMemoBase(parent) {
    setWantReturns(false);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the view follows the caret
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    resize(121, 25);
    fitHeight();
}

void ScriptEditBase::fitHeight() {
    // One line, its margins and the frame; one spare pixel keeps the line from scrolling.
    const double margins = 2 * document()->documentMargin();
    setFixedHeight(int(std::ceil(fontMetrics().lineSpacing() + margins)) + 2 * frameWidth() + 1);
}

void ScriptEditBase::changeEvent(QEvent *e) {
    ScriptMemoBase::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        fitHeight();
}

QString ScriptEditBase::adjustIncomingText(const QString &text) const {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator),
                            QChar(QChar::ParagraphSeparator)})
        line.replace(lineBreak, u' ');
    return line;
}

TextFilterOptions ScriptEditBase::filterOptions() const {
    TextFilterOptions options = ScriptMemoBase::filterOptions();
    options.maxNumber = m_maxNumber;
    return options;
}

int ScriptEditBase::asInteger() const {
    // nearbyint rounds a value halfway between two integers to the even one.
    const double value = std::nearbyint(StrToFloatDef(Trim(text()), 0));
    std::int64_t whole = 0;
    if (std::isfinite(value) && std::fabs(value) < 9.2e18) // beyond 64 bits: 0
        whole = static_cast<std::int64_t>(value);
    return static_cast<int>(static_cast<std::uint32_t>(whole));
}

void ScriptEditBase::setAsInteger(int value) {
    if (numbersOnly())
        setText(QString::number(value));
}

QString ScriptEditBase::asSqlValue() const {
    return numbersOnly() ? text() : QuoteSqlText(text());
}

} // namespace lumaret::controls
