// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-text pass: a line's converter chosen by the pair of scripts, the text converted line
// by line, and the classic set's converters that write into the caller's buffer.
#include "engine/careful_p.h"
#include "engine/converters_p.h"

#include <map>

namespace lumaret::engine {
using namespace detail;
namespace {

std::u16string Copy(std::u16string_view s, LetterSet) {
    return std::u16string(s);
}

constexpr Converter kConverters[4][4] = {
    {Copy, ArabicToLatin, ArabicToTifinagh, ArabicToKavro},
    {LatinToArabic, LatinToLatin, LatinToTifinagh, LatinToKavro},
    {TifinaghToArabic, TifinaghToLatin, Copy, TifinaghToKavro},
    {KavroToArabic, KavroToLatin, KavroToTifinagh, KavroToKavro},
};

Converter ConverterOf(ScriptKind source, ScriptKind target) {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    return s > 3 || t > 3 ? Copy : kConverters[s][t];
}

// The classic set's converters in the form of ConvertLineTo, by source and target.
constexpr ConverterTo kClassicWriters[4][4] = {
    {WriteCopy, WriteArabicToLatin, WriteArabicToTifinagh, WriteArabicToKavro},
    {WriteLatinToArabic, WriteLatinToLatin, WriteLatinToTifinagh, WriteLatinToKavro},
    {WriteTifinaghToArabic, WriteTifinaghToLatin, WriteCopy, WriteTifinaghToKavro},
    {WriteKavroToArabic, WriteKavroToLatin, WriteKavroToTifinagh, WriteCopy},
};

std::u16string ConvertWholeTextWith(std::u16string_view text, Converter convert,
                                    LetterSet letters) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A lone CR or LF breaks the line too: inside a line, a converter could drop it (the
        // Arabic ones end a word there) or join it with another into a new CR LF.
        std::size_t end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        if (end == text.size()) {
            result += convert(text.substr(pos), letters);
            break;
        }
        result += convert(text.substr(pos, end - pos), letters);
        const std::size_t breakLength = text.compare(end, 2, u"\r\n") == 0 ? 2 : 1;
        // After a lone CR and a line that converted to nothing, a lone LF would join the CR
        // into one CR LF and a line would vanish; the CR becomes a CR LF of its own instead.
        if (text[end] == u'\n' && !result.empty() && result.back() == u'\r')
            result += u'\n';
        result += text.substr(end, breakLength);
        pos = end + breakLength;
    }
    return result;
}

} // namespace

std::u16string ConvertLine(std::u16string_view line, ScriptKind source, ScriptKind target,
                           LetterSet letters) {
    return ConverterOf(source, target)(line, letters);
}

std::u16string ConvertWholeText(std::u16string_view text, ScriptKind source, ScriptKind target,
                                LetterSet letters) {
    return ConvertWholeTextWith(text, ConverterOf(source, target), letters);
}

std::size_t MaxConvertedLength(std::size_t units) noexcept {
    return MaxLength(units);
}

char16_t *ConvertLineTo(std::u16string_view line, ScriptKind source, ScriptKind target,
                        char16_t *out) {
    return LineWriterFor(source, target)(line, out);
}

LineWriter LineWriterFor(ScriptKind source, ScriptKind target) noexcept {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    return s > 3 || t > 3 ? WriteCopy : kClassicWriters[s][t];
}

LineWriter ExtendedLineWriterFor(ScriptKind source, ScriptKind target, LetterSet letters) noexcept {
    using enum ScriptKind;
    if (letters == LetterSet::Classic || target != skTifinagh)
        return nullptr;
    const bool kabyle = letters == LetterSet::Kabyle;
    switch (source) {
    case skLatin:
        return kabyle ? WriteLatinToTifinaghKabyle : WriteLatinToTifinaghExtended;
    case skKavro:
        return kabyle ? WriteKavroToTifinaghKabyle : WriteKavroToTifinaghExtended;
    case skArabic:
        return kabyle ? WriteArabicToTifinaghKabyle : WriteArabicToTifinaghExtended;
    default:
        return nullptr;
    }
}

std::optional<std::vector<LetterPair>> UnitForUnitChanges(ScriptKind source, ScriptKind target,
                                                          LetterSet letters) {
    using enum ScriptKind;
    if (source == target && source != skLatin)
        return std::vector<LetterPair>{};
    if (source != skTifinagh || (target != skLatin && target != skKavro))
        return std::nullopt;
    // Read from the rows as the maps are built from them (the first row of a letter wins, the
    // extended set's rows before the classic ones, the Kavro letters last), so that a run that
    // maps UTF-8 builds no map of 65536 units at start-up.
    const bool classic = letters == LetterSet::Classic;
    std::map<char16_t, char16_t> value;
    auto firstRowsOf = [](std::span<const LetterPair> rows) {
        std::map<char16_t, char16_t> first;
        for (const LetterPair &row : rows)
            first.try_emplace(row.KeyChar, row.OutputChar);
        return first;
    };
    value = firstRowsOf(TifinaghLatinMap());
    if (!classic)
        for (const auto &[unit, latin] : firstRowsOf(ExtendedTifinaghLatinRows()))
            value[unit] = latin;
    if (target == skKavro)
        for (const auto &k : KavroLetters(classic ? LetterSet::Classic : LetterSet::Extended))
            value[k.Tifinagh] = k.Kavro;
    std::vector<LetterPair> changes;
    for (const auto &[unit, output] : value)
        if (output != unit)
            changes.push_back({unit, output});
    return changes;
}

bool MayNeedCarefulWay(char16_t unit, LetterSet letters) noexcept {
    // The care of every unit, and the units that begin a web address ("://", "www."); the rest
    // of the extended indexes is not needed here.
    return letters != LetterSet::Classic &&
           (Idx().care[unit] != 0 || unit == u':' || unit == u'w' || unit == u'W');
}

} // namespace lumaret::engine
