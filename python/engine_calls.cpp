// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/engine_calls.h"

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
    static const std::vector<std::string> names{"classic", "extended"};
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

/// Calls line(text, number) for each line of the whole-text pass (ended by CR LF, a lone CR or
/// a lone LF) and brk(text) for each break after one.
template <typename Line, typename Break>
void ForEachLine(std::u16string_view units, Line &&line, Break &&brk) {
    std::size_t pos = 0, number = 0;
    while (true) {
        const std::size_t end = std::min(units.find_first_of(u"\r\n", pos), units.size());
        line(units.substr(pos, end - pos), number++);
        if (end == units.size())
            return;
        const std::size_t length = units.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
        brk(units.substr(end, length));
        pos = end + length;
    }
}

} // namespace

std::u16string ConvertText(std::u16string_view units, const Direction &direction) {
    if (!direction.keepMarkup)
        return engine::ConvertWholeText(units, direction.source, direction.target,
                                        direction.letters);
    // The whole-text pass with the line converter that keeps markup, keeping its breaks as it
    // does: after a lone CR and a line that converted to nothing, a lone LF would join the CR
    // into one CR LF, so that CR becomes a CR LF of its own.
    std::u16string result;
    result.reserve(units.size() + units.size() / 8);
    ForEachLine(
        units,
        [&](std::u16string_view line, std::size_t) {
            result += engine::ConvertLineKeepingMarkup(line, direction.source, direction.target,
                                                       direction.letters);
        },
        [&](std::u16string_view brk) {
            if (brk == u"\n" && !result.empty() && result.back() == u'\r')
                result += u'\n';
            result += brk;
        });
    return result;
}

std::vector<Loss> FindLosses(std::u16string_view units, const Direction &direction) {
    std::vector<engine::LossPlace> places;
    if (direction.keepMarkup)
        ForEachLine(
            units,
            [&](std::u16string_view line, std::size_t number) {
                engine::AppendLineLossesKeepingMarkup(line, direction.source, direction.target,
                                                      direction.letters, number, places);
            },
            [](std::u16string_view) {});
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

PieceResult ConvertPiece(std::string_view bytes, const Direction &direction,
                         const PieceOptions &options) {
    using text::TextEncoding;
    PieceResult result;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t size = bytes.size();

    // Decoded as the command-line converter decodes, with its words for what is wrong.
    std::u16string units(options.input == TextEncoding::Utf8 ? size : size / 2 + 1, u'\0');
    text::DecodeResult decoded{};
    if (options.input == TextEncoding::Utf8) {
        decoded = text::DecodeUtf8(in, size, units.data(), options.lossy);
        if (decoded.invalid)
            result.errorWhat = "invalid UTF-8 byte " + Hex(in[decoded.consumed], 2);
    } else {
        const bool bigEndian = options.input == TextEncoding::Utf16BE;
        decoded = text::DecodeUtf16(in, size, bigEndian, units.data(), options.lossy);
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
    units.resize(decoded.written);

    const convert::Direction line{direction.source, direction.target, direction.letters};
    // In the classic set, and with no losses to find, the pair's converter writes each line
    // straight into the buffer, as the command line's does.
    const engine::LineWriter writer =
        direction.letters == LetterSet::Classic && !options.report
            ? engine::LineWriterFor(direction.source, direction.target)
            : nullptr;
    std::u16string converted(units.size() + units.size() / 4 + 16, u'\0');
    std::size_t used = 0;
    auto room = [&](std::size_t more) {
        if (converted.size() - used < more)
            converted.resize(std::max(converted.size() * 2, used + more));
    };
    auto append = [&](std::u16string_view piece) {
        room(piece.size());
        std::copy(piece.begin(), piece.end(),
                  converted.begin() + static_cast<std::ptrdiff_t>(used));
        used += piece.size();
    };
    std::vector<cliio::LineNote> notes;
    std::size_t p = 0;
    while (p < units.size()) {
        const std::size_t lf = units.find(u'\n', p);
        const bool last = lf == std::u16string::npos;
        if (last && decoded.invalid)
            break; // the bad line itself
        std::size_t lineEnd = last ? units.size() : lf;
        if (!last && lf > p && units[lf - 1] == u'\r')
            --lineEnd;
        const std::size_t next = last ? units.size() : lf + 1;
        const std::u16string_view lineText(units.data() + p, lineEnd - p);
        if (writer != nullptr && lineText.find(u'\r') == std::u16string_view::npos) {
            room(engine::MaxConvertedLength(lineText.size()));
            char16_t *const at = converted.data() + used;
            used += static_cast<std::size_t>(writer(lineText, at) - at);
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
        append(std::u16string_view(units).substr(lineEnd, next - lineEnd));
        if (!last)
            ++result.lines;
        p = next;
    }
    converted.resize(used);
    if (decoded.invalid) {
        result.failed = true;
        result.errorLine = result.lines + 1;
        result.errorColumn =
            text::CountCodePoints(units.data() + p, units.data() + units.size()) + 1;
        result.losses.clear();
        return result;
    }
    result.bytes.resize(text::MaxEncodedSize(converted.size()));
    result.bytes.resize(text::Encode(options.output, converted,
                                     reinterpret_cast<unsigned char *>(result.bytes.data())));
    return result;
}

} // namespace lumaret::python
