// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TextRoutines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace lumaret::controls {

namespace {

constexpr char16_t kKashida = u'\u0640';
constexpr std::u16string_view kRightToLeftSkipSet = u"!#$%()*+-=@[]^";
constexpr std::u16string_view kSqlEscapeSet = u"\"%'*,-;<=>";

bool IsControlOrSpace(QChar c) noexcept {
    return c.unicode() <= 0x20;
}

bool IsAsciiDigit(QChar c) noexcept {
    return c >= u'0' && c <= u'9';
}

} // namespace

QString GetClipboardUnicodeText() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

namespace {

constexpr char16_t kInText[] = {u'\u2029', u'\uFDD0', u'\uFDD1'};
constexpr char16_t kInDocument[] = {0xDFFD, 0xDFFE, 0xDFFF};

QString Swap(QString text, const char16_t (&from)[3], const char16_t (&to)[3]) {
    // Mostly there is nothing to swap: a read-only look finds that without a copy of shared
    // text, and the writes below touch only what follows the first find.
    const char16_t *const units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && units[i] != from[0] && units[i] != from[1] && units[i] != from[2])
        ++i;
    if (i == size)
        return text;
    char16_t *const out = reinterpret_cast<char16_t *>(text.data());
    for (; i < size; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            if (out[i] == from[k]) {
                out[i] = to[k];
                break;
            }
    }
    return text;
}

} // namespace

QString ToDocumentCharacters(QString text) {
    return Swap(std::move(text), kInText, kInDocument);
}

QString FromDocumentCharacters(QString text) {
    return Swap(std::move(text), kInDocument, kInText);
}

bool IsRightToLeftChar(QChar c) noexcept {
    return c.unicode() >= 0x05D0 && c.unicode() <= 0x070D;
}

bool IsRightToLeftText(QStringView s) noexcept {
    for (QChar c : s) {
        if (kRightToLeftSkipSet.find(c.unicode()) == std::u16string_view::npos)
            return IsRightToLeftChar(c);
    }
    return false;
}

QString QuoteSqlText(QStringView s) {
    QString body;
    body.reserve(s.size() + 2);
    for (QChar c : s) {
        if (kSqlEscapeSet.find(c.unicode()) != std::u16string_view::npos) {
            body += QLatin1StringView("' + CHAR(");
            body += QString::number(c.unicode());
            body += QLatin1StringView(") + '");
        } else
            body += c;
    }
    return QLatin1Char('\'') + body + QLatin1Char('\'');
}

QString Trim(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && IsControlOrSpace(s[begin]))
        ++begin;
    while (end > begin && IsControlOrSpace(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin).toString();
}

QString TrimLeft(QStringView s) {
    qsizetype begin = 0;
    while (begin < s.size() && IsControlOrSpace(s[begin]))
        ++begin;
    return s.sliced(begin).toString();
}

// The walks below delete at the current position and look at it again, so the character
// after the current one is always still the original next character: one pass suffices.
QString CollapseSpaces(QStringView s) {
    const QString t = Trim(s);
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u' ' && i + 1 < t.size() && t[i + 1] == u' ')
            continue;
        out += t[i];
    }
    return TrimLeft(out);
}

QString RemoveKashida(QStringView s) {
    QString t = Trim(s);
    t.remove(QChar(kKashida));
    return t;
}

QString CollapseSpacesAndKashida(QStringView s) {
    const QString t = Trim(s);
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u' ' && i + 1 < t.size() && t[i + 1] == u' ')
            continue;
        if (t[i] == kKashida)
            continue;
        out += t[i];
    }
    return TrimLeft(out);
}

// Reads the digits with std::from_chars, which ignores the C library's locale: QApplication
// sets LC_NUMERIC from the environment, and strtod would stop at the "." of "2.5" under a
// comma locale such as de_DE or tr_TR.
double StrToFloatDef(QStringView s, double def) {
    const QString separator = QLocale().decimalPoint();
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    std::string number; // rebuilt in from_chars' notation: no "+", "." as the separator
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i++] == u'-';
        if (negative)
            number += '-';
    }
    // The value lies below 10^order; it tells a value too large for a double from one too small.
    long long order = 0;
    bool significant = false;
    bool digits = false;
    while (i < n && IsAsciiDigit(s[i])) {
        significant = significant || s[i] != u'0';
        order += significant ? 1 : 0;
        number += char(s[i++].unicode());
        digits = true;
    }
    if (!separator.isEmpty() && s.sliced(i).startsWith(separator)) {
        i += separator.size();
        number += '.';
        while (i < n && IsAsciiDigit(s[i])) {
            if (!significant && s[i] == u'0')
                --order;
            else
                significant = true;
            number += char(s[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return def;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        number += 'e';
        bool negativeExponent = false;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) {
            negativeExponent = s[j] == u'-';
            number += char(s[j++].unicode());
        }
        if (j >= n || !IsAsciiDigit(s[j]))
            return def;
        long long exponent = 0;
        while (j < n && IsAsciiDigit(s[j])) {
            exponent = std::min(exponent * 10 + (s[j].unicode() - u'0'), 1'000'000'000LL);
            number += char(s[j++].unicode());
        }
        order += negativeExponent ? -exponent : exponent;
        i = j;
    }
    while (i < n && s[i] == u' ')
        ++i;
    if (i != n)
        return def;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // strtod's answer: infinity when the number is too large, zero when too small.
        value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -value : value;
    }
    return error == std::errc() && end == number.data() + number.size() ? value : def;
}

QString FilterNumberText(QStringView s, const TextFilterOptions &options) {
    QString result;
    result.reserve(s.size());
    bool pointSeen = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'-') {
            if (i == 0)
                result += c;
        } else if (c == u'.') {
            if (!pointSeen)
                result += c;
            pointSeen = true;
        } else if (IsAsciiDigit(c)) {
            result += c;
        }
    }
    // Cut until the bound holds: a single cut by the bound's length leaves «7» when the bound
    // is 2.5, and the empty text is the only value that fits below 5 from «7».
    if (options.maxNumber > 0 && StrToFloatDef(result, 0) > options.maxNumber) {
        // A text over the bound is a number of digits and at most one point, with no sign, so
        // its starts never lose value as they grow: the longest start within the bound is
        // found by halving, not by cutting one character at a time (quadratic on long pastes).
        qsizetype fits = 0, over = result.size(); // the empty start reads as 0
        while (over - fits > 1) {
            const qsizetype middle = fits + (over - fits) / 2;
            if (StrToFloatDef(QStringView(result).first(middle), 0) > options.maxNumber)
                over = middle;
            else
                fits = middle;
        }
        result.truncate(fits);
    }
    return result;
}

QString ApplyTextFilters(QStringView s, const TextFilterOptions &options) {
    if (s.isEmpty())
        return {};
    QString result;
    if (options.numbersOnly)
        result = FilterNumberText(s, options);
    else if (options.noKashida && options.noSpace)
        result = CollapseSpacesAndKashida(s);
    else if (options.noKashida)
        result = RemoveKashida(s);
    else if (options.noSpace)
        result = CollapseSpaces(s);
    else
        return s.toString(); // no filter chosen: nothing trims, so nothing is restored
    if (s.back() == u' ')
        result += u' ';
    return result;
}

} // namespace lumaret::controls
