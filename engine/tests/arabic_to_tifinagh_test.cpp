// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/uTifinagh.h"
#include "text.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {
using namespace lumaret::engine;

struct Case {
    std::u16string_view in, out;
};

void ExpectAll(const std::vector<Case> &cases) {
    for (const auto &c : cases)
        EXPECT_U16_EQ(ArabicToTifinagh(c.in), c.out, "input: " + lumaret::testing::Show(c.in));
}

TEST(ArabicToTifinagh, WordsAndLongVowelRuns) {
    ExpectAll({{u"ازول", u"ⴰⵣⵓⵍ"}, {u"أزول", u"ⴰⵣⵓⵍ"}, {u"تامازيغت", u"ⵜⴰⵎⴰⵣⵉⵖⵜ"}, {u"بيت", u"ⴱⵉⵜ"},
               {u"كتاب", u"ⴽⵜⴰⴱ"},
               // runs at the start of a word
               {u"يوي", u"ⵢⵡⵉ"}, {u"ايور", u"ⴰⵢⵓⵔ"}, {u"اوار", u"ⴰⵡⴰⵔ"}, {u"اوي", u"ⴰⵡⵉ"},
               {u"ايا", u"ⴰⵢⴰ"}, {u"يوا", u"ⵢⵡⴰ"}, {u"وا", u"ⵡⴰ"}, {u"ييي", u"ⵢⵉⵢ"},
               // runs inside a word
               {u"بوا", u"ⴱⵡⴰ"}, {u"بيا", u"ⴱⵢⴰ"}, {u"بايو", u"ⴱⴰⵢⵡ"}, {u"بياي", u"ⴱⵉⴰⵢ"},
               {u"بيي", u"ⴱⵉⵢ"}, {u"بيو", u"ⴱⵉⵡ"}, {u"بَي", u"ⴱⴰⵉ"},
               // a run followed by a vowel mark
               {u"بيَ", u"ⴱⵢ"}, {u"سُو", u"ⵙⵯⵓ"}});
}

TEST(ArabicToTifinagh, WordEndsAndBeginnings) {
    ExpectAll({{u"تيرة", u"ⵜⵉⵔⴰ"}, {u"سلامه", u"ⵙⵍⴰⵎⴰ"}, {u"على", u"ⵄⵍⴰ"}, {u"آمان", u"ⴰⵎⴰⵏ"},
               {u"ءادرار", u"ⴰⴷⵔⴰⵔ"}});
}

TEST(ArabicToTifinagh, ShaddaAndEqualLetters) {
    ExpectAll({{u"مدّن", u"ⵎⴷⴷⵏ"}, {u"بّا", u"ⴱⴱⴰ"}, {u"ربّ", u"ⵔⴱⴱ"}, {u"بيّ", u"ⴱⵢⵢ"},
               {u"\u0651ب", u"\u0651ⴱ"}, {u"ب*", u"ⴱⴱ"}, {u"دد", u"ⴷⴻⴷ"}, {u"ممم", u"ⵎⴻⵎⴻⵎ"},
               {u"كک", u"ⴽⴻⴽ"}, {u"اا", u"ⴰ"}, {u"abba", u"abⴻba"}, {u"...", u".ⴻ.ⴻ."},
               {u"١١", u"1ⴻ1"}});
}

TEST(ArabicToTifinagh, YeyPairsEndAndLeadingMarkerStays) {
    // A pair of yey, with or without a marker between, loses its second yey.
    ExpectAll({{u"ⴻ*ⴻ", u"ⴻⴻ"}, {u"بّⴻⴻ", u"ⴱⴱⴻ"}, {u"بّⴻ*ⴻ", u"ⴱⴱⴻⴻ"}, {u"ⴻⴻ", u"ⴻ"},
               // a marker with no letter before it in the word is the user's asterisk
               {u"*", u"*"}, {u"*ب", u"*ⴱ"}, {u"ثّ", u"*"}, {u"ب *", u"ⴱ *"}});
}

TEST(ArabicToTifinagh, SignsAndStrangers) {
    ExpectAll({{u"ثور", u"ⵓⵔ"}, {u"كتابًا", u"ⴽⵜⴰⴱⴰ"}, {u"١٢٣", u"123"}, {u"، ؟ ؛ /", u", ? ; \\"},
               {u"abc", u"abc"}, {u"ⵣ", u"ⵣ"}, {u"\\", u"/"}});
}

TEST(ArabicToTifinagh, Spacing) {
    ExpectAll({{u"ab cd", u"ab cd"}, {u"ab  cd", u"ab  cd"}, {u" ab", u"  ab"}, {u"ab ", u"ab"},
               {u"  ab  cd  ", u"   ab  cd "}, {u"   ", u"   "}, {u"", u""},
               {u"ab\r\ncd", u"ab cd"}, {u"\tab", u"ab"}, {u"ab \t cd", u"ab  cd"}});
}

TEST(ArabicToTifinagh, CompositionsFollowIt) {
    for (std::u16string_view text : {u"تامازيغت ازول", u"ضحعغصطژ", u"بّⴻ*ⴻ abc"}) {
        EXPECT_EQ(ArabicToLatin(text), TifinaghToLatin(ArabicToTifinagh(text)));
        EXPECT_EQ(ArabicToKavro(text), TifinaghToKavro(ArabicToTifinagh(text)));
    }
}

// ---- The rule as written, with 1-based positions and a rescan after every change ----
namespace literal {

std::u16string Mapped(char16_t c) {
    if (c <= 0x20) return std::u16string(1, c);
    if (c == u'\u060C') return u",";
    if (c == u'\u061B') return u";";
    if (c == u'\u061F') return u"?";
    char16_t res = c == u'/' ? u'\\' : c == u'\\' ? u'/' : c;
    if (auto row = LookupArabicRow(c)) res = static_cast<char16_t>(row->MainForm);
    return std::u16string(1, res);
}

char16_t Main(char16_t c) { return static_cast<char16_t>(LookupArabicRow(c)->MainForm); }
char16_t Vowel(char16_t c) { return static_cast<char16_t>(LookupArabicRow(c)->VowelForm); }

std::u16string AlefRun(const std::u16string &run, std::size_t start) {
    if (run == u"اي") return u"ⴰⵢ";
    if (run == u"او") return u"ⴰⵡ";
    if (run == u"يا") return u"ⵢⴰ";
    if (run == u"وييا") return u"ⵡⵉⵢⴰ";
    std::u16string res;
    std::size_t from = 1;
    auto at = [&](std::size_t i) { return run[i - 1]; };
    if (start == 1 && run.size() >= 2) {
        if (at(1) == u'ا' && at(2) == u'و') {
            res = {Main(at(1)), Main(at(2))};
            if (run.size() >= 3) res += Vowel(at(3)), from = 4;
            else from = 3;
        } else if (at(1) == u'ا' && run.size() == 2) {
            res = {Main(at(1)), Vowel(at(2))};
            from = 3;
        } else if (at(1) == u'ا' && (at(3) == u'ي' || at(3) == u'و')) {
            res = {Main(at(1)), Main(at(2)), Vowel(at(3))};
            from = 4;
        }
    }
    if (start > 1 && at(1) == u'ي') res = u"ⵉ", from = 2;
    for (std::size_t j = from; j <= run.size(); ++j) res += Main(at(j));
    return res;
}

std::u16string WawYehRun(const std::u16string &run, std::size_t start) {
    std::u16string res;
    std::size_t from = 1;
    if (start == 1) {
        if (run == u"يوي") return u"ⵢⵡⵉ";
        if (run.size() == 1) return std::u16string(1, Main(run[0]));
        res = {Main(run[0]), Vowel(run[1])};
        from = 3;
    }
    for (std::size_t j = from; j <= run.size(); ++j)
        res += (!res.empty() && IsTifinaghVowel(res.back())) ? Main(run[j - 1]) : Vowel(run[j - 1]);
    return res;
}

std::size_t FindDoubledLetter(const std::u16string &out) {
    if (out.size() < 2) return 0;
    char16_t prev = out[0];
    for (std::size_t i = 2; i <= out.size(); ++i) {
        const char16_t c = out[i - 1];
        if (c == prev) {
            if (c == u'ⵢ' || c == u'ⵡ') continue;
            return i - 1;
        } else if (c == u'*') {
            prev = out[i - 2];
        } else {
            prev = c;
        }
    }
    return 0;
}

std::u16string Word(std::u16string word) {
    if (!word.empty()) {
        if (word.back() == u'ة' || word.back() == u'ه' || word.back() == u'ى') word.back() = u'ا';
        if (word[0] == u'آ' || word[0] == u'ء') word[0] = u'أ';
    }
    std::u16string out;
    std::size_t skipTo = 0, shaddaPos = 0;
    const std::size_t n = word.size();
    for (std::size_t i = 1; i <= n; ++i) {
        if (i <= skipTo) continue;
        const char16_t c = word[i - 1];
        if (IsArabicLongVowel(c)) {
            std::size_t last = i;
            while (last < n && IsArabicLongVowel(word[last])) ++last;
            const std::u16string run = word.substr(i - 1, last - i + 1);
            out += run.find(u'ا') != std::u16string::npos ? AlefRun(run, i) : WawYehRun(run, i);
            skipTo = last;
            if (skipTo < n && IsShortVowelMark(word[skipTo])) {
                if (out.back() == u'ⵓ') out.back() = u'ⵡ', ++skipTo;
                else if (out.back() == u'ⵉ') out.back() = u'ⵢ', ++skipTo;
            }
        } else {
            std::u16string cur;
            if (c == u'\u0651') {
                cur = i > 1 ? u"*" : u"\u0651";
                shaddaPos = i;
            } else {
                cur = Mapped(c);
            }
            if (cur == std::u16string(1, u'\0')) cur.clear();
            if (!cur.empty() && shaddaPos == 0 && !out.empty() && IsTifinaghVowel(cur[0]) &&
                out.back() == cur[0])
                cur.clear();
            out += cur;
        }
    }
    while (std::size_t k = FindDoubledLetter(out)) {
        if (out[k] == u'ⴻ') out.erase(k, 1); // the second yey of a yey pair
        else if (out[k - 1] == u'ⴰ' || out[k - 1] == u'ⵉ' || out[k - 1] == u'ⵓ') out.erase(k - 1, 1);
        else out.insert(k, 1, u'ⴻ');
    }
    for (std::size_t p = 2; p <= out.size(); ++p) {
        if (out[p - 1] != u'*') continue;
        if (out[p - 2] == u'ⵓ') out[p - 2] = u'ⵡ';
        else if (out[p - 2] == u'ⵉ') out[p - 2] = u'ⵢ';
        out[p - 1] = out[p - 2];
    }
    return out;
}

std::u16string Text(std::u16string text) {
    if (text.empty()) return {};
    for (auto &c : text)
        if (c == u'أ') c = u'ا';
    std::u16string result, word;
    auto trimmedEmpty = [](const std::u16string &w) {
        for (char16_t c : w)
            if (c > u' ') return false;
        return true;
    };
    for (char16_t c : text) {
        if (c == u' ') result += u' ';
        if (IsWordBreak(c)) {
            if (!trimmedEmpty(word)) result += Word(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) result += u' ';
    result += Word(word);
    if (text[0] != u' ') {
        std::size_t k = 0;
        while (k < result.size() && result[k] <= u' ') ++k;
        result.erase(0, k);
    }
    return result;
}

} // namespace literal

TEST(ArabicToTifinagh, MatchesTheRuleAsWrittenOnRandomText) {
    const std::u16string alphabet = u"اويدمبتّ*ُ َِْأةهىآءⴻⵓⵉⴰ ab/\\\t\r\nكک١ثً";
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 14);
    for (int n = 0; n < 60000; ++n) {
        std::u16string text;
        for (int len = length(rng); len > 0; --len) text += alphabet[pick(rng)];
        ASSERT_EQ(ArabicToTifinagh(text), literal::Text(text)) << lumaret::testing::Show(text);
    }
}

TEST(ArabicToTifinagh, MatchesTheRuleAsWrittenOnLongRuns) {
    std::mt19937 rng(7);
    const std::u16string letters = u"دماويّ*ⴻⵓ";
    for (int n = 0; n < 200; ++n) {
        std::u16string text;
        // runs of one letter, long enough for the rescanning rule to show its work
        while (text.size() < 300) text.append(1 + rng() % 40, letters[rng() % letters.size()]);
        ASSERT_EQ(ArabicToTifinagh(text), literal::Text(text)) << lumaret::testing::Show(text);
    }
}

} // namespace
