// SPDX-License-Identifier: GPL-3.0-or-later
// The extended letter set written out plainly, as the reference of the engine's tests and of
// the fuzzers, beside the classic rules of literal_rules.h: every lookup scans the extended
// rows and then the classic table from the first row. With kabyle, the Kabyle set: every e is
// ⴻ, and ţ Ţ ç Ç are copied. A line is cut at its addresses, which
// are copied; the text between them is normalised and converted as a line of its own (the
// Arabic converters keep the whole line and copy the addresses word by word). Slow on purpose.
#pragma once

#include "engine/tests/literal_rules.h"
#include "engine/unicode_p.h"

#include <optional>
#include <vector>

namespace lumaret::literal::extended {

// Handled apart from the row tables because in Arabic it becomes two letters, U+062A U+0634, and a
// row holds a single output unit.
inline constexpr char16_t kYach = 0x2D5E;

// ---- Addresses ----

inline bool IsSeparator(char16_t c) {
    // Only these four end a word while addresses are looked for. Other punctuation stays in the
    // word and is copied with it when the word is an address.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

inline bool StartsWebAddress(std::u16string_view word) {
    std::size_t i = 0;
    // Opening brackets and quotes in front do not hide an address. They belong to the word, so
    // they are copied along with it.
    while (i < word.size() &&
           std::u16string_view(u"([<\"'\u00AB").find(word[i]) != std::u16string_view::npos)
        ++i;
    std::u16string rest;
    for (char16_t c : word.substr(i, 8))
        rest += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    return rest.starts_with(u"http://") || rest.starts_with(u"https://") ||
           rest.starts_with(u"www.");
}

inline bool IsMailAddress(std::u16string_view word) {
    const std::size_t at = word.find(u'@');
    // There has to be something before the @, and the word may not begin with a control character.
    if (at == 0 || at == std::u16string_view::npos || word[0] <= u' ')
        return false;
    const std::size_t dot = word.find(u'.', at + 2);
    return dot != std::u16string_view::npos && dot + 1 < word.size();
}

/// The line as the extended set reads it: the text between addresses normalised, and a flag
/// for every unit that belongs to an address.
struct Prepared {
    // The two members have the same length, and the flags index this normalised text, not the line
    // it came from.
    std::u16string text;
    std::vector<bool> address;
};

inline Prepared Prepare(std::u16string_view line) {
    Prepared p;
    std::size_t pos = 0, i = 0;
    // Normalises the stretch from pos to end and flags it as plain. The flags are counted from the
    // result, since normalising can change the length.
    auto plain = [&](std::size_t end) {
        const std::u16string n = engine::unicode::NormalizeForExtended(line.substr(pos, end - pos));
        p.text += n;
        p.address.insert(p.address.end(), n.size(), false);
    };
    while (i < line.size()) {
        if (IsSeparator(line[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        const std::u16string_view word = line.substr(begin, i - begin);
        // An ordinary word leaves pos where it is, so it is normalised later in one stretch with
        // the separators and words around it.
        if (!StartsWebAddress(word) && !IsMailAddress(word))
            continue;
        plain(begin);
        p.text += word;
        p.address.insert(p.address.end(), word.size(), true);
        pos = i;
    }
    // The rest after the last address, or the whole line when it holds none.
    plain(line.size());
    return p;
}

/// Addresses copied, every other piece converted on its own.
template <class F> std::u16string PieceByPiece(std::u16string_view line, F convert) {
    const Prepared p = Prepare(line);
    std::u16string out;
    for (std::size_t i = 0; i < p.text.size();) {
        std::size_t j = i;
        // Takes the longest run with the same flag. Since convert sees only its own piece, a rule
        // that looks at a neighbouring letter finds the edge of the text where an address begins
        // or ends.
        while (j < p.text.size() && p.address[j] == p.address[i])
            ++j;
        const std::u16string_view piece = std::u16string_view(p.text).substr(i, j - i);
        out += p.address[i] ? std::u16string(piece) : convert(piece);
        i = j;
    }
    return out;
}

// ---- Letters ----

/// Capitals compare and read as their small letters; Kavro keeps its capital letters.
inline char16_t Fold(char16_t c, bool kavro) {
    if (kavro)
        for (const auto &k : engine::KavroLetters(engine::LetterSet::Extended))
            if (k.Kavro == c)
                return c;
    return engine::LowerChar(c);
}

/// A letter that the Kabyle set copies.
inline bool KeptByKabyle(char16_t c, bool kabyle) {
    return kabyle && engine::KabyleKeptLetters().find(c) != std::u16string_view::npos;
}

inline const engine::KavroLetter *FindKavro(char16_t c, char16_t engine::KavroLetter::*field) {
    for (const auto &k : engine::KavroLetters(engine::LetterSet::Extended))
        if (k.*field == c)
            return &k;
    return nullptr;
}

inline std::optional<char16_t> Exact(std::span<const engine::LetterPair> rows, char16_t c) {
    for (const auto &r : rows)
        if (r.KeyChar == c)
            return r.OutputChar;
    return std::nullopt;
}

inline std::optional<char16_t> Caseless(std::span<const engine::LetterPair> rows, char16_t c) {
    for (const auto &r : rows)
        if (Upper(r.KeyChar) == Upper(c))
            return r.OutputChar;
    return std::nullopt;
}

inline bool IsTifinaghLetter(char16_t c) {
    return literal::IsTifinaghLetter(c) ||
           Exact(engine::ExtendedTifinaghLatinRows(), c).has_value();
}

// ---- Converters of normalised text without addresses ----

inline std::u16string TifinaghToLatin(std::u16string_view text, bool kavro) {
    std::u16string out;
    for (char16_t c : text) {
        if (const auto *k = kavro ? FindKavro(c, &engine::KavroLetter::Tifinagh) : nullptr)
            out += k->Kavro;
        else if (auto v = Exact(engine::ExtendedTifinaghLatinRows(), c))
            out += *v;
        else if (const int r = ScanExact(engine::TifinaghLatinMap(), c); r >= 0)
            out += engine::TifinaghLatinMap()[r].OutputChar;
        else
            out += c;
    }
    return out;
}

/// Latin to Latin; toKavro and fromKavro add the Kavro letters and their capitals.
inline std::u16string LatinToLatin(std::u16string_view text, bool toKavro, bool fromKavro,
                                   bool kabyle) {
    std::u16string out;
    for (char16_t c : text) {
        if (KeptByKabyle(c, kabyle)) {
            out += c;
            continue;
        }
        bool done = false;
        for (const auto &k : engine::KavroLetters(engine::LetterSet::Extended)) {
            const char16_t kavroCapital = Upper(k.Kavro), latinCapital = Upper(k.Latin);
            if (toKavro && c == k.Latin)
                out += k.Kavro, done = true;
            else if (toKavro && c == latinCapital)
                out += kavroCapital, done = true;
            else if (fromKavro && c == k.Kavro)
                out += k.Latin, done = true;
            else if (fromKavro && kavroCapital != k.Kavro && c == kavroCapital)
                out += latinCapital, done = true;
            if (done)
                break;
        }
        if (done)
            continue;
        bool variant = false;
        for (const auto &v : engine::ExtendedLatinVariantPairs())
            if (v.Variant == std::u16string_view(&c, 1)) {
                out += v.Standard;
                variant = true;
                break;
            }
        if (!variant)
            out += c;
    }
    return out;
}

inline std::u16string LatinToTifinagh(std::u16string_view text, bool kavro, bool kabyle) {
    std::u16string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i], x = Fold(c, kavro);
        const char16_t prev = Fold(i > 0 ? text[i - 1] : u'\0', kavro);
        const char16_t next = Fold(i + 1 < n ? text[i + 1] : u'\0', kavro);
        if (KeptByKabyle(c, kabyle)) {
            out += c;
        } else if (Upper(x) == Upper(u'e')) {
            if (kabyle || prev == next)
                out += u'\u2D3B';
        } else if (Upper(x) == Upper(u'\u017E')) {
            out += prev == x ? u"\u2D63" : u"\u2D37\u2D63";
        } else if (const auto *k = kavro ? FindKavro(x, &engine::KavroLetter::Kavro) : nullptr) {
            out += k->Tifinagh;
        } else if (auto v = Caseless(engine::ExtendedLatinTifinaghRows(), x)) {
            out += *v;
        } else if (const int r = ScanCaseless(engine::LatinTifinaghMap(), x); r >= 0) {
            out += engine::LatinTifinaghMap()[r].OutputChar; // no emphatic capital T here
        } else {
            out += c;
        }
    }
    return out;
}

/// What Latin to Arabic writes for one unit outside the rules of č, ž and e: its Kavro or table
/// letter, or nothing when it has no row.
inline std::optional<char16_t> LatinArabicValue(char16_t c, bool kavro, bool kabyle) {
    const char16_t x = Fold(c, kavro);
    if (KeptByKabyle(c, kabyle))
        return std::nullopt;
    if (const auto *k = kavro ? FindKavro(x, &engine::KavroLetter::Kavro) : nullptr)
        return k->Arabic;
    if (auto v = Caseless(engine::ExtendedLatinArabicRows(), x))
        return v;
    if (const int r = ScanCaseless(engine::LatinArabicMap(), x); r >= 0)
        return engine::LatinArabicMap()[r].OutputChar;
    return std::nullopt;
}

/// Whether a unit writes an Arabic letter, so that a vowel after it does not begin a word.
inline bool WritesArabicLetter(char16_t c, bool kavro, bool kabyle) {
    const char16_t u = Upper(Fold(c, kavro));
    if (u == Upper(u'\u010D') || u == Upper(u'\u017E'))
        return true;
    if (u == Upper(u'e'))
        return false;
    const auto v = LatinArabicValue(c, kavro, kabyle);
    return v && *v != u' ' && !IsDigit(*v);
}

/// A vowel beside a semivowel, for the sukun: e, which Arabic does not write, is none, and
/// neither is Kavro o (ɛ).
inline bool IsVowelBesideSemivowel(char16_t c, bool kavro) {
    return IsLatinVowel(c) && Upper(c) != Upper(u'e') && !(kavro && Upper(c) == Upper(u'o'));
}

/// Every vowel that begins a word (after a unit that writes no Arabic letter) takes its hamza
/// form, and e is not written.
inline std::u16string LatinToArabic(std::u16string_view text, bool kavro, bool kabyle) {
    constexpr char16_t kShadda = 0x0651, kSukun = 0x0652;
    std::u16string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i], x = Fold(c, kavro);
        const char16_t rawPrev = i > 0 ? text[i - 1] : u'\0',
                       rawNext = i + 1 < n ? text[i + 1] : u'\0';
        const char16_t prev = Fold(rawPrev, kavro);
        if (Upper(x) == Upper(u'\u010D')) {
            if (prev == x)
                out += kShadda;
            else
                out += u"\u062A\u0634";
        } else if (Upper(x) == Upper(u'\u017E')) {
            if (prev == x)
                out += kShadda;
            else
                out += u"\u062F\u0632";
        } else if (Upper(x) == Upper(u'e')) {
            // not written
        } else if (const auto *k = kavro ? FindKavro(x, &engine::KavroLetter::Kavro) : nullptr) {
            out += k->Arabic;
        } else {
            const std::optional<char16_t> v = LatinArabicValue(c, kavro, kabyle);
            if (!v) {
                out += c;
                continue;
            }
            if (x == prev) {
                if (c == u' ') {
                } else if (IsDigit(c))
                    out += *v;
                else if (!out.empty() && out.back() == kShadda)
                    out += *v;
                else
                    out += kShadda;
            } else if (WritesArabicLetter(rawPrev, kavro, kabyle)) {
                out += *v;
            } else if (Upper(x) == Upper(u'a')) {
                out += u'\u0623';
            } else if (Upper(x) == Upper(u'i')) {
                out += u'\u0626';
            } else if (Upper(x) == Upper(u'u') || (!kavro && Upper(x) == Upper(u'o'))) {
                out += u'\u0624';
            } else {
                out += *v;
            }
            if (IsLatinSemivowel(c) && !IsVowelBesideSemivowel(rawPrev, kavro) &&
                !IsVowelBesideSemivowel(rawNext, kavro))
                out += kSukun;
        }
    }
    return out;
}

/// ⵢⵢ and ⵡⵡ take the gemination mark, and a semivowel between two non-vowels sukun.
inline std::u16string TifinaghToArabic(std::u16string_view text) {
    std::u16string out, last;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        if (c == 0x2D3B) {
            last.clear();
            continue;
        }
        std::u16string v;
        if (c == kYach)
            v = u"\u062A\u0634";
        else if (auto e = Exact(engine::ExtendedTifinaghArabicRows(), c))
            v = std::u16string(1, *e);
        else if (const int r = ScanCaseless(engine::TifinaghArabicMap(), c); r >= 0)
            v = std::u16string(1, engine::TifinaghArabicMap()[r].OutputChar);
        if (v.empty()) {
            out += c;
            last.clear();
            continue;
        }
        if (v == last) {
            if (prev == c && (c == 0x2D62 || c == 0x2D61)) {
                out += u'\u0651';
                last.clear();
            } else if (last.size() == 1 && IsArabicLongVowel(last[0])) {
                out += v;
            } else if (last == u" ") {
            } else if (IsTifinaghLetter(c)) {
                out += u'\u0651';
                last.clear();
            } else {
                out += c;
            }
        } else {
            if (IsTifinaghFullVowel(c) && !IsTifinaghLetter(prev))
                out += c == 0x2D30 ? u'\u0623' : c == 0x2D49 ? u'\u0626' : u'\u0624';
            else
                out += v;
            last = v;
        }
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        auto vowel = [](char16_t t) {
            return t == 0x2D30 || t == 0x2D49 || t == 0x2D53 || t == 0x2D61 || t == 0x2D62;
        };
        if ((c == 0x2D62 || c == 0x2D61) && !vowel(prev) && !vowel(next))
            out += u'\u0652';
    }
    return out;
}

// ---- Arabic to Tifinagh ----

inline std::u16string MapArabicChar(char16_t c) {
    if (c > 0x20 && c != u'\u060C' && c != u'\u061B' && c != u'\u061F' &&
        !(c >= 0x06F0 && c <= 0x06F9))
        if (auto v = Exact(engine::ExtendedArabicTifinaghRows(), c))
            return std::u16string(1, *v);
    return literal::MapArabicChar(c);
}

/// ArabicWordToTifinagh of literal_rules.h with the extended MapArabicChar.
inline std::u16string WordToTifinagh(std::u16string word) {
    if (!word.empty()) {
        // A final ة, ه or ى is read as ا, so this rewriting has to come before the letters are
        // mapped.
        if (word.back() == u'ة' || word.back() == u'ه' || word.back() == u'ى')
            word.back() = u'ا';
        if (word[0] == u'آ' || word[0] == u'ء')
            word[0] = u'أ';
    }
    std::u16string out;
    // Both are positions counted from 1, as is i. skipTo is the last position already used up by a
    // vowel run, and a shaddaPos of 0 means no shadda has been met.
    std::size_t skipTo = 0, shaddaPos = 0;
    const std::size_t n = word.size();
    for (std::size_t i = 1; i <= n; ++i) {
        if (i <= skipTo)
            continue;
        const char16_t c = word[i - 1];
        if (IsArabicLongVowel(c)) {
            std::size_t last = i;
            while (last < n && IsArabicLongVowel(word[last]))
                ++last;
            // Long vowels in a row are read as one run, because the helpers decide its spelling
            // from the whole run and its position in the word.
            const std::u16string run = word.substr(i - 1, last - i + 1);
            out += run.find(u'ا') != std::u16string::npos ? AlefRunToTifinagh(run, i)
                                                          : WawYehRunToTifinagh(run, i);
            skipTo = last;
            // A short vowel mark after the run shows that its last letter is a consonant: ⵓ turns
            // into ⵡ, ⵉ into ⵢ, and the mark is used up. After another ending the mark is left for
            // the next turn.
            if (skipTo < n && IsShortVowelMark(word[skipTo])) {
                if (out.back() == u'ⵓ')
                    out.back() = u'ⵡ', ++skipTo;
                else if (out.back() == u'ⵉ')
                    out.back() = u'ⵢ', ++skipTo;
            }
        } else {
            std::u16string cur;
            if (c == u'\u0651') {
                // The star holds the place of the doubled letter until the last loop fills it in.
                // A shadda that opens the word has nothing to double and stays as it is.
                cur = i > 1 ? u"*" : u"\u0651";
                shaddaPos = i;
            } else {
                cur = MapArabicChar(c);
            }
            if (cur == std::u16string(1, u'\0'))
                cur.clear();
            // Drops a vowel equal to the one just written. shaddaPos is not reset, so after the
            // first shadda such repeats are kept for the rest of the word.
            if (!cur.empty() && shaddaPos == 0 && !out.empty() && IsTifinaghVowel(cur[0]) &&
                out.back() == cur[0])
                cur.clear();
            out += cur;
        }
    }
    // Equal neighbours are parted or merged: a doubled ⴻ or full vowel loses one, and a doubled
    // consonant gets ⴻ between, so ⵜⵜ becomes ⵜⴻⵜ. This has to run before the stars are filled in,
    // or the doubles made by a shadda would be split too.
    while (std::size_t k = FindDoubledLetter(out)) {
        if (out[k] == u'ⴻ')
            out.erase(k, 1);
        else if (out[k - 1] == u'ⴰ' || out[k - 1] == u'ⵉ' || out[k - 1] == u'ⵓ')
            out.erase(k - 1, 1);
        else
            out.insert(k, 1, u'ⴻ');
    }
    // Each star becomes a copy of the letter before it, so ⵜ* gives ⵜⵜ. A vowel turns into its
    // consonant first: ⵓ* gives ⵡⵡ.
    for (std::size_t p = 2; p <= out.size(); ++p) {
        if (out[p - 1] != u'*')
            continue;
        if (out[p - 2] == u'ⵓ')
            out[p - 2] = u'ⵡ';
        else if (out[p - 2] == u'ⵉ')
            out[p - 2] = u'ⵢ';
        out[p - 1] = out[p - 2];
    }
    return out;
}

using Map = std::u16string (*)(std::u16string_view);
// Leaves each word in Tifinagh, for when that is the target.
inline std::u16string NoMap(std::u16string_view s) {
    return std::u16string(s);
}

/// A word that holds addresses: each address is copied with the tab on either side of it, and
/// the rest before, between and after them is converted as words of their own.
inline std::u16string WordWithAddresses(const std::u16string &word, const std::u16string &original,
                                        const std::vector<bool> &address, Map after) {
    std::u16string out;
    std::size_t pos = 0, i = 0;
    // Each stretch goes through WordToTifinagh by itself, so its first and last letters follow the
    // rules for the edges of a word.
    auto convert = [&](std::size_t end) {
        if (end > pos)
            out += after(WordToTifinagh(word.substr(pos, end - pos)));
    };
    while (i < word.size()) {
        if (!address[i]) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < word.size() && address[i])
            ++i;
        // When begin equals pos, the tab before was already copied with the previous address or
        // there is none, so it is not taken again.
        const std::size_t cut = begin > pos ? begin - 1 : begin; // the tab before it
        convert(cut);
        // Copies from original, because word has had some letters replaced. The strings and the
        // flags have to run in step for these indexes to hold.
        out += original.substr(cut, i - cut);
        pos = i;
        if (pos < word.size())
            out += original[pos++]; // the tab after it
        i = pos;
    }
    convert(word.size());
    return out;
}

inline std::u16string ArabicToTifinagh(std::u16string_view line, Map after = NoMap) {
    if (line.empty())
        return {};
    // The controls that begin the line (an indent) are copied; the rest is a line of its own.
    if (line[0] < u' ') {
        std::size_t lead = 0;
        while (lead < line.size() && line[lead] < u' ')
            ++lead;
        return std::u16string(line.substr(0, lead)) + ArabicToTifinagh(line.substr(lead), after);
    }
    const Prepared p = Prepare(line);
    const std::u16string &original = p.text;
    std::u16string text = original;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'أ')
            text[i] = u'ا';
        if (text[i] == engine::ExtendedArabicReadings()[0].KeyChar)
            text[i] = engine::ExtendedArabicReadings()[0].OutputChar;
    }
    std::u16string result, word, wordOriginal;
    std::vector<bool> wordAddress;
    auto convertWord = [&] {
        for (bool a : wordAddress)
            if (a)
                return WordWithAddresses(word, wordOriginal, wordAddress, after);
        return after(WordToTifinagh(word));
    };
    auto trimmedEmpty = [](const std::u16string &w) {
        for (char16_t c : w)
            if (c > u' ')
                return false;
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ')
            result += u' ';
        if (IsWordBreak(c)) {
            if (!trimmedEmpty(word))
                result += convertWord();
            word.clear(), wordOriginal.clear(), wordAddress.clear();
        } else {
            word += c, wordOriginal += original[i], wordAddress.push_back(p.address[i]);
        }
    }
    if (!word.empty()) {
        result += u' ';
        result += convertWord();
    }
    if (text[0] != u' ') {
        std::size_t k = 0;
        while (k < result.size() && result[k] <= u' ')
            ++k;
        result.erase(0, k);
    }
    return result;
}

// ---- The dispatch of one line ----

/// With kabyle, the Kabyle set's rules.
inline std::u16string ConvertLine(std::u16string_view line, ScriptKind source, ScriptKind target,
                                  bool kabyle = false) {
    using enum ScriptKind;
    auto pieces = [line](auto convert) { return PieceByPiece(line, convert); };
    const bool k = kabyle;
    switch (source) {
    case skArabic:
        switch (target) {
        case skArabic:
            return std::u16string(line);
        case skLatin:
            return ArabicToTifinagh(
                line, [](std::u16string_view s) { return TifinaghToLatin(s, false); });
        case skTifinagh:
            return ArabicToTifinagh(line);
        case skKavro:
            return ArabicToTifinagh(line,
                                    [](std::u16string_view s) { return TifinaghToLatin(s, true); });
        }
        break;
    case skLatin:
        switch (target) {
        case skArabic:
            return pieces([k](std::u16string_view s) { return LatinToArabic(s, false, k); });
        case skLatin:
            return pieces([k](std::u16string_view s) { return LatinToLatin(s, false, false, k); });
        case skTifinagh:
            return pieces([k](std::u16string_view s) { return LatinToTifinagh(s, false, k); });
        case skKavro:
            return pieces([k](std::u16string_view s) { return LatinToLatin(s, true, false, k); });
        }
        break;
    case skTifinagh:
        switch (target) {
        case skArabic:
            return pieces(TifinaghToArabic);
        case skLatin:
            return pieces([](std::u16string_view s) { return TifinaghToLatin(s, false); });
        case skTifinagh:
            return std::u16string(line);
        case skKavro:
            return pieces([](std::u16string_view s) { return TifinaghToLatin(s, true); });
        }
        break;
    case skKavro:
        switch (target) {
        case skArabic:
            return pieces([k](std::u16string_view s) { return LatinToArabic(s, true, k); });
        case skLatin:
            return pieces([k](std::u16string_view s) { return LatinToLatin(s, false, true, k); });
        case skTifinagh:
            return pieces([k](std::u16string_view s) { return LatinToTifinagh(s, true, k); });
        case skKavro:
            return std::u16string(line);
        }
        break;
    }
    return std::u16string(line);
}

} // namespace lumaret::literal::extended
