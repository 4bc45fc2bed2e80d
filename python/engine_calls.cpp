// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/engine_calls.h"

#include "cli/formats/formats.h"
#include "cli/lossreport.h"
#include "engine/detect.h"
#include "engine/losses.h"
#include "engine/markup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lumaret::python {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string Hex(unsigned value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

Loss LossOf(std::size_t line, std::size_t column, char32_t character, bool dropped) {
    return {line, column, character, dropped};
}

} // namespace

const std::vector<std::string> &ScriptNames() {
    static const std::vector<std::string> names{"arabic", "latin", "tifinagh", "kavro"};
    return names;
}

const std::vector<std::string> &LetterSetNames() {
    static const std::vector<std::string> names{"classic", "extended", "kabyle"};
    return names;
}

std::optional<ScriptKind> ParseScript(std::string_view name) {
    const std::string lower = Lower(name);
    const auto &names = ScriptNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lower == names[i] || (lower.size() == 1 && lower[0] == names[i][0]))
            return static_cast<ScriptKind>(i);
    return std::nullopt;
}

std::optional<LetterSet> ParseLetterSet(std::string_view name) {
    const std::string lower = Lower(name);
    const auto &names = LetterSetNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (lower == names[i])
            return static_cast<LetterSet>(i);
    return std::nullopt;
}

namespace {

/// Calls line(text, number) for each line of the whole-text pass, ended by CR LF, a lone CR or
/// a lone LF.
template <typename Line> void ForEachLine(std::u16string_view units, Line &&line) {
    std::size_t pos = 0, number = 0;
    while (true) {
        const std::size_t end = std::min(units.find_first_of(u"\r\n", pos), units.size());
        line(units.substr(pos, end - pos), number++);
        if (end == units.size())
            return;
        pos = end + (units.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
    }
}

} // namespace

std::u16string ConvertText(std::u16string_view units, const Direction &direction) {
    return direction.keepMarkup ? engine::ConvertWholeTextKeepingMarkup(
                                      units, direction.source, direction.target, direction.letters)
                                : engine::ConvertWholeText(units, direction.source,
                                                           direction.target, direction.letters);
}

std::vector<Loss> FindLosses(std::u16string_view units, const Direction &direction) {
    std::vector<engine::LossPlace> places;
    if (direction.keepMarkup)
        ForEachLine(units, [&](std::u16string_view line, std::size_t number) {
            engine::AppendLineLossesKeepingMarkup(line, direction.source, direction.target,
                                                  direction.letters, number, places);
        });
    else
        places = engine::FindLosses(units, direction.source, direction.target, direction.letters);
    std::vector<Loss> losses;
    for (const auto &place : places)
        losses.push_back(LossOf(place.line + 1, place.column + 1, place.character,
                                place.kind == engine::LossKind::Dropped));
    return losses;
}

std::optional<ScriptKind> GuessScript(std::u16string_view units, std::string &reason) {
    engine::ScriptGuess guess = engine::GuessScript(units);
    reason = std::move(guess.reason);
    return guess.script;
}

engine::WordMap MapWords(std::u16string_view line, const Direction &direction) {
    return engine::WordMap(line, direction.source, direction.target, direction.letters);
}

std::string DescribeCharacter(char32_t c) {
    return convert::DescribeCharacter(c);
}

Decoded DecodeUtf8(std::string_view bytes) {
    Decoded decoded;
    decoded.text.resize(bytes.size());
    const auto result = text::DecodeUtf8(reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), decoded.text.data(), false);
    decoded.text.resize(result.written);
    if (result.invalid)
        decoded.badByte = result.consumed;
    return decoded;
}

std::string EncodeUtf8(std::u16string_view units) {
    std::string bytes(text::MaxEncodedSize(units.size()), '\0');
    bytes.resize(text::Encode(text::TextEncoding::Utf8, units,
                              reinterpret_cast<unsigned char *>(bytes.data())));
    return bytes;
}

std::string DocumentFormatOf(std::string_view path) {
    static constexpr const char *kNames[] = {"", "po", "xliff", "ts", "srt", "html"};
    return kNames[static_cast<std::size_t>(formats::FormatOfPath(path))];
}

DocumentResult ConvertDocument(std::string_view format, std::string_view bytes,
                               const Direction &direction) {
    // As lumaret-convert: the texts keep their markup, and a page into Arabic reads right to
    // left.
    const convert::Direction line{direction.source, direction.target, direction.letters, true};
    formats::DocumentOptions options;
    options.convert = [line](std::u16string_view text) { return line.Convert(text); };
    options.rightToLeft = direction.target == ScriptKind::skArabic;
    DocumentResult result;
    try {
        result.bytes = formats::ConvertDocument(
            formats::ParseFormatName(format).value_or(formats::DocumentFormat::Text), bytes,
            options);
    } catch (const formats::DocumentError &error) {
        result.failed = true;
        result.errorLine = error.Line();
        result.errorColumn = error.Column();
        result.errorWhat = error.what();
    }
    return result;
}

PieceResult ConvertPiece(std::string_view bytes, const Direction &direction,
                         const PieceOptions &options, PieceScratch &scratch) {
    using text::TextEncoding;
    PieceResult result;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t size = bytes.size();

    // Decoded as the command-line converter decodes, with its words for what is wrong.
    char16_t *const units =
        scratch.units.Reserve(options.input == TextEncoding::Utf8 ? size + 1 : size / 2 + 1);
    text::DecodeResult decoded{};
    if (options.input == TextEncoding::Utf8) {
        decoded = text::DecodeUtf8(in, size, units, options.lossy);
        if (decoded.invalid)
            result.errorWhat = "invalid UTF-8 byte " + Hex(in[decoded.consumed], 2);
    } else {
        const bool bigEndian = options.input == TextEncoding::Utf16BE;
        decoded = text::DecodeUtf16(in, size, bigEndian, units, options.lossy);
        if (decoded.invalid) {
            const unsigned char *p = in + decoded.consumed;
            result.errorWhat = "unpaired UTF-16 surrogate " +
                               Hex(bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]), 4);
        } else if (decoded.consumed < size) {
            // Only a file's last piece can end inside a code unit.
            if (options.lossy) {
                units[decoded.written++] = 0xFFFD;
            } else {
                decoded.invalid = true;
                result.errorWhat = "incomplete UTF-16 code unit at the end of the input";
            }
        }
    }
    const std::u16string_view text(units, decoded.written);

    const convert::Direction line{direction.source, direction.target, direction.letters,
                                  direction.keepMarkup};
    // In the classic set, and with no losses to find, the pair's converter writes each line
    // straight into the buffer, as the command line's does.
    const bool direct = direction.letters == LetterSet::Classic && !options.report;
    const engine::LineWriter writer =
        !direct                ? nullptr
        : direction.keepMarkup ? engine::KeepMarkupLineWriterFor(direction.source, direction.target)
                               : engine::LineWriterFor(direction.source, direction.target);
    const auto maxLength =
        direction.keepMarkup ? engine::MaxKeepingMarkupLength : engine::MaxConvertedLength;
    std::size_t room = text.size() + text.size() / 4 + 16, used = 0;
    char16_t *converted = scratch.converted.Reserve(room);
    auto reserve = [&](std::size_t more) {
        if (room - used < more) {
            room = std::max(room * 2, used + more);
            converted = scratch.converted.Reserve(room, used);
        }
    };
    auto append = [&](std::u16string_view piece) {
        reserve(piece.size());
        std::copy(piece.begin(), piece.end(), converted + used);
        used += piece.size();
    };
    std::vector<cliio::LineNote> notes;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t lf = text.find(u'\n', p);
        const bool last = lf == std::u16string_view::npos;
        if (last && decoded.invalid)
            break; // the bad line itself
        std::size_t lineEnd = last ? text.size() : lf;
        if (!last && lf > p && text[lf - 1] == u'\r')
            --lineEnd;
        const std::size_t next = last ? text.size() : lf + 1;
        const std::u16string_view lineText = text.substr(p, lineEnd - p);
        if (writer != nullptr && lineText.find(u'\r') == std::u16string_view::npos) {
            reserve(maxLength(lineText.size()));
            used +=
                static_cast<std::size_t>(writer(lineText, converted + used) - (converted + used));
        } else {
            const std::u16string out = line.Convert(lineText);
            if (options.report) {
                notes.clear();
                convert::NoteLine(line, lineText, out, true, false, notes);
                for (const auto &note : notes)
                    result.losses.push_back(LossOf(
                        result.lines + 1, note.column + 1, convert::CharacterOfNote(note.value),
                        convert::KindOfNote(note.value) == convert::NoteKind::Dropped));
            }
            append(out);
        }
        append(text.substr(lineEnd, next - lineEnd));
        if (!last)
            ++result.lines;
        p = next;
    }
    if (decoded.invalid) {
        result.failed = true;
        result.errorLine = result.lines + 1;
        result.errorColumn = text::CountCodePoints(text.data() + p, text.data() + text.size()) + 1;
        result.losses.clear();
        return result;
    }
    const std::u16string_view out(converted, used);
    result.size =
        text::Encode(options.output, out, scratch.output.Reserve(text::MaxEncodedSize(out.size())));
    return result;
}

} // namespace lumaret::python
