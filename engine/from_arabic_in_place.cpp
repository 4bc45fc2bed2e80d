// SPDX-License-Identifier: GPL-3.0-or-later
// Arabic to Tifinagh, each word of a line without addresses read where it stands, in one pass.
#include "engine/arabic_words_p.h"
#include "engine/careful_p.h"
#include "engine/converters_p.h"
#include "engine/rules_p.h"
#include "engine/unicode_p.h"

#include <algorithm>
#include <array>
#include <span>

namespace lumaret::engine::detail {
namespace {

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

} // namespace

// ArabicToTifinaghTo on text without addresses, by WordInPlace.
template <LetterSet Letters>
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

template char16_t *ArabicInPlaceTo<LetterSet::Classic>(std::u16string_view, char16_t *,
                                                       const UnitMap *);
template char16_t *ArabicInPlaceTo<LetterSet::Extended>(std::u16string_view, char16_t *,
                                                        const UnitMap *);
template char16_t *ArabicInPlaceTo<LetterSet::Kabyle>(std::u16string_view, char16_t *,
                                                      const UnitMap *);

} // namespace lumaret::engine::detail
