// SPDX-License-Identifier: GPL-3.0-or-later
// Subtitles: cues of a number, a time line ("00:00:01,000 --> 00:00:02,500", maybe with a
// position after it) and text lines up to a blank line. The numbers and time lines stay; the
// text lines convert, with their tags and override blocks kept.
#include "cli/formats/formats.h"

#include <cctype>

namespace lumaret::formats::detail {
namespace {

bool IsBlank(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

bool IsCueNumber(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    if (line.empty())
        return false;
    for (char c : line)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// HH:MM:SS,mmm (a dot is taken for the comma too); the length matched, or 0.
std::size_t TimeAt(std::string_view line, std::size_t at) {
    std::size_t i = at, digits = 0;
    auto number = [&](std::size_t least, std::size_t most) {
        digits = 0;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) &&
               digits < most)
            ++i, ++digits;
        return digits >= least;
    };
    if (!number(1, 3) || i >= line.size() || line[i++] != ':' || !number(2, 2) ||
        i >= line.size() || line[i++] != ':' || !number(2, 2) || i >= line.size() ||
        (line[i] != ',' && line[i] != '.'))
        return 0;
    ++i;
    return number(1, 3) ? i - at : 0;
}

// The column (from 1) where the time line goes wrong, or 0 when it is one.
std::size_t TimeLineError(std::string_view line) {
    const std::size_t first = TimeAt(line, 0);
    if (first == 0)
        return 1;
    std::size_t i = first;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (line.substr(i, 3) != "-->")
        return i + 1;
    i += 3;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return TimeAt(line, i) == 0 ? i + 1 : 0;
}

} // namespace

std::string ConvertSrt(std::string_view bytes, const DocumentOptions &options) {
    std::string out;
    out.reserve(bytes.size() * 2);
    std::size_t pos = 0, lineNumber = 0;
    enum class Expect { Number, Time, Text } expect = Expect::Number;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        out.append(bytes.substr(0, 3));
        pos = 3;
    }
    while (pos < bytes.size()) {
        const std::size_t lineFeed = bytes.find('\n', pos);
        const std::size_t end = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
        const std::string_view line = bytes.substr(pos, end - pos);
        ++lineNumber;
        switch (expect) {
        case Expect::Number:
            if (IsBlank(line))
                break;
            if (!IsCueNumber(line))
                throw DocumentError(lineNumber, 1, "a cue number was expected");
            expect = Expect::Time;
            break;
        case Expect::Time:
            if (const std::size_t column = TimeLineError(line))
                throw DocumentError(lineNumber, column,
                                    "a time line (00:00:01,000 --> 00:00:02,000) was expected");
            expect = Expect::Text;
            break;
        case Expect::Text:
            if (IsBlank(line)) {
                expect = Expect::Number;
                break;
            }
            out += ConvertUtf8(line, options);
            pos = end;
            if (lineFeed != std::string_view::npos)
                out += '\n', ++pos;
            continue;
        }
        out.append(line);
        pos = end;
        if (lineFeed != std::string_view::npos)
            out += '\n', ++pos;
    }
    if (expect == Expect::Time)
        throw DocumentError(lineNumber + 1, 1, "the last cue has no time line");
    return out;
}

} // namespace lumaret::formats::detail
