// SPDX-License-Identifier: GPL-3.0-or-later
// Where a long line may be cut: a place where no rule of the pair's converter reads across,
// judged from the units on either side alone.
#include "engine/careful_p.h"
#include "engine/converters_p.h"

#include <algorithm>

namespace lumaret::engine {
using namespace detail;
namespace {

bool IsBreakOrNul(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0;
}

bool MayCutAnywhere(char16_t before, char16_t after) noexcept {
    return !IsBreakOrNul(before) && !IsBreakOrNul(after);
}

// e reads the units on both sides, č and ž the one before.
template <bool Kavro> bool MayCutLatinTifinagh(char16_t before, char16_t after) noexcept {
    const UnitMap &map = Kavro ? Idx().kavroTifinagh : Idx().latinTifinagh;
    const char16_t b = map[before], a = map[after];
    return MayCutAnywhere(before, after) && b != kRuleE && (a == 0 || a > kRuleDz);
}

// A letter doubles or joins with an equal one before it, a semivowel reads the units on both
// sides, and the line's first a, i or u takes a hamza.
bool MayCutLatinArabic(char16_t before, char16_t after) noexcept {
    const Indexes &ix = Idx();
    const std::array<unsigned char, kUnits> &latinClass = ix.latinClass;
    const char16_t first = ix.upper[after];
    return MayCutAnywhere(before, after) && before != after &&
           !((latinClass[before] | latinClass[after]) & kLatinSemivowel) && first != u'A' &&
           first != u'I' && first != u'U';
}

// A letter pairs with an equal one before it, and a full vowel reads whether a letter does.
bool MayCutTifinaghArabic(char16_t before, char16_t after) noexcept {
    const UnitMap &map = Idx().tifinaghArabic;
    const char16_t a = map[after];
    return MayCutAnywhere(before, after) &&
           (after == kYey || a == 0 || (a != map[before] && !fast::IsTifinaghFullVowel(after)));
}

// Arabic is read word by word, and the space after a word is written before the word: the cut
// goes just before the space after a word that shows (so that the line's leading blanks are
// stripped within the first part), and the part after it begins with that space, which its
// writer drops again.
bool MayCutArabic(char16_t before, char16_t after) noexcept {
    return after == u' ' && before > u' ' && before != kShadda && before != kMarker &&
           (fast::IsArabicLongVowel(before) || Idx().arabicChar[before] > u' ');
}

template <ConverterTo Convert> char16_t *ArabicPartTo(std::u16string_view part, char16_t *o) {
    char16_t *const end = Convert(part, o);
    if (part.empty() || part[0] != u' ' || end == o)
        return end; // not a part that a cut began
    std::copy(o + 1, end, o);
    return end - 1;
}

// From Latin, Kavro and Tifinagh every rule sees U+0000 as it sees the edge of the line, so a
// run of them may be cut anywhere inside: a stream of zero bytes is then held a part at a time
// too. Arabic is read word by word, and there the zeros go with the spaces around them.
template <LineCutTest Test> bool MayCutOrInZeros(char16_t before, char16_t after) noexcept {
    return (before == 0 && after == 0) || Test(before, after);
}

constexpr LineCutTest kCutTests[4][4] = {
    {MayCutOrInZeros<MayCutAnywhere>, MayCutArabic, MayCutArabic, MayCutArabic},
    {MayCutOrInZeros<MayCutLatinArabic>, MayCutOrInZeros<MayCutAnywhere>,
     MayCutOrInZeros<MayCutLatinTifinagh<false>>, MayCutOrInZeros<MayCutAnywhere>},
    {MayCutOrInZeros<MayCutTifinaghArabic>, MayCutOrInZeros<MayCutAnywhere>,
     MayCutOrInZeros<MayCutAnywhere>, MayCutOrInZeros<MayCutAnywhere>},
    {MayCutOrInZeros<MayCutLatinArabic>, MayCutOrInZeros<MayCutAnywhere>,
     MayCutOrInZeros<MayCutLatinTifinagh<true>>, MayCutOrInZeros<MayCutAnywhere>},
};

} // namespace

LineCutTest LineCutTestFor(ScriptKind source, ScriptKind target) noexcept {
    const auto s = static_cast<unsigned>(source), t = static_cast<unsigned>(target);
    return s > 3 || t > 3 ? MayCutOrInZeros<MayCutAnywhere> : kCutTests[s][t];
}

LineWriter PartWriterFor(ScriptKind source, ScriptKind target) noexcept {
    using enum ScriptKind;
    if (source != skArabic || target == skArabic)
        return LineWriterFor(source, target);
    switch (target) {
    case skLatin:
        return ArabicPartTo<WriteArabicToLatin>;
    case skKavro:
        return ArabicPartTo<WriteArabicToKavro>;
    default:
        return ArabicPartTo<WriteArabicToTifinagh>;
    }
}

} // namespace lumaret::engine
