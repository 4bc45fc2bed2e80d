// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion straight on UTF-8, each of its loops held against the way through UTF-16:
// the decoder, the engine's own converter and the encoder.
#include "cli/codepointmap.h"
#include "engine/convert.h"
#include "text/codec.h"
#include "text/codec_p.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lumaret::cliio {
namespace {

using namespace lumaret::text;

using Bytes = std::string;
using engine::ScriptKind;

// Holds the conversion done straight on UTF-8 bytes against a reference that goes through UTF-16,
// and expects the same result from both. MapOf turns the engine's changes for a pair into a map,
// ConvertOn runs one chosen loop of that map, and ThroughUtf16 builds the reference from the
// decoder, the engine and the encoder. ExpectSameAsThroughUtf16 compares the two for the loops
// that Paths finds on this machine. The parameterized tests feed it the whole code space, random
// text and damaged bytes; two plain tests cover refused maps and a map that makes ASCII grow.
struct Pair {
    const char *name;
    ScriptKind source, target;
};

void PrintTo(const Pair &pair, std::ostream *os) {
    *os << pair.name;
}

// A pair belongs here only if engine::UnitForUnitChanges gives a list for it, because MapOf
// expects one. The names become test names, so they must differ and hold only letters, digits and
// underscores.
const Pair kPairs[] = {
    {"TifinaghToLatin", ScriptKind::skTifinagh, ScriptKind::skLatin},
    {"TifinaghToKavro", ScriptKind::skTifinagh, ScriptKind::skKavro},
    {"TifinaghCopy", ScriptKind::skTifinagh, ScriptKind::skTifinagh},
    {"ArabicCopy", ScriptKind::skArabic, ScriptKind::skArabic},
    {"KavroCopy", ScriptKind::skKavro, ScriptKind::skKavro},
};

CodePointMap MapOf(const Pair &pair) {
    const auto changes = engine::UnitForUnitChanges(pair.source, pair.target);
    EXPECT_TRUE(changes.has_value());
    std::vector<std::pair<char16_t, char16_t>> pairs;
    for (const auto &change : *changes)
        pairs.emplace_back(change.KeyChar, change.OutputChar);
    auto map = CodePointMap::FromChanges(pairs);
    EXPECT_TRUE(map.has_value());
    return std::move(*map);
}

struct Converted {
    Bytes out;
    MapResult result;
};

Converted ConvertOn(const CodePointMap &map, const Bytes &in, bool lossy, MapPath path) {
    // Convert is given no length for its output, so the room must be there beforehand; MaxOutput
    // gives it for this input size and mode. The buffer is cut to the written length afterwards.
    Bytes out(map.MaxOutput(in.size(), lossy), '\0');
    const auto r = map.Convert(reinterpret_cast<const unsigned char *>(in.data()), in.size(),
                               reinterpret_cast<unsigned char *>(out.data()), lossy, path);
    out.resize(r.written);
    return {out, r};
}

/// The way through UTF-16: decode (stopping or substituting as the converter does), convert
/// with the engine, encode. Returns the output and where strict decoding stopped.
Converted ThroughUtf16(const Pair &pair, const Bytes &in, bool lossy) {
    std::u16string units(in.size() + 1, u'\0');
    const DecodeResult d = DecodeUtf8(reinterpret_cast<const unsigned char *>(in.data()), in.size(),
                                      units.data(), lossy);
    units.resize(d.written);
    const std::u16string converted = engine::ConvertLine(units, pair.source, pair.target);
    Bytes out(MaxEncodedSize(converted.size()), '\0');
    out.resize(
        Encode(TextEncoding::Utf8, converted, reinterpret_cast<unsigned char *>(out.data())));
    std::size_t lineFeeds = 0;
    for (std::size_t k = 0; k < d.consumed; ++k)
        lineFeeds += in[k] == '\n';
    return {out, {d.consumed, out.size(), lineFeeds, d.invalid, false}};
}

std::vector<MapPath> Paths() {
    std::vector<MapPath> paths;
    for (MapPath p : {MapPath::Plain, MapPath::Sse41, MapPath::Avx2, MapPath::Avx512})
        if (CodePointMap::HavePath(p))
            paths.push_back(p);
    return paths;
}

const char *PathName(MapPath p) {
    return p == MapPath::Plain   ? "plain"
           : p == MapPath::Sse41 ? "sse4.1"
           : p == MapPath::Avx2  ? "avx2"
                                 : "avx512";
}

// The outputs are compared inside EXPECT_TRUE and a failure prints only the first differing
// offset: EXPECT_EQ would print both texts, which run to megabytes for the test of every code
// point.
void ExpectSameAsThroughUtf16(const Pair &pair, const CodePointMap &map, const Bytes &in,
                              bool lossy, const std::string &what) {
    const Converted expected = ThroughUtf16(pair, in, lossy);
    for (MapPath path : Paths()) {
        const Converted got = ConvertOn(map, in, lossy, path);
        SCOPED_TRACE(what + " on the " + PathName(path) + " loop, " + (lossy ? "lossy" : "strict"));
        EXPECT_EQ(got.result.invalid, expected.result.invalid);
        EXPECT_EQ(got.result.consumed, expected.result.consumed);
        EXPECT_EQ(got.result.lineFeeds, expected.result.lineFeeds);
        // Strict conversion stops at the bad byte with everything before it converted.
        EXPECT_TRUE(got.out == expected.out)
            << "the outputs first differ at byte "
            << std::mismatch(got.out.begin(), got.out.end(), expected.out.begin(),
                             expected.out.end())
                       .first -
                   got.out.begin();
    }
}

// Expects a scalar value; surrogates are not checked here. U+2D30 takes the third branch: 0x2D30
// >> 12 is 2, giving E2, then the two groups of six bits, 0x34 and 0x30, give B4 and B0.
Bytes Utf8Of(char32_t cp) {
    Bytes b;
    if (cp < 0x80) {
        b += static_cast<char>(cp);
    } else if (cp < 0x800) {
        b += static_cast<char>(0xC0 | cp >> 6);
        b += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        b += static_cast<char>(0xE0 | cp >> 12);
        b += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        b += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        b += static_cast<char>(0xF0 | cp >> 18);
        b += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        b += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        b += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return b;
}

class CodePointMapPairs : public ::testing::TestWithParam<Pair> {};

TEST_P(CodePointMapPairs, EveryCodePointAsTheEngineConvertsIt) {
    const CodePointMap map = MapOf(GetParam());
    // Every scalar value, each alone between spaces and all of them in a row, so that the
    // letters meet ASCII, each other and the edges of the loops' blocks.
    Bytes alone, together;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates have no UTF-8 form: strict decoding would stop at the first one and leave the
        // rest of the text uncompared.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        together += Utf8Of(cp);
        // A change is keyed by one char16_t, so code points from 0x10000 up cannot be changed;
        // meeting them in the unbroken row is enough.
        if (cp < 0x10000)
            alone += Utf8Of(cp) + ' ';
    }
    ExpectSameAsThroughUtf16(GetParam(), map, alone, false, "each BMP code point between spaces");
    ExpectSameAsThroughUtf16(GetParam(), map, together, false, "every code point in a row");
}

TEST_P(CodePointMapPairs, RandomTextAsTheEngineConvertsIt) {
    const CodePointMap map = MapOf(GetParam());
    static const std::u32string kPieces =
        U"ⴰⴱⴳⴷⴹⴻⴼⴽⵀⵃⵄⵅⵇⵉⵊⵍⵎⵏⵒⵓⵔⵖⵙⵚⵛⵜⵟⵡⵢⵣⵥⵯⵞⵠ abcdḍɛɣṭẓDpoSTZ?.,\n\r\t"
        U"ابتجحدرزسشصطعغفقكلمنهوي٠١éß€\U0001F600\U00010000\U0010FFFF";
    // With a fixed seed a failing round comes again on the next run of the same build, and the
    // round number in the trace finds it.
    std::mt19937 rng(2024);
    for (int round = 0; round < 400; ++round) {
        Bytes text;
        // From 0 to 299 pieces, so empty text is among the cases.
        const std::size_t n = rng() % 300;
        for (std::size_t k = 0; k < n; ++k) {
            // Runs of ASCII now and then, long enough for the block loops.
            if (rng() % 40 == 0)
                text += Bytes(rng() % 100, static_cast<char>('a' + rng() % 26));
            text += Utf8Of(kPieces[rng() % kPieces.size()]);
        }
        ExpectSameAsThroughUtf16(GetParam(), map, text, false, "round " + std::to_string(round));
    }
}

// Damaged text: strict conversion stops where the decoder does, lossy conversion substitutes
// what the decoder substitutes.
TEST_P(CodePointMapPairs, BadInputStopsOrIsReplacedWhereTheDecoderSaysSo) {
    const CodePointMap map = MapOf(GetParam());
    // Among these are stray continuation bytes, overlong forms (C0 AF, E0 80 AF), an encoded
    // surrogate (ED A0 80), a value above U+10FFFF (F4 90 80 80) and sequences cut short, by the
    // end of the text or by the ASCII byte 41.
    const Bytes kDamage[] = {
        "\xFF",         "\x80",         "\xC0\xAF",     "\xC2",
        "\xE2\xB4",     "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
        "\xF0\x9F\x98", "\xF5\x80",     "\xE2\x41",     "\xBF\xBF\xBF\xBF\xBF"};
    const Bytes letters = "\xE2\xB4\xB0\xE2\xB5\xA3 \xE2\xB5\x93\xE2\xB5\x8D"; // ⴰⵣ ⵓⵍ
    // 70 bytes are two full 32-byte AVX2 blocks, or four 16-byte SSE blocks, and 6 bytes more, so
    // damage beside them falls outside the first block.
    const Bytes ascii(70, 'x');
    std::size_t k = 0;
    for (const Bytes &damage : kDamage) {
        for (const Bytes &before : {Bytes(), letters, ascii + "\n" + letters, letters + ascii}) {
            // With nothing after it, a cut sequence such as E2 B4 meets the end of the input; with
            // letters after it, it meets a new lead byte instead.
            for (const Bytes &after : {Bytes(), letters, ascii}) {
                const Bytes text = before + damage + after;
                const std::string what = "damage " + std::to_string(k) + " after " +
                                         std::to_string(before.size()) + " bytes";
                ExpectSameAsThroughUtf16(GetParam(), map, text, false, what);
                ExpectSameAsThroughUtf16(GetParam(), map, text, true, what);
            }
        }
        ++k;
    }
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        Bytes text = letters + ascii;
        // Adds 0 to 119 bytes. Two in three lie between DF and E9, which are lead bytes, so broken
        // sequences crowd together; the third is any byte.
        for (std::size_t n = rng() % 120; n > 0; --n)
            text += static_cast<char>(rng() % 3 ? 0xE2 - rng() % 4 + rng() % 8 : rng() % 256);
        ExpectSameAsThroughUtf16(GetParam(), map, text, false,
                                 "random bytes " + std::to_string(round));
        ExpectSameAsThroughUtf16(GetParam(), map, text, true,
                                 "random bytes " + std::to_string(round));
    }
}

INSTANTIATE_TEST_SUITE_P(CodePointMap, CodePointMapPairs, ::testing::ValuesIn(kPairs),
                         [](const auto &info) { return std::string(info.param.name); });

// The vector loops convert runs of Tifinagh letters by tables of each output byte: a map that
// sends the letters to outputs of every length, U+0000 among them, read in text where the runs
// end at every place in a vector and at everything that is not a letter, converts as the
// plain loop does.
TEST(CodePointMap, VectorLoopsConvertLetterRunsAsThePlainLoop) {
    const char16_t kTargets[] = {0x0000, u'a',   u'z',   0x7F,   0x80,   0x25B, 0x7FF,
                                 0x800,  0x1E0D, 0x2D30, 0xFFFD, 0xFFEF, u'\t'};
    std::mt19937 rng(31);
    std::vector<std::pair<char16_t, char16_t>> changes;
    for (char16_t cp = 0x2D30; cp <= 0x2D7F; ++cp)
        changes.emplace_back(cp, kTargets[rng() % std::size(kTargets)]);
    const auto map = CodePointMap::FromChanges(changes);
    ASSERT_TRUE(map.has_value());
    const Bytes kOthers[] = {" ",        "\n",           std::string(1, '\0'),
                             "\xC3\xA9", "\xE2\x80\x99", "\xF0\x9F\x98\x80",
                             "\xE2\xB4", "\xFF",         "\xE2\xB4\x41"};
    for (int round = 0; round < 2000; ++round) {
        Bytes text;
        for (std::size_t n = rng() % 120; n > 0; --n) {
            const unsigned pick = rng() % 64;
            if (pick < 44) // most of it letters, and the blocks' edges around them
                text += Utf8Of(0x2D20 + rng() % 0x70);
            else if (pick < 60)
                text += static_cast<char>(0x20 + rng() % 0x5F);
            else if (round % 4 == 0 || pick < 63)
                text += kOthers[rng() % 6];
            else
                text += kOthers[rng() % std::size(kOthers)];
        }
        for (bool lossy : {false, true}) {
            const Converted expected = ConvertOn(*map, text, lossy, MapPath::Plain);
            for (MapPath path : Paths()) {
                const Converted got = ConvertOn(*map, text, lossy, path);
                SCOPED_TRACE("round " + std::to_string(round) + " on the " + PathName(path) +
                             " loop, " + (lossy ? "lossy" : "strict"));
                EXPECT_EQ(got.out, expected.out);
                EXPECT_EQ(got.result.consumed, expected.result.consumed);
                EXPECT_EQ(got.result.lineFeeds, expected.result.lineFeeds);
                EXPECT_EQ(got.result.invalid, expected.result.invalid);
            }
        }
    }
}

// A run of letters that ends at a bad byte, with that end at every place in a vector (the
// ASCII after the first letter moves it): the last letter is kept whole wherever the bad byte
// and what follows it fall, two leads at a vector's end among them.
TEST(CodePointMap, VectorLoopsKeepTheLastLetterBeforeABadByte) {
    const auto identity = CodePointMap::FromChanges({});
    ASSERT_TRUE(identity.has_value());
    const Bytes kBad[] = {"\xE2", "\xE2\xB4", "\xFF", "\x80", "\xE2\xE2"};
    const Bytes kAfter[] = {"\xE2\xB4\xB0", "a", ""};
    for (const Bytes &bad : kBad)
        for (const Bytes &after : kAfter)
            for (std::size_t shift = 0; shift < 32; ++shift)
                for (std::size_t letters = 1; letters <= 24; ++letters) {
                    Bytes text = "\xE2\xB5\xA3" + Bytes(shift, 'a');
                    for (std::size_t k = 0; k < letters; ++k)
                        text += Utf8Of(0x2D30 + (k * 7) % 80);
                    text += bad + after + Bytes(40, 'z');
                    for (bool lossy : {false, true}) {
                        const Converted expected =
                            ConvertOn(*identity, text, lossy, MapPath::Plain);
                        for (MapPath path : Paths()) {
                            const Converted got = ConvertOn(*identity, text, lossy, path);
                            ASSERT_EQ(got.out, expected.out)
                                << PathName(path) << " loop, " << (lossy ? "lossy" : "strict")
                                << ", " << shift << " ASCII, " << letters << " letters, then "
                                << ::testing::PrintToString(bad + after);
                            ASSERT_EQ(got.result.consumed, expected.result.consumed);
                            ASSERT_EQ(got.result.invalid, expected.result.invalid);
                        }
                    }
                }
}

/// Every place that a scan of the set stops at, each time going on after the character there
/// (one byte of an ill-formed sequence).
std::vector<std::size_t> SetHits(const CodePointSet &set, const Bytes &text, MapPath path) {
    std::vector<std::size_t> hits;
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        at += set.Find(in + at, text.size() - at, path);
        if (at == text.size())
            break;
        hits.push_back(at);
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char16_t units[2];
        at += text::detail::DecodeOneSequence(in + at, text.size() - at, units).units ? n : 1;
    }
    return hits;
}

/// What ConvertUntil gives, from the start and again after each place it stops at: the
/// output, and each stop with the LFs before it.
std::pair<Bytes, std::vector<std::pair<std::size_t, std::size_t>>>
ConvertedUntilEach(const CodePointMap &map, const CodePointSet &set, const Bytes &text,
                   MapPath path) {
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    Bytes out;
    std::vector<std::pair<std::size_t, std::size_t>> stops;
    for (std::size_t at = 0; at < text.size();) {
        Bytes piece(map.MaxOutput(text.size() - at, false), '\0');
        const MapResult r =
            map.ConvertUntil(in + at, text.size() - at,
                             reinterpret_cast<unsigned char *>(piece.data()), false, set, path);
        out += piece.substr(0, r.written);
        at += r.consumed;
        if (!r.stopped)
            break;
        stops.emplace_back(at, r.lineFeeds);
        out += text[at++]; // past one byte of what it stopped at
    }
    return {out, stops};
}

// A scan for a set stops at each of its code points and at each ill-formed sequence, on every
// loop, in text where the vector loops' runs of letters and ASCII end at every place; and the
// map's conversion up to the set does so too, with the map's output before each stop.
TEST(CodePointSet, FindsEachMemberAndEachBadSequence) {
    // Letters to one, two and three bytes, and another change (ASCII stays, for the vector
    // loops).
    std::vector<std::pair<char16_t, char16_t>> changes{{u'\u00E8', u'\u0255'}};
    for (char16_t c = 0x2D30; c <= 0x2D7F; ++c)
        changes.emplace_back(c, c % 3 == 0 ? u'a' + c % 26 : c % 3 == 1 ? 0x100 + c % 64 : c);
    const auto map = CodePointMap::FromChanges(changes);
    ASSERT_TRUE(map.has_value());
    std::mt19937 rng(24);
    std::vector<bool> members(0x10000);
    for (char16_t c :
         {u'x', u'\0', u'~', u'\u00E9', u'\u2D30', u'\u2D55', u'\u2D7F', u'\u2D2F', u'\u2019'})
        members[c] = true;
    for (int k = 0; k < 600; ++k)
        members[rng() % 0x10000] = true;
    // With the Tifinagh letters in the set and then without any.
    for (bool beyondBmp : {false, true}) {
        if (beyondBmp)
            for (char16_t c = 0x2D30; c <= 0x2D7F; ++c)
                members[c] = false;
        const CodePointSet set =
            CodePointSet::Of([&](char16_t c) { return members[c] != false; }, beyondBmp);
        // The reference: decoded a character at a time.
        auto expected = [&](const Bytes &text) {
            std::vector<std::size_t> hits;
            const auto *in = reinterpret_cast<const unsigned char *>(text.data());
            for (std::size_t at = 0; at < text.size();) {
                char16_t units[2];
                const text::detail::SequenceStep step =
                    text::detail::DecodeOneSequence(in + at, text.size() - at, units);
                if (step.units == 0 || (step.units == 1 && members[units[0]]) ||
                    (step.units == 2 && beyondBmp))
                    hits.push_back(at);
                at += step.units == 0 ? 1 : step.bytes;
            }
            return hits;
        };
        Bytes every;
        for (char32_t cp = 0; cp <= 0x10FFFF; cp += cp < 0x10000 ? 1 : 97)
            if (cp < 0xD800 || cp > 0xDFFF)
                every += Utf8Of(cp);
        std::vector<Bytes> texts{every};
        const Bytes kOthers[] = {"\xC3\xA9", "\xE2\x80\x99", "\xF0\x9F\x98\x80", "\xE2\xB4",
                                 "\xFF",     "\xE2\xB4\x41", "\xED\xA0\x80"};
        // Mostly letters; then mostly ASCII outside the set with characters of every length
        // among it, as Latin text has, which the scans take by vector too.
        const Bytes kBad[] = {"\x80",         "\xC1\xBF", "\xE0\x80\x80", "\xF5\x80\x80\x80",
                              "\xF0\x9F\x98", "\xC3",     "\xC0"};
        auto other = [&] {
            for (;;) {
                const char32_t cp = 0x80 + rng() % (rng() % 4 == 0 ? 0x10FF80 : 0x2F80);
                if ((cp < 0xD800 || cp > 0xDFFF) && (cp > 0xFFFF || !members[cp]))
                    return Utf8Of(cp);
            }
        };
        for (int round = 0; round < 3000; ++round) {
            Bytes text;
            for (std::size_t n = rng() % 150; n > 0; --n) {
                const unsigned pick = rng() % 100;
                if (round % 2 == 0) {
                    if (pick < 70)
                        text += Utf8Of(0x2D20 + rng() % 0x70);
                    else if (pick < 97)
                        text += static_cast<char>(0x20 + rng() % 0x5F);
                    else
                        text += kOthers[rng() % std::size(kOthers)];
                } else if (pick < 75) {
                    text += static_cast<char>('a' + rng() % 23); // not 'x'
                } else if (pick < 99 || rng() % 2 == 0) {
                    text += other();
                } else {
                    text += rng() % 2 ? kBad[rng() % std::size(kBad)]
                                      : kOthers[rng() % std::size(kOthers)];
                }
            }
            texts.push_back(text);
        }
        for (std::size_t t = 0; t < texts.size(); ++t)
            for (MapPath path : Paths()) {
                EXPECT_EQ(SetHits(set, texts[t], path), expected(texts[t]))
                    << "text " << t << " on the " << PathName(path) << " loop";
                // The reference: the plain scan, then the plain map of what is before the stop.
                EXPECT_EQ(ConvertedUntilEach(*map, set, texts[t], path),
                          ConvertedUntilEach(*map, set, texts[t], MapPath::Plain))
                    << "text " << t << " converted on the " << PathName(path) << " loop";
            }
    }
}

// A map may not change LF or CR, nor take or give half of a surrogate pair, which has no UTF-8
// form of its own.
TEST(CodePointMap, RefusesWhatUtf8CannotDoInPlaceOfUtf16) {
    using Changes = std::vector<std::pair<char16_t, char16_t>>;
    EXPECT_TRUE(CodePointMap::FromChanges(Changes{{u'a', u'b'}, {0x2D30, u'\u1E0D'}}).has_value());
    EXPECT_FALSE(CodePointMap::FromChanges(Changes{{u'\n', u' '}}).has_value());
    EXPECT_FALSE(CodePointMap::FromChanges(Changes{{u'\r', u' '}}).has_value());
    EXPECT_FALSE(CodePointMap::FromChanges(Changes{{0xD800, u'a'}}).has_value());
    EXPECT_FALSE(CodePointMap::FromChanges(Changes{{u'a', 0xDC00}}).has_value());
}

// A map that changes ASCII, and grows what it changes, takes the other ASCII loop and the room
// it asks for.
TEST(CodePointMap, ChangesOfAsciiThatGrowFitTheRoomAsked) {
    // Both changes lengthen the text: "a" goes from one byte to three and U+00E9 from two to
    // three. The 204 bytes of input become 600 + 3 + 2 = 605.
    const std::vector<std::pair<char16_t, char16_t>> changes{{u'a', 0x2D30}, {u'\u00E9', 0x2D65}};
    const auto map = CodePointMap::FromChanges(changes);
    ASSERT_TRUE(map.has_value());
    const Bytes in = Bytes(200, 'a') + "\xC3\xA9" + "b\n";
    Bytes expected;
    for (int k = 0; k < 200; ++k)
        expected += "\xE2\xB4\xB0";
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape \xA5.
    expected += "\xE2\xB5\xA5"
                "b\n";
    for (MapPath path : Paths()) {
        const Converted got = ConvertOn(*map, in, false, path);
        EXPECT_EQ(got.out, expected) << PathName(path);
        EXPECT_LE(got.out.size(), map->MaxOutput(in.size(), false));
        EXPECT_EQ(got.result.lineFeeds, 1u);
    }
}

} // namespace
} // namespace lumaret::cliio
