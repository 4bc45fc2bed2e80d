// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/files/TextFile.h"

#include <QCoreApplication>
#include <QStringView>

#include <array>

namespace lumaret::window {
namespace {

using text::TextEncoding;

const unsigned char *Bytes(QByteArrayView bytes) {
    return reinterpret_cast<const unsigned char *>(bytes.data());
}

LineBreak FirstLineBreak(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return LineBreak::Lf;
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? LineBreak::CrLf : LineBreak::Cr;
    }
    return LineBreak::Lf;
}

DecodeFailure FailureAt(QStringView decodedBefore, QString what) {
    const qsizetype lineStart = decodedBefore.lastIndexOf(u'\n') + 1;
    const QStringView lastLine = decodedBefore.mid(lineStart);
    const auto *begin = reinterpret_cast<const char16_t *>(lastLine.utf16());
    return {decodedBefore.left(lineStart).count(u'\n') + 1,
            static_cast<qsizetype>(text::CountCodePoints(begin, begin + lastLine.size())) + 1,
            std::move(what)};
}

/// "0xFF", as the command-line converter writes bytes and code units in its messages.
QString Hex(unsigned value, int digits) {
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

} // namespace

std::variant<DecodedText, DecodeFailure> DecodeTextFile(QByteArrayView bytes, bool lossy) {
    const text::ByteOrderMark mark =
        *text::DetectByteOrderMark(Bytes(bytes), static_cast<std::size_t>(bytes.size()), true);
    const QByteArrayView body = bytes.sliced(static_cast<qsizetype>(mark.length));
    const auto size = static_cast<std::size_t>(body.size());

    QString text(static_cast<qsizetype>(size), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    text::DecodeResult decoded{};
    QString what;
    if (mark.encoding == TextEncoding::Utf8) {
        decoded = text::DecodeUtf8(Bytes(body), size, out, lossy);
        if (decoded.invalid)
            what = QCoreApplication::translate("TextFile", "invalid UTF-8 byte %1")
                       .arg(Hex(Bytes(body)[decoded.consumed], 2));
    } else {
        const bool bigEndian = mark.encoding == TextEncoding::Utf16BE;
        decoded = text::DecodeUtf16(Bytes(body), size, bigEndian, out, lossy);
        if (decoded.invalid) {
            const unsigned char *p = Bytes(body) + decoded.consumed;
            what = QCoreApplication::translate("TextFile", "unpaired UTF-16 surrogate %1")
                       .arg(Hex(bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]), 4));
        } else if (decoded.consumed < size) {
            // An odd last byte: half a code unit.
            if (lossy)
                out[decoded.written++] = u'\uFFFD';
            else
                what = QCoreApplication::translate(
                    "TextFile", "incomplete UTF-16 code unit at the end of the file");
        }
    }
    text.truncate(static_cast<qsizetype>(decoded.written));
    if (!what.isEmpty())
        return FailureAt(text, std::move(what));

    TextFormat format{mark.encoding, mark.length > 0, FirstLineBreak(text)};
    return DecodedText{std::move(text), format};
}

QByteArray EncodeTextFile(const QString &text, const TextFormat &format) {
    QString lines = text;
    if (format.lineBreak != LineBreak::CrLf)
        lines.replace(QStringLiteral("\r\n"), format.lineBreak == LineBreak::Lf
                                                  ? QStringLiteral("\n")
                                                  : QStringLiteral("\r"));

    const bool withMark = format.byteOrderMark || format.encoding != TextEncoding::Utf8;
    const std::string_view mark = withMark ? text::ByteOrderMarkBytes(format.encoding) : "";
    const auto units = static_cast<std::size_t>(lines.size());
    QByteArray bytes(static_cast<qsizetype>(mark.size() + text::MaxEncodedSize(units)),
                     Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    std::copy(mark.begin(), mark.end(), out);
    const std::size_t written =
        text::Encode(format.encoding,
                     std::u16string_view(reinterpret_cast<const char16_t *>(lines.utf16()), units),
                     out + mark.size());
    bytes.truncate(static_cast<qsizetype>(mark.size() + written));
    return bytes;
}

QString ConvertedFileName(const QString &fileName, engine::ScriptKind target) {
    static constexpr std::array<const char16_t *, 4> kScriptNames = {u"arabic", u"latin",
                                                                     u"tifinagh", u"kavro"};
    const QString script = QString::fromUtf16(kScriptNames[static_cast<std::size_t>(target)]);
    const qsizetype nameStart = fileName.lastIndexOf(u'/') + 1;
    qsizetype dot = fileName.lastIndexOf(u'.');
    // A leading dot (".notes") starts a name, not an extension.
    if (dot <= nameStart)
        return fileName + u'.' + script;
    QString stem = fileName.left(dot);
    // A name that already says its script ("story.latin.txt") gets the new one in its place.
    for (const char16_t *name : kScriptNames) {
        const QString known = QLatin1Char('.') + QString::fromUtf16(name);
        if (stem.endsWith(known) && stem.size() - known.size() > nameStart) {
            stem.chop(known.size());
            break;
        }
    }
    return stem + u'.' + script + fileName.mid(dot);
}

} // namespace lumaret::window
