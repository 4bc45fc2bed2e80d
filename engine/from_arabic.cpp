// SPDX-License-Identifier: GPL-3.0-or-later
// Arabic to Tifinagh, Latin and Kavro, word by word, in every letter set: the entry points, and
// the reading of a line by copies of its words, which lines holding an address take.
#include "engine/addresses_p.h"
#include "engine/arabic_words_p.h"
#include "engine/careful_p.h"
#include "engine/converters_p.h"
#include "engine/rules_p.h"
#include "engine/unicode_p.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

namespace lumaret::engine {
using namespace detail;

// ---- The runs of long-vowel letters, which both readers share ----

// run: alef, waw and yeh only, with at least one alef; atWordStart: the run begins the word.
char16_t *detail::AlefRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o) {
    // Whole runs with a fixed reading, wherever they stand.
    static constexpr std::pair<std::u16string_view, std::u16string_view> kFixed[] = {
        {u"\u0627\u064A", u"\u2D30\u2D62"},
        {u"\u0627\u0648", u"\u2D30\u2D61"},
        {u"\u064A\u0627", u"\u2D62\u2D30"},
        {u"\u0648\u064A\u064A\u0627", u"\u2D61\u2D49\u2D62\u2D30"},
    };
    if (run.size() <= 4)
        for (const auto &[fixedRun, piece] : kFixed)
            if (run == fixedRun)
                return std::copy(piece.begin(), piece.end(), o);
    std::size_t from = 0;
    const std::size_t n = run.size();
    if (atWordStart && n >= 2 && run[0] == kAlef) {
        if (run[1] == kWaw) {
            *o++ = MainOf(run[0]);
            *o++ = MainOf(run[1]);
            if (n >= 3)
                *o++ = VowelOf(run[2]);
            from = n >= 3 ? 3 : 2;
        } else if (n == 2) {
            *o++ = MainOf(run[0]);
            *o++ = VowelOf(run[1]);
            from = 2;
        } else if (run[2] == kYeh || run[2] == kWaw) {
            *o++ = MainOf(run[0]);
            *o++ = MainOf(run[1]);
            *o++ = VowelOf(run[2]);
            from = 3;
        }
    }
    if (!atWordStart && run[0] == kYeh) {
        *o++ = kYi;
        from = 1;
    }
    for (std::size_t j = from; j < n; ++j)
        *o++ = MainOf(run[j]);
    return o;
}

// run: waw and yeh only. Each letter after the first reads as a consonant after a vowel and
// as a vowel otherwise; only the run's own output counts.
char16_t *detail::WawYehRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o) {
    char16_t *const start = o;
    std::size_t from = 0;
    if (atWordStart) {
        constexpr std::u16string_view kYehWawYeh = u"\u064A\u0648\u064A",
                                      kReading = u"\u2D62\u2D61\u2D49";
        if (run == kYehWawYeh)
            return std::copy(kReading.begin(), kReading.end(), o);
        *o++ = MainOf(run[0]);
        if (run.size() == 1)
            return o;
        *o++ = VowelOf(run[1]);
        from = 2;
    }
    for (std::size_t j = from; j < run.size(); ++j) {
        const bool afterVowel = o != start && fast::IsTifinaghVowel(o[-1]);
        *o++ = afterVowel ? MainOf(run[j]) : VowelOf(run[j]);
    }
    return o;
}

namespace {

// Resolves the doubled-letter rule while copying [from, to) to o. The rule finds the first pair
// of equal neighbours (looking through one "*"), deletes or inserts, and scans again from the
// start; since a change can only create a pair at or after its own place, an output kept free
// of pairs gives the same result in one pass. Returns the new end of the output.
char16_t *ResolveDoubledLetters(const char16_t *from, const char16_t *to, char16_t *o) {
    char16_t *const base = o;
    char16_t pending[4]; // handed back for another look, last in first out
    int waiting = 0;
    while (from != to || waiting) {
        const char16_t c = waiting ? pending[--waiting] : *from++;
        if (o != base) {
            const char16_t before = o[-1];
            const char16_t prev = (before == kMarker && o - base >= 2) ? o[-2] : before;
            // Only Tifinagh letters pair up: digits, punctuation and Latin words stay as typed.
            if (c == prev && IsTifinaghBlock(c) && c != kYay && c != kYaw) {
                if (c == kYey)
                    continue; // a pair of yey loses its second yey
                if (before == kYa || before == kYi || before == kYu) {
                    --o; // a pair of full vowels loses its first vowel
                    pending[waiting++] = c;
                } else {
                    pending[waiting++] = c;
                    pending[waiting++] = kYey; // goes between the two
                }
                continue;
            }
        }
        *o++ = c;
    }
    return o;
}

// Converts one word (no spaces, CR or LF; not empty) to Tifinagh at o, mapping every other
// character by charMap. The word is changed in place; stage has room for as many units as the
// word. Returns the new end of the output.
char16_t *ArabicWordToTifinagh(char16_t *word, std::size_t n, char16_t *stage, char16_t *o,
                               const UnitMap &charMap) {
    if (char16_t &last = word[n - 1]; last == kTehMarbuta || last == kHeh || last == kAlefMaksura)
        last = kAlef;
    if (word[0] == kAlefMadda || word[0] == kHamza)
        word[0] = kAlefHamzaAbove;

    char16_t *s = stage;
    bool shaddaMet = false, markers = false;
    for (std::size_t i = 0; i < n;) {
        const char16_t c = word[i];
        if (fast::IsArabicLongVowel(c)) {
            std::size_t end = i + 1;
            bool hasAlef = c == kAlef;
            while (end < n && fast::IsArabicLongVowel(word[end]))
                hasAlef |= word[end++] == kAlef;
            const std::u16string_view run(word + i, end - i);
            s = hasAlef ? AlefRunToTifinagh(run, i == 0, s) : WawYehRunToTifinagh(run, i == 0, s);
            i = end;
            // A vowel mark after the run makes its final vowel a semivowel, and is consumed.
            if (i < n && fast::IsShortVowelMark(word[i])) {
                if (s[-1] == kYu) {
                    s[-1] = kYaw;
                    ++i;
                } else if (s[-1] == kYi) {
                    s[-1] = kYay;
                    ++i;
                }
            }
            continue;
        }
        char16_t cur;
        if (c == kShadda) {
            cur = i > 0 ? kMarker : kShadda;
            shaddaMet = true;
        } else {
            cur = charMap[c];
        }
        ++i;
        if (cur == 0)
            continue;
        // Before any shadda, a vowel that repeats the last output is dropped.
        if (!shaddaMet && s != stage && s[-1] == cur && fast::IsTifinaghVowel(cur))
            continue;
        markers |= cur == kMarker;
        *s++ = cur;
    }

    char16_t *const begin = o;
    o = ResolveDoubledLetters(stage, s, o);
    // A marker copies the letter before it; one that begins the word stays as the user's "*".
    if (markers) {
        for (char16_t *p = begin + 1; p < o; ++p) {
            if (*p != kMarker)
                continue;
            if (p[-1] == kYu)
                p[-1] = kYaw;
            else if (p[-1] == kYi)
                p[-1] = kYay;
            *p = p[-1];
        }
    }
    return o;
}

// Appends the converted word at [from, from + n) of word, mapping the result by after. The
// addresses in it (between tabs) are copied from source, the text as it stood before the
// letters were read, with the tabs next to them; the rest on either side is converted as words
// of their own.
char16_t *ConvertWord(char16_t *word, std::size_t from, std::size_t n, const char16_t *source,
                      std::span<const detail::Span> &addresses, char16_t *stage, char16_t *o,
                      const UnitMap &charMap, const UnitMap *after) {
    auto convert = [&](std::size_t begin, std::size_t end) {
        if (end <= begin)
            return;
        char16_t *const start = o;
        o = ArabicWordToTifinagh(word + begin, end - begin, stage, o, charMap);
        if (after)
            for (char16_t *p = start; p < o; ++p)
                *p = (*after)[*p];
    };
    const std::size_t to = from + n;
    while (!addresses.empty() && addresses.front().end <= from)
        addresses = addresses.subspan(1);
    std::size_t pos = from;
    while (!addresses.empty() && addresses.front().begin < to) {
        const auto [begin, end] = addresses.front();
        addresses = addresses.subspan(1);
        const std::size_t cut = begin > pos ? begin - 1 : begin; // the tab before it
        convert(pos, cut);
        o = std::copy(source + cut, source + end, o);
        pos = end;
        if (pos < to)
            *o++ = source[pos++]; // the tab after it
    }
    convert(pos, to);
    return o;
}

// Letters: the letter set, on text that needs no careful way or has been through it
// (Normalised), in which case addresses holds its addresses. after maps the converted words
// (Tifinagh to Latin or Kavro). A word's output is at most twice its length (a yey between each
// pair), plus the spaces and the one before the last word: MaxLength units in all. The controls
// that begin the line (an indent of tabs) are copied as they are, and the rest is converted as
// a line of its own.
template <LetterSet Letters = LetterSet::Classic, bool Normalised = false>
char16_t *ArabicToTifinaghTo(std::u16string_view text, char16_t *const result, const UnitMap *after,
                             std::span<const detail::Span> addresses = {}) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const std::size_t n = text.size();
    std::size_t lead = 0;
    while (lead < n && text[lead] < u' ')
        ++lead;
    char16_t *const rest = std::copy(text.begin(), text.begin() + lead, result);
    if (lead == n)
        return rest;
    const UnitMap &charMap = Extended ? Ext(Letters).arabicChar : Idx().arabicChar.Get();
    thread_local ArabicScratch scratch;
    char16_t *const word = scratch.Reserve(2 * n); // its units stand where they stand in text
    char16_t *const stage = word + n;
    char16_t *o = rest;
    std::size_t length = 0, start = 0;
    bool visible = false; // the word holds a unit above U+0020
    auto flush = [&] {
        if (Normalised && !addresses.empty()) {
            o = ConvertWord(word, start, length, text.data(), addresses, stage, o, charMap, after);
        } else {
            char16_t *const begin = o;
            o = ArabicWordToTifinagh(word + start, length, stage, o, charMap);
            if (after)
                for (char16_t *p = begin; p < o; ++p)
                    *p = (*after)[*p];
        }
    };
    for (std::size_t i = lead; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u' ')
            *o++ = u' ';
        if (fast::IsWordBreak(c)) {
            if (visible)
                flush();
            length = 0;
            visible = false;
        } else {
            if (length == 0)
                start = i;
            // Every rule reads alef with hamza above as alef, and the extended sets Farsi yeh as
            // yeh.
            word[i] = c == kAlefHamzaAbove ? kAlef : (Extended && c == kFarsiYeh) ? kYeh : c;
            ++length;
            visible |= c > u' ';
        }
    }
    if (length > 0) {
        *o++ = u' ';
        flush();
    }
    scratch.Trim();
    if (text[lead] != u' ') {
        const char16_t *first = std::find_if(rest, o, [](char16_t c) { return c > u' '; });
        if (first != rest) {
            std::copy(first, static_cast<const char16_t *>(o), rest);
            o -= first - rest;
        }
    }
    return o;
}

// InPlace: by ArabicInPlaceTo where there is no address, else by ArabicToTifinaghTo alone.
template <LetterSet Letters = LetterSet::Classic, bool Normalised = false, bool InPlace = true>
std::u16string ArabicToTifinaghImpl(std::u16string_view text, const UnitMap *after,
                                    std::span<const detail::Span> addresses = {}) {
    if (text.empty())
        return {};
    if constexpr (Letters != LetterSet::Classic && !Normalised) {
        // The rest after the line's leading controls is a line of its own, its addresses too.
        if (text[0] < u' ') {
            std::size_t lead = 0;
            while (lead < text.size() && text[lead] < u' ')
                ++lead;
            return std::u16string(text.substr(0, lead)) +
                   ArabicToTifinaghImpl<Letters, false, InPlace>(text.substr(lead), after);
        }
        const ExtendedIndexes &x = Ext(Letters);
        CareScan scan;
        for (char16_t c : text)
            scan.Add(x.flags[c] | kChanges); // it reads every word
        if (scan.Needed(text, x)) {
            std::u16string normalised;
            std::vector<detail::Span> spans;
            std::size_t pos = 0;
            for (const auto &[begin, end] : detail::FindAddresses(text)) {
                normalised += unicode::NormalizeForExtended(text.substr(pos, begin - pos));
                spans.push_back({normalised.size(), normalised.size() + (end - begin)});
                normalised.append(text.substr(begin, end - begin));
                pos = end;
            }
            normalised += unicode::NormalizeForExtended(text.substr(pos));
            return ArabicToTifinaghImpl<Letters, true, InPlace>(normalised, after, spans);
        }
    }
    std::u16string result = Sized(MaxLength(text.size()));
    char16_t *const end =
        InPlace && addresses.empty()
            ? ArabicInPlaceTo<Letters>(text, result.data(), after)
            : ArabicToTifinaghTo<Letters, Normalised>(text, result.data(), after, addresses);
    result.resize(static_cast<std::size_t>(end - result.data()));
    return result;
}

// Tifinagh to Latin and to Kavro map unit for unit, so they can run over the result in place.
template <Lazy<UnitMap> Indexes::*Map>
char16_t *ArabicToLatinTo(std::u16string_view text, char16_t *o) {
    char16_t *const begin = o;
    o = ArabicInPlaceTo(text, o, nullptr);
    const UnitMap &map = Idx().*Map;
    for (char16_t *p = begin; p != o; ++p)
        *p = map[*p];
    return o;
}

std::u16string Written(std::u16string_view text, ConverterTo convert) {
    std::u16string out = Sized(MaxLength(text.size()));
    out.resize(static_cast<std::size_t>(convert(text, out.data()) - out.data()));
    return out;
}

// The extended and Kabyle forms, after mapping the Tifinagh to Latin or Kavro (or not).
template <LetterSet Letters>
std::u16string ArabicToExtended(std::u16string_view text, CarefulMap ExtendedIndexes::*after) {
    return ArabicToTifinaghImpl<Letters>(text, after ? &(Ext(Letters).*after).full : nullptr);
}
std::u16string ArabicToExtended(std::u16string_view text, LetterSet letters,
                                CarefulMap ExtendedIndexes::*after) {
    return letters == LetterSet::Kabyle ? ArabicToExtended<LetterSet::Kabyle>(text, after)
                                        : ArabicToExtended<LetterSet::Extended>(text, after);
}

} // namespace

std::u16string ArabicToTifinagh(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic ? ArabicToExtended(text, letters, nullptr)
                                         : ArabicToTifinaghImpl(text, nullptr);
}
std::u16string ArabicToLatin(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic
               ? ArabicToExtended(text, letters, &ExtendedIndexes::tifinaghLatin)
               : Written(text, ArabicToLatinTo<&Indexes::tifinaghLatin>);
}
std::u16string ArabicToKavro(std::u16string_view text, LetterSet letters) {
    return letters != LetterSet::Classic
               ? ArabicToExtended(text, letters, &ExtendedIndexes::tifinaghKavro)
               : Written(text, ArabicToLatinTo<&Indexes::tifinaghKavro>);
}

char16_t *detail::WriteArabicToTifinagh(std::u16string_view text, char16_t *out) {
    return ArabicInPlaceTo(text, out, nullptr);
}
std::u16string detail::ArabicToTifinaghByWordCopies(std::u16string_view text, LetterSet letters) {
    switch (letters) {
    case LetterSet::Extended:
        return ArabicToTifinaghImpl<LetterSet::Extended, false, false>(text, nullptr);
    case LetterSet::Kabyle:
        return ArabicToTifinaghImpl<LetterSet::Kabyle, false, false>(text, nullptr);
    default:
        return ArabicToTifinaghImpl<LetterSet::Classic, false, false>(text, nullptr);
    }
}

namespace {
// The extended and Kabyle sets' form of ArabicToTifinaghImpl without its careful way: nullptr
// for a line that needs it. The rest after the line's leading controls is what is looked at.
template <LetterSet Letters>
char16_t *ArabicToTifinaghExtendedTo(std::u16string_view text, char16_t *out) {
    std::size_t lead = 0;
    while (lead < text.size() && text[lead] < u' ')
        ++lead;
    const std::u16string_view rest = text.substr(lead);
    const ExtendedIndexes &x = Ext(Letters);
    CareScan scan;
    scan.AddEach(rest, x.flags, kChanges); // it reads every word
    if (scan.Needed(rest, x))
        return nullptr;
    return ArabicInPlaceTo<Letters>(text, out, nullptr);
}
} // namespace

char16_t *detail::WriteArabicToTifinaghExtended(std::u16string_view text, char16_t *out) {
    return ArabicToTifinaghExtendedTo<LetterSet::Extended>(text, out);
}
char16_t *detail::WriteArabicToTifinaghKabyle(std::u16string_view text, char16_t *out) {
    return ArabicToTifinaghExtendedTo<LetterSet::Kabyle>(text, out);
}
char16_t *detail::WriteArabicToLatin(std::u16string_view text, char16_t *out) {
    return ArabicToLatinTo<&Indexes::tifinaghLatin>(text, out);
}
char16_t *detail::WriteArabicToKavro(std::u16string_view text, char16_t *out) {
    return ArabicToLatinTo<&Indexes::tifinaghKavro>(text, out);
}

char16_t detail::ArabicCharOf(char16_t c, LetterSet letters) noexcept {
    if (letters != LetterSet::Classic)
        return Ext(letters).arabicChar[c == kFarsiYeh ? kYeh : c];
    return Idx().arabicChar[c];
}

char16_t detail::LastOfLongVowelRun(std::u16string_view run, bool atWordStart) {
    if (run.empty())
        return 0;
    // A run writes one unit per letter.
    char16_t small[32];
    std::u16string large(run.size() > 32 ? run.size() : 0, u'\0');
    char16_t *const out = run.size() > 32 ? large.data() : small;
    bool hasAlef = false;
    for (char16_t c : run)
        hasAlef |= c == kAlef;
    const char16_t *end = hasAlef ? AlefRunToTifinagh(run, atWordStart, out)
                                  : WawYehRunToTifinagh(run, atWordStart, out);
    return end == out ? 0 : end[-1];
}

} // namespace lumaret::engine
