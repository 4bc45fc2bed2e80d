// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/wordmap.h"
#include "engine/utf16.h"

#include <algorithm>

namespace lumaret::engine {

namespace {

std::u16string_view TrimBreaks(std::u16string_view s) noexcept {
    while (!s.empty() && IsWordBreak(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWordBreak(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

TextSpan WordAt(std::u16string_view line, std::size_t position) noexcept {
    const std::size_t n = line.size();
    const std::size_t p = std::min(position, n);
    const bool inWord = p < n && !IsWordBreak(line[p]);
    if (!inWord && (p == 0 || IsWordBreak(line[p - 1])))
        return {p, p};
    std::size_t begin = p, end = p;
    while (begin > 0 && !IsWordBreak(line[begin - 1]))
        --begin;
    while (end < n && !IsWordBreak(line[end]))
        ++end;
    return {begin, end};
}

WordMap::WordMap(std::u16string_view line, std::u16string_view converted, const Converter &convert)
    : FLine(line), FConverted(converted) {
    Build(convert);
}

WordMap::WordMap(std::u16string_view line, ScriptKind source, ScriptKind target, LetterSet letters)
    : FLine(line), FConverted(ConvertLine(line, source, target, letters)) {
    Build([source, target, letters](std::u16string_view piece) {
        return ConvertLine(piece, source, target, letters);
    });
}

void WordMap::Build(const Converter &convert) {
    const std::u16string_view line = FLine, converted = FConverted;
    const std::size_t n = line.size(), m = converted.size();
    std::size_t sourceDone = 0, convertedDone = 0; // where the last word placed ends
    for (std::size_t at = 0;;) {
        std::size_t begin = at;
        while (begin < n && IsWordBreak(line[begin]))
            ++begin;
        if (begin == n)
            break;
        std::size_t end = begin;
        while (end < n && !IsWordBreak(line[end]))
            ++end;
        // A converter looks across a word's edge only at the neighbour there: a break, or
        // nothing at the line's end (the doubling and vowel rules, a space that repeats a
        // space, the line-start hamza). The word with its breaks therefore converts as it
        // does within the line, give or take the spaces around it.
        const std::size_t from = begin > 0 ? begin - 1 : begin;
        const std::size_t to = end < n ? end + 1 : end;
        const std::u16string output = convert(line.substr(from, to - from));
        const std::u16string_view word = TrimBreaks(output);
        std::size_t place = convertedDone;
        if (word.empty()) {
            // Nothing to look for: the empty word stands after the break that comes before
            // it, where a converter that keeps the spaces leaves its place, and a last one
            // after everything, so that the whole line still maps to the whole conversion.
            if (end == n)
                place = m;
            else if (begin > 0 && place < m && IsWordBreak(converted[place]))
                ++place;
        } else {
            // The spaces before the word may have collapsed, moved or, after a word that
            // converted to nothing, vanished; the word itself comes next.
            while (place < m && IsWordBreak(converted[place]))
                ++place;
            if (converted.substr(place, word.size()) != word)
                break;
        }
        // A line that starts with a word has nothing before it; whatever its conversion
        // writes there (a space that a presentation form became) belongs to the word.
        if (begin > sourceDone)
            FPieces.push_back({{sourceDone, begin}, {convertedDone, place}});
        FPieces.push_back(
            {{begin, end}, {begin > sourceDone ? place : convertedDone, place + word.size()}});
        sourceDone = end;
        convertedDone = place + word.size();
        at = end;
    }
    if (sourceDone == n && !FPieces.empty())
        FPieces.back().Converted.End = m; // as at the start, for a line that ends with a word
    else
        FPieces.push_back({{sourceDone, n}, {convertedDone, m}});
}

TextSpan WordMap::Map(const std::vector<Piece> &pieces, TextSpan Piece::*from, TextSpan Piece::*to,
                      TextSpan span, std::u16string_view target) {
    const std::size_t length = (pieces.back().*from).End;
    const std::size_t begin = std::min(span.Begin, length);
    const std::size_t end = std::clamp(span.End, begin, length);

    // A position inside a piece maps in proportion: a start rounds down, an end up, so that
    // anything selected keeps something highlighted wherever its piece gave something.
    const auto it = std::partition_point(pieces.begin(), pieces.end(), [&](const Piece &piece) {
        return (piece.*from).End <= begin;
    });
    std::size_t mappedBegin = target.size();
    if (it != pieces.end()) {
        const TextSpan f = (*it).*from, t = (*it).*to;
        mappedBegin = t.Begin + (begin - f.Begin) * (t.End - t.Begin) / (f.End - f.Begin);
    }
    if (mappedBegin > 0 && mappedBegin < target.size() && IsLowSurrogate(target[mappedBegin]) &&
        IsHighSurrogate(target[mappedBegin - 1]))
        --mappedBegin;
    if (end == begin)
        return {mappedBegin, mappedBegin};

    // The last piece that starts before the end holds it.
    const auto last =
        std::partition_point(pieces.begin(), pieces.end(),
                             [&](const Piece &piece) { return (piece.*from).Begin < end; }) -
        1;
    const TextSpan f = (*last).*from, t = (*last).*to;
    const std::size_t units = f.End - f.Begin;
    std::size_t mappedEnd = t.Begin + ((end - f.Begin) * (t.End - t.Begin) + units - 1) / units;
    if (mappedEnd > 0 && mappedEnd < target.size() && IsLowSurrogate(target[mappedEnd]) &&
        IsHighSurrogate(target[mappedEnd - 1]))
        ++mappedEnd;
    return {mappedBegin, std::max(mappedBegin, mappedEnd)};
}

TextSpan WordMap::ToConverted(TextSpan span) const {
    return Map(FPieces, &Piece::Source, &Piece::Converted, span, FConverted);
}

TextSpan WordMap::ToSource(TextSpan span) const {
    return Map(FPieces, &Piece::Converted, &Piece::Source, span, FLine);
}

TextSpan ConvertedSpan(std::u16string_view line, TextSpan span, ScriptKind source,
                       ScriptKind target, LetterSet letters) {
    return WordMap(line, source, target, letters).ToConverted(span);
}

} // namespace lumaret::engine
