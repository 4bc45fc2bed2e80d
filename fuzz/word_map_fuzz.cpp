// SPDX-License-Identifier: GPL-3.0-or-later
// The word map over arbitrary lines. The first byte picks the pair of scripts (its bit 4 the
// extended letter set), the next four
// a stretch of the line (as fractions of its length), the rest is little-endian UTF-16.
//
// Every stretch maps inside the other line, in order: a stretch within another maps within
// the other's counterpart, an empty one to an empty one, the whole line to the whole
// conversion (the other way, words that gave nothing at the ends may stay out), and no stretch ends
// inside a surrogate pair. Wherever the conversion has as many words as the line, word k maps
// exactly to word k and back.
#include "engine/convert.h"
#include "engine/utf16.h"
#include "engine/wordmap.h"
#include "fuzz/support/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
using namespace lumaret::engine;
using lumaret::fuzz::Show;

std::vector<TextSpan> Words(std::u16string_view line) {
    std::vector<TextSpan> words;
    for (std::size_t i = 0; i < line.size();) {
        if (IsWordBreak(line[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < line.size() && !IsWordBreak(line[i]))
            ++i;
        words.push_back({begin, i});
    }
    return words;
}

bool SplitsPair(std::u16string_view text, std::size_t at) {
    return at > 0 && at < text.size() && lumaret::engine::IsHighSurrogate(text[at - 1]) &&
           lumaret::engine::IsLowSurrogate(text[at]);
}

std::string Span(TextSpan span) {
    return "[" + std::to_string(span.Begin) + ", " + std::to_string(span.End) + ")";
}

// The properties of one direction of the map: from a line of length n to text.
template <typename Map>
void CheckDirection(const char *direction, Map map, std::u16string_view text, TextSpan outer,
                    TextSpan inner, const std::string &where) {
    const TextSpan big = map(outer), small = map(inner);
    const std::string spans = where + direction + " " + Span(outer) + " -> " + Span(big) + ", " +
                              Span(inner) + " -> " + Span(small);
    LUMARET_FUZZ_CHECK(big.Begin <= big.End && big.End <= text.size(), spans);
    LUMARET_FUZZ_CHECK(small.Begin <= small.End && small.End <= text.size(), spans);
    // An empty stretch where a word gave nothing stands for that whole word, so only a
    // stretch with something in it has to keep within its outer one.
    LUMARET_FUZZ_CHECK(inner.IsEmpty() || (big.Begin <= small.Begin && small.End <= big.End),
                       spans);
    LUMARET_FUZZ_CHECK(!inner.IsEmpty() || small.IsEmpty(), spans);
    for (const std::size_t at : {big.Begin, big.End, small.Begin, small.End})
        LUMARET_FUZZ_CHECK(!SplitsPair(text, at), spans);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 5)
        return 0;
    const auto source = static_cast<ScriptKind>(data[0] & 3);
    const auto target = static_cast<ScriptKind>(data[0] >> 2 & 3);
    const LetterSet letters = data[0] & 16 ? LetterSet::Extended : LetterSet::Classic;
    std::u16string line = lumaret::fuzz::UnitsOf(data + 5, size - 5);
    // A line holds no line break; the window and the whole-text pass never hand one over.
    std::replace_if(
        line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');

    const WordMap map(line, source, target, letters);
    const std::u16string &converted = map.Converted();
    const std::string where = "pair " + std::to_string(int(source)) + "," +
                              std::to_string(int(target)) + (data[0] & 16 ? " extended" : "") +
                              "\nline:      " + Show(line) + "\nconverted: " + Show(converted) +
                              "\n";
    LUMARET_FUZZ_CHECK(converted == ConvertLine(line, source, target, letters), where);
    LUMARET_FUZZ_CHECK(map.ToConverted({0, line.size()}) == (TextSpan{0, converted.size()}),
                       where + "the whole line");

    // A stretch and one inside it, from the fractions in bytes 1 to 4, for each direction.
    for (const bool back : {false, true}) {
        const std::size_t n = back ? converted.size() : line.size();
        const auto at = [n](std::uint8_t fraction) { return n * fraction / 255; };
        const std::size_t a = at(data[1]), b = at(data[2]);
        const TextSpan outer{std::min(a, b), std::max(a, b)};
        const std::size_t c = std::clamp(at(data[3]), outer.Begin, outer.End);
        const std::size_t d = std::clamp(at(data[4]), c, outer.End);
        if (back)
            CheckDirection(
                "back", [&](TextSpan s) { return map.ToSource(s); }, line, outer, {c, d}, where);
        else
            CheckDirection(
                "forth", [&](TextSpan s) { return map.ToConverted(s); }, converted, outer, {c, d},
                where);
    }

    // In the extended set a presentation form can become a space and a mark, splitting its
    // word, so that equal counts no longer tell that the words pair one for one.
    const std::vector<TextSpan> words = Words(line), outputs = Words(converted);
    if (letters != LetterSet::Classic || words.size() != outputs.size())
        return 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string which = where + "word " + std::to_string(k);
        LUMARET_FUZZ_CHECK(map.ToConverted(words[k]) == outputs[k], which);
        LUMARET_FUZZ_CHECK(map.ToSource(outputs[k]) == words[k], which);
    }
    return 0;
}
