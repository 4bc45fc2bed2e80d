// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming layer with a stand-in line transform, so that line splitting, encodings,
// block boundaries, thread order and error positions are checked apart from the engine.
#include "cli/outputfile.h"
#include "cli/streamconvert.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lumaret::cliio {
namespace {

using testing::IcuUtf8;
using testing::ReadFile;
using testing::TempDir;
using testing::Utf16Bytes;
using testing::WriteFile;
using Bytes = std::string;

// Changes the length and the letters, so that a line converted twice, dropped, split or put
// out of order shows in the output.
std::u16string Bracket(std::u16string_view line) {
    std::u16string out = u"[";
    for (char16_t c : line)
        out += c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    out += u"]";
    return out;
}


Bytes EncodeAs(TextEncoding encoding, std::u16string_view text, bool mark) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return (mark ? "\xEF\xBB\xBF" : "") + IcuUtf8(text);
    case TextEncoding::Utf16LE:
        return (mark ? "\xFF\xFE" : "") + Utf16Bytes(text, false);
    case TextEncoding::Utf16BE:
        return (mark ? "\xFE\xFF" : "") + Utf16Bytes(text, true);
    }
    return {};
}

struct Outcome {
    Bytes output;
    std::optional<RunError> error;
};

Outcome Convert(const TempDir &dir, const std::vector<std::string> &inputs, StreamOptions options) {
    if (!options.transform)
        options.transform = Bracket;
    const std::string outPath = dir.File("out");
    const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Outcome outcome;
    try {
        ConvertStreams(inputs, fd, "out", options);
    } catch (const RunError &e) {
        outcome.error = e;
    }
    close(fd);
    outcome.output = ReadFile(outPath);
    return outcome;
}

struct Sample {
    std::u16string input, expected;
};

// Lines of every kind of character the converter meets, with LF and CR LF breaks, empty
// lines, a CR inside a line, and one line longer than the middle block size.
Sample MakeSample(bool finalBreak) {
    std::mt19937 random(4242);
    const std::u16string pool[] = {u"a", u"z", u" ",          u"ɣ",  u"ḍ",  u"ⵜ", u"ⴰ",
                                   u"ا", u"ش", u"\U0001F600", u"\r", u"\t", u".", u"\uFEFF"};
    Sample s;
    for (int line = 0; line < 300; ++line) {
        std::u16string text;
        const int length = line == 150 ? 6000 : static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            text += pool[random() % std::size(pool)];
        while (!text.empty() && text.back() == u'\r')
            text.pop_back(); // a CR there would belong to the break
        const bool last = line == 299;
        const std::u16string lineBreak = last && !finalBreak ? u"" : random() % 2 ? u"\n" : u"\r\n";
        if (last && !finalBreak)
            text += u"\r"; // a lone CR at the very end is text, not a break
        s.input += text + lineBreak;
        s.expected += Bracket(text) + lineBreak;
    }
    return s;
}

struct RoundTripCase {
    TextEncoding in;
    bool inMark;
    std::optional<TextEncoding> out;
};

/// Writes bytes into a named pipe in uneven pieces from a thread of its own, as a slow
/// producer would; the input is then read as a stream, not in blocks.
class PipeFeeder {
  public:
    PipeFeeder(const std::string &path, Bytes bytes) {
        if (mkfifo(path.c_str(), 0600) != 0)
            throw std::runtime_error("cannot create " + path);
        thread_ = std::thread([path, bytes = std::move(bytes)] {
            const int fd = open(path.c_str(), O_WRONLY);
            std::size_t done = 0, piece = 1;
            while (fd >= 0 && done < bytes.size()) {
                const std::size_t n = std::min(piece, bytes.size() - done);
                if (write(fd, bytes.data() + done, n) <= 0)
                    break;
                done += n;
                piece = piece * 7 % 5003 + 1;
            }
            close(fd);
        });
    }
    ~PipeFeeder() { thread_.join(); }
    PipeFeeder(const PipeFeeder &) = delete;
    PipeFeeder &operator=(const PipeFeeder &) = delete;

  private:
    std::thread thread_;
};

class StreamRoundTrip
    : public ::testing::TestWithParam<std::tuple<RoundTripCase, unsigned, std::size_t, bool>> {};

TEST_P(StreamRoundTrip, EveryLineConvertedInOrderWithItsBreak) {
    const auto &[c, jobs, readSize, finalBreak] = GetParam();
    TempDir dir;
    const Sample sample = MakeSample(finalBreak);
    const Bytes input = EncodeAs(c.in, sample.input, c.inMark);
    WriteFile(dir.File("in"), input);
    StreamOptions options;
    options.jobs = jobs;
    options.readSize = readSize;
    options.outputEncoding = c.out;
    const TextEncoding outEncoding = c.out.value_or(c.in);
    const bool outMark = c.inMark || outEncoding != TextEncoding::Utf8;
    const Bytes expected = EncodeAs(outEncoding, sample.expected, outMark);
    {
        PipeFeeder feeder(dir.File("pipe"), input);
        const Outcome piped = Convert(dir, {dir.File("pipe")}, options);
        ASSERT_FALSE(piped.error) << piped.error->what();
        EXPECT_BYTES_EQ(piped.output, expected) << "through a pipe";
    }
    const Outcome outcome = Convert(dir, {dir.File("in")}, options);
    ASSERT_FALSE(outcome.error) << outcome.error->what();
    EXPECT_BYTES_EQ(outcome.output, expected) << "from a file";
}

const RoundTripCase kRoundTrips[] = {
    {TextEncoding::Utf8, false, std::nullopt},
    {TextEncoding::Utf8, true, std::nullopt},
    {TextEncoding::Utf16LE, true, std::nullopt},
    {TextEncoding::Utf16BE, true, std::nullopt},
    {TextEncoding::Utf16BE, true, TextEncoding::Utf8},
    {TextEncoding::Utf8, false, TextEncoding::Utf16LE},
};

std::string RoundTripName(
    const ::testing::TestParamInfo<std::tuple<RoundTripCase, unsigned, std::size_t, bool>> &info) {
    const auto &[c, jobs, readSize, finalBreak] = info.param;
    std::string name = std::string(EncodingName(c.in)) + (c.inMark ? "Mark" : "") + "To" +
                       (c.out ? std::string(EncodingName(*c.out)) : "Same") + "Jobs" +
                       std::to_string(jobs) + "Read" + std::to_string(readSize) +
                       (finalBreak ? "" : "NoFinalBreak");
    std::erase(name, '-');
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    CliStream, StreamRoundTrip,
    ::testing::Combine(::testing::ValuesIn(kRoundTrips), ::testing::Values(0u, 1u, 4u),
                       ::testing::Values(std::size_t{1}, std::size_t{4099}, std::size_t{131072}),
                       ::testing::Bool()),
    RoundTripName);

struct BadInputCase {
    const char *name;
    Bytes input;
    const char *where; // what follows "NAME:" in the message
    Bytes written;     // the output up to the bad line
};

const BadInputCase kBadInputs[] = {
    {"SecondLine", "ab\nc\xFF\n", "2:2: invalid UTF-8 byte 0xFF", "[AB]\n"},
    {"TruncatedBeforeBreak", "ok\r\n\xE2\xB5\x9C\xE2\xB5\r\n", "2:2: invalid UTF-8 byte 0xE2",
     "[OK]\r\n"},
    {"FirstByte", "\x80", "1:1: invalid UTF-8 byte 0x80", ""},
    {"ColumnCountsCharacters", "\xF0\x9F\x98\x80x\xC0\xAF", "1:3: invalid UTF-8 byte 0xC0", ""},
    {"AfterMark", "\xEF\xBB\xBF\n\xED\xA0\x80", "2:1: invalid UTF-8 byte 0xED", "\xEF\xBB\xBF[]\n"},
    {"LastLineWithoutBreak", "a\nb\nc\xF8", "3:2: invalid UTF-8 byte 0xF8", "[A]\n[B]\n"},
    {"UnpairedSurrogate",
     "\xFF\xFE" + Utf16Bytes(u"a\n\xD800"
                             u"b",
                             false),
     "2:1: unpaired UTF-16 surrogate 0xD800", "\xFF\xFE" + Utf16Bytes(u"[A]\n", false)},
    {"OddUtf16Length", "\xFE\xFF" + Utf16Bytes(u"a\nbc", true) + "d",
     "2:3: incomplete UTF-16 code unit at the end of the input",
     "\xFE\xFF" + Utf16Bytes(u"[A]\n", true)},
    // Found by fuzzing: a lone last byte after a final LF belonged to no line and was dropped.
    {"OddByteAfterFinalBreakLittleEndian", "\xFF\xFE" + Utf16Bytes(u"a\n", false) + "z",
     "2:1: incomplete UTF-16 code unit at the end of the input",
     "\xFF\xFE" + Utf16Bytes(u"[A]\n", false)},
    {"OddByteAfterFinalBreakBigEndian", "\xFE\xFF" + Utf16Bytes(u"a\n", true) + std::string(1, '\0'),
     "2:1: incomplete UTF-16 code unit at the end of the input",
     "\xFE\xFF" + Utf16Bytes(u"[A]\n", true)},
};

class StreamBadInput
    : public ::testing::TestWithParam<std::tuple<BadInputCase, unsigned, std::size_t>> {};

TEST_P(StreamBadInput, StopsWithPositionAfterWritingTheLinesBefore) {
    const auto &[c, jobs, readSize] = GetParam();
    TempDir dir;
    WriteFile(dir.File("in"), c.input);
    StreamOptions options;
    options.jobs = jobs;
    options.readSize = readSize;
    const Outcome outcome = Convert(dir, {dir.File("in")}, options);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->ExitCode(), exitcode::kDataError);
    EXPECT_EQ(outcome.error->what(), dir.File("in") + ":" + c.where);
    EXPECT_BYTES_EQ(outcome.output, c.written);
}

INSTANTIATE_TEST_SUITE_P(CliStream, StreamBadInput,
                         ::testing::Combine(::testing::ValuesIn(kBadInputs),
                                            ::testing::Values(0u, 1u, 4u),
                                            ::testing::Values(std::size_t{1}, std::size_t{5},
                                                              std::size_t{65536})),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "Jobs" +
                                    std::to_string(std::get<1>(info.param)) + "Read" +
                                    std::to_string(std::get<2>(info.param));
                         });

TEST(CliStream, LossyReplacesBadInputAndGoesOn) {
    TempDir dir;
    WriteFile(dir.File("in"), "a\xFF"
                              "b\n\xE2\xB5"
                              "c");
    StreamOptions options;
    options.lossy = true;
    const Outcome outcome = Convert(dir, {dir.File("in")}, options);
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.output, IcuUtf8(u"[A\uFFFDB]\n[\uFFFDC]"));
}

TEST(CliStream, LossyReplacesAnOddLastByte) {
    TempDir dir;
    WriteFile(dir.File("in"), "\xFF\xFE" + Utf16Bytes(u"a\n", false) + "z");
    StreamOptions options;
    options.lossy = true;
    for (std::size_t readSize : {std::size_t{3}, std::size_t{65536}}) {
        options.readSize = readSize;
        const Outcome outcome = Convert(dir, {dir.File("in")}, options);
        ASSERT_FALSE(outcome.error);
        EXPECT_BYTES_EQ(outcome.output, "\xFF\xFE" + Utf16Bytes(u"[A]\n[\uFFFD]", false)) << readSize;
    }
}

TEST(CliStream, LineNumbersStartAgainInEachInput) {
    TempDir dir;
    WriteFile(dir.File("first"), "one\ntwo\nthree\n");
    WriteFile(dir.File("second"), "four\n\xFF");
    for (unsigned jobs : {0u, 3u}) {
        StreamOptions options;
        options.jobs = jobs;
        const Outcome outcome = Convert(dir, {dir.File("first"), dir.File("second")}, options);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->what(), dir.File("second") + ":2:1: invalid UTF-8 byte 0xFF");
        EXPECT_EQ(outcome.output, "[ONE]\n[TWO]\n[THREE]\n[FOUR]\n");
    }
}

struct ConcatenationCase {
    const char *name;
    std::vector<Bytes> inputs;
    std::optional<TextEncoding> out;
    Bytes expected;
};

const ConcatenationCase kConcatenations[] = {
    {"OneMarkForTheWholeOutput",
     {"\xEF\xBB\xBFx\n", "\xEF\xBB\xBFy"},
     std::nullopt,
     "\xEF\xBB\xBF[X]\n[Y]"},
    {"FirstInputChoosesEncoding",
     {"\xFF\xFE" + Utf16Bytes(u"x\n", false), "y\n"},
     std::nullopt,
     "\xFF\xFE" + Utf16Bytes(u"[X]\n[Y]\n", false)},
    {"NoBreakAddedBetweenInputs", {"x", "y\n"}, std::nullopt, "[X][Y]\n"},
    {"EmptyInput", {""}, std::nullopt, ""},
    {"EmptyInputToUtf16", {""}, TextEncoding::Utf16LE, "\xFF\xFE"},
    {"OnlyAMark", {"\xEF\xBB\xBF"}, std::nullopt, "\xEF\xBB\xBF"},
    {"MarkKeptInNewEncoding",
     {"\xFE\xFF" + Utf16Bytes(u"ⵜ", true)},
     TextEncoding::Utf8,
     "\xEF\xBB\xBF[ⵜ]"},
    {"EmptyLines", {"\n\r\n\n"}, std::nullopt, "[]\n[]\r\n[]\n"},
};

class StreamConcatenation : public ::testing::TestWithParam<ConcatenationCase> {};

TEST_P(StreamConcatenation, InputsFollowEachOtherInOneEncoding) {
    TempDir dir;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < GetParam().inputs.size(); ++i) {
        paths.push_back(dir.File("in" + std::to_string(i)));
        WriteFile(paths.back(), GetParam().inputs[i]);
    }
    StreamOptions options;
    options.outputEncoding = GetParam().out;
    const Outcome outcome = Convert(dir, paths, options);
    ASSERT_FALSE(outcome.error) << outcome.error->what();
    EXPECT_BYTES_EQ(outcome.output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CliStream, StreamConcatenation, ::testing::ValuesIn(kConcatenations),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliStream, UnopenableInputsAreNamed) {
    TempDir dir;
    const Outcome missing = Convert(dir, {dir.File("missing")}, {});
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->ExitCode(), exitcode::kNoInput);
    EXPECT_EQ(missing.error->what(),
              dir.File("missing") + ": cannot open: No such file or directory");

    const Outcome folder = Convert(dir, {dir.Path().string()}, {});
    ASSERT_TRUE(folder.error);
    EXPECT_EQ(folder.error->ExitCode(), exitcode::kNoInput);
    EXPECT_EQ(folder.error->what(), dir.Path().string() + ": is a directory");
}

TEST(CliStream, FullDiskIsAWriteError) {
    TempDir dir;
    WriteFile(dir.File("in"), "text\n");
    const int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    for (unsigned jobs : {0u, 2u}) {
        StreamOptions options;
        options.transform = Bracket;
        options.jobs = jobs;
        try {
            ConvertStreams({dir.File("in")}, fd, "/dev/full", options);
            ADD_FAILURE() << "no error";
        } catch (const RunError &e) {
            EXPECT_EQ(e.ExitCode(), exitcode::kIoError);
            EXPECT_STREQ(e.what(), "/dev/full: write failed: No space left on device");
        }
    }
    close(fd);
}

} // namespace
} // namespace lumaret::cliio
