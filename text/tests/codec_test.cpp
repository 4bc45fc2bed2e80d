// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/IcuCodec.h"
#include "text/codec.h"
#include "text/codec_p.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lumaret::text {
namespace {

using Bytes = std::string;
using testing::IcuUtf16;
using testing::IcuUtf8;

std::u16string DecodeAll(const Bytes &in, bool lossy, DecodeResult *result = nullptr) {
    std::u16string out(in.size(), u'\0');
    const auto r = DecodeUtf8(reinterpret_cast<const unsigned char *>(in.data()), in.size(),
                              out.data(), lossy);
    out.resize(r.written);
    if (result != nullptr)
        *result = r;
    return out;
}

Bytes EncodeAll(TextEncoding encoding, std::u16string_view text) {
    Bytes out(MaxEncodedSize(text.size()), '\0');
    out.resize(Encode(encoding, text, reinterpret_cast<unsigned char *>(out.data())));
    return out;
}

struct Utf8Case {
    const char *name;
    Bytes in;
    std::u16string lossy;
    std::size_t strictStop; // offset of the first bad byte, or in.size() when valid
};

const Utf8Case kUtf8Cases[] = {
    {"Empty", "", u"", 0},
    {"AsciiLongerThanABlock", "The quick brown fox jumps over the lazy dog",
     u"The quick brown fox jumps over the lazy dog", 43},
    {"EachLength", "a\xC9\xA3\xE1\xB8\x8D\xE2\xB5\x9C\xF0\x9F\x98\x80", u"aɣḍⵜ\U0001F600", 13},
    {"UnicodeStandardExample",
     "a\xF1\x80\x80\xE1\x80\xC2"
     "b\x80"
     "c\x80\xBF"
     "d",
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", 1},
    {"OverlongTwoByte", "x\xC0\xAF", u"x\uFFFD\uFFFD", 1},
    {"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", 0},
    {"EncodedSurrogate", "ab\xED\xA0\x80", u"ab\uFFFD\uFFFD\uFFFD", 2},
    {"AboveLastCodePoint", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", 4},
    {"NeverValidByte", "\xF5z", u"\uFFFDz", 0},
    {"TruncatedAtEnd", "ok\xE2\xB5", u"ok\uFFFD", 2},
    {"TruncatedBeforeAscii",
     "\xE2\xB5"
     "a",
     u"\uFFFDa", 0},
    {"LoneContinuationAfterAsciiRun", "0123456789abcdefghij\x80", u"0123456789abcdefghij\uFFFD",
     20},
    {"NulIsText", std::string("a\0b", 3), std::u16string(u"a\0b", 3), 3},
};

void PrintTo(const Utf8Case &c, std::ostream *os) {
    *os << c.name;
}

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, LossyReplacesMaximalSubparts) {
    EXPECT_EQ(DecodeAll(GetParam().in, true), GetParam().lossy);
}

TEST_P(Utf8Decoding, StrictStopsAtFirstBadByte) {
    DecodeResult r{};
    const std::u16string strict = DecodeAll(GetParam().in, false, &r);
    EXPECT_EQ(r.consumed, GetParam().strictStop);
    EXPECT_EQ(r.invalid, GetParam().strictStop < GetParam().in.size());
    EXPECT_EQ(strict, GetParam().lossy.substr(0, strict.size()));
}

INSTANTIATE_TEST_SUITE_P(TextCodec, Utf8Decoding, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Random bytes drawn mostly from lead and continuation bytes hit every branch of the decoder,
// including the block-wise ASCII path at every alignment.
TEST(TextCodec, Utf8DecoderAgreesWithIcuOnRandomBytes) {
    std::mt19937 random(12345);
    const unsigned char pool[] = {'a',  'b',  ' ',  '\n', 0x80, 0x8F, 0x9F, 0xA0, 0xBF,
                                  0xC0, 0xC2, 0xC9, 0xDF, 0xE0, 0xE1, 0xE2, 0xB4, 0xB5,
                                  0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 3000; ++round) {
        Bytes in;
        const int length = static_cast<int>(random() % 64);
        for (int i = 0; i < length; ++i)
            in += random() % 3 == 0 ? static_cast<char>(pool[random() % sizeof pool])
                                    : static_cast<char>('a' + random() % 26);
        const std::u16string expected = IcuUtf16(in);
        ASSERT_EQ(DecodeAll(in, true), expected) << "round " << round;
        DecodeResult r{};
        const std::u16string strict = DecodeAll(in, false, &r);
        ASSERT_EQ(strict, expected.substr(0, strict.size()));
        if (r.invalid)
            ASSERT_EQ(expected[strict.size()], u'\uFFFD');
        else
            ASSERT_EQ(strict, expected);
    }
}

// Mostly well-formed text, long enough for the block-wise vector path, with a few bytes
// spoilt in some rounds; the vector path, the plain path and ICU must all agree.
TEST(TextCodec, Utf8DecoderPathsAgreeWithIcuOnText) {
    std::mt19937 random(2024);
    const char32_t pool[] = {U'a',   U' ',   U'\n',  U'.',   0x7F,    0x80,    0x263,   0x627,
                             0x651,  0x7FF,  0x800,  0x1E0D, 0x2D30,  0x2D5C,  0x2D6F,  0xD7FF,
                             0xE000, 0xFEFF, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    for (int round = 0; round < 2000; ++round) {
        std::u32string text;
        const int length = static_cast<int>(random() % 300);
        // Runs of one script, as in real text, with strangers between.
        const char32_t base = pool[random() % std::size(pool)];
        for (int i = 0; i < length; ++i)
            text += random() % 4 == 0 ? pool[random() % std::size(pool)] : base + random() % 3;
        Bytes in;
        for (char32_t c : text) {
            if (c < 0x80) {
                in += static_cast<char>(c);
            } else if (c < 0x800) {
                in += static_cast<char>(0xC0 | c >> 6);
                in += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) { // surrogates too: ED A0..BF is ill-formed
                in += static_cast<char>(0xE0 | c >> 12);
                in += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                in += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                in += static_cast<char>(0xF0 | c >> 18);
                in += static_cast<char>(0x80 | (c >> 12 & 0x3F));
                in += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                in += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        if (round % 3 == 0 && !in.empty())
            for (int spoil = 0; spoil < 2; ++spoil)
                in[random() % in.size()] = static_cast<char>(random() % 256);
        const std::u16string expected = IcuUtf16(in);
        const auto *bytes = reinterpret_cast<const unsigned char *>(in.data());
        for (bool lossy : {true, false}) {
            std::u16string fast(in.size(), u'\0'), plain(in.size(), u'\0');
            const DecodeResult f = DecodeUtf8(bytes, in.size(), fast.data(), lossy);
            const DecodeResult p = DecodeUtf8Portable(bytes, in.size(), plain.data(), lossy);
            fast.resize(f.written);
            plain.resize(p.written);
            ASSERT_EQ(f.consumed, p.consumed) << "round " << round;
            ASSERT_EQ(f.invalid, p.invalid) << "round " << round;
            ASSERT_EQ(fast, plain) << "round " << round;
            if (lossy)
                ASSERT_EQ(fast, expected) << "round " << round;
            else
                ASSERT_EQ(fast, expected.substr(0, fast.size())) << "round " << round;
        }
    }
}

TEST(TextCodec, Utf8EncoderAgreesWithIcu) {
    std::mt19937 random(777);
    const char16_t pool[] = {u'a',   u'Z',   u' ',   u'\r',  0x00E9, 0x025B, 0x0627, 0x1E0D, 0x2D5C,
                             0xD83D, 0xDE00, 0xDBFF, 0xDC00, 0xFFFD, 0xFFFF, 0x07FF, 0x0800};
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 200);
        const char16_t base = pool[random() % std::size(pool)];
        for (int i = 0; i < length; ++i)
            text += random() % 3 == 0 ? pool[random() % std::size(pool)] : base;
        const Bytes expected = IcuUtf8(text);
        ASSERT_EQ(EncodeAll(TextEncoding::Utf8, text), expected) << "round " << round;
        Bytes plain(MaxEncodedSize(text.size()), '\0');
        plain.resize(EncodeUtf8Portable(text, reinterpret_cast<unsigned char *>(plain.data())));
        ASSERT_EQ(plain, expected) << "round " << round;
    }
}

struct Utf16Case {
    const char *name;
    std::u16string units;
    std::u16string lossy;
    std::size_t strictStopUnit;
};

const Utf16Case kUtf16Cases[] = {
    {"Plain", u"ⵜⴰⵎⴰⵣⵉⵖⵜ tamaziɣt", u"ⵜⴰⵎⴰⵣⵉⵖⵜ tamaziɣt", 17},
    {"Pair", u"a\U0001F600b", u"a\U0001F600b", 4},
    {"LoneHigh",
     u"ab\xD83D"
     u"c",
     u"ab\uFFFDc", 2},
    {"LoneLow", u"\xDE00", u"\uFFFD", 0},
    {"HighAtEnd", u"0123456789\xD83D", u"0123456789\uFFFD", 10},
    {"SwappedPair", u"\xDE00\xD83D", u"\uFFFD\uFFFD", 0},
};

void PrintTo(const Utf16Case &c, std::ostream *os) {
    *os << c.name;
}

class Utf16Decoding : public ::testing::TestWithParam<std::tuple<Utf16Case, bool>> {};

TEST_P(Utf16Decoding, ReplacesOrStopsAtUnpairedSurrogates) {
    const auto &[c, bigEndian] = GetParam();
    Bytes in;
    for (char16_t u : c.units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        in += bigEndian ? hi : lo;
        in += bigEndian ? lo : hi;
    }
    in += 'x'; // an odd last byte is never consumed
    const auto *bytes = reinterpret_cast<const unsigned char *>(in.data());
    std::u16string out(in.size(), u'\0');
    auto r = DecodeUtf16(bytes, in.size(), bigEndian, out.data(), true);
    EXPECT_FALSE(r.invalid);
    EXPECT_EQ(r.consumed, in.size() - 1);
    EXPECT_EQ(out.substr(0, r.written), c.lossy);

    r = DecodeUtf16(bytes, in.size(), bigEndian, out.data(), false);
    EXPECT_EQ(r.consumed, r.invalid ? 2 * c.strictStopUnit : in.size() - 1);
    EXPECT_EQ(r.invalid, c.strictStopUnit < c.units.size());
    EXPECT_EQ(out.substr(0, r.written), c.units.substr(0, c.strictStopUnit));

    // Encoding the lossy text gives back the same bytes, without the odd one.
    const TextEncoding encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
    Bytes expected;
    for (char16_t u : c.lossy) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        expected += bigEndian ? hi : lo;
        expected += bigEndian ? lo : hi;
    }
    EXPECT_EQ(EncodeAll(encoding, c.units), expected);
}

INSTANTIATE_TEST_SUITE_P(TextCodec, Utf16Decoding,
                         ::testing::Combine(::testing::ValuesIn(kUtf16Cases), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "BigEndian" : "LittleEndian");
                         });

struct MarkCase {
    const char *name;
    Bytes start;
    bool atEnd;
    std::optional<TextEncoding> encoding; // empty: cannot tell yet
    std::size_t length;
};

const MarkCase kMarkCases[] = {
    {"Utf8Mark", "\xEF\xBB\xBFx", false, TextEncoding::Utf8, 3},
    {"Utf16LE", "\xFF\xFE", false, TextEncoding::Utf16LE, 2},
    {"Utf16BE", "\xFE\xFFx", false, TextEncoding::Utf16BE, 2},
    {"NoMark", "ab", false, TextEncoding::Utf8, 0},
    {"PartOfUtf8MarkMayGoOn", "\xEF\xBB", false, std::nullopt, 0},
    {"PartOfUtf8MarkAtEnd", "\xEF\xBB", true, TextEncoding::Utf8, 0},
    {"NothingYet", "", false, std::nullopt, 0},
    {"EmptyInput", "", true, TextEncoding::Utf8, 0},
    {"FirstByteOfUtf16", "\xFF", false, std::nullopt, 0},
};

void PrintTo(const MarkCase &c, std::ostream *os) {
    *os << c.name;
}

class ByteOrderMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ByteOrderMarks, AreRecognisedOnlyWhenComplete) {
    const auto &c = GetParam();
    const auto mark = DetectByteOrderMark(reinterpret_cast<const unsigned char *>(c.start.data()),
                                          c.start.size(), c.atEnd);
    ASSERT_EQ(mark.has_value(), c.encoding.has_value());
    if (mark) {
        EXPECT_EQ(mark->encoding, *c.encoding);
        EXPECT_EQ(mark->length, c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(TextCodec, ByteOrderMarks, ::testing::ValuesIn(kMarkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TextCodec, FindsLineFeedsAtEveryPosition) {
    for (std::size_t length = 0; length < 40; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            std::u16string text(length, u'ⵜ');
            if (at < length)
                text[at] = u'\n';
            const char16_t *begin = text.data();
            EXPECT_EQ(FindLineFeed(begin, begin + length) - begin, static_cast<std::ptrdiff_t>(at));
        }
    }
}

TEST(TextCodec, EncodingNames) {
    EXPECT_EQ(ParseEncodingName("UTF-8"), TextEncoding::Utf8);
    EXPECT_EQ(ParseEncodingName("utf16le"), TextEncoding::Utf16LE);
    EXPECT_EQ(ParseEncodingName("utf-16be"), TextEncoding::Utf16BE);
    EXPECT_EQ(ParseEncodingName("latin1"), std::nullopt);
    for (auto e : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE})
        EXPECT_EQ(ParseEncodingName(EncodingName(e)), e);
}

} // namespace
} // namespace lumaret::text
