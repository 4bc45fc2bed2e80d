// SPDX-License-Identifier: GPL-3.0-or-later
// The word map: each word of a line to the word it became, on the sample texts for every
// pair of scripts, where the converters change the spacing or drop a word, within a word,
// and on random lines against the words of the whole line's conversion.
#include "engine/convert.h"
#include "engine/wordmap.h"
#include "text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;
using lumaret::testing::Show;

const char *ScriptName(ScriptKind script) {
    constexpr const char *kNames[] = {"Arabic", "Latin", "Tifinagh", "Kavro"};
    return kNames[static_cast<int>(script)];
}

std::string PairName(ScriptKind source, ScriptKind target) {
    return std::string(ScriptName(source)) + " to " + ScriptName(target);
}

// The non-empty runs between word breaks: how a reader splits a line into words.
std::vector<TextSpan> Words(std::u16string_view line) {
    std::vector<TextSpan> words;
    for (std::size_t i = 0; i < line.size();) {
        if (IsWordBreak(line[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < line.size() && !IsWordBreak(line[i]))
            ++i;
        words.push_back({begin, i});
    }
    return words;
}

std::u16string_view Text(std::u16string_view line, TextSpan span) {
    return line.substr(span.Begin, span.End - span.Begin);
}

std::vector<std::u16string> SampleLines(const char *file) {
    std::ifstream in(std::string(LUMARET_SAMPLES_DIR "/") + file, std::ios::binary);
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(lumaret::testing::FromUtf8(line));
    return lines;
}

struct Sample {
    const char *file;
    ScriptKind script;
};
constexpr Sample kSamples[] = {
    {"arabic.txt", skArabic}, {"latin.txt", skLatin}, {"tifinagh.txt", skTifinagh}};

// Selecting each word in turn gives exactly the word the whole line's conversion has at its
// place, and that word leads back to it.
TEST(WordMap, EachSampleWordMapsToItsWordInTheLinesConversion) {
    for (const Sample &sample : kSamples) {
        const std::vector<std::u16string> lines = SampleLines(sample.file);
        ASSERT_FALSE(lines.empty()) << sample.file;
        for (const ScriptKind target : {skArabic, skLatin, skTifinagh}) {
            for (const std::u16string &line : lines) {
                const std::string where = PairName(sample.script, target) + ": " + Show(line);
                const WordMap map(line, sample.script, target);
                const std::u16string converted = ConvertLine(line, sample.script, target);
                const std::vector<TextSpan> words = Words(line), outputs = Words(converted);
                ASSERT_EQ(words.size(), outputs.size()) << where << "\n" << Show(converted);
                for (std::size_t k = 0; k < words.size(); ++k) {
                    const TextSpan got = map.ToConverted(words[k]);
                    EXPECT_U16_EQ(Text(converted, got), Text(converted, outputs[k]),
                                  where + ", word " + Show(Text(line, words[k])));
                    EXPECT_EQ(got, outputs[k]) << where << ", word " << k;
                    EXPECT_EQ(map.ToSource(outputs[k]), words[k]) << where << ", word " << k;
                }
            }
        }
    }
}

struct SpanCase {
    const char *name;
    ScriptKind source, target;
    std::u16string_view line;
    TextSpan selected;
    std::u16string_view counterpart; // the text of the span it maps to
    std::size_t at;                  // where that span begins in the converted line
};

const SpanCase kSpanCases[] = {
    {"SpacesCollapseIntoArabic", skLatin, skArabic, u"azul   tamaziɣt", {7, 15}, u"تامازيغت", 5},
    {"LineStartHamzaOnlyOnTheFirstWord", skLatin, skArabic, u"azul azul", {5, 9}, u"ازول", 5},
    {"LeadingSpacesGrowFromArabic",
     skArabic,
     skTifinagh,
     u"  ازول  تامازيغت  ",
     {2, 6},
     u"ⴰⵣⵓⵍ",
     3},
    {"InnerSpacesStayFromArabic",
     skArabic,
     skTifinagh,
     u"  ازول  تامازيغت  ",
     {8, 16},
     u"ⵜⴰⵎⴰⵣⵉⵖⵜ",
     9},
    {"ArabicToLatinKeepsTheTifinaghPlaces",
     skArabic,
     skLatin,
     u"ازول  تامازيغت",
     {6, 14},
     u"tamaziɣt",
     6},
    {"ArabicWordWithoutOutput", skArabic, skTifinagh, u"ازول ث ازول", {5, 6}, u"", 5},
    {"WordAfterAnArabicWordWithoutOutput",
     skArabic,
     skTifinagh,
     u"ازول ث ازول",
     {7, 11},
     u"ⴰⵣⵓⵍ",
     6},
    {"FirstArabicWordWithoutOutput", skArabic, skTifinagh, u"ث ازول", {2, 6}, u"ⴰⵣⵓⵍ", 0},
    {"NeutralVowelWithoutOutput", skLatin, skTifinagh, u"azul ee azul", {5, 7}, u"", 5},
    {"NeutralVowelAtTheLineEnd", skLatin, skTifinagh, u"azul e", {5, 6}, u"", 5},
    {"NeutralVowelBetweenSpaces", skLatin, skTifinagh, u"azul e azul", {5, 6}, u"ⴻ", 5},
    {"NeutralVowelAtTheLineStart", skLatin, skTifinagh, u"e azul", {2, 6}, u"ⴰⵣⵓⵍ", 1},
    {"YeyIntoArabic", skTifinagh, skArabic, u"ⴰⵣⵓⵍ ⴻ ⴰⵣⵓⵍ", {5, 6}, u"", 5},
    {"AcrossWordsAndSpaces", skLatin, skArabic, u"azul  tamaziɣt", {2, 8}, u"ول تا", 2},
    {"WithinAWordInProportion", skLatin, skArabic, u"čaw", {1, 2}, u"شا", 1},
    {"WholeLine", skArabic, skTifinagh, u" ازول  ازول ", {0, 12}, u"  ⴰⵣⵓⵍ  ⴰⵣⵓⵍ", 0},
    {"SurrogatePairStaysWhole", skLatin, skTifinagh, u"a😀b", {1, 2}, u"😀", 1},
    {"CaretBeforeAWord", skLatin, skArabic, u"azul   tamaziɣt", {7, 7}, u"", 5},
    {"EmptyLine", skLatin, skArabic, u"", {0, 0}, u"", 0},
};

void PrintTo(const SpanCase &c, std::ostream *os) {
    *os << c.name;
}

class WordMapSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(WordMapSpan, MapsToItsCounterpart) {
    const SpanCase &c = GetParam();
    const std::u16string converted = ConvertLine(c.line, c.source, c.target);
    const TextSpan got = ConvertedSpan(c.line, c.selected, c.source, c.target);
    EXPECT_U16_EQ(Text(converted, got), c.counterpart, Show(converted));
    EXPECT_EQ(got.Begin, c.at) << Show(converted);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordMapSpan, ::testing::ValuesIn(kSpanCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WordMap, MapsBackFromTheConvertedLine) {
    // A converter that drops the spaces runs the words together; both come back for the one
    // word they made.
    const auto withoutSpaces = [](std::u16string_view s) {
        std::u16string out;
        for (const char16_t c : s)
            if (c != u' ')
                out += UpperChar(c);
        return out;
    };
    const WordMap merged(u"ab cd", u"ABCD", withoutSpaces);
    EXPECT_EQ(merged.ToConverted({3, 5}), (TextSpan{2, 4}));
    EXPECT_EQ(merged.ToSource({1, 3}), (TextSpan{1, 4}));
    // One space in Arabic stands for the run it collapsed.
    const WordMap collapsed(u"azul   tamaziɣt", skLatin, skArabic);
    EXPECT_EQ(collapsed.ToSource({4, 5}), (TextSpan{4, 7}));
    // The spaces around a word that gave nothing lead back to it.
    const WordMap dropped(u"azul ee azul", skLatin, skTifinagh);
    EXPECT_EQ(dropped.ToSource({4, 6}), (TextSpan{4, 8}));
}

TEST(WordMap, TextEditedByHandMapsInProportionFromTheFirstWordThatDiffers) {
    const auto convert = [](std::u16string_view s) { return LatinToTifinagh(s); };
    const WordMap map(u"azul fellawen", u"ⴰⵣⵓⵍ xyz", convert);
    EXPECT_EQ(map.ToConverted({0, 4}), (TextSpan{0, 4}));
    EXPECT_EQ(map.ToConverted({4, 13}), (TextSpan{4, 8}));
    EXPECT_EQ(map.ToSource({4, 8}), (TextSpan{4, 13}));
    EXPECT_EQ(map.ToSource({6, 8}), (TextSpan{8, 13})); // 2 of 4 units: 4.5 of 9, rounded down
    // Positions beyond either line count as its end.
    EXPECT_EQ(map.ToConverted({40, 50}), (TextSpan{8, 8}));
    EXPECT_EQ(map.ToSource({3, 50}), (TextSpan{3, 13}));
}

struct WordCase {
    const char *name;
    std::u16string_view line;
    std::size_t position;
    TextSpan word;
};

const WordCase kWordCases[] = {
    {"Inside", u"azul fellawen", 7, {5, 13}},
    {"AtTheStart", u"azul fellawen", 5, {5, 13}},
    {"JustAfterTheEnd", u"azul fellawen", 4, {0, 4}},
    {"AtTheLineEnd", u"azul fellawen", 13, {5, 13}},
    {"BeyondTheLine", u"azul", 99, {0, 4}},
    {"BetweenBreaks", u"azul   fellawen", 6, {6, 6}},
    {"EmptyLine", u"", 0, {0, 0}},
    {"TabIsNoBreak", u"a\tb c", 1, {0, 3}},
};

void PrintTo(const WordCase &c, std::ostream *os) {
    *os << c.name;
}

class WordAtCase : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordAtCase, FindsTheWord) {
    EXPECT_EQ(WordAt(GetParam().line, GetParam().position), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordAtCase, ::testing::ValuesIn(kWordCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Random lines of each script's letters, the converters' special cases and foreign letters,
// with runs of spaces, in both letter sets: every word lands in order inside the converted line,
// and wherever the line's conversion has as many words as the line, word k gives exactly its word
// k.
TEST(WordMap, RandomLinesMapEachWordToItsPlace) {
    const std::u16string_view letters[] = {
        u"ابتدرسعغقلمنهويأآءةىَُِّْ*ثذ\t",            // Arabic
        u"abdegiklmnrstuwyzčžḍḥɛɣṣṭẓAEIUTγεv.1", // Latin
        u"ⴰⴱⴳⴷⴹⴻⵉⵍⵎⵏⵓⵔⵙⵜⵟⵡⵢⵣⵯax1.",              // Tifinagh
        u"abdegiklmnrstuwyzDSTZopvAEIOP",        // Kavro
    };
    std::mt19937 random(18);
    for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < 4; ++t) {
            const auto source = static_cast<ScriptKind>(s), target = static_cast<ScriptKind>(t);
            const std::u16string_view alphabet = letters[s];
            for (int round = 0; round < 800; ++round) {
                const LetterSet set = round % 2 ? LetterSet::Extended : LetterSet::Classic;
                std::u16string line;
                const int words = static_cast<int>(random() % 6);
                line.append(random() % 3 == 0 ? random() % 3 : 0, u' ');
                for (int w = 0; w < words; ++w) {
                    const std::size_t length = 1 + random() % 5;
                    for (std::size_t i = 0; i < length; ++i)
                        line += alphabet[random() % alphabet.size()];
                    line.append(w + 1 < words ? 1 + random() % 3 : random() % 2, u' ');
                }
                const std::string where =
                    PairName(source, target) + (round % 2 ? ", extended: " : ": ") + Show(line);
                const WordMap map(line, source, target, set);
                const std::u16string &converted = map.Converted();
                const std::vector<TextSpan> inLine = Words(line), inConverted = Words(converted);
                std::size_t done = 0;
                for (std::size_t k = 0; k < inLine.size(); ++k) {
                    const TextSpan got = map.ToConverted(inLine[k]);
                    ASSERT_LE(done, got.Begin) << where << ", word " << k;
                    ASSERT_LE(got.End, converted.size()) << where;
                    done = got.End;
                    if (inLine.size() == inConverted.size()) {
                        EXPECT_EQ(got, inConverted[k]) << where << "\n" << Show(converted);
                    }
                }
                EXPECT_EQ(map.ToConverted({0, line.size()}), (TextSpan{0, converted.size()}))
                    << where;
            }
        }
    }
}

} // namespace
