// SPDX-License-Identifier: GPL-3.0-or-later
// Arabic to Tifinagh, Latin and Kavro, word by word, in both letter sets.
#include "engine/addresses_p.h"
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
namespace {

char16_t MainOf(char16_t c) {
    return c == kAlef ? kYa : c == kWaw ? kYaw : kYay;
}
char16_t VowelOf(char16_t c) {
    return c == kAlef ? kYa : c == kWaw ? kYu : kYi;
}

// run: alef, waw and yeh only, with at least one alef; atWordStart: the run begins the word.
char16_t *AlefRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o) {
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
char16_t *WawYehRunToTifinagh(std::u16string_view run, bool atWordStart, char16_t *o) {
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

// Working memory of the Arabic readers, kept from line to line on each thread; a long line's is
// given back afterwards.
struct ArabicScratch {
    static constexpr std::size_t kKeep = 1 << 16;
    std::unique_ptr<char16_t[]> units;
    std::size_t size = 0;
    char16_t *Reserve(std::size_t n) {
        if (n > size) {
            units.reset(new char16_t[n]); // left unset: every unit is written before it is read
            size = n;
        }
        return units.get();
    }
    void Trim() {
        if (size > kKeep) {
            units.reset();
            size = 0;
        }
    }
};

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

// ---- Words read where they stand ----
// The rules of ArabicToTifinaghTo and ArabicWordToTifinagh in one pass over a line without
// addresses: a word is read from the text itself, as the word rules see it, while its end is
// found, and every unit that its letters give goes straight through the doubled-letter rule
// into the output.

// A word's output under the doubled-letter rule, as ResolveDoubledLetters gives it one unit at
// a time. Its last two units are kept at hand, so that a unit need not wait for the one before
// it to be stored and loaded again.
struct ResolvedOutput {
    char16_t *const base;
    char16_t *o;
    char16_t last = 0, beforeLast = 0; // 0 where the word has none yet

    [[gnu::always_inline]] void Put(char16_t c) {
        for (;;) {
            const char16_t prev = last == kMarker ? beforeLast : last;
            if (c != prev || !IsTifinaghBlock(c) || c == kYay || c == kYaw) [[likely]] {
                *o++ = c;
                beforeLast = last;
                last = c;
                return;
            }
            if (c == kYey)
                return; // a pair of yey loses its second yey
            if (last != kYa && last != kYi && last != kYu) {
                *o++ = kYey; // between the two consonants
                *o++ = c;
                beforeLast = kYey;
                last = c;
                return;
            }
            --o; // a pair of full vowels loses its first vowel; look again
            last = o != base ? o[-1] : 0;
            beforeLast = o - base >= 2 ? o[-2] : 0;
        }
    }
};

// What the word rules see in a unit besides its letter; most units have none, and take the
// short way through the word's loop.
enum UnitRole : unsigned char {
    kRoleBreak = 1,  // space, CR, LF
    kRoleVowel = 2,  // alef, waw, yeh, and alef with hamza above, which every rule reads as alef
    kRoleLast = 4,   // teh marbuta, heh, alef maksura, which end a word as alef
    kRoleMarker = 8, // shadda, and the "*" that stands for it
};
template <bool Extended>
constexpr std::array<unsigned char, kUnits> kRoles = [] {
    std::array<unsigned char, kUnits> roles{};
    roles[u' '] = roles[u'\r'] = roles[u'\n'] = kRoleBreak;
    roles[kAlef] = roles[kWaw] = roles[kYeh] = roles[kAlefHamzaAbove] = kRoleVowel;
    roles[kTehMarbuta] = roles[kHeh] = roles[kAlefMaksura] = kRoleLast;
    roles[kShadda] = roles[kMarker] = kRoleMarker;
    if (Extended)
        roles[kFarsiYeh] = kRoleVowel; // read as yeh
    return roles;
}();

// Converts the word that begins at w (with a unit other than a space, CR or LF, and ends before
// the first of them or at w + limit) to Tifinagh at o, as ArabicWordToTifinagh does with the
// word that ArabicToTifinaghTo gives it, and sets length to its length. runs has room for
// 2 limit units. Returns the new end of the output.
template <bool Extended>
[[gnu::always_inline]] inline char16_t *WordInPlace(const char16_t *w, std::size_t limit,
                                                    char16_t *runs, char16_t *o,
                                                    const UnitMap &charMap, std::size_t &length) {
    constexpr const std::array<unsigned char, kUnits> &roles = kRoles<Extended>;
    auto ends = [&](std::size_t k) { return k == limit || (roles[w[k]] & kRoleBreak) != 0; };
    // A unit of the word as the word rules read it: alef with hamza above as alef, and so a last
    // teh marbuta, heh or alef maksura; the extended sets' Farsi yeh as yeh. Past the word's
    // end, the break itself.
    auto read = [&](std::size_t k) {
        const char16_t c = w[k];
        if (c == kAlefHamzaAbove || ((roles[c] & kRoleLast) && ends(k + 1)))
            return kAlef;
        return Extended && c == kFarsiYeh ? kYeh : c;
    };

    ResolvedOutput out{o, o};
    char16_t staged = 0; // the last unit the letters gave, before the doubled-letter rule
    bool shaddaMet = false, markers = false;
    std::size_t i = 0;
    // A first hamza or alef with madda reads as alef with hamza above, which is no long vowel.
    if (w[0] == kAlefMadda || w[0] == kHamza) {
        staged = charMap[kAlefHamzaAbove];
        out.Put(staged);
        i = 1;
    }
    while (i < limit) {
        const char16_t unit = w[i];
        char16_t cur;
        if (roles[unit] == 0) [[likely]] {
            cur = charMap[unit];
        } else {
            if (roles[unit] & kRoleBreak)
                break;
            const char16_t c = read(i);
            if (fast::IsArabicLongVowel(c)) {
                std::size_t end = i + 1;
                char16_t piece;
                if (end == limit || !fast::IsArabicLongVowel(read(end))) {
                    // A run of one letter: its main form first in the word, its vowel form
                    // inside.
                    piece = i == 0 ? MainOf(c) : VowelOf(c);
                } else {
                    bool hasAlef = c == kAlef;
                    runs[0] = c;
                    for (char16_t d; end < limit && fast::IsArabicLongVowel(d = read(end)); ++end) {
                        hasAlef |= d == kAlef;
                        runs[end - i] = d;
                    }
                    const std::u16string_view run(runs, end - i);
                    char16_t *const pieceBegin = runs + run.size();
                    char16_t *const pieceEnd = hasAlef
                                                   ? AlefRunToTifinagh(run, i == 0, pieceBegin)
                                                   : WawYehRunToTifinagh(run, i == 0, pieceBegin);
                    for (const char16_t *p = pieceBegin; p + 1 < pieceEnd; ++p)
                        out.Put(*p);
                    piece = pieceEnd[-1];
                }
                i = end;
                // A vowel mark after the run makes its final vowel a semivowel, and is consumed.
                if (i < limit && fast::IsShortVowelMark(w[i]) && (piece == kYu || piece == kYi)) {
                    piece = piece == kYu ? kYaw : kYay;
                    ++i;
                }
                out.Put(piece);
                staged = piece;
                continue;
            }
            if (c == kShadda) {
                cur = i > 0 ? kMarker : kShadda;
                shaddaMet = true;
            } else {
                cur = charMap[c];
            }
            markers |= cur == kMarker;
        }
        ++i;
        if (cur == 0)
            continue; // dropped
        // Before any shadda, a vowel that repeats the last unit is dropped.
        if (!shaddaMet && staged == cur && fast::IsTifinaghVowel(cur))
            continue;
        out.Put(cur);
        staged = cur;
    }
    length = i;

    // A marker copies the letter before it; one that begins the word stays as the user's "*".
    if (markers) {
        for (char16_t *p = o + 1; p < out.o; ++p) {
            if (*p != kMarker)
                continue;
            if (p[-1] == kYu)
                p[-1] = kYaw;
            else if (p[-1] == kYi)
                p[-1] = kYay;
            *p = p[-1];
        }
    }
    return out.o;
}

// ArabicToTifinaghTo on text without addresses, by WordInPlace.
template <LetterSet Letters = LetterSet::Classic>
char16_t *ArabicInPlaceTo(std::u16string_view text, char16_t *const result, const UnitMap *after) {
    constexpr bool Extended = Letters != LetterSet::Classic;
    const std::size_t n = text.size();
    const char16_t *const t = text.data();
    std::size_t lead = 0;
    while (lead < n && t[lead] < u' ')
        ++lead;
    char16_t *const rest = std::copy(t, t + lead, result);
    if (lead == n)
        return rest;
    const UnitMap &charMap = Extended ? Ext(Letters).arabicChar : Idx().arabicChar.Get();
    thread_local ArabicScratch scratch;
    char16_t *const runs = scratch.Reserve(2 * n);
    char16_t *o = rest;
    for (std::size_t i = lead; i < n;) {
        const char16_t c = t[i];
        if (fast::IsWordBreak(c)) {
            if (c == u' ')
                *o++ = u' ';
            ++i;
            continue;
        }
        if (c < u' ') {
            // A word of controls only is none, but at the end of the line.
            std::size_t end = i;
            while (end < n && t[end] < u' ' && !fast::IsWordBreak(t[end]))
                ++end;
            if (end < n && fast::IsWordBreak(t[end])) {
                if (t[end] == u' ')
                    *o++ = u' ';
                i = end + 1;
                continue;
            }
        }
        // The space that ends a word is written before it, and the last word has one of its
        // own: the word goes one place further on, where a CR or LF that ends it takes it back.
        std::size_t length;
        char16_t *const begin = o + 1;
        char16_t *const end = WordInPlace<Extended>(t + i, n - i, runs, begin, charMap, length);
        if (after)
            for (char16_t *p = begin; p < end; ++p)
                *p = (*after)[*p];
        i += length;
        if (i == n || t[i] == u' ') {
            *o = u' ';
            o = end;
        } else {
            o = std::copy(static_cast<const char16_t *>(begin), static_cast<const char16_t *>(end),
                          o);
        }
        ++i;
    }
    scratch.Trim();
    if (t[lead] != u' ') {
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
