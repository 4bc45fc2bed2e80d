// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of a text file and the window's text: decoded and encoded with the command-line
// converter's codec, so that the window reads and writes files exactly as lumaret-convert.
#pragma once

#include "engine/convert.h"
#include "text/codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <variant>

namespace lumaret::window {

enum class LineBreak { Lf, CrLf, Cr };

/// How a text file is written; saving writes it back in the same form.
struct TextFormat {
    text::TextEncoding encoding = text::TextEncoding::Utf8;
    bool byteOrderMark = false;
    LineBreak lineBreak = LineBreak::Lf;

    friend bool operator==(const TextFormat &, const TextFormat &) = default;
};

struct DecodedText {
    QString text;      ///< with the file's own line breaks
    TextFormat format; ///< the break style is that of the first break (LF when there is none)
};

/// Where a strict decode stopped, counted as lumaret-convert counts: lines end at LF, columns
/// are code points, both from 1.
struct DecodeFailure {
    qsizetype line = 0;
    qsizetype column = 0;
    QString what; ///< "invalid UTF-8 byte 0xFF", in the interface's language
};

/// Decodes a whole file: UTF-8 unless it starts with a byte-order mark (UTF-8, UTF-16 LE or
/// BE). Strict decoding fails at the first ill-formed sequence; lossy decoding writes U+FFFD
/// for each one instead.
[[nodiscard]] std::variant<DecodedText, DecodeFailure> DecodeTextFile(QByteArrayView bytes,
                                                                      bool lossy);

/// Encodes text whose lines are joined with CR LF (as a memo's Text gives them) with the
/// format's encoding, mark and line breaks. UTF-16 is always written with its mark.
[[nodiscard]] QByteArray EncodeTextFile(const QString &text, const TextFormat &format);

/// The name for a conversion of the file: the target script before the last extension
/// ("story.txt" gives "story.tifinagh.txt", "notes" gives "notes.tifinagh").
[[nodiscard]] QString ConvertedFileName(const QString &fileName, engine::ScriptKind target);

} // namespace lumaret::window
