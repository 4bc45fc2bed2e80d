// SPDX-License-Identifier: GPL-3.0-or-later
// The C interface of the WebAssembly engine. The caller writes the text into the buffer that
// lumaret_input gives, converts it, and reads the result before the next call; one text at a
// time, as JavaScript calls it. After a conversion the caller may ask what it lost and which
// lines do not convert back, and a line's word map.
#include "engine/convert.h"
#include "engine/losses.h"
#include "engine/markup.h"
#include "engine/utf16.h"
#include "engine/wordmap.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {
using lumaret::engine::LetterSet;
using lumaret::engine::ScriptKind;

std::u16string input;
std::u16string output;
std::vector<std::uint32_t> report;
std::optional<lumaret::engine::WordMap> wordMap;
std::uint32_t span[2];

bool WellFormed(std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (!lumaret::engine::IsSurrogate(c))
            continue;
        if (!lumaret::engine::IsHighSurrogate(c) || i + 1 == s.size() ||
            !lumaret::engine::IsLowSurrogate(s[i + 1]))
            return false;
        ++i;
    }
    return true;
}

LetterSet Letters(int letters) {
    return letters == 1   ? LetterSet::Extended
           : letters == 2 ? LetterSet::Kabyle
                          : LetterSet::Classic;
}

std::u16string_view Input(std::size_t units) {
    return {input.data(), units < input.size() ? units : input.size()};
}

// The lines of a text split at CR LF, CR and LF, as the whole-text conversion splits them.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The code unit of a line where its character number `column` starts.
std::size_t UnitOf(std::u16string_view line, std::size_t column) {
    std::size_t unit = 0;
    for (std::size_t c = 0; c < column && unit < line.size(); ++c) {
        const bool pair = line[unit] >= 0xD800 && line[unit] <= 0xDBFF && unit + 1 < line.size() &&
                          line[unit + 1] >= 0xDC00 && line[unit + 1] <= 0xDFFF;
        unit += pair ? 2 : 1;
    }
    return unit;
}

// The whole text converted line by line with the markup kept, each break as it came.
std::u16string ConvertKeepingMarkup(std::u16string_view text, ScriptKind source, ScriptKind target,
                                    LetterSet letters) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        out += lumaret::engine::ConvertLineKeepingMarkup(text.substr(start, i - start), source,
                                                         target, letters);
        if (i == text.size())
            break;
        const std::size_t breakLength =
            text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        out += text.substr(i, breakLength);
        i += breakLength - 1;
        start = i + 1;
    }
    return out;
}

std::u16string ConvertOneLine(std::u16string_view line, ScriptKind source, ScriptKind target,
                              LetterSet letters, bool keepMarkup) {
    return keepMarkup ? lumaret::engine::ConvertLineKeepingMarkup(line, source, target, letters)
                      : lumaret::engine::ConvertLine(line, source, target, letters);
}

} // namespace

extern "C" {

/// Room for a text of `units` UTF-16 units; valid until the next call of lumaret_input.
EMSCRIPTEN_KEEPALIVE char16_t *lumaret_input(std::size_t units) {
    output.clear();
    output.shrink_to_fit(); // the last result is no longer needed; give its memory to the input
    input.resize(units);
    return input.data();
}

/// Converts the first `units` of the input as lumaret-convert would; scripts are the ScriptKind
/// numbers, `letters` 0 for the classic letter set, 1 for the extended one and 2 for the Kabyle
/// one, `keepMarkup` 1 to copy markup as --keep-markup does. Returns the result, valid until
/// the next call.
EMSCRIPTEN_KEEPALIVE const char16_t *lumaret_convert(std::size_t units, int source, int target,
                                                     int letters, int keepMarkup) {
    const auto from = static_cast<ScriptKind>(source);
    const auto to = static_cast<ScriptKind>(target);
    output = keepMarkup == 1
                 ? ConvertKeepingMarkup(Input(units), from, to, Letters(letters))
                 : lumaret::engine::ConvertWholeText(Input(units), from, to, Letters(letters));
    return output.data();
}

/// The length in UTF-16 units of the last result.
EMSCRIPTEN_KEEPALIVE std::size_t lumaret_output_length() {
    return output.size();
}

/// 1 when the last result holds no lone surrogate, so a UTF-16 decoder reads it unchanged.
EMSCRIPTEN_KEEPALIVE int lumaret_output_well_formed() {
    return WellFormed(output) ? 1 : 0;
}

/// What the last conversion (of the same units, scripts and letters) lost, and which of its
/// lines do not convert back to their source. Returns [n, then n times (line, code unit of the
/// line, character, kind), m, then m line numbers], valid until the next call; lines count
/// from 0.
EMSCRIPTEN_KEEPALIVE const std::uint32_t *lumaret_report(std::size_t units, int source, int target,
                                                         int letters, int keepMarkup) {
    const auto from = static_cast<ScriptKind>(source);
    const auto to = static_cast<ScriptKind>(target);
    const std::u16string_view text = Input(units);
    const auto lines = Lines(text);
    std::vector<lumaret::engine::LossPlace> losses;
    if (keepMarkup == 1) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            lumaret::engine::AppendLineLossesKeepingMarkup(lines[i], from, to, Letters(letters), i,
                                                           losses);
    } else {
        losses = lumaret::engine::FindLosses(text, from, to, Letters(letters));
    }
    const auto converted = Lines(output);
    report.clear();
    report.push_back(static_cast<std::uint32_t>(losses.size()));
    for (const auto &loss : losses) {
        const std::u16string_view line = loss.line < lines.size() ? lines[loss.line] : u"";
        report.push_back(static_cast<std::uint32_t>(loss.line));
        report.push_back(static_cast<std::uint32_t>(UnitOf(line, loss.column)));
        report.push_back(static_cast<std::uint32_t>(loss.character));
        report.push_back(loss.kind == lumaret::engine::LossKind::Dropped ? 0 : 1);
    }
    const std::size_t count = report.size();
    report.push_back(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view back = i < converted.size() ? converted[i] : u"";
        if (ConvertOneLine(back, to, from, Letters(letters), keepMarkup == 1) != lines[i]) {
            report.push_back(static_cast<std::uint32_t>(i));
            ++report[count];
        }
    }
    return report.data();
}

/// Builds the word map of the first `units` of the input, one line, and its conversion.
EMSCRIPTEN_KEEPALIVE void lumaret_word_map(std::size_t units, int source, int target, int letters,
                                           int keepMarkup) {
    const auto from = static_cast<ScriptKind>(source);
    const auto to = static_cast<ScriptKind>(target);
    const LetterSet set = Letters(letters);
    const bool markup = keepMarkup == 1;
    const std::u16string_view line = Input(units);
    const auto convert = [=](std::u16string_view piece) {
        return ConvertOneLine(piece, from, to, set, markup);
    };
    wordMap.emplace(line, convert(line), convert);
}

/// The stretch [begin, end) that [begin, end) of one side of the last word map became on the
/// other: of the converted line when `toConverted` is 1, of the source line when 0. Returns
/// [begin, end], valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint32_t *lumaret_word_span(std::size_t begin, std::size_t end,
                                                            int toConverted) {
    const lumaret::engine::TextSpan from{begin, end};
    const auto to = !wordMap           ? lumaret::engine::TextSpan{}
                    : toConverted == 1 ? wordMap->ToConverted(from)
                                       : wordMap->ToSource(from);
    span[0] = static_cast<std::uint32_t>(to.Begin);
    span[1] = static_cast<std::uint32_t>(to.End);
    return span;
}

} // extern "C"
