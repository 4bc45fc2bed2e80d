// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/losses.h"
#include "engine/addresses_p.h"
#include "engine/letters_p.h"
#include "engine/rules_p.h"
#include "engine/unicode_p.h"
#include "engine/utf16.h"

#include <array>
#include <memory>
#include <mutex>

namespace lumaret::engine {
namespace {

using namespace detail;
using unicode::IsArabicPresentationForm;

// Literal Tifinagh vowels in Arabic-script text: the vowel rules meant for Arabic letters drop
// them when they repeat.
constexpr bool IsOutsideArabicBlock(char16_t c) {
    return c < 0x0600 || c > 0x06FF;
}

// Latin and Kavro share the Latin script, so Latin letters are never foreign to either target.
unicode::Script ScriptOfTarget(ScriptKind target) {
    switch (target) {
    case ScriptKind::skArabic:
        return unicode::Script::Arabic;
    case ScriptKind::skTifinagh:
        return unicode::Script::Tifinagh;
    default:
        return unicode::Script::Latin;
    }
}

// What one code unit can lose, looked up once per pair of scripts and letter set.
enum Fate : unsigned char {
    kCopiedForeign = 1, // a letter of another script that the conversion copies
    kArabicCare = 2,    // the Arabic word rules may drop it, or it needs reading as normalised
    kSurrogate = 4,     // half of a pair: its fate is that of the code point
    kNormalises = 8,    // the extended set may read it normalised with what stands around it
    kMark = 16,         // a mark that normalisation leaves alone unless another stands next to it
};

using FateTable = std::array<unsigned char, 0x10000>;

std::unique_ptr<FateTable> BuildFates(ScriptKind source, ScriptKind target, LetterSet letters) {
    auto fates = std::make_unique<FateTable>();
    const unicode::Script targetScript = ScriptOfTarget(target);
    const bool arabicRules = source == ScriptKind::skArabic && target != ScriptKind::skArabic;
    // The extended set normalises what it converts; its copies copy.
    const bool normalising =
        letters != LetterSet::Classic && (source != target || source == ScriptKind::skLatin);
    for (std::size_t i = 0; i < fates->size(); ++i) {
        const auto c = static_cast<char16_t>(i);
        unsigned char fate = 0;
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            (*fates)[i] =
                kSurrogate | (normalising ? kNormalises : 0) | (arabicRules ? kArabicCare : 0);
            continue;
        }
        const unicode::Script script = unicode::ScriptOf(c);
        // A unit without a row is copied wherever it stands, so its conversion alone tells.
        if (script != unicode::Script::Common && script != targetScript &&
            ConvertLine(std::u16string_view(&c, 1), source, target, letters) ==
                std::u16string_view(&c, 1))
            fate |= kCopiedForeign;
        if (arabicRules) {
            const char16_t v = detail::ArabicCharOf(c, letters);
            const bool drops = v == 0 && c != kTatweel && c != kShadda;
            const bool control = c < u' ';
            const bool collapses = fast::IsTifinaghVowel(v) && v != u'*' && IsOutsideArabicBlock(c);
            if (drops || control || collapses || c == kSukun)
                fate |= kArabicCare;
        }
        if (normalising) {
            const unicode::NormalForm form = unicode::NormalFormOf(c);
            if (form == unicode::NormalForm::MayChange)
                fate |= kNormalises | (arabicRules ? kArabicCare : 0);
            else if (form == unicode::NormalForm::StableAlone)
                fate |= kMark;
        }
        (*fates)[i] = fate;
    }
    return fates;
}

const FateTable &FatesOf(ScriptKind source, ScriptKind target, LetterSet letters) {
    constexpr std::size_t kSets = 3;
    constexpr std::size_t kPairs = 4 * 4 * kSets;
    static std::array<std::once_flag, kPairs> once;
    static std::array<std::unique_ptr<FateTable>, kPairs> tables;
    const std::size_t key =
        (static_cast<std::size_t>(source) * 4 + static_cast<std::size_t>(target)) * kSets +
        static_cast<std::size_t>(letters);
    std::call_once(once[key], [&] { tables[key] = BuildFates(source, target, letters); });
    return *tables[key];
}

// The line as the Arabic rules read it: the extended set reads each run of a starter and the
// marks after it normalised; every unit of the reading knows the source unit it came from.
// Without such a run the reading is the line itself.
struct Reading {
    std::u16string units;
    std::vector<std::size_t> from;
};

void ReadNormalised(std::u16string_view line, Reading &r) {
    r.units.clear();
    r.from.clear();
    for (std::size_t i = 0; i < line.size();) {
        std::size_t j = i + 1;
        while (j < line.size() && !IsArabicPresentationForm(line[j]) &&
               unicode::NormalFormOf(line[j]) != unicode::NormalForm::Stable)
            ++j;
        bool stable = true;
        for (std::size_t k = i; k < j; ++k)
            stable &= unicode::NormalFormOf(line[k]) == unicode::NormalForm::Stable;
        if (stable) {
            for (std::size_t k = i; k < j; ++k) {
                r.units += line[k];
                r.from.push_back(k);
            }
        } else {
            for (char16_t u : unicode::NormalizeForExtended(line.substr(i, j - i))) {
                r.units += u;
                r.from.push_back(i);
            }
        }
        i = j;
    }
}

// Marks the source units that the Arabic word rules drop, mirroring ArabicToTifinagh: a unit
// whose row gives nothing, a Tifinagh vowel that repeats the one before it, a word of nothing
// but controls that is not the last, and controls before the first visible output of a line
// that does not begin with a space, save those that begin the line.
void MarkArabicDrops(std::u16string_view line, LetterSet letters, bool normalises,
                     const std::vector<detail::Span> &addresses, std::vector<bool> &dropped) {
    thread_local Reading reading;
    thread_local std::u16string w;
    thread_local std::vector<bool> unitDropped, inAddress;
    if (normalises)
        ReadNormalised(line, reading);
    const std::u16string_view units = normalises ? std::u16string_view(reading.units) : line;
    auto from = [&](std::size_t k) { return normalises ? reading.from[k] : k; };
    const std::size_t n = units.size();
    inAddress.assign(n, false);
    for (std::size_t k = 0, a = 0; k < n && !addresses.empty(); ++k) {
        while (a < addresses.size() && addresses[a].end <= from(k))
            ++a;
        inAddress[k] = a < addresses.size() && addresses[a].begin <= from(k);
    }
    unitDropped.assign(n, false);
    // The controls that begin the line are copied; the rest is read as a line of its own.
    std::size_t lead = 0;
    while (lead < n && units[lead] < u' ')
        ++lead;
    const bool trims = lead < n && units[lead] != u' ';
    bool visibleOutput = false;

    auto word = [&](std::size_t b, std::size_t e, bool last) {
        bool visible = false;
        for (std::size_t k = b; k < e; ++k)
            visible |= units[k] > u' ';
        if (!visible && !last) {
            for (std::size_t k = b; k < e; ++k)
                unitDropped[k] = true;
            return;
        }
        w.assign(units.substr(b, e - b));
        for (char16_t &c : w) {
            if (c == kAlefHamzaAbove)
                c = kAlef;
            if (letters != LetterSet::Classic && c == kFarsiYeh)
                c = kYeh;
        }
        const std::size_t m = w.size();
        if (char16_t &l = w[m - 1]; l == kTehMarbuta || l == kHeh || l == kAlefMaksura)
            l = kAlef;
        if (w[0] == kAlefMadda || w[0] == kHamza)
            w[0] = kAlefHamzaAbove;
        bool shaddaMet = false;
        char16_t lastStage = 0;
        for (std::size_t i = 0; i < m;) {
            const char16_t c = w[i];
            if (fast::IsArabicLongVowel(c)) {
                std::size_t end = i + 1;
                while (end < m && fast::IsArabicLongVowel(w[end]))
                    ++end;
                lastStage =
                    detail::LastOfLongVowelRun(std::u16string_view(w).substr(i, end - i), i == 0);
                i = end;
                visibleOutput = true;
                if (i < m && fast::IsShortVowelMark(w[i]) && (lastStage == kYu || lastStage == kYi))
                    ++i; // consumed on purpose
                continue;
            }
            const std::size_t at = b + i++;
            if (c == kShadda) {
                shaddaMet = true;
                visibleOutput = true;
                lastStage = c;
                continue;
            }
            const char16_t v = detail::ArabicCharOf(c, letters);
            if (v == 0) {
                if (c != kTatweel)
                    unitDropped[at] = true;
                continue;
            }
            if (!shaddaMet && lastStage == v && fast::IsTifinaghVowel(v)) {
                if (IsOutsideArabicBlock(c) && c != u'*')
                    unitDropped[at] = true;
                continue;
            }
            lastStage = v;
            if (v > u' ')
                visibleOutput = true;
            else if (trims && !visibleOutput && c != u' ')
                unitDropped[at] = true;
        }
    };

    std::size_t start = lead;
    for (std::size_t k = lead; k <= n; ++k) {
        const bool ends = k == n || units[k] == u' ' || inAddress[k];
        if (!ends)
            continue;
        if (k > start)
            word(start, k, k == n);
        if (k < n && inAddress[k])
            visibleOutput = true;
        start = k + 1;
    }
    if (!normalises) {
        for (std::size_t k = 0; k < n; ++k)
            dropped[k] = unitDropped[k];
        return;
    }
    // A source unit is dropped when everything read from it is.
    std::vector<signed char> verdict(line.size(), -1);
    for (std::size_t k = 0; k < n; ++k) {
        signed char &v = verdict[from(k)];
        v = (v == -1 || v == 1) && unitDropped[k] ? 1 : 0;
    }
    for (std::size_t i = 0; i < line.size(); ++i)
        if (verdict[i] == 1)
            dropped[i] = true;
}

char32_t CodePointAt(std::u16string_view s, std::size_t i) {
    if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1]))
        return CodePointOfPair(s[i], s[i + 1]);
    return s[i];
}

bool CopiedForeignPair(std::u16string_view pair, ScriptKind source, ScriptKind target,
                       LetterSet letters) {
    const unicode::Script script = unicode::ScriptOf(CodePointAt(pair, 0));
    return script != unicode::Script::Common && script != ScriptOfTarget(target) &&
           ConvertLine(pair, source, target, letters) == pair;
}

} // namespace

void ForEachLineLoss(std::u16string_view line, ScriptKind source, ScriptKind target,
                     LetterSet letters, std::size_t lineNumber,
                     const std::function<void(const LossPlace &)> &take) {
    const FateTable &fates = FatesOf(source, target, letters);
    unsigned char seen = 0;
    for (char16_t c : line)
        seen |= fates[c];
    if (seen == 0)
        return;

    const bool arabicRules = source == ScriptKind::skArabic && target != ScriptKind::skArabic;
    // Marks change only beside each other.
    if ((seen & kMark) && !(seen & kNormalises))
        for (std::size_t i = 1; i < line.size(); ++i)
            if (fates[line[i - 1]] & fates[line[i]] & kMark)
                seen |= kNormalises | (arabicRules ? kArabicCare : 0);
    // A pair's fate is that of its code point, which only its own lookup tells.
    if (!(seen & (kCopiedForeign | kArabicCare | kNormalises | kSurrogate)))
        return;
    const bool normalises = (seen & kNormalises) != 0;
    std::vector<detail::Span> addresses;
    if (letters != LetterSet::Classic)
        addresses = detail::FindAddresses(line);
    std::vector<bool> dropped;
    if (seen & kArabicCare) {
        dropped.assign(line.size(), false);
        MarkArabicDrops(line, letters, normalises, addresses, dropped);
    }
    const unicode::Script targetScript = ScriptOfTarget(target);
    std::size_t column = 0, a = 0;
    std::size_t clusterEnd = 0; // the extended set reads the units before it normalised
    for (std::size_t i = 0; i < line.size(); ++column) {
        const bool pair =
            IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1]);
        const std::size_t width = pair ? 2 : 1;
        while (a < addresses.size() && addresses[a].end <= i)
            ++a;
        if (a < addresses.size() && addresses[a].begin <= i) {
            i += width;
            continue;
        }
        const char32_t character = CodePointAt(line, i);
        if (normalises && i >= clusterEnd) {
            // A starter and the marks after it, as the extended set reads them: the letters it
            // copies are those of the normalised text.
            std::size_t j = i + width;
            while (j < line.size() && !IsArabicPresentationForm(line[j]) &&
                   unicode::NormalFormOf(line[j]) != unicode::NormalForm::Stable)
                ++j;
            bool stable = true;
            for (std::size_t k = i; k < j; ++k)
                stable &= unicode::NormalFormOf(line[k]) == unicode::NormalForm::Stable;
            if (!stable) {
                clusterEnd = j;
                if (!dropped.empty() && dropped[i])
                    take({lineNumber, column, character, LossKind::Dropped});
                const std::u16string read = unicode::NormalizeForExtended(line.substr(i, j - i));
                for (std::size_t k = 0; k < read.size();) {
                    const char32_t c = CodePointAt(read, k);
                    const std::size_t w = c > 0xFFFF ? 2 : 1;
                    const unicode::Script script = unicode::ScriptOf(c);
                    const std::u16string_view one = std::u16string_view(read).substr(k, w);
                    if (script != unicode::Script::Common && script != targetScript &&
                        ConvertLine(one, source, target, letters) == one)
                        take({lineNumber, column, c, LossKind::LeftUnconverted});
                    k += w;
                }
            }
        }
        if (i < clusterEnd) {
            i += width;
            continue;
        }
        if (!dropped.empty() && dropped[i]) {
            take({lineNumber, column, character, LossKind::Dropped});
        } else if (pair ? CopiedForeignPair(line.substr(i, 2), source, target, letters)
                        : (fates[line[i]] & kCopiedForeign) != 0) {
            take({lineNumber, column, character, LossKind::LeftUnconverted});
        }
        i += width;
    }
}

void AppendLineLosses(std::u16string_view line, ScriptKind source, ScriptKind target,
                      LetterSet letters, std::size_t lineNumber, std::vector<LossPlace> &out) {
    ForEachLineLoss(line, source, target, letters, lineNumber,
                    [&](const LossPlace &place) { out.push_back(place); });
}

bool MayTakePartInLoss(char16_t unit, ScriptKind source, ScriptKind target, LetterSet letters) {
    return FatesOf(source, target, letters)[unit] != 0;
}

std::vector<LossPlace> FindLosses(std::u16string_view text, ScriptKind source, ScriptKind target,
                                  LetterSet letters) {
    std::vector<LossPlace> losses;
    std::size_t pos = 0, line = 0;
    // The <= lets an empty text, or one that ends in a line break, yield a last empty line, which
    // reports nothing. The loop ends through the break below.
    while (pos <= text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        AppendLineLosses(text.substr(pos, end - pos), source, target, letters, line, losses);
        if (end == text.size())
            break;
        // Compares at most the units that remain, so a lone CR at the very end is fine. CR LF
        // counts as one break: in "a\r\nb" the first line ends at 1 and the next starts at 3.
        pos = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
        ++line;
    }
    return losses;
}

// The places refer to lines and columns of the source text, not of the converted one.
ConversionWithLosses ConvertWholeTextWithLosses(std::u16string_view text, ScriptKind source,
                                                ScriptKind target, LetterSet letters) {
    return {ConvertWholeText(text, source, target, letters),
            FindLosses(text, source, target, letters)};
}

std::string CharacterName(char32_t c) {
    return unicode::NameOf(c);
}

} // namespace lumaret::engine
