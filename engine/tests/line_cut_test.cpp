// SPDX-License-Identifier: GPL-3.0-or-later
// A long line cut where LineCutTestFor allows it converts, part by part, to exactly what the
// whole line converts to.
#include "engine/convert.h"
#include "text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
using namespace lumaret::engine;
using enum ScriptKind;

struct Pair {
    ScriptKind source, target;
};
std::string Name(Pair pair) {
    static const char *const kNames[] = {"Arabic", "Latin", "Tifinagh", "Kavro"};
    return std::string(kNames[static_cast<int>(pair.source)]) + "To" +
           kNames[static_cast<int>(pair.target)];
}
void PrintTo(Pair pair, std::ostream *os) {
    *os << Name(pair);
}
std::string PairName(const testing::TestParamInfo<Pair> &info) {
    return Name(info.param);
}
std::vector<Pair> AllPairs() {
    std::vector<Pair> pairs;
    for (ScriptKind s : {skArabic, skLatin, skTifinagh, skKavro})
        for (ScriptKind t : {skArabic, skLatin, skTifinagh, skKavro})
            pairs.push_back({s, t});
    return pairs;
}

std::u16string Write(LineWriter writer, std::u16string_view text) {
    std::u16string out(MaxConvertedLength(text.size()), u'\0');
    out.resize(static_cast<std::size_t>(writer(text, out.data()) - out.data()));
    return out;
}

// The places (from 1 to size - 1) where the test allows a cut.
std::vector<std::size_t> Cuts(LineCutTest mayCut, std::u16string_view line) {
    std::vector<std::size_t> cuts;
    for (std::size_t k = 1; k < line.size(); ++k)
        if (mayCut(line[k - 1], line[k]))
            cuts.push_back(k);
    return cuts;
}

// The line converted part by part, cut at the given places.
std::u16string InParts(Pair pair, std::u16string_view line, const std::vector<std::size_t> &cuts) {
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        out += Write(from == 0 ? LineWriterFor(pair.source, pair.target)
                               : PartWriterFor(pair.source, pair.target),
                     line.substr(from, cut - from));
        from = cut;
    }
    return out + Write(from == 0 ? LineWriterFor(pair.source, pair.target)
                                 : PartWriterFor(pair.source, pair.target),
                       line.substr(from));
}

// Mostly the source script's letters and spaces, with the units that rules look at (marks,
// shadda, the "*", controls, digits, doubled letters come by themselves) and a few strangers.
std::u16string RandomLine(std::mt19937 &rng, ScriptKind source) {
    static const std::u16string kLatin = u"aeiouwyctdzsžčḍḥɛɣṣṭẓgkqxAEIUWYČŽḌEeeʷ-'0";
    static const std::u16string kTifinagh = u"ⴰⴱⴳⴷⴹⴻⴼⴽⵀⵃⵄⵅⵇⵉⵊⵍⵎⵏⵓⵔⵖⵙⵚⵛⵜⵟⵡⵢⵣⵥⵯⴰⵉⵓⵢⵡⴻⵞ";
    static const std::u16string kArabic = u"ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىيًٌٍَُِّْ٠١پچژڤڭیاويّ";
    static const std::u16string kOthers = u"  \t*.,?\x01\u00A0\uFEFF\U0001F600ab\u2D30\u0627";
    const std::u16string &own = source == skLatin || source == skKavro ? kLatin
                                : source == skTifinagh                 ? kTifinagh
                                                                       : kArabic;
    std::u16string line;
    const std::size_t n = 2 + rng() % 11;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned pick = rng() % 10;
        line += pick < 6   ? own[rng() % own.size()]
                : pick < 9 ? u' '
                           : kOthers[rng() % kOthers.size()];
        if (rng() % 32 == 0)
            line.append(1 + rng() % 3, u'\0'); // a run of zeros, which rules see as an edge
    }
    return line;
}

class LineCut : public testing::TestWithParam<Pair> {};

TEST_P(LineCut, PartsConvertToTheWholeLine) {
    const Pair pair = GetParam();
    const LineCutTest mayCut = LineCutTestFor(pair.source, pair.target);
    const LineWriter whole = LineWriterFor(pair.source, pair.target);
    std::mt19937 rng(1234 + 16 * static_cast<unsigned>(pair.source) +
                     static_cast<unsigned>(pair.target));
    std::size_t cutsTried = 0;
    for (int round = 0; round < 40000; ++round) {
        const std::u16string line = RandomLine(rng, pair.source);
        const std::vector<std::size_t> cuts = Cuts(mayCut, line);
        if (cuts.empty())
            continue;
        const std::u16string expected = Write(whole, line);
        for (std::size_t cut : cuts)
            ASSERT_EQ(lumaret::testing::Show(InParts(pair, line, {cut})),
                      lumaret::testing::Show(expected))
                << "line \"" << lumaret::testing::Show(line) << "\" cut at " << cut;
        ASSERT_EQ(lumaret::testing::Show(InParts(pair, line, cuts)),
                  lumaret::testing::Show(expected))
            << "line \"" << lumaret::testing::Show(line) << "\" cut at every allowed place";
        cutsTried += cuts.size();
    }
    EXPECT_GT(cutsTried, 10000u) << "the random lines give the test next to no places to cut";
}

// Real text, every line cut at every place allowed, and the places are not rare: a long line
// of prose is held a few words at a time.
TEST_P(LineCut, RealTextIsCutEveryFewWords) {
    const Pair pair = GetParam();
    const char *const sample = pair.source == skArabic     ? "arabic.txt"
                               : pair.source == skTifinagh ? "tifinagh.txt"
                                                           : "latin.txt";
    std::ifstream in(std::string(LUMARET_SAMPLES_DIR) + "/" + sample, std::ios::binary);
    ASSERT_TRUE(in) << sample;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::u16string text = lumaret::testing::FromUtf8(bytes.str());
    const LineCutTest mayCut = LineCutTestFor(pair.source, pair.target);
    std::size_t units = 0, cuts = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", from);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string_view line = std::u16string_view(text).substr(from, end - from);
        const std::vector<std::size_t> places = Cuts(mayCut, line);
        EXPECT_EQ(lumaret::testing::Show(InParts(pair, line, places)),
                  lumaret::testing::Show(ConvertLine(line, pair.source, pair.target)))
            << sample << ": \"" << lumaret::testing::Show(line) << "\"";
        units += line.size();
        cuts += places.size();
        from = end + 1;
    }
    ASSERT_GT(units, 200u) << sample;
    // About one word in five units; one place in 30 units means parts of a few words.
    EXPECT_GT(cuts * 30, units) << cuts << " places to cut in " << units << " units";
}

INSTANTIATE_TEST_SUITE_P(EveryPair, LineCut, testing::ValuesIn(AllPairs()), PairName);

TEST(LineCut, NeverBesideABreak) {
    for (const Pair pair : AllPairs()) {
        const LineCutTest mayCut = LineCutTestFor(pair.source, pair.target);
        for (char16_t other : {u'a', u' ', u'\u2D30', u'\u0627'})
            for (char16_t stop : {u'\r', u'\n', u'\0'}) {
                EXPECT_FALSE(mayCut(stop, other));
                EXPECT_FALSE(mayCut(other, stop));
            }
    }
}

} // namespace
