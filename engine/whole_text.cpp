// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-text pass: a line's converter chosen by the pair of scripts, the text converted line
// by line, and the classic set's converters that write into the caller's buffer.
#include "engine/careful_p.h"
#include "engine/converters_p.h"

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

std::optional<std::vector<LetterPair>> UnitForUnitChanges(ScriptKind source, ScriptKind target,
                                                          LetterSet letters) {
    using enum ScriptKind;
    if (source == target && source != skLatin)
        return std::vector<LetterPair>{};
    if (source != skTifinagh || (target != skLatin && target != skKavro))
        return std::nullopt;
    const bool classic = letters == LetterSet::Classic;
    const UnitMap &map =
        target == skLatin ? (classic ? Idx().tifinaghLatin.Get() : Ext(letters).tifinaghLatin.full)
                          : (classic ? Idx().tifinaghKavro.Get() : Ext(letters).tifinaghKavro.full);
    std::vector<LetterPair> changes;
    for (std::size_t c = 0; c < kUnits; ++c)
        if (map[c] != c)
            changes.push_back({static_cast<char16_t>(c), map[c]});
    return changes;
}

bool MayNeedCarefulWay(char16_t unit, LetterSet letters) noexcept {
    constexpr std::uint32_t kCare = std::uint32_t{kCareMark | kCareAlways} << 16;
    return letters != LetterSet::Classic &&
           (Ext(letters).flags[unit] & (kCare | kHasColon | kHasW)) != 0;
}

} // namespace lumaret::engine
