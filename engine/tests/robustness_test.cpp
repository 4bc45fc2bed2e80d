// SPDX-License-Identifier: GPL-3.0-or-later
// Every converter over hostile and random input: no crash, no read outside the input (the
// sanitizer build shows that), and the length rules that hold for all inputs.
#include "engine/convert.h"
#include "engine/tests/literal_rules.h"
#include "text.h"

#include <gtest/gtest.h>

#include <latch>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {
using namespace lumaret::engine;

// Each converter with the pair of scripts that selects it.
struct NamedConverter {
    const char *name;
    Converter convert;
    ScriptKind source, target;
};
using enum ScriptKind;
const NamedConverter kConverters[] = {
    {"LatinToTifinagh", LatinToTifinagh, skLatin, skTifinagh},
    {"LatinToArabic", LatinToArabic, skLatin, skArabic},
    {"LatinToLatin", LatinToLatin, skLatin, skLatin},
    {"LatinToKavro", LatinToKavro, skLatin, skKavro},
    {"ArabicToTifinagh", ArabicToTifinagh, skArabic, skTifinagh},
    {"ArabicToLatin", ArabicToLatin, skArabic, skLatin},
    {"ArabicToKavro", ArabicToKavro, skArabic, skKavro},
    {"TifinaghToLatin", TifinaghToLatin, skTifinagh, skLatin},
    {"TifinaghToArabic", TifinaghToArabic, skTifinagh, skArabic},
    {"TifinaghToKavro", TifinaghToKavro, skTifinagh, skKavro},
    {"KavroToArabic", KavroToArabic, skKavro, skArabic},
    {"KavroToTifinagh", KavroToTifinagh, skKavro, skTifinagh},
    {"KavroToLatin", KavroToLatin, skKavro, skLatin},
    {"KavroToKavro", KavroToKavro, skKavro, skKavro},
};

std::u16string RandomText(std::mt19937 &rng, std::size_t maxLength) {
    // Letters, marks and punctuation that the tables know, and a few strangers.
    static const std::u16string known =
        u"abcdeɛfgɣhḥijklmnopqrsṣtṭuvwxyzẓḍčžAEIOTYWŽČΣγεʷ  .,;?*/\\'-0123456789"
        u"ⴰⴱⴳⴷⴹⴻⴼⴽⵀⵃⵄⵅⵇⵉⵊⵍⵎⵏⵒⵓⵔⵖⵙⵚⵛⵜⵟⵡⵢⵣⵥⵯ"
        u"ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىيًٌٍَُِّْ٠١٢،؛؟پچژکگ\uFEC8";
    static const char16_t strangers[] = {0x0000, 0xD800, 0xDC00, 0xFFFF, 0x00A0, 0x0009,
                                         0x000D, 0x000A, 0xFEFF, 0x2D5E, 0x0130, 0x0131};
    std::u16string s;
    const std::size_t n = rng() % (maxLength + 1);
    for (std::size_t i = 0; i < n; ++i)
        s += rng() % 8 ? known[rng() % known.size()] : strangers[rng() % std::size(strangers)];
    return s;
}

TEST(AllConverters, GiveTheEmptyLineForTheEmptyLine) {
    for (const auto &c : kConverters)
        EXPECT_EQ(c.convert(u"", LetterSet::Classic), u"") << c.name;
}

// Random text gives, from each converter and from the dispatch of every pair of scripts,
// exactly what the rules written out plainly give.
TEST(AllConverters, FollowTheRulesOnRandomText) {
    std::mt19937 rng(42);
    for (int n = 0; n < 20000; ++n) {
        const std::u16string text = RandomText(rng, 40);
        for (int source = 0; source < 4; ++source) {
            for (int target = 0; target < 4; ++target) {
                const auto s = static_cast<ScriptKind>(source), t = static_cast<ScriptKind>(target);
                const std::u16string expected = lumaret::literal::ConvertLine(text, s, t);
                ASSERT_EQ(ConvertLine(text, s, t), expected)
                    << "pair " << source << "," << target << ": " << lumaret::testing::Show(text);
                for (const auto &c : kConverters) {
                    if (c.source == s && c.target == t) {
                        ASSERT_EQ(c.convert(text, LetterSet::Classic), expected)
                            << c.name << ": " << lumaret::testing::Show(text);
                    }
                }
            }
        }
        ASSERT_EQ(TifinaghToLatin(text).size(), text.size());
        ASSERT_EQ(TifinaghToKavro(text).size(), text.size());
        ASSERT_EQ(KavroToKavro(text), text);
    }
}

TEST(AllConverters, AcceptPathologicalLines) {
    const std::u16string cases[] = {
        std::u16string(1, u'\xD800'),
        std::u16string(u"a\0b", 3),
        std::u16string(1, u'\xFFFF'),
        std::u16string(100000, u'\u0651'), // shadda only
        std::u16string(200000, u'د'),      // one long word of one letter
        std::u16string(100000, u'*'),
        std::u16string(10 * 1024 * 1024 / 2, u'ⵜ'), // 10 MiB without a space
    };
    for (const auto &text : cases)
        for (const auto &c : kConverters)
            (void)c.convert(text, LetterSet::Classic);
    EXPECT_EQ(ArabicToTifinagh(std::u16string(4, u'د')), u"ⴷⴻⴷⴻⴷⴻⴷ");
    const std::u16string longWord = ArabicToTifinagh(cases[4]);
    EXPECT_EQ(longWord.size(), 2 * cases[4].size() - 1);
    // A leading shadda stays, and every marker after it copies it: no yey between marks.
    EXPECT_EQ(ArabicToTifinagh(cases[3]), cases[3]);
}

// The lines of a text, split at CR LF, a lone CR or a lone LF; the last is empty after a
// final break.
std::vector<std::u16string_view> AnyBreakLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

struct WholeTextCase {
    const char *name;
    std::u16string_view text;
    ScriptKind source, target;
    friend void PrintTo(const WholeTextCase &c, std::ostream *os) { *os << c.name; }
};

class WholeTextBreaks : public ::testing::TestWithParam<WholeTextCase> {};

// Found by fuzzing: a lone CR or LF reached the converters inside a line, where the Arabic
// converters dropped it as a word break; and a line that converts to nothing between a lone
// CR and a lone LF left the two breaks side by side, which read back as one CR LF. Either
// way the result had a line more or fewer than the source. Every line must come out as
// ConvertLine makes it, with as many lines as the source has.
TEST_P(WholeTextBreaks, NoConverterJoinsDropsOrAddsALine) {
    const WholeTextCase &c = GetParam();
    const std::u16string result = ConvertWholeText(c.text, c.source, c.target);
    const auto in = AnyBreakLines(c.text), out = AnyBreakLines(result);
    const std::string what =
        lumaret::testing::Show(c.text) + " gave " + lumaret::testing::Show(result);
    ASSERT_EQ(out.size(), in.size()) << what;
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i], ConvertLine(in[i], c.source, c.target))
            << "line " << i + 1 << ": " << what;
}

const WholeTextCase kWholeTextCases[] = {
    {"ArabicDroppedTheLf", u"\n", skArabic, skTifinagh},
    {"ArabicTookTheCrForASpace", u"ab\rcd", skArabic, skLatin},
    {"LatinDropsALoneE", u"\re\n", skLatin, skTifinagh},
    {"KavroDropsALoneE", u"\rEEx\n", skKavro, skTifinagh},
    {"TifinaghDropsYey", u"\rx\u2D3B\n", skTifinagh, skArabic},
    {"TifinaghDropsARepeatedSpace", u" \r \n", skTifinagh, skArabic},
    {"EveryKindOfBreakCopied", u"a\nb\rc\r\nd\n", skTifinagh, skTifinagh},
    {"YeyAloneBetweenCrAndLf", u"\r\u2D3B\n", skTifinagh, skArabic},
    {"TheehWithoutOutputBetweenCrAndLf", u"a\r\u062B\nb", skArabic, skTifinagh},
    {"TwoLoneEsBetweenCrAndLf", u"\ree\n", skLatin, skTifinagh},
    {"EmptiedLineAfterCrLfBeforeLoneCr", u"\r\n\r\u2D3B\n\r", skTifinagh, skArabic},
};
INSTANTIATE_TEST_SUITE_P(ConvertWholeText, WholeTextBreaks, ::testing::ValuesIn(kWholeTextCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Where a line between a lone CR and a lone LF converts to nothing, the CR is written as CR LF
// so that the two breaks stay two.
TEST(ConvertWholeText, AnEmptiedLineBetweenLoneCrAndLfKeepsItsCrAsCrLf) {
    EXPECT_EQ(ConvertWholeText(u"\rEE\n", skKavro, skTifinagh), u"\r\n\n");
}

} // namespace

namespace {

// Writing at a caller's place gives what the string form gives, within the room it promises,
// for every pair and on text that follows something already written.
TEST(ConvertLineTo, SameTextAsConvertLineWithinTheRoomItPromises) {
    std::mt19937 rng(17);
    for (int round = 0; round < 300; ++round) {
        const std::u16string line = RandomText(rng, 60);
        for (int s = 0; s < 4; ++s) {
            for (int t = 0; t < 4; ++t) {
                const auto source = static_cast<ScriptKind>(s), target = static_cast<ScriptKind>(t);
                const std::size_t room = MaxConvertedLength(line.size());
                std::u16string buffer(3 + room + 1, u'#');
                char16_t *end = ConvertLineTo(line, source, target, buffer.data() + 3);
                ASSERT_LE(end, buffer.data() + 3 + room);
                EXPECT_EQ(buffer.back(), u'#');
                EXPECT_U16_EQ(std::u16string(buffer.data() + 3, end),
                              ConvertLine(line, source, target),
                              "pair " + std::to_string(s) + "," + std::to_string(t) + " input " +
                                  lumaret::testing::Show(line));
            }
        }
    }
}

// The extended and Kabyle sets' writers give what ConvertLine gives, within the same room, or
// leave the line to it: always for a line that needs the careful way, never for plain letters.
TEST(ExtendedLineWriterFor, SameTextAsConvertLineOrNothing) {
    std::mt19937 rng(23);
    const std::u16string careful[] = {u"d\u0323a",     u"ar www.tamazight.ma", u"a@b.ma", u"ﷺ",
                                      u"x http://a.b", u"a\u0301\u0323",       u"\tسّّ",    u"ﻻ"};
    for (const LetterSet letters : {LetterSet::Extended, LetterSet::Kabyle}) {
        for (int s = 0; s < 4; ++s) {
            for (int t = 0; t < 4; ++t) {
                const auto source = static_cast<ScriptKind>(s), target = static_cast<ScriptKind>(t);
                const LineWriter write = ExtendedLineWriterFor(source, target, letters);
                const bool hasOne = target == skTifinagh && source != skTifinagh;
                ASSERT_EQ(write != nullptr, hasOne) << s << "," << t;
                if (!write)
                    continue;
                auto check = [&](const std::u16string &line, bool mayLeaveIt) {
                    const std::size_t room = MaxConvertedLength(line.size());
                    std::u16string buffer(room + 1, u'#');
                    const char16_t *const begin = buffer.data();
                    const char16_t *end = write(line, buffer.data());
                    const std::string what = std::to_string(s) + " " + lumaret::testing::Show(line);
                    if (!end) {
                        EXPECT_TRUE(mayLeaveIt) << what;
                        return;
                    }
                    ASSERT_LE(end, buffer.data() + room) << what;
                    EXPECT_EQ(buffer.back(), u'#');
                    EXPECT_U16_EQ(std::u16string(begin, end),
                                  ConvertLine(line, source, target, letters), what);
                };
                for (int round = 0; round < 3000; ++round)
                    check(RandomText(rng, 60), true);
                for (const auto &line : careful) {
                    check(line, true);
                    std::u16string buffer(MaxConvertedLength(line.size()), u'#');
                    EXPECT_EQ(write(line, buffer.data()), nullptr) << lumaret::testing::Show(line);
                }
                static const std::u16string plain =
                    u"abcdeɛfgɣhḥijklmnopqrsṣtṭuvxyzẓḍčžǧṛ "
                    u".,-ʷءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىيپچژکگڤڭ٠١";
                for (int round = 0; round < 300; ++round) {
                    std::u16string line;
                    for (std::size_t i = rng() % 50; i > 0; --i)
                        line += plain[rng() % plain.size()];
                    check(line, false);
                }
            }
        }
    }
}

// The changes listed for a unit-for-unit pair are what its converter does to each unit alone
// and among others; the pairs with rules over neighbours have no such list. In the extended and
// Kabyle sets this holds for every unit that does not send its line the careful way.
TEST(UnitForUnitChanges, MatchTheConverterOnEveryUnit) {
    using enum ScriptKind;
    const struct {
        ScriptKind source, target;
        bool unitForUnit;
    } kPairs[] = {{skTifinagh, skLatin, true},   {skTifinagh, skKavro, true},
                  {skArabic, skArabic, true},    {skTifinagh, skTifinagh, true},
                  {skKavro, skKavro, true},      {skLatin, skLatin, false},
                  {skLatin, skKavro, false},     {skLatin, skTifinagh, false},
                  {skTifinagh, skArabic, false}, {skArabic, skTifinagh, false}};
    for (const LetterSet letters : {LetterSet::Classic, LetterSet::Extended, LetterSet::Kabyle})
        for (const auto &pair : kPairs) {
            const std::string what = std::to_string(static_cast<int>(pair.source)) + "," +
                                     std::to_string(static_cast<int>(pair.target)) + " set " +
                                     std::to_string(static_cast<int>(letters));
            const auto changes = UnitForUnitChanges(pair.source, pair.target, letters);
            ASSERT_EQ(changes.has_value(), pair.unitForUnit) << what;
            if (!changes)
                continue;
            std::u16string expected(0x10000, u'\0');
            for (std::size_t c = 0; c < expected.size(); ++c)
                expected[c] = static_cast<char16_t>(c);
            for (const auto &change : *changes)
                expected[change.KeyChar] = change.OutputChar;
            std::u16string every, everyExpected;
            for (std::size_t c = 0; c < expected.size(); ++c)
                if (!MayNeedCarefulWay(static_cast<char16_t>(c), letters)) {
                    every += static_cast<char16_t>(c);
                    everyExpected += expected[c];
                }
            EXPECT_TRUE(ConvertLine(every, pair.source, pair.target, letters) == everyExpected)
                << what;
            for (char16_t c : {char16_t{u'a'}, char16_t{0x2D30}, char16_t{0x2D35}, char16_t{0x2D39},
                               char16_t{0x2D55}, char16_t{0x2D5E}, char16_t{0x2D60},
                               char16_t{0x2D6F}, char16_t{0xD800}})
                EXPECT_U16_EQ(ConvertLine(std::u16string(1, c), pair.source, pair.target, letters),
                              std::u16string(1, expected[c]),
                              what + " " + lumaret::testing::Show(std::u16string(1, c)));
        }
    EXPECT_FALSE(UnitForUnitChanges(skTifinagh, skLatin)->empty());
}

} // namespace

namespace {

// The lookups are built on first use: threads that all begin with converting at once (each
// test runs in a process of its own under ctest, so none is built yet) get what one thread gets.
TEST(LazyLookups, ThreadsThatConvertAtOnceGetWhatOneThreadGets) {
    // The extended set's lookups are made from the classic ones: threads that start on either
    // set build both at once. The address and the decomposed ḍ take its careful way.
    const std::u16string text = u"azul ⴰⵣⵓⵍ أزول ḍɛɣ Tčž DpoSTZ ⴻ ⵯ 12 ? www.azul.ma d\u0323";
    constexpr int kThreads = 8, kConversions = 32;
    const auto conversion = [](int t, int k) {
        const int s = (t + k) % 4, g = (t + k / 4) % 4; // each thread its own order
        const LetterSet letters = (t + k / 16) % 2 ? LetterSet::Extended : LetterSet::Classic;
        return std::tuple{static_cast<ScriptKind>(s), static_cast<ScriptKind>(g), letters};
    };
    std::vector<std::u16string> results[kThreads];
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int k = 0; k < kConversions; ++k) {
                const auto [source, target, letters] = conversion(t, k);
                results[t].push_back(ConvertLine(text, source, target, letters));
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kConversions; ++k) {
            const auto [source, target, letters] = conversion(t, k);
            EXPECT_U16_EQ(results[t][static_cast<std::size_t>(k)],
                          ConvertLine(text, source, target, letters),
                          "thread " + std::to_string(t) + ", pair " +
                              std::to_string(static_cast<int>(source)) + "," +
                              std::to_string(static_cast<int>(target)) +
                              (letters == LetterSet::Extended ? ", extended" : ""));
        }
    }
}

} // namespace
