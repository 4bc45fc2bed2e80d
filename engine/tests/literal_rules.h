// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion rules written out plainly, as the reference of the engine's tests and of the
// fuzzers: every table lookup is a scan from the first row, positions are 1-based where the
// rule counts them, and the doubled-letter step of ArabicToTifinagh rescans from the start
// after every change. Slow on purpose; the engine's converters must give exactly the same
// strings.
#pragma once

#include "engine/convert.h"

#include <span>
#include <string>
#include <string_view>

namespace lumaret::literal {

using engine::ScriptKind;

/// UpperText of the one-unit string c.
inline char16_t Upper(char16_t c) {
    return engine::UpperChar(c);
}

// ---- Lookups: a scan from row 0 ----

inline int ScanExact(std::span<const engine::LetterPair> table, char16_t c) {
    for (std::size_t r = 0; r < table.size(); ++r)
        if (table[r].KeyChar == c)
            return static_cast<int>(r);
    return -1;
}

inline int ScanCaseless(std::span<const engine::LetterPair> table, char16_t c) {
    for (std::size_t r = 0; r < table.size(); ++r)
        if (Upper(table[r].KeyChar) == Upper(c))
            return static_cast<int>(r);
    return -1;
}

inline int ScanVariant(char16_t c) {
    for (std::size_t r = 0; r < engine::LatinVariantPairs().size(); ++r)
        if (engine::LatinVariantPairs()[r].Variant == std::u16string_view(&c, 1))
            return static_cast<int>(r);
    return -1;
}

/// The last row of the Arabic letter table whose key is c, or -1.
inline int ScanArabicLast(char16_t c) {
    int found = -1;
    for (std::size_t r = 0; r < engine::ArabicTifinaghMap().size(); ++r)
        if (engine::ArabicTifinaghMap()[r].ArabicChar == static_cast<std::int32_t>(c))
            found = static_cast<int>(r);
    return found;
}

// ---- Character tests ----

inline bool IsShortVowelMark(char16_t c) {
    return c == 0x064E || c == 0x064F || c == 0x0650 || c == 0x0652;
}
inline bool IsArabicLongVowel(char16_t c) {
    return c == 0x0627 || c == 0x0648 || c == 0x064A;
}
inline bool IsTifinaghVowel(char16_t c) {
    return c == u'*' || c == 0x2D30 || c == 0x2D3B || c == 0x2D49 || c == 0x2D53 || c == 0x2D6F;
}
inline bool IsTifinaghFullVowel(char16_t c) {
    return c == 0x2D30 || c == 0x2D49 || c == 0x2D53;
}
inline bool IsTifinaghLetter(char16_t c) {
    for (std::size_t r = 1; r <= 31; ++r)
        if (engine::TifinaghArabicMap()[r].KeyChar == c)
            return true;
    return false;
}
inline bool IsWordBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u' ';
}
inline bool IsLatinVowel(char16_t c) {
    for (char16_t v : u"yieouaW")
        if (v != 0 && Upper(c) == Upper(v))
            return true;
    return false;
}
inline bool IsLatinSemivowel(char16_t c) {
    return Upper(c) == Upper(u'y') || Upper(c) == Upper(u'W');
}
inline bool IsTifinaghBlock(char16_t c) {
    return c >= 0x2D30 && c <= 0x2D7F;
}
/// 0 to 9, the Arabic-Indic digits and the extended Arabic-Indic digits.
inline bool IsDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

// ---- The Kavro letters ----

struct KavroLetter {
    char16_t kavro, latin, tifinagh, arabic;
};
// Case carries meaning in these rows: D is a different letter from d. They are therefore matched
// exactly and ahead of the caseless tables, which would merge the two.
inline constexpr KavroLetter kKavro[] = {
    {u'D', 0x1E0D, 0x2D39, 0x0636}, {u'p', 0x1E25, 0x2D43, 0x062D}, {u'o', 0x025B, 0x2D44, 0x0639},
    {u'v', 0x0263, 0x2D56, 0x063A}, {u'S', 0x1E63, 0x2D5A, 0x0635}, {u'T', 0x1E6D, 0x2D5F, 0x0637},
    {u'Z', 0x1E93, 0x2D65, 0x0698},
};
// The member pointer chooses the column to search, so one table serves conversion in either
// direction. The result points into the static table, or is null when no row matches.
inline const KavroLetter *FindKavro(char16_t c, char16_t KavroLetter::*field) {
    for (const auto &k : kKavro)
        if (k.*field == c)
            return &k;
    return nullptr;
}

// ---- Letter-by-letter converters ----

inline std::u16string TifinaghToLatin(std::u16string_view text, bool kavro = false) {
    std::u16string out;
    for (char16_t c : text) {
        if (kavro)
            if (const auto *k = FindKavro(c, &KavroLetter::tifinagh)) {
                out += k->kavro;
                continue;
            }
        const int r = ScanExact(engine::TifinaghLatinMap(), c);
        out += r >= 0 ? engine::TifinaghLatinMap()[r].OutputChar : c;
    }
    return out;
}

/// LatinToLatin; toKavro adds the Latin-to-Kavro step, fromKavro the Kavro-to-Latin one.
inline std::u16string LatinToLatin(std::u16string_view text, bool toKavro = false,
                                   bool fromKavro = false) {
    std::u16string out;
    for (char16_t c : text) {
        if (toKavro)
            if (const auto *k = FindKavro(c, &KavroLetter::latin)) {
                out += k->kavro;
                continue;
            }
        if (fromKavro)
            if (const auto *k = FindKavro(c, &KavroLetter::kavro)) {
                out += k->latin;
                continue;
            }
        const int r = ScanVariant(c);
        if (r >= 0)
            out += engine::LatinVariantPairs()[r].Standard;
        else
            out += c;
    }
    return out;
}

inline std::u16string LatinToTifinagh(std::u16string_view text, bool kavro = false) {
    std::u16string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        const char16_t next = i + 1 < n ? text[i + 1] : u'\0';
        if (Upper(c) == Upper(u'e')) {
            if (prev == next)
                out += u'\u2D3B';
        } else if (Upper(c) == Upper(u'\u010D')) {
            out += prev == c ? u"\u2D5B" : u"\u2D5C\u2D5B";
        } else if (Upper(c) == Upper(u'\u017E')) {
            out += prev == c ? u"\u2D63" : u"\u2D37\u2D63";
        } else if (const auto *k = kavro ? FindKavro(c, &KavroLetter::kavro) : nullptr) {
            out += k->tifinagh;
        } else if (const int r = ScanCaseless(engine::LatinTifinaghMap(), c); r >= 0) {
            out += c == u'T' ? u'\u2D5F' : engine::LatinTifinaghMap()[r].OutputChar;
        } else {
            out += c;
        }
    }
    return out;
}

inline std::u16string LatinToArabic(std::u16string_view text, bool kavro = false) {
    constexpr char16_t kShadda = 0x0651, kSukun = 0x0652;
    std::u16string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        const char16_t next = i + 1 < n ? text[i + 1] : u'\0';
        if (Upper(c) == Upper(u'\u010D')) {
            if (prev == c)
                out += kShadda;
            else
                out += u"\u062A\u0634";
        } else if (Upper(c) == Upper(u'\u017E')) {
            if (prev == c)
                out += kShadda;
            else
                out += u"\u062F\u0632";
        } else if (const auto *k = kavro ? FindKavro(c, &KavroLetter::kavro) : nullptr) {
            out += k->arabic;
        } else if (const int r = ScanCaseless(engine::LatinArabicMap(), c); r >= 0) {
            const char16_t v = engine::LatinArabicMap()[r].OutputChar;
            if (c == prev) {
                if (c == u' ') {
                } else if (IsDigit(c))
                    out += v; // a repeated digit is written as itself
                else if (!out.empty() && out.back() == kShadda)
                    out += v;
                else
                    out += kShadda;
            } else {
                out += v;
            }
            if (IsLatinSemivowel(c) && !IsLatinVowel(prev) && !IsLatinVowel(next))
                out += kSukun;
        } else {
            out += c;
        }
    }
    if (!text.empty()) {
        const char16_t first = Upper(text[0]);
        if (first == Upper(u'a'))
            out[0] = 0x0623;
        else if (first == Upper(u'i'))
            out[0] = 0x0626;
        else if (first == Upper(u'u'))
            out[0] = 0x0624;
    }
    return out;
}

inline std::u16string TifinaghToArabic(std::u16string_view text) {
    std::u16string out;
    char16_t lastArabic = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t prev = i > 0 ? text[i - 1] : u'\0';
        if (c == 0x2D3B) {
            lastArabic = 0;
            continue;
        }
        const int r = ScanCaseless(engine::TifinaghArabicMap(), c);
        if (r < 0) {
            out += c;
            lastArabic = 0; // a character without a row ends the run of letters
            continue;
        }
        const char16_t v = engine::TifinaghArabicMap()[r].OutputChar;
        if (v == lastArabic) {
            if (IsArabicLongVowel(lastArabic)) {
                out += v;
            } else if (lastArabic == u' ') {
            } else if (IsTifinaghLetter(c)) {
                out += u'\u0651';
                lastArabic = 0;
            } else {
                out += c;
            }
        } else {
            if (IsTifinaghFullVowel(c) && !IsTifinaghLetter(prev))
                out += c == 0x2D30 ? u'\u0623' : c == 0x2D49 ? u'\u0626' : u'\u0624';
            else
                out += v;
            lastArabic = v;
        }
    }
    return out;
}

// ---- Arabic to Tifinagh, 1-based as the rule is written ----

inline std::u16string MapArabicChar(char16_t c) {
    if (c <= 0x20)
        return std::u16string(1, c);
    if (c == u'\u060C')
        return u",";
    if (c == u'\u061B')
        return u";";
    if (c == u'\u061F')
        return u"?";
    if (c >= 0x06F0 && c <= 0x06F9)
        return std::u16string(1, static_cast<char16_t>(u'0' + (c - 0x06F0)));
    char16_t res = c; // "/" and "\\" among them stay as typed
    if (const int r = ScanArabicLast(c); r >= 0)
        res = static_cast<char16_t>(engine::ArabicTifinaghMap()[r].MainForm);
    return std::u16string(1, res);
}

inline char16_t MainForm(char16_t c) {
    return static_cast<char16_t>(engine::ArabicTifinaghMap()[ScanArabicLast(c)].MainForm);
}
inline char16_t VowelForm(char16_t c) {
    return static_cast<char16_t>(engine::ArabicTifinaghMap()[ScanArabicLast(c)].VowelForm);
}

// The run consists of alef, waw and yeh with at least one alef, and start is its 1-based position
// in the word. The four whole runs tested first give the same answer anywhere in the word; the
// later steps depend on start.
inline std::u16string AlefRunToTifinagh(const std::u16string &run, std::size_t start) {
    if (run == u"اي")
        return u"ⴰⵢ";
    if (run == u"او")
        return u"ⴰⵡ";
    if (run == u"يا")
        return u"ⵢⴰ";
    if (run == u"وييا")
        return u"ⵡⵉⵢⴰ";
    std::u16string res;
    // This is the 1-based position of the first run letter not yet written. The special cases move
    // it forward, and the last loop writes the rest in main form.
    std::size_t from = 1;
    // run[3] of a two-letter run is never read: the two-letter case comes first.
    auto at = [&](std::size_t i) { return i <= run.size() ? run[i - 1] : u'\0'; };
    if (start == 1 && run.size() >= 2) {
        if (at(1) == u'ا' && at(2) == u'و') {
            res = {MainForm(at(1)), MainForm(at(2))};
            if (run.size() >= 3)
                res += VowelForm(at(3)), from = 4;
            else
                from = 3;
        } else if (at(1) == u'ا' && run.size() == 2) {
            res = {MainForm(at(1)), VowelForm(at(2))};
            from = 3;
        } else if (at(1) == u'ا' && (at(3) == u'ي' || at(3) == u'و')) {
            res = {MainForm(at(1)), MainForm(at(2)), VowelForm(at(3))};
            from = 4;
        }
    }
    // Inside a word a leading yeh is read as a vowel. Since res is still empty when start is above
    // 1, the assignment loses nothing.
    if (start > 1 && at(1) == u'ي')
        res = u"ⵉ", from = 2;
    for (std::size_t j = from; j <= run.size(); ++j)
        res += MainForm(at(j));
    return res;
}

inline std::u16string WawYehRunToTifinagh(const std::u16string &run, std::size_t start) {
    std::u16string res;
    std::size_t from = 1;
    // At the start of a word the first letter is a consonant, so it takes the main form, and the
    // second takes the vowel form. A single letter has no second one and must return before run[1]
    // is read.
    if (start == 1) {
        if (run == u"يوي")
            return u"ⵢⵡⵉ";
        if (run.size() == 1)
            return std::u16string(1, MainForm(run[0]));
        res = {MainForm(run[0]), VowelForm(run[1])};
        from = 3;
    }
    // Vowel and consonant alternate by looking at the last unit written: after a vowel comes a
    // main form, otherwise a vowel form.
    for (std::size_t j = from; j <= run.size(); ++j)
        res += (!res.empty() && IsTifinaghVowel(res.back())) ? MainForm(run[j - 1])
                                                             : VowelForm(run[j - 1]);
    return res;
}

/// 1-based position of the first doubled pair (looking through one "*"), 0 for none.
inline std::size_t FindDoubledLetter(const std::u16string &out) {
    if (out.size() < 2)
        return 0;
    char16_t prev = out[0];
    for (std::size_t i = 2; i <= out.size(); ++i) {
        const char16_t c = out[i - 1];
        // The first branch takes Tifinagh characters only.
        if (c == prev && IsTifinaghBlock(c)) {
            // Doubled yey or yew with a consonant's value is allowed to stand, so the search moves
            // on.
            if (c == u'ⵢ' || c == u'ⵡ')
                continue;
            // This is the position just before the second letter of the pair. For two adjacent
            // letters it is the first of them, giving 1 for a pair at the start; with an asterisk
            // between them it is the asterisk, giving 2.
            return i - 1;
        } else if (c == u'*') {
            // The letter before the asterisk stays the one to compare with, so a letter on both
            // sides of a shadda placeholder still counts as a pair.
            prev = out[i - 2];
        } else {
            prev = c;
        }
    }
    return 0;
}

inline std::u16string ArabicWordToTifinagh(std::u16string word) {
    // The endings are changed before the opening, so a word of one letter can pass through both
    // steps. The opening becomes alef with hamza, which IsArabicLongVowel does not accept, so it
    // stays out of the vowel runs.
    if (!word.empty()) {
        if (word.back() == u'ة' || word.back() == u'ه' || word.back() == u'ى')
            word.back() = u'ا';
        if (word[0] == u'آ' || word[0] == u'ء')
            word[0] = u'أ';
    }
    std::u16string out;
    // Both are 1-based positions in the word, with 0 meaning none. Once a shadda is met shaddaPos
    // stays set, which switches off the dropping of repeated vowels for the rest of the word.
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
            const std::u16string run = word.substr(i - 1, last - i + 1);
            out += run.find(u'ا') != std::u16string::npos ? AlefRunToTifinagh(run, i)
                                                          : WawYehRunToTifinagh(run, i);
            skipTo = last;
            // A mark right after the run shows that its last vowel was a consonant, so the vowel
            // is rewritten and the mark consumed. If the output ends otherwise, the mark goes
            // through the main loop as usual.
            if (skipTo < n && IsShortVowelMark(word[skipTo])) {
                if (out.back() == u'ⵓ')
                    out.back() = u'ⵡ', ++skipTo;
                else if (out.back() == u'ⵉ')
                    out.back() = u'ⵢ', ++skipTo;
            }
        } else {
            std::u16string cur;
            if (c == u'\u0651') {
                // The doubling is postponed: the asterisk holds its place until adjacent equal
                // letters have been separated. A shadda opening the word has nothing to double and
                // is kept as it is.
                cur = i > 1 ? u"*" : u"\u0651";
                shaddaPos = i;
            } else {
                cur = MapArabicChar(c);
            }
            if (cur == std::u16string(1, u'\0'))
                cur.clear();
            // A short vowel that maps to the vowel just written adds nothing, as with a fatha
            // after alef.
            if (!cur.empty() && shaddaPos == 0 && !out.empty() && IsTifinaghVowel(cur[0]) &&
                out.back() == cur[0])
                cur.clear();
            out += cur;
        }
    }
    // The engine's choices where the rule would not end or has nothing to copy: a pair of yey
    // loses its second yey, and a "*" first in the word stays.
    while (std::size_t k = FindDoubledLetter(out)) {
        // Here k is 1-based, so out[k] is the second letter of the pair. Doubled full vowels lose
        // one, and other pairs get a yey between them. Each change shifts the positions, hence the
        // new search from the start.
        if (out[k] == u'ⴻ')
            out.erase(k, 1);
        else if (out[k - 1] == u'ⴰ' || out[k - 1] == u'ⵉ' || out[k - 1] == u'ⵓ')
            out.erase(k - 1, 1);
        else
            out.insert(k, 1, u'ⴻ');
    }
    // Placeholders are filled in only now, so letters doubled by a shadda stay together while
    // letters typed twice were separated above. A vowel before the placeholder first turns into
    // its consonant: U+2D53 and an asterisk end as two U+2D61.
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

inline std::u16string ArabicToTifinagh(std::u16string_view source) {
    if (source.empty())
        return {};
    // The controls that begin the line (an indent) are copied; the rest is a line of its own.
    if (source[0] < u' ') {
        std::size_t lead = 0;
        while (lead < source.size() && source[lead] < u' ')
            ++lead;
        return std::u16string(source.substr(0, lead)) + ArabicToTifinagh(source.substr(lead));
    }
    std::u16string text(source);
    for (auto &c : text)
        if (c == u'أ')
            c = u'ا';
    std::u16string result, word;
    auto trimmedEmpty = [](const std::u16string &w) {
        for (char16_t c : w)
            if (c > u' ')
                return false;
        return true;
    };
    for (char16_t c : text) {
        if (c == u' ')
            result += u' ';
        if (IsWordBreak(c)) {
            if (!trimmedEmpty(word))
                result += ArabicWordToTifinagh(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        result += u' ';
    result += ArabicWordToTifinagh(word);
    if (text[0] != u' ') {
        std::size_t k = 0;
        while (k < result.size() && result[k] <= u' ')
            ++k;
        result.erase(0, k);
    }
    return result;
}

// ---- The dispatch of one line ----

inline std::u16string ConvertLine(std::u16string_view line, ScriptKind source, ScriptKind target) {
    using enum ScriptKind;
    // Arabic reaches Latin and Kavro by way of Tifinagh, so a character lost in the first step is
    // lost there too. Latin to Latin is no plain copy, since it replaces variant letters; the
    // other three same-script pairs return the line unchanged.
    switch (source) {
    case skArabic:
        switch (target) {
        case skArabic:
            return std::u16string(line);
        case skLatin:
            return TifinaghToLatin(ArabicToTifinagh(line));
        case skTifinagh:
            return ArabicToTifinagh(line);
        case skKavro:
            return TifinaghToLatin(ArabicToTifinagh(line), true);
        }
        break;
    case skLatin:
        switch (target) {
        case skArabic:
            return LatinToArabic(line);
        case skLatin:
            return LatinToLatin(line);
        case skTifinagh:
            return LatinToTifinagh(line);
        case skKavro:
            return LatinToLatin(line, true, false);
        }
        break;
    case skTifinagh:
        switch (target) {
        case skArabic:
            return TifinaghToArabic(line);
        case skLatin:
            return TifinaghToLatin(line);
        case skTifinagh:
            return std::u16string(line);
        case skKavro:
            return TifinaghToLatin(line, true);
        }
        break;
    case skKavro:
        switch (target) {
        case skArabic:
            return LatinToArabic(line, true);
        case skLatin:
            return LatinToLatin(line, false, true);
        case skTifinagh:
            return LatinToTifinagh(line, true);
        case skKavro:
            return std::u16string(line);
        }
        break;
    }
    return std::u16string(line);
}

} // namespace lumaret::literal
