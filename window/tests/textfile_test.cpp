// SPDX-License-Identifier: GPL-3.0-or-later
// Files' bytes to the window's text and back: encodings, marks, line breaks, bad input, names.
#include "window/files/TextFile.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lumaret::window {
namespace {

using namespace std::string_view_literals;

using namespace Qt::StringLiterals;
using engine::ScriptKind;
using text::TextEncoding;

// Passes the size along, so zero bytes inside UTF-16 text are kept rather than ending the array
// early.
QByteArray Bytes(std::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The middle value says whether the file starts with a byte order mark.
constexpr TextFormat kUtf8Lf{TextEncoding::Utf8, false, LineBreak::Lf};

// A file's bytes with the text and the format that reading them must give. The view points into a
// string literal, which lives as long as the program.
struct ReadCase {
    const char *name;
    std::string_view bytes;
    QString text;
    TextFormat format;
};

void PrintTo(const ReadCase &c, std::ostream *os) {
    *os << c.name;
}

// An input with neither mark nor break gives UTF-8 with LF. Breaks stay in the text as they were
// read, and the mark is left out of it. In UTF-16LE the bytes 30 2D are U+2D30, ⴰ; in UTF-16BE,
// D83D DE00 is the pair for U+1F600. The sv suffix keeps literals with zero bytes whole, which a
// plain literal would lose after the first zero.
const ReadCase kReadCases[] = {
    {"Empty", "", u""_s, kUtf8Lf},
    {"Utf8Lf", "azul\nfellawen\n", u"azul\nfellawen\n"_s, kUtf8Lf},
    {"Utf8CrLfNoFinalBreak", "a\r\nb", u"a\r\nb"_s, {TextEncoding::Utf8, false, LineBreak::CrLf}},
    {"Utf8LoneCr", "a\rb\r", u"a\rb\r"_s, {TextEncoding::Utf8, false, LineBreak::Cr}},
    {"Utf8WithMark",
     "\xEF\xBB\xBF\xE2\xB4\xB0\n",
     u"ⴰ\n"_s,
     {TextEncoding::Utf8, true, LineBreak::Lf}},
    {"Utf16Le",
     "\xFF\xFE\x30\x2D\r\0\n\0"sv,
     u"ⴰ\r\n"_s,
     {TextEncoding::Utf16LE, true, LineBreak::CrLf}},
    {"Utf16BeSurrogatePair",
     "\xFE\xFF\xD8\x3D\xDE\x00\0\n"sv,
     u"😀\n"_s,
     {TextEncoding::Utf16BE, true, LineBreak::Lf}},
    // The first break decides the style that saving writes.
    {"MixedBreaksTakeTheFirst",
     "a\r\nb\nc",
     u"a\r\nb\nc"_s,
     {TextEncoding::Utf8, false, LineBreak::CrLf}},
};

class ReadFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFile, GivesTextWithItsBreaksAndTheFormat) {
    // With false, bad input is refused instead of being replaced, so these cases also show that
    // good input is not taken for bad.
    const auto result = DecodeTextFile(Bytes(GetParam().bytes), false);
    // ASSERT, because std::get below throws when the variant holds the failure instead.
    ASSERT_TRUE(std::holds_alternative<DecodedText>(result));
    EXPECT_EQ(std::get<DecodedText>(result).text, GetParam().text);
    EXPECT_EQ(std::get<DecodedText>(result).format, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(TextFile, ReadFile, ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct WriteCase {
    const char *name;
    TextFormat format;
    std::string_view bytes; ///< of the memo text "ⴰ\r\nb\r\n"
};

void PrintTo(const WriteCase &c, std::ostream *os) {
    *os << c.name;
}

// One text with two breaks is written in each style, so the tables differ only in encoding, mark
// and break.
const WriteCase kWriteCases[] = {
    {"Utf8Lf", kUtf8Lf, "\xE2\xB4\xB0\nb\n"},
    {"Utf8CrLf", {TextEncoding::Utf8, false, LineBreak::CrLf}, "\xE2\xB4\xB0\r\nb\r\n"},
    {"Utf8Cr", {TextEncoding::Utf8, false, LineBreak::Cr}, "\xE2\xB4\xB0\rb\r"},
    {"Utf8WithMark", {TextEncoding::Utf8, true, LineBreak::Lf}, "\xEF\xBB\xBF\xE2\xB4\xB0\nb\n"},
    {"Utf16LeCrLf",
     {TextEncoding::Utf16LE, true, LineBreak::CrLf},
     "\xFF\xFE\x30\x2D\r\0\n\0b\0\r\0\n\0"sv},
    // UTF-16 is never written without its mark, which is what tells it from UTF-8.
    {"Utf16BeGetsItsMark",
     {TextEncoding::Utf16BE, false, LineBreak::Lf},
     "\xFE\xFF\x2D\x30\0\n\0b\0\n"sv},
};

class WriteFile : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteFile, UsesTheFormatAndReadsBack) {
    // The memo's text has \r\n here whatever the format; writing turns each pair into the format's
    // own break, so for LF the \r must go.
    const QByteArray bytes = EncodeTextFile(u"ⴰ\r\nb\r\n"_s, GetParam().format);
    EXPECT_EQ(bytes, Bytes(GetParam().bytes));
    const auto back = DecodeTextFile(bytes, false);
    ASSERT_TRUE(std::holds_alternative<DecodedText>(back));
    // The encoding and the break are compared but not the mark: the UTF-16BE case asks for none
    // and reads back with one.
    EXPECT_EQ(std::get<DecodedText>(back).format.encoding, GetParam().format.encoding);
    EXPECT_EQ(std::get<DecodedText>(back).format.lineBreak, GetParam().format.lineBreak);
}

INSTANTIATE_TEST_SUITE_P(TextFile, WriteFile, ::testing::ValuesIn(kWriteCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Half of a surrogate pair has no UTF-8 form, so U+FFFD, the bytes EF BF BD, stands in for it.
TEST(TextFile, UnpairedSurrogateIsWrittenAsReplacement) {
    EXPECT_EQ(EncodeTextFile(QString(QChar(0xD800)), kUtf8Lf), Bytes("\xEF\xBF\xBD"));
}

// Bytes that are refused in strict reading and repaired in the other. Line and column count from 1
// and name the first bad place.
struct BadCase {
    const char *name;
    std::string_view bytes;
    qsizetype line;
    qsizetype column;
    QString what;
    QString lossyText;
};

void PrintTo(const BadCase &c, std::ostream *os) {
    *os << c.name;
}

const BadCase kBadCases[] = {
    {"Utf8BadByte",
     "ab\nc\xFF"
     "d\n",
     2, 2, u"invalid UTF-8 byte 0xFF"_s, u"ab\nc\uFFFDd\n"_s},
    // Columns count code points, so a letter of two code units is one column.
    {"ColumnsCountCodePoints", "\xF0\x9F\x98\x80\xC3(", 1, 2, u"invalid UTF-8 byte 0xC3"_s,
     u"😀\uFFFD("_s},
    {"Utf8Overlong", "\r\n\xC0\xAF", 2, 1, u"invalid UTF-8 byte 0xC0"_s, u"\r\n\uFFFD\uFFFD"_s},
    {"Utf16UnpairedSurrogate",
     "\xFF\xFE"
     "a\0\n\0\x00\xD8"sv,
     2, 1, u"unpaired UTF-16 surrogate 0xD800"_s, u"a\n\uFFFD"_s},
    {"Utf16OddLastByte", "\xFE\xFF\0a\0"sv, 1, 2,
     u"incomplete UTF-16 code unit at the end of the file"_s, u"a\uFFFD"_s},
};

class BadFile : public ::testing::TestWithParam<BadCase> {};

// The same bytes are read twice. The flag alone decides between a failure that names the place and
// a text with U+FFFD where the bad input stood.
TEST_P(BadFile, IsRefusedAtItsPlaceOrReadWithReplacements) {
    const auto strict = DecodeTextFile(Bytes(GetParam().bytes), false);
    ASSERT_TRUE(std::holds_alternative<DecodeFailure>(strict));
    const auto &failure = std::get<DecodeFailure>(strict);
    EXPECT_EQ(failure.line, GetParam().line);
    EXPECT_EQ(failure.column, GetParam().column);
    EXPECT_EQ(failure.what, GetParam().what);

    // With true the rest of the text must survive: in "ab\nc\xFFd\n" the d after the bad byte is
    // still there.
    const auto lossy = DecodeTextFile(Bytes(GetParam().bytes), true);
    ASSERT_TRUE(std::holds_alternative<DecodedText>(lossy));
    EXPECT_EQ(std::get<DecodedText>(lossy).text, GetParam().lossyText);
}

INSTANTIATE_TEST_SUITE_P(TextFile, BadFile, ::testing::ValuesIn(kBadCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct NameCase {
    const char *name;
    QString file;
    ScriptKind target;
    QString converted;
};

void PrintTo(const NameCase &c, std::ostream *os) {
    *os << c.name;
}

// The dot in the folder my.notes must not count as the start of an extension. In a.b.txt only the
// last part is the extension, and b stays because it names no script. In story.latin.txt the
// script is replaced, while in latin.txt the word is the file's whole name and is kept.
const NameCase kNameCases[] = {
    {"ScriptBeforeExtension", u"story.txt"_s, ScriptKind::skTifinagh, u"story.tifinagh.txt"_s},
    {"InAFolder", u"/home/u/my.notes/a.b.txt"_s, ScriptKind::skArabic,
     u"/home/u/my.notes/a.b.arabic.txt"_s},
    {"NoExtension", u"/home/u/my.notes/story"_s, ScriptKind::skLatin,
     u"/home/u/my.notes/story.latin"_s},
    {"LeadingDotIsNoExtension", u"/tmp/.story"_s, ScriptKind::skLatin, u"/tmp/.story.latin"_s},
    {"ScriptReplaced", u"story.latin.txt"_s, ScriptKind::skTifinagh, u"story.tifinagh.txt"_s},
    {"LoneScriptNameKept", u"latin.txt"_s, ScriptKind::skKavro, u"latin.kavro.txt"_s},
};

class ConvertedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ConvertedName, AddsTheTargetScript) {
    EXPECT_EQ(ConvertedFileName(GetParam().file, GetParam().target), GetParam().converted);
}

INSTANTIATE_TEST_SUITE_P(TextFile, ConvertedName, ::testing::ValuesIn(kNameCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::window
