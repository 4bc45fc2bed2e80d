// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests: run the built lumaret-convert on small files and compare bytes.
#include "engine/convert.h"
#include "engine/losses.h"
#include "runprogram.h"
#include "tests/support/ProjectVersion.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the built converter as a child process and judges it by its exit status, its two output
// streams and the files it leaves. Start spawns it on given descriptors and Wait collects its end;
// RunProgram joins them for runs that need no company, while the tests of pipes, signals, memory
// and terminals call Start themselves and act on the running child. Expected text comes from
// literals or from the engine called in this process, as in ExpectedConversion. Tests that need
// files use a TempDir of their own, and some skip where the machine, the user or a sanitizer build
// cannot give the conditions.
extern char **environ;

namespace lumaret::cliio {
namespace {

using lumaret::engine::ScriptKind;
using testing::IcuUtf16;
using testing::IcuUtf8;
using testing::ReadFile;
using testing::TempDir;
using testing::Utf16Bytes;
using testing::WriteFile;
using Bytes = std::string;

using testing::Entries;
using testing::Finished;
using testing::kProgram;
using testing::RunProgram;
using testing::Start;
using testing::Wait;

/// What the program must write: each line through the engine's pass (which keeps a lone CR
/// inside it), each break as it came.
Bytes ExpectedConversion(const Bytes &input, ScriptKind from, ScriptKind to) {
    // Works on UTF-16, as the engine does, and splits at LF by itself rather than through the
    // converter's code. For "ⴰ\r\nⴱ" the first round finds lf = 2 and end = 1, converts one unit
    // and copies two units of break; the second starts at 3, finds no LF, converts "ⴱ" and adds no
    // break.
    const std::u16string text = IcuUtf16(input);
    std::u16string result;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find(u'\n', start);
        const bool last = lf == std::u16string::npos;
        if (last)
            lf = text.size();
        std::size_t end = lf;
        // A CR joins the break only when an LF follows, so one at the very end of the text stays
        // part of the line. The test end > start keeps an empty line from looking at the unit
        // before it.
        if (!last && end > start && text[end - 1] == u'\r')
            --end;
        // After a final LF, or in an empty text, nothing is left: without this stop an empty last
        // line would still go to the engine.
        if (last && start == text.size())
            break;
        result += engine::ConvertWholeText(std::u16string_view(text).substr(start, end - start),
                                           from, to);
        // On the last line end equals text.size(), a position substr accepts, and the length 0
        // adds nothing.
        result += text.substr(end, last ? 0 : lf + 1 - end);
        start = lf + 1;
    }
    return IcuUtf8(result);
}

// name and letter are two spellings that the options accept for one script; kind is the same
// script for the engine.
struct Script {
    const char *name;
    const char *letter;
    ScriptKind kind;
};

constexpr Script kScripts[] = {{"arabic", "a", ScriptKind::skArabic},
                               {"latin", "l", ScriptKind::skLatin},
                               {"tifinagh", "t", ScriptKind::skTifinagh},
                               {"kavro", "k", ScriptKind::skKavro}};

// The project's sample text in every script, with both kinds of break, an empty line and a
// last line without a break.
Bytes MixedSample() {
    // The line count runs on across the samples, so each third line of the whole gets CR LF. Only
    // what ends in LF is copied from a sample; the LF added after each one makes the empty line.
    Bytes text;
    int line = 0;
    for (const char *name : {"latin", "tifinagh", "arabic"}) {
        const Bytes sample = ReadFile(std::string(LUMARET_SAMPLES_DIR) + "/" + name + ".txt");
        std::size_t start = 0, lf;
        while ((lf = sample.find('\n', start)) != Bytes::npos) {
            text += sample.substr(start, lf - start) + (++line % 3 == 0 ? "\r\n" : "\n");
            start = lf + 1;
        }
        text += "\n";
    }
    return text + "Azul ⴰⵣⵓⵍ أزول";
}

void PrintTo(const Script &script, std::ostream *os) {
    *os << script.name;
}

class CliEveryPair : public ::testing::TestWithParam<std::tuple<Script, Script>> {};

TEST_P(CliEveryPair, EachLineGoesThroughConvertLine) {
    const auto &[from, to] = GetParam();
    TempDir dir;
    const Bytes input = MixedSample();
    WriteFile(dir.File("in.txt"), input);
    // One script is given by its name and the other by its letter, so both spellings are used with
    // the long options.
    const Finished f =
        RunProgram(dir, {"--from", from.name, "--to", to.letter, dir.File("in.txt")});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_BYTES_EQ(f.out, ExpectedConversion(input, from.kind, to.kind));
    EXPECT_EQ(f.err, "");
}

// Combine pairs each of the four scripts with each, itself included: 16 tests, with names such as
// arabicTolatin.
INSTANTIATE_TEST_SUITE_P(Cli, CliEveryPair,
                         ::testing::Combine(::testing::ValuesIn(kScripts),
                                            ::testing::ValuesIn(kScripts)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "To" +
                                    std::get<1>(info.param).name;
                         });

/// The sample text as one line of `megabytes` MiB, its breaks made spaces but for one lone CR,
/// and a short line after it.
Bytes LongSampleLine(std::size_t megabytes) {
    // The repeated text stands on both sides of the lone CR, so the long line is a little over
    // twice `megabytes`: LongSampleLine(20) gives one of more than 40 MiB. The CR falls near its
    // middle, where the parts on either side have to be joined around it.
    Bytes words = MixedSample();
    std::replace(words.begin(), words.end(), '\n', ' ');
    std::replace(words.begin(), words.end(), '\r', ' ');
    Bytes line;
    // The last append starts at least one byte short of the goal and adds words.size() + 1 bytes,
    // so this room is enough without a further allocation.
    line.reserve((megabytes << 20) + words.size());
    while (line.size() < (megabytes << 20))
        line += words + " ";
    return line + "\rAzul " + line + "\nazul\n";
}

// A line far longer than a block and a piece, which every pair but the letter-for-letter ones
// takes a part at a time, cut where its rules do not reach across.
TEST_P(CliEveryPair, ALongLineGivesWhatItGivesWhole) {
    const auto &[from, to] = GetParam();
    TempDir dir;
    const Bytes input = LongSampleLine(2);
    WriteFile(dir.File("in.txt"), input);
    const Bytes expected = ExpectedConversion(input, from.kind, to.kind);
    // The first run goes from a named file to a named file on four threads, the second from
    // standard input to standard output with the default number. Both must give the bytes of the
    // line converted whole.
    Finished f = RunProgram(dir, {"-f", from.letter, "-t", to.letter, "-j", "4", "--no-sync", "-o",
                                  dir.File("out.txt"), dir.File("in.txt")});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_BYTES_EQ(ReadFile(dir.File("out.txt")), expected);
    f = RunProgram(dir, {"-f", from.letter, "-t", to.letter}, input);
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_BYTES_EQ(f.out, expected);
}

// The options follow "-f t -t l" on the command line, and the same input is then given in several
// ways, so expected must not depend on how the bytes arrive.
struct BytesCase {
    const char *name;
    std::vector<std::string> options;
    Bytes input;
    Bytes expected;
};

// Tifinagh to Latin is letter for letter, so whole files can be written out here.
const BytesCase kByteCases[] = {
    {"LineFeeds", {}, "ⵜⴰⵎⴰⵣⵉⵖⵜ\nⴰⵎⴰⵣⵉⵖ ⵏ ⵍⵎⵖⵔⵉⴱ\n", "tamaziɣt\namaziɣ n lmɣrib\n"},
    {"CarriageReturnLineFeeds", {}, "ⵜⴰⵎⴰⵣⵉⵖⵜ\r\nⴰⵎⴰⵣⵉⵖ\r\n", "tamaziɣt\r\namaziɣ\r\n"},
    {"MixedBreaks", {}, "ⴰ\r\nⴱ\nⴷ\r\n", "a\r\nb\nd\r\n"},
    {"LastLineWithoutBreak", {}, "ⵜⴰⵎⴰⵣⵉⵖⵜ\r\nⴰⵣⵓⵍ", "tamaziɣt\r\nazul"},
    {"LoneCarriageReturnIsText", {}, "ⴰ\rⴱ\rⴷ\r", "a\rb\rd\r"},
    {"EmptyFile", {}, "", ""},
    {"OnlyBreaks", {}, "\n\r\n\n", "\n\r\n\n"},
    {"Utf8MarkKept", {}, "\xEF\xBB\xBFⵜ\n", "\xEF\xBB\xBFt\n"},
    {"Utf16LittleEndian",
     {},
     "\xFF\xFE" + Utf16Bytes(u"ⵜⴰ\r\nⵣ", false),
     "\xFF\xFE" + Utf16Bytes(u"ta\r\nz", false)},
    {"Utf16BigEndian",
     {},
     "\xFE\xFF" + Utf16Bytes(u"ⵜⴰ\nⵣ\n", true),
     "\xFE\xFF" + Utf16Bytes(u"ta\nz\n", true)},
    {"ToUtf16BigEndian",
     {"--output-encoding", "utf-16be"},
     "ⵜ\n",
     "\xFE\xFF" + Utf16Bytes(u"t\n", true)},
    {"Utf16ToUtf8KeepsTheMark",
     {"--output-encoding", "utf-8"},
     "\xFF\xFE" + Utf16Bytes(u"ⵜ\n", false),
     "\xEF\xBB\xBFt\n"},
    {"OtherScriptsPassThrough", {}, "x ⵞ ش \U0001F600\n", "x ⵞ ش \U0001F600\n"},
};

void PrintTo(const BytesCase &c, std::ostream *os) {
    *os << c.name;
}

class CliBytes : public ::testing::TestWithParam<BytesCase> {};

// Runs a case four ways: from a named file, from standard input, from a named pipe, and into a
// file with -o. Each command line is a copy of the common one, so that two runs differ only in
// where the bytes come from or go.
TEST_P(CliBytes, TifinaghToLatinFileAndPipe) {
    const BytesCase &c = GetParam();
    TempDir dir;
    WriteFile(dir.File("in.txt"), c.input);
    std::vector<std::string> args{"-f", "t", "-t", "l"};
    args.insert(args.end(), c.options.begin(), c.options.end());

    auto fromFile = args;
    fromFile.push_back(dir.File("in.txt"));
    Finished f = RunProgram(dir, fromFile);
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_BYTES_EQ(f.out, c.expected);

    f = RunProgram(dir, args, c.input); // standard input
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_BYTES_EQ(f.out, c.expected);

    // A pipe is read as a stream, a regular file in blocks.
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // Opening a FIFO for writing waits until a reader opens it, so this has to happen beside the
    // run and not before it. The inputs are small, and closing the descriptor is what gives the
    // program its end of input.
    std::thread feeder([&] {
        const int fd = open(dir.File("pipe").c_str(), O_WRONLY | O_CLOEXEC);
        EXPECT_EQ(write(fd, c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
        close(fd);
    });
    auto fromPipe = args;
    fromPipe.push_back(dir.File("pipe"));
    f = RunProgram(dir, fromPipe);
    // The thread is joined before the checks: an ASSERT that returned with the thread still
    // joinable would end the whole test program.
    feeder.join();
    std::filesystem::remove(dir.File("pipe"));
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_BYTES_EQ(f.out, c.expected);

    auto toFile = fromFile;
    toFile.insert(toFile.end(), {"-o", dir.File("out.txt")});
    f = RunProgram(dir, toFile);
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out, "");
    EXPECT_BYTES_EQ(ReadFile(dir.File("out.txt")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cli, CliBytes, ::testing::ValuesIn(kByteCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A lone CR is text, not a line break, but no converter may drop it: the Arabic converters
// would take it for a word break.
TEST(CliBreaks, LoneCarriageReturnSurvivesEveryConverter) {
    TempDir dir;
    Finished f = RunProgram(dir, {"-f", "a", "-t", "t"}, "اب\rتب\n");
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out, "ⴰⴱ\rⵜⴱ\n");
    // The first CR is text and must stay between the two letters; the second stands before the LF
    // and belongs to the break. Both have to come out where they went in.
    f = RunProgram(dir, {"-f", "t", "-t", "a"}, "ⵜ\rⵜ ⵜ\r\n");
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out, "ت\rت ت\r\n");
}

TEST(CliErrors, InvalidUtf8StopsWithPlaceAndStatus65) {
    TempDir dir;
    // The bad byte follows one letter of three bytes, and the place expected is 2:2: columns count
    // characters, not bytes.
    const Bytes bad = "ⵜ\nⴰ\xFFⴱ\nⴷ\n";
    WriteFile(dir.File("bad.txt"), bad);
    Finished f = RunProgram(dir, {"-f", "t", "-t", "l", dir.File("bad.txt")});
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(f.err, dir.File("bad.txt") + ":2:2: invalid UTF-8 byte 0xFF\n");
    // Of the bad line nothing comes out, not even the letter before the bad byte.
    EXPECT_EQ(f.out, "t\n");

    f = RunProgram(dir, {"-f", "t", "-t", "l"}, bad);
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(f.err, "<stdin>:2:2: invalid UTF-8 byte 0xFF\n");

    // With --lossy the same input succeeds without a message, and the one bad byte becomes one
    // U+FFFD.
    f = RunProgram(dir, {"-f", "t", "-t", "l", "--lossy", dir.File("bad.txt")});
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out, "t\na\uFFFDb\nd\n");

    // A low surrogate with no high one before it is UTF-16's counterpart of a bad byte. The
    // byte-order mark makes the program read UTF-16 and does not count as a column.
    f = RunProgram(dir, {"-f", "t", "-t", "l"}, "\xFF\xFE" + Utf16Bytes(u"ⵜ\xDC00\n", false));
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(f.err, "<stdin>:1:2: unpaired UTF-16 surrogate 0xDC00\n");
}

// A bad byte far into a line longer than a block is placed by the characters before it, whether
// the line is converted on UTF-8 itself (Tifinagh to Latin, and in parts Latin to Tifinagh), in
// pieces through UTF-16 (Latin to Latin) or in parts cut where the pair's rules allow (Tifinagh to
// Arabic, Arabic to Latin), and whether it is read in blocks or from a pipe.
TEST(CliErrors, BadByteFarIntoALongLineIsPlacedByItsCharacters) {
    TempDir dir;
    Bytes line;
    for (int k = 0; k < 100000; ++k)
        line += "ⴰⵣⵓⵍ ";
    const Bytes bad = "ⵜ\n" + line + "\xFF\n";
    WriteFile(dir.File("bad.txt"), bad);
    const struct {
        const char *from, *to;
        ScriptKind source, target;
    } kPairs[] = {{"t", "l", ScriptKind::skTifinagh, ScriptKind::skLatin},
                  {"l", "l", ScriptKind::skLatin, ScriptKind::skLatin},
                  {"l", "t", ScriptKind::skLatin, ScriptKind::skTifinagh},
                  {"t", "a", ScriptKind::skTifinagh, ScriptKind::skArabic},
                  {"a", "l", ScriptKind::skArabic, ScriptKind::skLatin}};
    for (const auto &pair : kPairs) {
        const std::string name = std::string(pair.from) + " to " + pair.to;
        Finished f = RunProgram(dir, {"-f", pair.from, "-t", pair.to, dir.File("bad.txt")});
        EXPECT_EQ(f.exitCode, 65) << name;
        EXPECT_EQ(f.err, dir.File("bad.txt") + ":2:500001: invalid UTF-8 byte 0xFF\n") << name;
        // The first line is written; of the bad one, at most the pieces before the bad byte.
        const Bytes first = ExpectedConversion("ⵜ\n", pair.source, pair.target);
        EXPECT_TRUE(f.out.compare(0, first.size(), first) == 0) << name;
        EXPECT_LE(f.out.size(), first.size() + line.size()) << name;
        f = RunProgram(dir, {"-f", pair.from, "-t", pair.to}, bad);
        EXPECT_EQ(f.exitCode, 65) << name;
        EXPECT_EQ(f.err, "<stdin>:2:500001: invalid UTF-8 byte 0xFF\n") << name;
    }
}

// The folder is listed as well as the file read: a failed run may neither touch the old output nor
// leave a temporary file beside it.
TEST(CliErrors, FailedRunLeavesOutputAsItWas) {
    TempDir dir;
    WriteFile(dir.File("bad.txt"), "ⵜ\n\xC0\n");
    WriteFile(dir.File("out.txt"), "precious");
    const Finished f =
        RunProgram(dir, {"-f", "t", "-t", "l", "-o", dir.File("out.txt"), dir.File("bad.txt")});
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "precious");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"bad.txt", "out.txt"}));
}

TEST(CliErrors, OutputThatIsAnInputIsRefused) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    // The link's target is relative to the folder of the link, so link.txt leads to in.txt. The
    // program has to compare the files themselves; the names differ.
    std::filesystem::create_symlink("in.txt", dir.File("link.txt"));
    for (const char *output : {"in.txt", "link.txt"}) {
        const Finished f =
            RunProgram(dir, {"-f", "t", "-t", "l", "-o", dir.File(output), dir.File("in.txt")});
        EXPECT_EQ(f.exitCode, 64) << output;
        EXPECT_NE(f.err.find("is also an input"), std::string::npos) << f.err;
        EXPECT_EQ(ReadFile(dir.File("in.txt")), "ⵜ\n");
    }
    // Through standard input as well.
    const int in = open(dir.File("in.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    Finished f;
    Wait(Start({"-f", "t", "-t", "l", "-o", dir.File("in.txt")}, in, null, null), f);
    close(in);
    close(null);
    EXPECT_EQ(f.exitCode, 64);
    EXPECT_EQ(ReadFile(dir.File("in.txt")), "ⵜ\n");
}

TEST(CliPipes, StandardInputGoesOnFromWhereItStands) {
    // As in { read first; lumaret-convert ...; } < file: the shell has read the first line.
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⴰ\nⴱ\nⴷ\n");
    const int in = open(dir.File("in.txt").c_str(), O_RDONLY | O_CLOEXEC);
    // "ⴰ\n" is 3 + 1 = 4 bytes, so the run starts at the second line.
    ASSERT_EQ(lseek(in, 4, SEEK_SET), 4);
    const int out =
        open(dir.File("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Finished f;
    // Standard error goes into the output file too, so an unexpected message would show up in the
    // comparison below.
    Wait(Start({"-f", "t", "-t", "l", "-j", "4"}, in, out, out), f);
    EXPECT_EQ(f.exitCode, 0);
    // The child's descriptor is a duplicate and shares its offset with this one. A run that read
    // by positions of its own and left the offset behind would show here: the three lines are 12
    // bytes.
    EXPECT_EQ(lseek(in, 0, SEEK_CUR), 12) << "the input was not read to its end";
    close(in);
    close(out);
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "b\nd\n");
}

TEST(CliErrors, UnreadableInputAndUnwritableOutputAreNamed) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    Finished f = RunProgram(dir, {"-f", "t", "-t", "l", dir.File("missing.txt")});
    EXPECT_EQ(f.exitCode, 66);
    EXPECT_EQ(f.err, "lumaret-convert: " + dir.File("missing.txt") +
                         ": cannot open: No such file or directory\n");

    // Each write to /dev/full fails as if the disk were full. This is an output error, status 74,
    // unlike an input that cannot be opened, 66, or an output that cannot be created, 73.
    f = RunProgram(dir, {"-f", "t", "-t", "l", "-o", "/dev/full", dir.File("in.txt")});
    EXPECT_EQ(f.exitCode, 74);
    EXPECT_EQ(f.err, "lumaret-convert: /dev/full: write failed: No space left on device\n");

    f = RunProgram(dir,
                   {"-f", "t", "-t", "l", "-o", dir.File("no/folder/out.txt"), dir.File("in.txt")});
    EXPECT_EQ(f.exitCode, 73);
    EXPECT_NE(f.err.find(dir.File("no/folder")), std::string::npos) << f.err;
}

// says is a piece of the message, not the whole, so the rest of its wording may change.
struct UsageCase {
    const char *name;
    std::vector<std::string> args;
    const char *says;
};

const UsageCase kUsageCases[] = {
    {"UnknownOption", {"-f", "t", "-t", "l", "--bogus"}, "--bogus"},
    {"UnknownScript", {"-f", "tifinag", "-t", "l"}, "unknown script 'tifinag'"},
    {"MissingTarget", {"-f", "t"}, "--from and --to"},
    {"NoThreads", {"-f", "t", "-t", "l", "-j", "0"}, "--jobs: 0 is not in the range 1 to 1024"},
    {"ThreadsNotANumber", {"-f", "t", "-t", "l", "-j", "abc"}, "--jobs: 'abc' is not a number"},
    {"ThreadsHalfANumber", {"-f", "t", "-t", "l", "-j", "4x"}, "--jobs: '4x' is not a number"},
    {"UnknownEncoding", {"-f", "t", "-t", "l", "--output-encoding", "latin1"}, "unknown encoding"},
    {"InPlaceWithoutFiles", {"-f", "t", "-t", "l", "--in-place"}, "--in-place"},
    {"InPlaceAndOutput", {"-f", "t", "-t", "l", "-i", "-o", "x", "y"}, "--in-place"},
};

void PrintTo(const UsageCase &c, std::ostream *os) {
    *os << c.name;
}

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, IsRefusedWithStatus64) {
    TempDir dir;
    const Finished f = RunProgram(dir, GetParam().args);
    EXPECT_EQ(f.exitCode, 64);
    EXPECT_EQ(f.out, "");
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the program's name.
    EXPECT_EQ(f.err.rfind("lumaret-convert: ", 0), 0u) << f.err;
    EXPECT_NE(f.err.find(GetParam().says), std::string::npos) << f.err;
    EXPECT_NE(f.err.find("--help"), std::string::npos) << f.err;
}

INSTANTIATE_TEST_SUITE_P(Cli, CliUsage, ::testing::ValuesIn(kUsageCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliInformation, HelpVersionAndList) {
    TempDir dir;
    Finished f = RunProgram(dir, {"--help"});
    EXPECT_EQ(f.exitCode, 0);
    for (const char *option :
         {"--from", "--to", "--output", "--in-place", "--output-encoding", "--lossy", "--jobs",
          "--progress", "--list", "Examples:", "Exit status"})
        EXPECT_NE(f.out.find(option), std::string::npos) << option;
    f = RunProgram(dir, {"--version"});
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_EQ(f.out, "lumaret-convert " + lumaret::testing::ProjectVersion() + "\n");
    f = RunProgram(dir, {"--list"});
    EXPECT_EQ(f.exitCode, 0);
    for (const auto &script : kScripts)
        EXPECT_NE(f.out.find(std::string("  ") + script.name), std::string::npos) << script.name;
}

// Takes the options from the help text itself, so one added there but not to the man page or the
// completion fails this test with no change here.
TEST(CliInformation, ManPageAndCompletionKnowEveryOption) {
    TempDir dir;
    const Finished help = RunProgram(dir, {"--help"});
    std::string manPage = ReadFile(LUMARET_MAN_PAGE);
    std::erase(manPage, '\\'); // roff writes a hyphen as \-
    const std::string completion =
        ReadFile(std::string(LUMARET_CLI_DIR) + "/lumaret-convert.bash-completion");
    std::size_t options = 0;
    // Each round reads one word that starts with "--" and goes on behind its two hyphens. Single
    // hyphens within a name are part of it, so "--output-encoding" is taken whole.
    for (std::size_t at = help.out.find("--"); at != std::string::npos;
         at = help.out.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < help.out.size() &&
               (std::isalnum(static_cast<unsigned char>(help.out[end])) || help.out[end] == '-'))
            ++end;
        const std::string option = help.out.substr(at, end - at);
        if (option == "--help" && at > 0 && help.out[at - 1] == '\'')
            continue; // "Try '... --help'" is not an option of its own
        ++options;
        EXPECT_NE(manPage.find(option), std::string::npos)
            << option << " is missing from the man page";
        EXPECT_NE(completion.find(option), std::string::npos)
            << option << " is missing from the completion";
    }
    // Guards against a scan that finds nothing and so passes. An option that the help mentions
    // twice counts twice.
    EXPECT_GE(options, 12u);
}

TEST(CliLetters, TheExtendedSetOnRequest) {
    TempDir dir;
    const std::string tifinagh =
        ReadFile(std::string(LUMARET_SAMPLES_DIR) + "/standard-tifinagh.txt");
    const std::string latin = ReadFile(std::string(LUMARET_SAMPLES_DIR) + "/standard-latin.txt");
    WriteFile(dir.File("in.txt"), tifinagh);
    // Run once with no --letters and once with "classic", to show that this is the default;
    // "Extended" with a capital shows that case does not matter.
    const Finished classic = RunProgram(dir, {"-f", "t", "-t", "l", dir.File("in.txt")});
    const Finished named =
        RunProgram(dir, {"-f", "t", "-t", "l", "--letters", "classic", dir.File("in.txt")});
    const Finished extended =
        RunProgram(dir, {"-f", "t", "-t", "l", "--letters", "Extended", dir.File("in.txt")});
    EXPECT_EQ(classic.exitCode, 0);
    EXPECT_EQ(named.out, classic.out);
    EXPECT_EQ(extended.exitCode, 0) << extended.err;
    // Tifinagh has no capitals, so the Latin sample is put in lower case before the comparison.
    EXPECT_EQ(IcuUtf16(extended.out), lumaret::engine::LowerText(IcuUtf16(latin)));
    EXPECT_NE(extended.out, classic.out);
    const Finished wrong =
        RunProgram(dir, {"-f", "t", "-t", "l", "--letters", "modern", dir.File("in.txt")});
    EXPECT_EQ(wrong.exitCode, 64);
    EXPECT_NE(wrong.err.find("unknown letter set 'modern'"), std::string::npos) << wrong.err;
}

TEST(CliLetters, TheKabyleSetKeepsItsSpelling) {
    // The Kabyle sample goes to Tifinagh and back as it came, in small letters, and its report
    // names the ţ that no other script writes with one letter.
    TempDir dir;
    const std::string latin = ReadFile(std::string(LUMARET_SAMPLES_DIR) + "/latin.txt");
    WriteFile(dir.File("in.txt"), latin);
    const Finished tifinagh =
        RunProgram(dir, {"-f", "l", "-t", "t", "--letters", "kabyle", dir.File("in.txt")});
    ASSERT_EQ(tifinagh.exitCode, 0) << tifinagh.err;
    WriteFile(dir.File("t.txt"), tifinagh.out);
    const Finished back =
        RunProgram(dir, {"-f", "t", "-t", "l", "--letters", "KABYLE", dir.File("t.txt")});
    EXPECT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(IcuUtf16(back.out), lumaret::engine::LowerText(IcuUtf16(latin)));
    WriteFile(dir.File("ts.txt"), "aţa\n");
    const Finished report = RunProgram(
        dir, {"-f", "l", "-t", "t", "--letters", "kabyle", "--report", dir.File("ts.txt")});
    EXPECT_EQ(report.out, "ⴰţⴰ\n");
    EXPECT_NE(report.err.find("U+0163"), std::string::npos) << report.err;
}

TEST(CliLetters, TheExtendedSetReadsALongLineWhole) {
    // Long enough to be read in several blocks; the one-for-one pairs of the classic set may
    // convert it in pieces, the extended set must not: a piece of an address that no longer
    // starts as one would be converted.
    TempDir dir;
    std::u16string line;
    // The size counts UTF-16 units. A Tifinagh letter is one unit but three bytes in UTF-8, so the
    // file is far larger than 600 KiB.
    while (line.size() < 600 * 1024)
        line += u"ⵕⴰ www.ⵜⴰⵎⴰⵣⵉⵖⵜⴰⵎⴰⵣⵉⵖⵜⴰⵎⴰⵣⵉⵖⵜ.ma d\u0323 ";
    WriteFile(dir.File("in.txt"), IcuUtf8(line));
    for (const char *to : {"latin", "kavro"}) {
        const Finished f = RunProgram(
            dir, {"-f", "tifinagh", "-t", to, "--letters", "extended", dir.File("in.txt")});
        EXPECT_EQ(f.exitCode, 0) << f.err;
        const auto target = std::string(to) == "latin" ? ScriptKind::skLatin : ScriptKind::skKavro;
        // The expected text is the line converted by the engine in one call, so a piece converted
        // on its own would show as a difference.
        EXPECT_BYTES_EQ(f.out,
                        IcuUtf8(lumaret::engine::ConvertLine(line, ScriptKind::skTifinagh, target,
                                                             lumaret::engine::LetterSet::Extended)))
            << to;
    }
}

// Tifinagh to Latin and to Kavro keep to the UTF-8 map in the extended set too, but for the
// lines that may need normalising or hold an address: among thousands of lines, each such one
// must come out as the engine converts it, and bad bytes in either kind are told alike.
TEST(CliLetters, TheExtendedSetTakesOnlyTheLinesThatNeedItThroughUtf16) {
    TempDir dir;
    // Lines of each source script, mixed with those that need the careful way: addresses,
    // mail, decomposed letters, marks side by side, presentation forms, lone CRs, astral.
    const std::vector<std::u16string> kTifinagh = {u"ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ, ⴰⵏⵙⵓⴼ ⵢⵉⵙⵡⵏ.",
                                                   u"ⴰ www.ⵜⴰⵎⴰⵣⵉⵖⵜ.ma ⵜ",
                                                   u"ⴰ WWW.ⵜⴰⵎⴰⵣⵉⵖⵜ.MA ⵜ",
                                                   u"ⵙ https://ⵜ.ma/ⴰ?ⵓ ⵏ",
                                                   u"ⴰⵢⵓⵏ ⴰ@ⵜⵉ.ma",
                                                   u"d\u0323ⴰ ⵜ",
                                                   u"ⴰ\u0323\u0301ⵜ",
                                                   u"ⴰ:ⵜ ⵡw W.",
                                                   u"ⴰ ﷺ ⵜ",
                                                   u"ⵕⴰ\rⵜⴰ www.ⵜ.ma",
                                                   u"",
                                                   u"ⴰ\U0001F600ⵜ"};
    const std::vector<std::u16string> kLatin = {u"Azul fellawen, ansuf yiswen ɣer Lumaret.",
                                                u"ččeɣ eǧǧ ṛṛ veɣ oz ɛeẓẓ Ḍ",
                                                u"ar www.tamaziɣt.ma d",
                                                u"s https://tala.ma/a?u n",
                                                u"ayun a@ti.ma",
                                                u"d\u0323a t",
                                                u"a\u0323\u0301t",
                                                u"ẓe ﷺ t",
                                                u"ṛa\rta www.t.ma",
                                                u"",
                                                u"a\U0001F600t"};
    const std::vector<std::u16string> kArabic = {
        u"أزول فلّاون, أنسوف ييسون غر لومارت.",
        u"\tدي تمورت-نّغ, ڤ ڭ پ",
        u"ar www.tamaziɣt.ma د",
        u"أ https://تالا.ma/ا?و ن",
        u"أيون ا@تي.ma",
        u"سَّ ت", // shadda before fatha, which NFC puts first
        u"ﻻ ﷺ ت",
        u"تا\rتا www.ت.ma",
        u"",
        u"ا\U0001F600ت"};
    const struct {
        const char *from;
        ScriptKind source;
        const std::vector<std::u16string> &lines;
        std::vector<std::pair<const char *, ScriptKind>> targets;
    } kWays[] = {
        {"tifinagh",
         ScriptKind::skTifinagh,
         kTifinagh,
         {{"latin", ScriptKind::skLatin}, {"kavro", ScriptKind::skKavro}}},
        {"latin", ScriptKind::skLatin, kLatin, {{"tifinagh", ScriptKind::skTifinagh}}},
        {"kavro", ScriptKind::skKavro, kLatin, {{"tifinagh", ScriptKind::skTifinagh}}},
        {"arabic", ScriptKind::skArabic, kArabic, {{"tifinagh", ScriptKind::skTifinagh}}},
    };
    using lumaret::engine::LetterSet;
    for (const auto &way : kWays) {
        std::mt19937 rng(8);
        std::u16string text;
        for (int i = 0; i < 30000; ++i) {
            const std::size_t pick = rng() % 40;
            text += way.lines[pick < way.lines.size() ? pick : 0];
            text += rng() % 5 == 0 ? u"\r\n" : u"\n";
        }
        WriteFile(dir.File("in.txt"), IcuUtf8(text));
        for (const auto &[to, kind] : way.targets) {
            for (const auto &[set, letters] : {std::pair{"extended", LetterSet::Extended},
                                               std::pair{"kabyle", LetterSet::Kabyle}}) {
                const std::u16string expected =
                    lumaret::engine::ConvertWholeText(text, way.source, kind, letters);
                for (const char *jobs : {"1", "4"}) {
                    const Finished f = RunProgram(dir, {"-f", way.from, "-t", to, "--letters", set,
                                                        "-j", jobs, dir.File("in.txt")});
                    EXPECT_EQ(f.exitCode, 0) << f.err;
                    EXPECT_TRUE(IcuUtf16(f.out) == expected)
                        << way.from << " " << to << " " << set << " -j " << jobs;
                }
            }
        }
    }
    // A bad byte in a line that takes the map, and in one that does not: the same message as
    // the way through UTF-16 (Tifinagh to Arabic) gives.
    for (const Bytes &bad : {Bytes("ⴰⵣⵓⵍ\nⴰⵣ\xFFⵓⵍ\n"), Bytes("ⴰⵣⵓⵍ\nⴰ www.ⵜ.ma \xFF\n")}) {
        WriteFile(dir.File("bad.txt"), bad);
        const Finished utf16 =
            RunProgram(dir, {"-f", "t", "-t", "a", "--letters", "extended", dir.File("bad.txt")});
        const Finished mapped =
            RunProgram(dir, {"-f", "t", "-t", "l", "--letters", "extended", dir.File("bad.txt")});
        EXPECT_EQ(mapped.exitCode, 65);
        EXPECT_EQ(mapped.err, utf16.err);
        EXPECT_EQ(mapped.out, "azul\n");
    }
}

// Latin and Kavro to Tifinagh, and Latin to Kavro, convert UTF-8 on the bytes, but for the lines
// that the engine's converter of UTF-8 leaves (a lone CR, ill-formed bytes under --lossy, and in
// the extended sets what may need the careful way): each line must come out as the engine converts
// it.
TEST(CliLetters, LatinToTifinaghOnUtf8GivesWhatTheEngineGives) {
    TempDir dir;
    const std::u16string kLines[] = {u"Azul fellawen, ansuf yiswen ɣer Lumaret.",
                                     u"tet ee eee čč Čč žž ḍeḍ ɣeɣ 😀e😀 e",
                                     u"a\rb e\re",
                                     u"ssiwel s www.tamaziɣt.ma d http://a.ma/e",
                                     u"d\u0323 ṭṭ e\u0301 a@b.ma",
                                     u"DSTZopv ToT eDe V O ṛ ɡ ǧ ţ ç",
                                     u"",
                                     u"\uFFFDe\uFFFD"};
    std::mt19937 rng(31);
    std::u16string text;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t pick = rng() % 24;
        text += kLines[pick < std::size(kLines) ? pick : 0];
        text += rng() % 5 == 0 ? u"\r\n" : u"\n";
    }
    // Under --lossy a bad byte reads as U+FFFD, which the last of the lines holds.
    const Bytes encoded = IcuUtf8(text);
    Bytes input;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const bool replacement = encoded.compare(i, 3, "\xEF\xBF\xBD") == 0;
        input += replacement ? '\xFF' : encoded[i];
        i += replacement ? 2 : 0;
    }
    WriteFile(dir.File("in.txt"), input);
    using lumaret::engine::LetterSet;
    const struct {
        const char *from, *to;
        ScriptKind source, target;
    } kPairs[] = {{"l", "t", ScriptKind::skLatin, ScriptKind::skTifinagh},
                  {"k", "t", ScriptKind::skKavro, ScriptKind::skTifinagh},
                  {"l", "k", ScriptKind::skLatin, ScriptKind::skKavro}};
    for (const auto &pair : kPairs) {
        for (const auto &[set, letters] :
             {std::pair{"classic", LetterSet::Classic}, std::pair{"extended", LetterSet::Extended},
              std::pair{"kabyle", LetterSet::Kabyle}}) {
            const std::u16string expected =
                lumaret::engine::ConvertWholeText(text, pair.source, pair.target, letters);
            for (const char *jobs : {"1", "4"}) {
                const Finished f =
                    RunProgram(dir, {"-f", pair.from, "-t", pair.to, "--letters", set, "-j", jobs,
                                     "--lossy", dir.File("in.txt")});
                EXPECT_EQ(f.exitCode, 0) << f.err;
                EXPECT_TRUE(IcuUtf16(f.out) == expected)
                    << pair.from << " to " << pair.to << " " << set << " -j " << jobs;
            }
        }
    }
}

TEST(CliLetters, TheExtendedSetMayLengthenALineManyTimes) {
    // The extended set reads a presentation form as the letters it stands for: ﷺ is eighteen of
    // them, far more than the room the classic converters ever need for one unit. Each pair
    // must still give the engine's text, with every line and break in place, at any -j.
    TempDir dir;
    const std::u16string text = u"ﷺ\nⴰﷺ ﷺd\u0323\r\nﷺ\rﷺﷺﷺ\n\nsalam ﷺ www.ﷺ.ma";
    WriteFile(dir.File("in.txt"), IcuUtf8(text));
    const std::pair<const char *, ScriptKind> scripts[] = {{"arabic", ScriptKind::skArabic},
                                                           {"latin", ScriptKind::skLatin},
                                                           {"tifinagh", ScriptKind::skTifinagh},
                                                           {"kavro", ScriptKind::skKavro}};
    for (const auto &[fromName, from] : scripts) {
        for (const auto &[toName, to] : scripts) {
            // The text holds LF, CR LF, a lone CR and an empty line, and the engine converts it in
            // one call, so the breaks are compared along with the letters.
            const std::u16string expected = lumaret::engine::ConvertWholeText(
                text, from, to, lumaret::engine::LetterSet::Extended);
            // With the extended set Latin to Latin is not a plain copy and lengthens the line too,
            // so it is checked with the others.
            if (from != to || from == ScriptKind::skLatin) { // a copy stays a copy
                // Makes sure that the sample still does what it is here for. If ﷺ came out no
                // longer than MaxConvertedLength(1), the runs below would pass without putting the
                // output room to the test.
                EXPECT_GT(lumaret::engine::ConvertLine(u"ﷺ", from, to,
                                                       lumaret::engine::LetterSet::Extended)
                              .size(),
                          lumaret::engine::MaxConvertedLength(1))
                    << fromName << " to " << toName;
            }
            for (const char *jobs : {"1", "3"}) {
                const Finished f = RunProgram(dir, {"-f", fromName, "-t", toName, "--letters",
                                                    "extended", "-j", jobs, dir.File("in.txt")});
                EXPECT_EQ(f.exitCode, 0) << f.err;
                EXPECT_TRUE(IcuUtf16(f.out) == expected)
                    << fromName << " to " << toName << " -j " << jobs;
            }
        }
    }
}

TEST(CliInPlace, ConvertsEachFileKeepingItsPermissions) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "ⵜⴰ\r\n");
    // The second file is UTF-16 with a mark and no final break: each file must keep its own
    // encoding and not take that of the one before.
    WriteFile(dir.File("b.txt"), "\xFF\xFE" + Utf16Bytes(u"ⵣ", false));
    // The two modes differ from each other and from a common default such as 0644, so a match
    // afterwards is not chance.
    chmod(dir.File("a.txt").c_str(), 0640);
    chmod(dir.File("b.txt").c_str(), 0604);
    const Finished f =
        RunProgram(dir, {"-f", "t", "-t", "l", "--in-place", dir.File("a.txt"), dir.File("b.txt")});
    ASSERT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "ta\r\n");
    EXPECT_BYTES_EQ(ReadFile(dir.File("b.txt")), "\xFF\xFE" + Utf16Bytes(u"z", false));
    struct stat st {};
    stat(dir.File("a.txt").c_str(), &st);
    // The mask drops the file type from st_mode and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    stat(dir.File("b.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Files are converted one after the other, each finished before the next. The good one is
// therefore already replaced when the bad one stops the run, and the later one is not touched.
TEST(CliInPlace, StopsAtABadFileAndLeavesItAsItWas) {
    TempDir dir;
    WriteFile(dir.File("good.txt"), "ⵜ\n");
    WriteFile(dir.File("bad.txt"), "ⵜ\xFF\n");
    WriteFile(dir.File("later.txt"), "ⵜ\n");
    const Finished f = RunProgram(dir, {"-f", "t", "-t", "l", "-i", dir.File("good.txt"),
                                        dir.File("bad.txt"), dir.File("later.txt")});
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(f.err, dir.File("bad.txt") + ":1:2: invalid UTF-8 byte 0xFF\n" +
                         "lumaret-convert: 1 of 3 files converted; stopped at " +
                         dir.File("bad.txt") + "\n");
    EXPECT_EQ(ReadFile(dir.File("good.txt")), "t\n");
    EXPECT_EQ(ReadFile(dir.File("bad.txt")), "ⵜ\xFF\n");
    EXPECT_EQ(ReadFile(dir.File("later.txt")), "ⵜ\n");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"bad.txt", "good.txt", "later.txt"}));
}

TEST(CliInPlace, RefusesWhatIsNotARegularFile) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // A pipe without a writer would hold up a plain open for reading, so the refusal has to come
    // without waiting on it.
    for (const std::string &path : {std::string("/dev/null"), dir.File("pipe")}) {
        const Finished f = RunProgram(dir, {"-f", "t", "-t", "l", "-i", path});
        EXPECT_EQ(f.exitCode, 66);
        EXPECT_EQ(f.err, "lumaret-convert: " + path +
                             ": not a regular file, cannot convert it in place\n");
    }
    // A superuser could have put a regular file in the place of the device; this checks that it is
    // still a device.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(CliInPlace, RefusesAFileNamedTwice) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "ⵜ\n");
    // A hard link is a second name for the same file, so comparing the paths would not find the
    // repetition.
    std::filesystem::create_hard_link(dir.File("a.txt"), dir.File("same.txt"));
    const Finished f =
        RunProgram(dir, {"-f", "t", "-t", "l", "-i", dir.File("a.txt"), dir.File("same.txt")});
    EXPECT_EQ(f.exitCode, 64);
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "ⵜ\n");
}

/// About `megabytes` MiB of the mixed sample, with lines of up to 300 KiB among the rest.
Bytes LargeInput(std::size_t megabytes) {
    // The sample ends without a break; the added LF keeps its last line from running into the
    // first line of the next copy.
    const Bytes sample = MixedSample() + "\n";
    Bytes text;
    text.reserve(megabytes << 20);
    for (int round = 0; text.size() < (megabytes << 20); ++round) {
        text += sample;
        // In rounds 0, 97, 194, 291 and so on a line of round % 300 KiB is added: nothing but a
        // break at first, then 97, 194 and 291 KiB, and 88 KiB in round 388. Block ends thus fall
        // both inside long lines and among short ones.
        if (round % 97 == 0) {
            Bytes longLine;
            while (longLine.size() < static_cast<std::size_t>(round % 300) * 1024)
                longLine += "ⴰⵣⵓⵍ azul أزول ";
            text += longLine + "\r\n";
        }
    }
    return text + "ⵜⴰⵎⴰⵣⵉⵖⵜ"; // and a last line without a break
}

TEST(CliThreads, OutputIsTheSameWithAnyNumberOfThreads) {
    TempDir dir;
    WriteFile(dir.File("big.txt"), LargeInput(24));
    Bytes first;
    // The run with one thread comes first and gives the text that the others must match. It is
    // kept in memory because they write to the same file.
    for (const char *jobs : {"1", "8", "3"}) {
        const Finished f = RunProgram(dir, {"-f", "l", "-t", "t", "-j", jobs, "-o",
                                            dir.File("out.txt"), dir.File("big.txt")});
        ASSERT_EQ(f.exitCode, 0) << f.err;
        const Bytes out = ReadFile(dir.File("out.txt"));
        if (first.empty())
            first = out;
        EXPECT_BYTES_EQ(out, first) << "-j " << jobs << " differs from -j 1";
    }
    // Shows that real output was compared and not two empty files. Latin letters of one byte
    // become Tifinagh letters of three, so the result must be larger than the 24 MiB of input.
    EXPECT_GT(first.size(), 24u << 20);
}

/// The peak resident size of a running process, in KiB (0 once it has ended).
long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

/// Waits for a process, reading its peak resident size (in KiB) while it runs: the rusage of a
/// child started by posix_spawn also counts this process's memory. Its wait status goes to
/// `status`.
long PeakUntilExit(pid_t pid, int &status) {
    long peak = 0;
    // With WNOHANG waitpid returns 0 while the child runs, and its pid once it has ended. The last
    // reading may come too late and give 0; max then keeps the one before.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        peak = std::max(peak, PeakResidentKiB(pid)); // it only ever grows
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return peak;
}

TEST(CliMemory, StreamsALargeInput) {
#if defined(LUMARET_SANITIZED)
    GTEST_SKIP() << "the sanitizers' own memory hides the converter's";
#endif
    TempDir dir;
    WriteFile(dir.File("big.txt"), LargeInput(96));
    // Opened for reading and writing, so that one descriptor can serve as all three standard
    // streams.
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid =
        Start({"-f", "t", "-t", "a", "-j", "4", "-o", dir.File("out.txt"), dir.File("big.txt")},
              null, null, null);
    int status = 0;
    const long peak = PeakUntilExit(pid, status);
    close(null);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A peak of 0 would mean that the process was never measured, and the upper bound would then
    // prove nothing.
    EXPECT_GT(peak, 0);
    // The bound is half the size of the 96 MiB input, so a run that held the input whole could not
    // stay below it.
    EXPECT_LT(peak, 48 * 1024) << "the input seems to be held whole";
}

// Whatever the pair, a long line of words is held a part at a time, not whole.
TEST(CliMemory, ALongLineIsHeldAPartAtATime) {
#if defined(LUMARET_SANITIZED)
    GTEST_SKIP() << "the sanitizers' own memory hides the converter's";
#endif
    TempDir dir;
    WriteFile(dir.File("long.txt"), LongSampleLine(20));
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (const Script &from : kScripts) {
        for (const Script &to : kScripts) {
            const pid_t pid = Start({"-f", from.letter, "-t", to.letter, "-j", "4", "--no-sync",
                                     "-o", dir.File("out.txt"), dir.File("long.txt")},
                                    null, null, null);
            int status = 0;
            const long peak = PeakUntilExit(pid, status);
            const std::string pair = std::string(from.name) + " to " + to.name;
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << pair;
            EXPECT_GT(peak, 0) << pair;
            // Held whole, the 40 MiB line would take several times its size; in parts it takes
            // about 12 MiB, and up to the 48 MiB budget in flight when the converters fall
            // behind the reader on a busy machine.
            EXPECT_LT(peak, 64 * 1024) << pair << ": the line seems to be held whole";
        }
    }
    close(null);
}

// The loss report and --strict take a long line a part at a time too: --strict names the loss
// at its very start without holding the line.
TEST(CliMemory, TheReportOfALongLineIsMadeAPartAtATime) {
#if defined(LUMARET_SANITIZED)
    GTEST_SKIP() << "the sanitizers' own memory hides the converter's";
#endif
    TempDir dir;
    WriteFile(dir.File("long.txt"), "o" + LongSampleLine(24));
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    for (const char *check : {"--report", "--strict"}) {
        const int err =
            open(dir.File("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t pid = Start({"-f", "l", "-t", "t", check, "-j", "4", "--no-sync", "-o",
                                 dir.File("out.txt"), dir.File("long.txt")},
                                null, null, err);
        close(err);
        int status = 0;
        const long peak = PeakUntilExit(pid, status);
        ASSERT_TRUE(WIFEXITED(status)) << check;
        EXPECT_EQ(WEXITSTATUS(status), check == std::string("--strict") ? 65 : 0) << check;
        EXPECT_LT(peak, 48 * 1024) << check << ": the line seems to be held whole";
        const Bytes said = ReadFile(dir.File("err.txt"));
        EXPECT_NE(
            said.find(check == std::string("--strict")
                          ? dir.File("long.txt") +
                                ":1:1: U+006F LATIN SMALL LETTER O would be left unconverted\n"
                          : "U+006F LATIN SMALL LETTER O: left unconverted 1 time, first at " +
                                dir.File("long.txt") + ":1:1\n"),
            Bytes::npos)
            << said;
    }
    close(null);
}

TEST(CliPipes, ClosedPipeEndsTheRunQuietly) {
    TempDir dir;
    WriteFile(dir.File("big.txt"), LargeInput(16));
    int pipeFds[2];
    // O_CLOEXEC matters here: a read end left open in the child would keep the pipe alive after
    // this process closes its own, and the child would wait for ever instead of getting SIGPIPE.
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    const int in = open(dir.File("big.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int err =
        open(dir.File("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = Start({"-f", "t", "-t", "l", "-j", "2"}, in, pipeFds[1], err);
    close(pipeFds[1]);
    char some[100];
    // One read shows that output has begun. The 16 MiB of input give far more than a pipe holds,
    // so the child is still writing when the read end goes.
    EXPECT_GT(read(pipeFds[0], some, sizeof some), 0); // like head, read a little and go
    close(pipeFds[0]);
    Finished f;
    Wait(pid, f);
    close(in);
    close(err);
    // The run may die of the signal itself or exit with 128 + 13 = 141, the status by which a
    // shell reports SIGPIPE.
    EXPECT_TRUE(f.signal == SIGPIPE || f.exitCode == 141)
        << "exit " << f.exitCode << " signal " << f.signal;
    EXPECT_EQ(ReadFile(dir.File("err.txt")), "");
}

/// True once the process has a file open in `folder` for writing: its output, named or not.
bool HasOutputOpenIn(pid_t pid, const std::filesystem::path &folder) {
    std::error_code error;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto &entry : std::filesystem::directory_iterator(fds, error)) {
        // A descriptor may be closed between the listing and this call; the error is then taken as
        // no match, and nothing is thrown.
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.parent_path() == folder && target.filename() != "out.txt")
            return true;
    }
    return false;
}

class CliSignals : public ::testing::TestWithParam<int> {};

// Killed or interrupted half-way, a run leaves the folder as it found it.
TEST_P(CliSignals, EndedRunLeavesNothingBehind) {
    // The pipe lies in one folder and the output in another, so whatever is open in `work` belongs
    // to the output.
    TempDir dir, work;
    // SIGKILL cannot be caught, so no clean-up runs; nothing is left only if the unfinished output
    // had no name. Opening such a file here finds out whether this file system allows it.
    if (GetParam() == SIGKILL) {
        const int unnamed = open(work.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (unnamed < 0)
            GTEST_SKIP() << "no unnamed files here: a killed run leaves its temporary file";
        close(unnamed);
    }
    const std::string fifo = dir.File("input.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteFile(work.File("out.txt"), "precious");
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid =
        Start({"-f", "t", "-t", "l", "-o", work.File("out.txt"), fifo}, null, null, null);
    const int feed =
        open(fifo.c_str(), O_WRONLY | O_CLOEXEC); // waits for the program to open its end
    ASSERT_GE(feed, 0);
    // One line is sent and the pipe stays open, so the program waits for more and is surely in the
    // middle of its run when the signal comes.
    ASSERT_EQ(write(feed, "ⵜ\n", 4), 4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the output is set up, for at most ten seconds: a signal sent earlier would find
    // nothing to clean up and the test would prove nothing.
    while (!HasOutputOpenIn(pid, work.Path()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(HasOutputOpenIn(pid, work.Path())) << "the output was never set up";
    kill(pid, GetParam());
    Finished f;
    Wait(pid, f);
    close(feed);
    close(null);
    // The program must die of the signal itself and not turn it into an exit status, so that its
    // caller can tell an interruption.
    EXPECT_EQ(f.signal, GetParam());
    EXPECT_EQ(Entries(work.Path()), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(ReadFile(work.File("out.txt")), "precious");
}

// sigabbrev_np gives the name without its prefix, INT for SIGINT, which is fit for a test name.
INSTANTIATE_TEST_SUITE_P(Cli, CliSignals, ::testing::Values(SIGINT, SIGTERM, SIGKILL),
                         [](const auto &info) { return std::string(sigabbrev_np(info.param)); });

/// Converts two lines given 300 ms apart, with --progress and standard error on `errors`;
/// the bar is redrawn a few times a second, so a slow producer gives it time to appear.
void ConvertSlowlyWithProgress(const TempDir &dir, int errors) {
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid =
        Start({"-f", "t", "-t", "l", "--progress", "-o", dir.File("out.txt"), dir.File("pipe")},
              null, null, errors);
    // Returns once the program has opened its end, so the pause below is spent inside the run and
    // not on its start.
    const int feed = open(dir.File("pipe").c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(write(feed, "ⴰ\n", 4), 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(write(feed, "ⴱ\n", 4), 4);
    // The end of input: without this close the wait below would not return.
    close(feed);
    Finished f;
    Wait(pid, f);
    close(null);
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "a\nb\n");
}

TEST(CliProgress, DrawnOnATerminalAndClearedAtTheEnd) {
    TempDir dir;
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The far end opens only after grantpt and unlockpt, in that order. O_NOCTTY keeps it from
    // becoming the controlling terminal of the test.
    const int errors = terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0
                           ? open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC)
                           : -1;
    if (errors < 0) {
        if (terminal >= 0)
            close(terminal);
        GTEST_SKIP() << "no pseudo-terminal can be opened here (no /dev/pts?)";
    }
    ConvertSlowlyWithProgress(dir, errors);
    // Must come before the reading: on Linux, once the last descriptor of the far end is closed, a
    // read gives what was drawn and then fails, which ends the loop. With it open the loop would
    // wait for ever.
    close(errors);
    std::string drawn;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
        drawn.append(buffer, static_cast<std::size_t>(n));
    close(terminal);
    EXPECT_NE(drawn.find("MiB/s"), std::string::npos) << drawn;
    // The last thing drawn must be these four bytes: back to the start of the line and erase to
    // its end.
    EXPECT_EQ(drawn.substr(drawn.size() < 4 ? 0 : drawn.size() - 4), "\r\x1b[K") << "not cleared";
}

// The same slow run with --progress, but onto a file: asking for the bar does not bring it where
// there is no terminal.
TEST(CliProgress, NeverDrawnOnANonTerminal) {
    TempDir dir;
    const int errors = open(dir.File("errors.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ConvertSlowlyWithProgress(dir, errors);
    close(errors);
    EXPECT_EQ(ReadFile(dir.File("errors.txt")), "");
}

TEST(CliInPlace, SymbolicLinksAreRefusedOrFollowedWhenAsked) {
    TempDir dir;
    WriteFile(dir.File("real.txt"), "ⵜ\n");
    std::filesystem::create_symlink("real.txt", dir.File("link.txt"));
    Finished f = RunProgram(dir, {"-f", "t", "-t", "l", "-i", dir.File("link.txt")});
    EXPECT_EQ(f.exitCode, 73);
    EXPECT_EQ(f.err, "lumaret-convert: " + dir.File("link.txt") +
                         ": is a symbolic link; give --follow-symlinks to convert the file it "
                         "points to\n");
    EXPECT_EQ(ReadFile(dir.File("real.txt")), "ⵜ\n");

    f = RunProgram(dir, {"-f", "t", "-t", "l", "-i", "--follow-symlinks", dir.File("link.txt")});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    // Following the link means that the file behind it is replaced; the link must still be a link
    // and not have become a file itself.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFile(dir.File("real.txt")), "t\n");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(CliInPlace, HardLinksAreKeptTogetherUnlessAsked) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "ⵜ\n");
    // Unlike the test of a file named twice, only one of the two names is given, so the program
    // can learn of the other only from the link count.
    std::filesystem::create_hard_link(dir.File("a.txt"), dir.File("b.txt"));
    Finished f = RunProgram(dir, {"-f", "t", "-t", "l", "-i", dir.File("a.txt")});
    EXPECT_EQ(f.exitCode, 73);
    EXPECT_NE(f.err.find("has 2 links; converting it would split them"), std::string::npos)
        << f.err;
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "ⵜ\n");
    f = RunProgram(dir, {"-f", "t", "-t", "l", "-i", "--break-links", dir.File("a.txt")});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(ReadFile(dir.File("a.txt")), "t\n");
    // The converted text is a new file under the name a.txt, so the other name still leads to the
    // old text. This split is why the run has to be asked for.
    EXPECT_EQ(ReadFile(dir.File("b.txt")), "ⵜ\n");
}

TEST(CliInPlace, KeepGoingConvertsTheRestAndSaysWhatWasNot) {
    TempDir dir;
    for (const char *name : {"a.txt", "c.txt", "e.txt"})
        WriteFile(dir.File(name), "ⵜ\n");
    WriteFile(dir.File("b.txt"), "\xFF\n");
    // b.txt fails by its contents and d.txt does not exist. Alone they would give 65 and 66; the
    // first failure decides. Both messages come in the order of the files and the summary last.
    const Finished f = RunProgram(dir, {"-f", "t", "-t", "l", "-i", "--keep-going",
                                        dir.File("a.txt"), dir.File("b.txt"), dir.File("c.txt"),
                                        dir.File("d.txt"), dir.File("e.txt")});
    EXPECT_EQ(f.exitCode, 65) << "the first failure's status";
    EXPECT_EQ(f.err, dir.File("b.txt") + ":1:1: invalid UTF-8 byte 0xFF\n" + "lumaret-convert: " +
                         dir.File("d.txt") + ": cannot open: No such file or directory\n" +
                         "lumaret-convert: 3 of 5 files converted; not converted: " +
                         dir.File("b.txt") + " " + dir.File("d.txt") + "\n");
    for (const char *name : {"a.txt", "c.txt", "e.txt"})
        EXPECT_EQ(ReadFile(dir.File(name)), "t\n") << name;
    EXPECT_EQ(ReadFile(dir.File("b.txt")), "\xFF\n");
}

// A symbolic link at the output is followed only when asked, and never to nothing.
TEST(CliErrors, OutputOntoALinkIsRefusedUnlessFollowed) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    std::filesystem::create_symlink("nowhere.txt", dir.File("link.txt"));
    const struct {
        std::vector<std::string> options;
        const char *reason;
    } cases[] = {
        {{}, "is a symbolic link; give --follow-symlinks to replace the file it points to"},
        {{"--follow-symlinks"}, "is a symbolic link to nothing; not replacing it with a file"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"-f", "t", "-t", "l", "-o", dir.File("link.txt")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dir.File("in.txt"));
        const Finished f = RunProgram(dir, args);
        EXPECT_EQ(f.exitCode, 73);
        EXPECT_EQ(f.err, "lumaret-convert: " + dir.File("link.txt") + ": " + c.reason + "\n");
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
        EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in.txt", "link.txt"}));
    }
}

// As cat refuses `cat f >> f`, which would read what it has just written for ever.
TEST(CliErrors, StandardOutputAppendedToAnInputIsRefused) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    const int in = open(dir.File("in.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int appended = open(dir.File("in.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int err =
        open(dir.File("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Gives the input once by name and once as standard input. In the first round the descriptor
    // is on standard input as well, but the name is what is read.
    for (const bool fromStandardInput : {false, true}) {
        Finished f;
        std::vector<std::string> args{"-f", "t", "-t", "l"};
        if (!fromStandardInput)
            args.push_back(dir.File("in.txt"));
        // Both runs write to the same open description of err.txt, so the second message follows
        // the first and does not overwrite it.
        Wait(Start(args, in, appended, err), f);
        EXPECT_EQ(f.exitCode, 64);
        EXPECT_EQ(ReadFile(dir.File("in.txt")), "ⵜ\n");
    }
    close(in);
    close(appended);
    close(err);
    EXPECT_NE(ReadFile(dir.File("err.txt")).find("the output standard output is also an input"),
              std::string::npos)
        << ReadFile(dir.File("err.txt"));
}

TEST(CliErrors, ControlCharactersInNamesAreEscaped) {
    TempDir dir;
    // The name holds an escape sequence that clears a terminal's screen, and a line feed. Printed
    // as they are, they would act on the terminal and break the message in two.
    const Finished f = RunProgram(dir, {"-f", "t", "-t", "l", dir.File("no\x1b[2Jsuch\nfile")});
    EXPECT_EQ(f.exitCode, 66);
    EXPECT_EQ(f.err, "lumaret-convert: $'" + dir.File("no\\x1B[2Jsuch\\nfile") +
                         "': cannot open: No such file or directory\n");
}

// A failure outside the conversion itself, here that of starting threads, is an internal
// error with its own status, and the output's clean-up still runs.
TEST(CliErrors, ThreadsThatCannotStartAreAnInternalError) {
#if defined(LUMARET_SANITIZED)
    GTEST_SKIP() << "the sanitizers start threads of their own, which the limit stops";
#endif
    TempDir dir;
    chmod(dir.Path().c_str(), 0777); // the run may be another user's
    // More than one block: a smaller input is converted on the calling thread alone.
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "ⵜ\n";
    WriteFile(dir.File("in.txt"), text);
    WriteFile(dir.File("out.txt"), "precious");
    for (const char *name : {"in.txt", "out.txt"}) {
        chmod(dir.File(name).c_str(), 0666);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(dir.File(name).c_str(), 65534, 65534), 0);
        }
    }
    const int err =
        open(dir.File("err.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err, 2);
        // The superuser is not held to the limit: run as nobody.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        const rlimit one{1, 1};
        if (setrlimit(RLIMIT_NPROC, &one) != 0)
            _exit(91);
        const std::string out = dir.File("out.txt"), in = dir.File("in.txt");
        execl(kProgram.c_str(), kProgram.c_str(), "-f", "t", "-t", "l", "-j", "8", "-o",
              out.c_str(), in.c_str(), static_cast<char *>(nullptr));
        _exit(92);
    }
    close(err);
    Finished f;
    Wait(pid, f);
    if (f.exitCode == 90 || f.exitCode == 92)
        GTEST_SKIP() << "cannot run the program as another user here";
    if (f.exitCode == 0)
        GTEST_SKIP() << "threads start here whatever the process limit";
    EXPECT_EQ(f.exitCode, 70);
    EXPECT_EQ(ReadFile(dir.File("err.log")).rfind("lumaret-convert: internal error: ", 0), 0u)
        << ReadFile(dir.File("err.log"));
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "precious");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"err.log", "in.txt", "out.txt"}));
}

// A line that never ends, from a device: it is converted in pieces, so output flows at once
// and memory stays flat until the reader goes away. The letter-for-letter pairs read it a
// piece at a time; the others cut it inside its run of zeros, with more in flight.
TEST(CliMemory, EndlessLineFromADeviceFlowsInPieces) {
#if defined(LUMARET_SANITIZED)
    GTEST_SKIP() << "the sanitizers' own memory hides the converter's";
#endif
    // With many threads the budget in flight is still the run's: what grows with them is only
    // each thread's working memory, a few MiB.
    const struct {
        const char *from, *to, *jobs;
        long peakKiB;
        std::size_t take = 64u << 20;
    } kCases[] = {{"t", "l", "2", 40 * 1024},
                  {"t", "a", "2", 160 * 1024},
                  {"l", "a", "2", 160 * 1024},
                  {"l", "t", "32", 320 * 1024, 1u << 30}};
    for (const auto &c : kCases) {
        const std::string pair = std::string(c.from) + " to " + c.to + " on " + c.jobs;
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        const pid_t pid = Start({"-f", c.from, "-t", c.to, "-j", c.jobs, "--lossy", "/dev/zero"},
                                null, pipeFds[1], null);
        close(pipeFds[1]);
        // Take 64 MiB (or more), then go away as head would.
        std::vector<char> buffer(1 << 16);
        std::size_t taken = 0;
        long peak = 0;
        // A wait for output is bounded by memory, not by time: a converter that gathers the
        // whole line grows past the bound while nothing comes out, and a slow one on a loaded
        // machine is waited for (a hang is the test's timeout).
        while (taken < c.take && peak < c.peakKiB) {
            pollfd wait{pipeFds[0], POLLIN, 0};
            const int ready = poll(&wait, 1, 100);
            peak = std::max(peak, PeakResidentKiB(pid));
            if (ready < 0 && errno != EINTR)
                break;
            if (ready <= 0)
                continue;
            const ssize_t n = read(pipeFds[0], buffer.data(), buffer.size());
            if (n <= 0)
                break;
            taken += static_cast<std::size_t>(n);
        }
        peak = std::max(peak, PeakResidentKiB(pid));
        close(pipeFds[0]);
        if (taken < c.take)
            kill(pid, SIGKILL);
        Finished f;
        Wait(pid, f);
        close(null);
        EXPECT_GT(peak, 0) << pair;
        EXPECT_LT(peak, c.peakKiB) << pair << ": the line seems to be held whole";
        ASSERT_GE(taken, c.take) << pair << ": the output stopped";
        EXPECT_TRUE(f.signal == SIGPIPE || f.exitCode == 141)
            << pair << ": exit " << f.exitCode << " signal " << f.signal;
    }
}

/// Runs the program as the user nobody (the test runs as the superuser), with standard error
/// into `err`; the exit status, or -1 where that cannot be done.
int RunAsNobody(const std::vector<std::string> &args, const std::string &err) {
    if (geteuid() != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // The order counts: the file is opened and the groups are changed while the process still
        // has the superuser's rights, and setuid, which gives them up, comes last. setgroups
        // empties the supplementary groups, which would otherwise still hold the superuser's.
        if (fd < 0 || dup2(fd, 2) < 0 || setgroups(0, nullptr) != 0 || setgid(65534) != 0 ||
            setuid(65534) != 0)
            _exit(90);
        std::vector<char *> argv{const_cast<char *>(kProgram.c_str())};
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(kProgram.c_str(), argv.data());
        _exit(92);
    }
    Finished f;
    Wait(pid, f);
    // 90 and 92 are the child's own statuses for a failed preparation or exec; the caller skips
    // the test on -1.
    return f.exitCode == 90 || f.exitCode == 92 ? -1 : f.exitCode;
}

// A user who may write a file of a group they are not in cannot give the new file that
// group; its permissions would go to the user's own group, so the file is left alone.
TEST(CliInPlace, GroupThatCannotBeKeptLeavesTheFileAlone) {
    TempDir dir;
    chmod(dir.Path().c_str(), 0777);
    const std::string file = dir.File("shared.txt");
    WriteFile(file, "ⵜ\n");
    if (geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to set up another user's file";
    // User 65534 owns the file and so may rewrite it, but is not in group 0 and may not give that
    // group to a new file. This is the one obstacle the test needs.
    ASSERT_EQ(chown(file.c_str(), 65534, 0), 0); // nobody, in the group root
    ASSERT_EQ(chmod(file.c_str(), 0660), 0);
    const int status = RunAsNobody({"-f", "t", "-t", "l", "-i", file}, dir.File("err.log"));
    if (status < 0)
        GTEST_SKIP() << "cannot run the program as another user here";
    EXPECT_EQ(status, 73);
    EXPECT_EQ(ReadFile(dir.File("err.log")),
              "lumaret-convert: " + file +
                  ": cannot keep its group 0: Operation not permitted; left as it was\n");
    EXPECT_EQ(ReadFile(file), "ⵜ\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // Neither the text nor the group may have changed, and the log is the only new file in the
    // folder.
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"err.log", "shared.txt"}));
}

// ---- Losses, round trips and the source script told from the letters ----

TEST(CliReport, SumsUpEachCharacterWithItsFirstPlace) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "أڭادير\nok ڭ\rڭ\n");
    const Finished plain = RunProgram(dir, {"-f", "a", "-t", "t", dir.File("a.txt")});
    const Finished f = RunProgram(dir, {"-f", "a", "-t", "t", "--report", dir.File("a.txt")});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out, plain.out);
    const std::string a = dir.File("a.txt");
    const std::string expected =
        "lumaret-convert: 3 characters dropped, 2 left unconverted\n"
        "lumaret-convert: 3 of these would convert with --letters extended\n"
        "U+06AD ARABIC LETTER NG: dropped 3 times, first at " +
        a + ":1:2\n" + "U+006F LATIN SMALL LETTER O: left unconverted 1 time, first at " + a +
        ":2:1\n" + "U+006B LATIN SMALL LETTER K: left unconverted 1 time, first at " + a + ":2:2\n";
    EXPECT_EQ(f.err, expected);

    const Finished extended =
        RunProgram(dir, {"-f", "a", "-t", "t", "--letters", "extended", "--report"}, "أڭادير\n");
    EXPECT_EQ(extended.exitCode, 0);
    EXPECT_EQ(extended.err, "lumaret-convert: every character converted\n");

    // Only what the extended set converts counts: ṛ and o do, the Tifinagh ⴰ copied does not.
    const Finished latin = RunProgram(dir, {"-f", "l", "-t", "t", "--report"}, "bṛayṛ o ⴰ\n");
    EXPECT_NE(latin.err.find("lumaret-convert: 3 of these would convert with --letters extended\n"),
              std::string::npos)
        << latin.err;
    const Finished kabyle =
        RunProgram(dir, {"-f", "l", "-t", "t", "--letters", "kabyle", "--report"}, "aţa\n");
    EXPECT_EQ(kabyle.err.find("would convert"), std::string::npos) << kabyle.err;
}

TEST(CliReport, TheSamePlacesWithAnyNumberOfThreads) {
    TempDir dir;
    Bytes text;
    for (int i = 0; i < 40000; ++i)
        text += i % 9973 == 17 ? "ⴰⵕ ⴱ\n" : "ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ\n"; // some 600 KiB, several blocks
    WriteFile(dir.File("in.txt"), text);
    const Finished one =
        RunProgram(dir, {"-f", "t", "-t", "l", "--report", "-j", "1", dir.File("in.txt")});
    const Finished many =
        RunProgram(dir, {"-f", "t", "-t", "l", "--report", "-j", "6", dir.File("in.txt")});
    EXPECT_EQ(one.err, "lumaret-convert: 0 characters dropped, 5 left unconverted\n"
                       "lumaret-convert: 5 of these would convert with --letters extended\n"
                       "U+2D55 TIFINAGH LETTER YARR: left unconverted 5 times, first at " +
                           dir.File("in.txt") + ":18:2\n");
    EXPECT_EQ(many.err, one.err);
    EXPECT_EQ(many.out, one.out);
}

/// What --report says of the text, from the engine's losses of each whole line.
std::string ExpectedReport(const Bytes &input, ScriptKind from, ScriptKind to,
                           const std::string &name) {
    struct Entry {
        char32_t character;
        std::size_t dropped = 0, left = 0;
        std::string first;
    };
    std::vector<Entry> entries;
    std::size_t dropped = 0, left = 0;
    for (const auto &loss : lumaret::engine::FindLosses(IcuUtf16(input), from, to,
                                                        lumaret::engine::LetterSet::Classic)) {
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const Entry &e) { return e.character == loss.character; });
        if (entry == entries.end())
            entry = entries.insert(entries.end(), {loss.character, 0, 0,
                                                   name + ":" + std::to_string(loss.line + 1) +
                                                       ":" + std::to_string(loss.column + 1)});
        const bool drop = loss.kind == lumaret::engine::LossKind::Dropped;
        ++(drop ? entry->dropped : entry->left);
        ++(drop ? dropped : left);
    }
    if (entries.empty())
        return "lumaret-convert: every character converted\n";
    std::string report = "lumaret-convert: " + std::to_string(dropped) +
                         (dropped == 1 ? " character" : " characters") + " dropped, " +
                         std::to_string(left) + " left unconverted\n";
    auto times = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " time" : " times"); };
    for (const Entry &e : entries) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(e.character));
        const std::string characterName = lumaret::engine::CharacterName(e.character);
        report += std::string(code) + (characterName.empty() ? "" : " " + characterName) + ": ";
        if (e.dropped)
            report += "dropped " + times(e.dropped);
        if (e.dropped && e.left)
            report += " and ";
        if (e.left)
            report += "left unconverted " + times(e.left);
        report += ", first at " + e.first + "\n";
    }
    return report;
}

// A line of several parts (cut where the pair's rules allow, or between any characters for the
// letter-for-letter pairs), read from a file by blocks and from standard input by pieces: the
// report counts every loss of the whole line, each character first where the whole line has it.
TEST_P(CliEveryPair, TheReportOfALongLineIsThatOfTheWholeLine) {
    const auto &[from, to] = GetParam();
    TempDir dir;
    Bytes line = LongSampleLine(1).substr(0, 3u << 20);
    std::replace(line.begin(), line.end(), '\r', ' '); // the engine's lines end at a lone CR too
    while ((static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
        line.pop_back();
    const Bytes input = MixedSample() + "\n" + line + "\r\n" + MixedSample();
    WriteFile(dir.File("in.txt"), input);
    const Finished file =
        RunProgram(dir, {"-f", from.letter, "-t", to.letter, "-j", "4", "--report", "-o",
                         dir.File("out.txt"), dir.File("in.txt")});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    EXPECT_EQ(file.err, ExpectedReport(input, from.kind, to.kind, dir.File("in.txt")));
    EXPECT_BYTES_EQ(ReadFile(dir.File("out.txt")), ExpectedConversion(input, from.kind, to.kind));
    const Finished piped =
        RunProgram(dir, {"-f", from.letter, "-t", to.letter, "-j", "3", "--report"}, input);
    EXPECT_EQ(piped.err, ExpectedReport(input, from.kind, to.kind, "<stdin>"));
}

TEST(CliStrict, StopsAtTheFirstLossAndLeavesTheOutputAlone) {
    TempDir dir;
    WriteFile(dir.File("a.txt"), "أزول\nأڭادير\n");
    WriteFile(dir.File("out.txt"), "precious");
    // The first line converts without loss, yet with -o the file keeps its old text: a loss in any
    // line gives up the whole output.
    Finished f = RunProgram(
        dir, {"-f", "a", "-t", "t", "--strict", "-o", dir.File("out.txt"), dir.File("a.txt")});
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(f.err, dir.File("a.txt") + ":2:2: U+06AD ARABIC LETTER NG would be dropped\n");
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "precious");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.txt", "out.txt"}));

    f = RunProgram(dir, {"-f", "l", "-t", "t", "--strict"}, "azul\naoa\n");
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(f.err, "<stdin>:2:2: U+006F LATIN SMALL LETTER O would be left unconverted\n");

    // The same file passes --strict once the letter set covers it, and now the output is replaced.
    f = RunProgram(dir, {"-f", "a", "-t", "t", "--strict", "--letters", "extended", "-o",
                         dir.File("out.txt"), dir.File("a.txt")});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "ⴰⵣⵓⵍ\nⴰⴳⴰⴷⵉⵔ\n");
}

TEST(CliRoundTrip, NamesTheLinesThatDoNotComeBack) {
    TempDir dir;
    // "ameksa" becomes ⴰⵎⴽⵙⴰ and comes back as "amksa", which differs at column 3; "fellawen"
    // loses its first e at column 2. "aoa" passes, since the unconverted o returns as it was.
    Finished f = RunProgram(dir, {"-f", "l", "-t", "t", "--check-round-trip"},
                            "azul\nameksa\naoa\nfellawen\n");
    EXPECT_EQ(f.exitCode, 1);
    // The check only reports: the output is complete, though the status is 1.
    EXPECT_EQ(f.out, "ⴰⵣⵓⵍ\nⴰⵎⴽⵙⴰ\nⴰoⴰ\nⴼⵍⵍⴰⵡⵏ\n");
    EXPECT_EQ(f.err, "<stdin>:2: does not convert back (first difference at column 3)\n"
                     "<stdin>:4: does not convert back (first difference at column 2)\n"
                     "lumaret-convert: 2 lines do not convert back\n");

    f = RunProgram(dir, {"-f", "t", "-t", "l", "--check-round-trip"}, "ⴰⵣⵓⵍ\r\nⴼⵍⵍⴰⵡⵏ\n");
    EXPECT_EQ(f.exitCode, 0);
    EXPECT_EQ(f.err, "");

    Bytes many;
    for (int i = 0; i < 25; ++i)
        many += "ameksa\n";
    f = RunProgram(dir, {"-f", "l", "-t", "t", "--check-round-trip"}, many);
    EXPECT_EQ(f.exitCode, 1);
    // 25 lines fail, 20 are named and one line sums up, which makes 21 lines of messages.
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 21) << f.err;
    EXPECT_NE(f.err.find("<stdin>:20: does not"), std::string::npos);
    EXPECT_EQ(f.err.find("<stdin>:21:"), std::string::npos);
    EXPECT_NE(f.err.find("25 lines do not convert back (the first 20 are named above)"),
              std::string::npos)
        << f.err;
}

// sample is null where the text has to be made by the engine from the Latin sample; script is kept
// for the kind and scriptName is the name that the program prints.
struct AutoCase {
    const char *name;
    const char *sample;
    ScriptKind script;
    const char *scriptName;
};
void PrintTo(const AutoCase &c, std::ostream *os) {
    *os << c.name;
}

const AutoCase kAutoCases[] = {
    {"Arabic", "arabic.txt", ScriptKind::skArabic, "arabic"},
    {"Tifinagh", "tifinagh.txt", ScriptKind::skTifinagh, "tifinagh"},
    {"Latin", "latin.txt", ScriptKind::skLatin, "latin"},
    {"Kavro", nullptr, ScriptKind::skKavro, "kavro"},
};

class CliAuto : public ::testing::TestWithParam<AutoCase> {};

TEST_P(CliAuto, ConvertsAsTheNamedScriptDoes) {
    const AutoCase &c = GetParam();
    TempDir dir;
    const Bytes latin = ReadFile(std::string(LUMARET_SAMPLES_DIR) + "/latin.txt");
    const Bytes text = c.sample ? ReadFile(std::string(LUMARET_SAMPLES_DIR) + "/" + c.sample)
                                : IcuUtf8(engine::ConvertWholeText(
                                      IcuUtf16(latin), ScriptKind::skLatin, ScriptKind::skKavro));
    WriteFile(dir.File("in.txt"), text);
    // The run with the script named gives the expected output, so this test is about the choice of
    // script and not about the letters.
    const Finished named = RunProgram(dir, {"-f", c.scriptName, "-t", "a", dir.File("in.txt")});
    const Finished found =
        RunProgram(dir, {"--from", "auto", "-t", "a", "--report", dir.File("in.txt")});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, named.out);
    // The message on the chosen script must come first; the report that follows it differs from
    // case to case and is left open.
    EXPECT_EQ(found.err.rfind("lumaret-convert: " + dir.File("in.txt") + ": read as " +
                                  c.scriptName + " (from its letters)\n",
                              0),
              0u)
        << found.err;
    // Here the text comes on standard input. What was read to judge the script must still be
    // converted, or the start of the output would be missing.
    const Finished piped = RunProgram(dir, {"--from", "auto", "-t", "a"}, text);
    EXPECT_EQ(piped.out, named.out);
}

INSTANTIATE_TEST_SUITE_P(Cli, CliAuto, ::testing::ValuesIn(kAutoCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CliAutoRefusal, AnAmbiguousInputIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    WriteFile(dir.File("good.txt"), "ⴰⵣⵓⵍ\n");
    WriteFile(dir.File("mixed.txt"), "ⴰⵣⵓⵍ azul\n");
    WriteFile(dir.File("out.txt"), "precious");
    // The good file comes first, so an early start on it would have replaced out.txt; its old text
    // shows that the inputs are judged before the output is.
    Finished f = RunProgram(dir, {"--from", "auto", "-t", "l", "-o", dir.File("out.txt"),
                                  dir.File("good.txt"), dir.File("mixed.txt")});
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_EQ(f.err, "lumaret-convert: " + dir.File("mixed.txt") +
                         ": cannot tell which script it is in: its letters are mixed (0 Arabic, 4 "
                         "Latin, 4 Tifinagh); give it with --from\n");
    EXPECT_EQ(ReadFile(dir.File("out.txt")), "precious");
    // Digits belong to none of the scripts, so there is nothing to count and a different reason is
    // given.
    f = RunProgram(dir, {"--from", "auto", "-t", "l"}, "123\n");
    EXPECT_EQ(f.exitCode, 65);
    EXPECT_NE(f.err.find("<stdin>: cannot tell which script it is in: it has no Arabic, Latin or "
                         "Tifinagh letters"),
              std::string::npos)
        << f.err;
}

TEST(CliAutoRefusal, EachInputHasItsOwnScript) {
    TempDir dir;
    WriteFile(dir.File("t.txt"), "ⴰⵣⵓⵍ\n");
    WriteFile(dir.File("a.txt"), "أزول\n");
    // The inputs share one output but not one script: had the first decided for both, the second
    // would not come out as "azul".
    const Finished f =
        RunProgram(dir, {"--from", "auto", "-t", "l", dir.File("t.txt"), dir.File("a.txt")});
    EXPECT_EQ(f.exitCode, 0) << f.err;
    EXPECT_EQ(f.out, "azul\nazul\n");
}

} // namespace
} // namespace lumaret::cliio
