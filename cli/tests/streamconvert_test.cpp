// SPDX-License-Identifier: GPL-3.0-or-later
// The streaming layer with a stand-in line transform, so that line splitting, encodings,
// block boundaries, thread order and error positions are checked apart from the engine.
#include "cli/outputfile.h"
#include "cli/streamconvert.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <pthread.h>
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
    // Adds exactly two units to a line, so "ab" becomes "[AB]" and an empty line "[]". The break
    // is not part of the line, so it must show up after the closing bracket.
    std::u16string out = u"[";
    // Only a to z change, by the fixed distance of 32 between the ASCII cases. Other units,
    // surrogates among them, pass as they are, so a damaged character cannot be hidden by the
    // transform.
    for (char16_t c : line)
        out += c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    out += u"]";
    return out;
}

// Builds both the input files and the expected output. The mark is put on as bytes before the
// encoded text, so that a test can ask for the same text with and without it.
Bytes EncodeAs(TextEncoding encoding, std::u16string_view text, bool mark) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return (mark ? "\xEF\xBB\xBF" : "") + IcuUtf8(text);
    case TextEncoding::Utf16LE:
        return (mark ? "\xFF\xFE" : "") + Utf16Bytes(text, false);
    case TextEncoding::Utf16BE:
        return (mark ? "\xFE\xFF" : "") + Utf16Bytes(text, true);
    }
    // Reached only if the value is none of the three enumerators; it gives the function a result
    // on every path.
    return {};
}

// Holds both parts because a failed run has output too: the tests compare the text written before
// the error as well as the error itself.
struct Outcome {
    Bytes output;
    std::optional<RunError> error;
};

Outcome Convert(const TempDir &dir, const std::vector<std::string> &inputs, StreamOptions options) {
    if (options.conversion.transforms.empty())
        options.conversion.transforms = {Bracket};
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

// The two texts are built side by side, line by line, so the expected one does not depend on the
// code under test to find the line breaks.
struct Sample {
    std::u16string input, expected;
};

// Lines of every kind of character the converter meets, with LF and CR LF breaks, empty
// lines, a CR inside a line, and one line longer than the middle block size.
Sample MakeSample(bool finalBreak) {
    // The seed is fixed and the sequence of std::mt19937 is laid down by the standard, so repeated
    // calls give the same text and a failure can be repeated.
    std::mt19937 random(4242);
    // The entries take one to four bytes in UTF-8, and the emoji takes two units in UTF-16, so
    // block ends can fall inside characters of different lengths. U+FEFF is here because inside
    // the text it is an ordinary character to be kept, not a mark.
    const std::u16string pool[] = {u"a", u"z", u" ",          u"ɣ",  u"ḍ",  u"ⵜ", u"ⴰ",
                                   u"ا", u"ش", u"\U0001F600", u"\r", u"\t", u".", u"\uFEFF"};
    Sample s;
    for (int line = 0; line < 300; ++line) {
        std::u16string text;
        const int length = line == 150 ? 6000 : static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            text += pool[random() % std::size(pool)];
        // A loop, since several CRs may have been drawn in a row. If "a\r" were followed by the
        // break "\n", the converter would see "a" and CR LF and give "[a]" in capitals with
        // "\r\n", while the expected text would have the CR inside the brackets.
        while (!text.empty() && text.back() == u'\r')
            text.pop_back(); // a CR there would belong to the break
        const bool last = line == 299;
        const std::u16string lineBreak = last && !finalBreak ? u"" : random() % 2 ? u"\n" : u"\r\n";
        if (last && !finalBreak)
            text += u"\r"; // a lone CR at the very end is text, not a break
        // Input and expected text get the same break, the expected one after the closing bracket,
        // so a CR LF turned into LF shows as a difference.
        s.input += text + lineBreak;
        s.expected += Bracket(text) + lineBreak;
    }
    return s;
}

// An empty out leaves the choice of output encoding to the converter, which is then expected to
// keep that of the input.
struct RoundTripCase {
    TextEncoding in;
    bool inMark;
    std::optional<TextEncoding> out;
};

/// Writes bytes into a named pipe in uneven pieces from a thread of its own, as a slow
/// producer would; the input is then read as a stream, not in blocks.
class PipeFeeder {
  public:
    // The pipe is made here and not in the thread, so that the path exists once the constructor
    // returns and the test can open it at once.
    PipeFeeder(const std::string &path, Bytes bytes) {
        if (mkfifo(path.c_str(), 0600) != 0)
            throw std::runtime_error("cannot create " + path);
        // The thread gets its own copy of the path and of the bytes, so it uses nothing of the
        // caller's or of this object while it runs.
        thread_ = std::thread([path, bytes = std::move(bytes)] {
            // A run that stops at an error closes the pipe early: the feeder then just stops,
            // its write failing with EPIPE rather than the signal ending the test program.
            sigset_t pipeSignal;
            // SIGPIPE is sent to the thread whose write failed, so blocking it here is enough and
            // the signal mask of the test's own thread stays as it was.
            sigemptyset(&pipeSignal);
            sigaddset(&pipeSignal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
            // Opening a named pipe for writing waits until someone opens it for reading. This is
            // why it happens in the thread: in the constructor it would block the very test that
            // is about to read.
            const int fd = open(path.c_str(), O_WRONLY);
            std::size_t done = 0, piece = 1;
            while (fd >= 0 && done < bytes.size()) {
                const std::size_t n = std::min(piece, bytes.size() - done);
                if (write(fd, bytes.data() + done, n) <= 0)
                    break;
                done += n;
                // Gives pieces of 1, 8, 57, 400, 2801, 4599 bytes and so on, between 1 and 5003.
                // The added 1 keeps a piece from being empty, with which the loop would take the
                // write for a failure and stop.
                piece = piece * 7 % 5003 + 1;
            }
            // Closing the write end is what gives the reader its end of input; until then a read
            // on the empty pipe would wait.
            close(fd);
        });
    }
    // Destroying a std::thread that was not joined ends the program. The join also means that the
    // reader must have opened the pipe by now, or this waits for ever.
    ~PipeFeeder() { thread_.join(); }
    PipeFeeder(const PipeFeeder &) = delete;
    PipeFeeder &operator=(const PipeFeeder &) = delete;

  private:
    std::thread thread_;
};

void PrintTo(const RoundTripCase &c, std::ostream *os) {
    *os << EncodingName(c.in) << (c.inMark ? " with a mark" : "") << " to "
        << (c.out ? EncodingName(*c.out) : "the same");
}

// The parameters are the encodings, the number of jobs, the read size and whether the text ends
// with a break. The bindings in the test and in RoundTripName follow this order.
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
    // A mark is expected where the input had one and on all UTF-16 output. So UTF-8 without a mark
    // gains FF FE on its way to UTF-16LE, while marked UTF-16BE turned into UTF-8 keeps its mark
    // as EF BB BF.
    const bool outMark = c.inMark || outEncoding != TextEncoding::Utf8;
    const Bytes expected = EncodeAs(outEncoding, sample.expected, outMark);
    {
        // The feeder lives in a block of its own, so its thread is joined before the file run
        // starts, also when the ASSERT below leaves the test early.
        PipeFeeder feeder(dir.File("pipe"), input);
        const Outcome piped = Convert(dir, {dir.File("pipe")}, options);
        // The text after << is evaluated only when the check fails, so the error is not read from
        // an empty optional on success.
        ASSERT_FALSE(piped.error) << piped.error->what();
        EXPECT_BYTES_EQ(piped.output, expected) << "through a pipe";
    }
    const Outcome outcome = Convert(dir, {dir.File("in")}, options);
    ASSERT_FALSE(outcome.error) << outcome.error->what();
    EXPECT_BYTES_EQ(outcome.output, expected) << "from a file";
}

// Shared by StreamRoundTrip, StreamPieces and StreamCuts, so a row added here multiplies through
// all three. The tests name no input encoding in the options, and the UTF-16 rows all begin with a
// mark from which it can be told.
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
    // GoogleTest accepts only letters, digits and underscores in these names, so the hyphens of
    // the encoding names have to go. The names must also differ from each other, which is why all
    // four parameters are in them.
    std::erase(name, '-');
    return name;
}

// Makes 6 × 3 × 3 × 2 = 108 tests. Reading 1 byte at a time splits every longer character and
// every CR LF; 4099 is odd, so a block can end inside a UTF-16 unit; 131072 is more than the whole
// sample, which stays under 100000 bytes.
INSTANTIATE_TEST_SUITE_P(
    CliStream, StreamRoundTrip,
    ::testing::Combine(::testing::ValuesIn(kRoundTrips), ::testing::Values(0u, 1u, 4u),
                       ::testing::Values(std::size_t{1}, std::size_t{4099}, std::size_t{131072}),
                       ::testing::Bool()),
    RoundTripName);

// The input and the output are std::string because UTF-16 text holds zero bytes, at which a plain
// C string would end.
struct BadInputCase {
    const char *name;
    Bytes input;
    const char *where; // what follows "NAME:" in the message
    Bytes written;     // the output up to the bad line
};

// Columns count characters from 1: in ColumnCountsCharacters the emoji and the x come first, so
// the bad byte is 1:3 although it is the sixth byte. A character cut short is placed at, and named
// by, its first byte, as E2 in TruncatedBeforeBreak. The mark takes no column. Nothing of the bad
// line itself is expected in the output. The surrogate literal is split because the b after it
// would be read as one more hex digit.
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
    {"OddByteAfterFinalBreakBigEndian",
     "\xFE\xFF" + Utf16Bytes(u"a\n", true) + std::string(1, '\0'),
     "2:1: incomplete UTF-16 code unit at the end of the input",
     "\xFE\xFF" + Utf16Bytes(u"[A]\n", true)},
};

void PrintTo(const BadInputCase &c, std::ostream *os) {
    *os << c.name;
}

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
    // ASSERT and not EXPECT, because the lines below read the error and must not run when there is
    // none.
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->ExitCode(), exitcode::kDataError);
    // The whole message is compared, with the path as it was given to the run, so the position,
    // the wording and the byte value are all fixed by the table.
    EXPECT_EQ(outcome.error->what(), dir.File("in") + ":" + c.where);
    // The table has one expected output for a case, whatever the jobs and the read size: how the
    // input is cut up must not change what is written before the error.
    EXPECT_BYTES_EQ(outcome.output, c.written);
}

// Makes 10 × 3 × 3 = 90 tests. A read size of 5 ends the first block of TruncatedBeforeBreak after
// "ok", CR LF and a single byte of the next character; 65536 takes each input in one block.
INSTANTIATE_TEST_SUITE_P(
    CliStream, StreamBadInput,
    ::testing::Combine(::testing::ValuesIn(kBadInputs), ::testing::Values(0u, 1u, 4u),
                       ::testing::Values(std::size_t{1}, std::size_t{5}, std::size_t{65536})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "Jobs" +
               std::to_string(std::get<1>(info.param)) + "Read" +
               std::to_string(std::get<2>(info.param));
    });

TEST(CliStream, LossyReplacesBadInputAndGoesOn) {
    TempDir dir;
    // The literal is split after each bad sequence, since a hex escape takes in all hex digits
    // that follow and would swallow the b and the c.
    WriteFile(dir.File("in"), "a\xFF"
                              "b\n\xE2\xB5"
                              "c");
    StreamOptions options;
    options.lossy = true;
    const Outcome outcome = Convert(dir, {dir.File("in")}, options);
    ASSERT_FALSE(outcome.error);
    // The two bytes E2 B5 are the start of one character and give one U+FFFD, not two. The lines
    // around them are converted as usual, and the last one gets no break.
    EXPECT_EQ(outcome.output, IcuUtf8(u"[A\uFFFDB]\n[\uFFFDC]"));
}

TEST(CliStream, LossyReplacesAnOddLastByte) {
    TempDir dir;
    WriteFile(dir.File("in"), "\xFF\xFE" + Utf16Bytes(u"a\n", false) + "z");
    StreamOptions options;
    options.lossy = true;
    // The input has 7 bytes: 2 of mark, 4 of text and the odd one. Blocks of 3 leave the odd byte
    // alone in the last block, while 65536 has it together with the rest.
    for (std::size_t readSize : {std::size_t{3}, std::size_t{65536}}) {
        options.readSize = readSize;
        const Outcome outcome = Convert(dir, {dir.File("in")}, options);
        ASSERT_FALSE(outcome.error);
        // The odd byte comes after the final LF, so it makes a line of its own, bracketed like any
        // other and without a break.
        EXPECT_BYTES_EQ(outcome.output, "\xFF\xFE" + Utf16Bytes(u"[A]\n[\uFFFD]", false))
            << readSize;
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
        // All lines before the error are expected, also those of the input before, with nothing
        // between the two files.
        EXPECT_EQ(outcome.output, "[ONE]\n[TWO]\n[THREE]\n[FOUR]\n");
    }
}

// The inputs are the contents of the files, in the order in which they are passed to the run.
struct ConcatenationCase {
    const char *name;
    std::vector<Bytes> inputs;
    std::optional<TextEncoding> out;
    Bytes expected;
};

// The first input settles the encoding and whether there is a mark; later marks are dropped and
// later text is recoded. The end of an input ends a line without adding a break, so "x" and "y\n"
// give "[X][Y]\n". A break at the very end starts no further line. UTF-16 output has its mark even
// when there is no text.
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

void PrintTo(const ConcatenationCase &c, std::ostream *os) {
    *os << c.name;
}

class StreamConcatenation : public ::testing::TestWithParam<ConcatenationCase> {};

TEST_P(StreamConcatenation, InputsFollowEachOtherInOneEncoding) {
    TempDir dir;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < GetParam().inputs.size(); ++i) {
        // The files are numbered by position, so that all of them can stand in one directory and
        // paths keeps the order of the table.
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
    // Empty options will do here, since Convert fills in the transform.
    const Outcome missing = Convert(dir, {dir.File("missing")}, {});
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->ExitCode(), exitcode::kNoInput);
    EXPECT_EQ(missing.error->what(),
              dir.File("missing") + ": cannot open: No such file or directory");

    // On Linux a directory can be opened for reading and fails only when it is read, so it needs a
    // check and a message of its own.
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
        options.conversion.transforms = {Bracket};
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

/// Lines of `count` numbered words, about 20 bytes each.
Bytes NumberedLines(int count) {
    Bytes text;
    for (int i = 0; i < count; ++i)
        text += "line number " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    return text;
}

/// A transform that holds its first call until the test lets it go, so that the test can
/// change the input while the run is inside it.
class HeldTransform {
  public:
    // The returned function keeps a pointer to this object, which must therefore outlive the run.
    // The promises can be fulfilled once, so one object serves one run.
    LineTransform Transform() {
        return [this](std::u16string_view line) {
            // While the first call is held, call_once also holds the calls of other threads, so no
            // line at all is converted before Release. Afterwards it costs next to nothing and the
            // calls go straight to Bracket.
            std::call_once(first_, [this] {
                entered_.set_value();
                released_.get_future().wait();
            });
            return Bracket(line);
        };
    }
    void WaitUntilEntered() { entered_.get_future().wait(); }
    void Release() { released_.set_value(); }

  private:
    std::once_flag first_;
    std::promise<void> entered_, released_;
};

// The change is given the size of the file as it was written, so that it can cut at a place
// relative to the end.
struct ChangeCase {
    const char *name;
    std::function<void(const std::string &path, off_t size)> change;
};

void PrintTo(const ChangeCase &c, std::ostream *os) {
    *os << c.name;
}

const ChangeCase kChanges[] = {
    {"TruncatedToNothing", [](const std::string &path, off_t) { truncate(path.c_str(), 0); }},
    {"TruncatedInTheLastBlock",
     [](const std::string &path, off_t size) { truncate(path.c_str(), size - 7); }},
    {"TruncatedHalfWay",
     [](const std::string &path, off_t size) { truncate(path.c_str(), size / 2); }},
    // Cut inside a character: what was read ends in a broken one, which is not bad input.
    {"TruncatedInsideACharacter",
     [](const std::string &path, off_t size) {
         truncate(path.c_str(), size / 2);
         const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
         EXPECT_EQ(pwrite(fd, "\xE2\xB5", 2, size / 2 - 2), 2);
         close(fd);
     }},
    {"Grown",
     [](const std::string &path, off_t) { std::ofstream(path, std::ios::app) << "more text\n"; }},
};

class StreamChangedInput : public ::testing::TestWithParam<std::tuple<ChangeCase, unsigned>> {};

// The run must neither read past what the file holds nor pass off a mix of old and new text
// as a conversion: it fails, and a replaced output stays as it was.
TEST_P(StreamChangedInput, FailsAndLeavesTheTargetAsItWas) {
    const auto &[c, jobs] = GetParam();
    TempDir dir;
    const std::string input = dir.File("in.txt"), target = dir.File("out.txt");
    const Bytes text = NumberedLines(3000);
    WriteFile(input, text);
    WriteFile(target, "precious");
    HeldTransform held;
    StreamOptions options;
    options.conversion.transforms = {held.Transform()};
    options.jobs = jobs;
    options.readSize = 4096;
    std::thread changer([&, change = c.change] {
        held.WaitUntilEntered();
        change(input, static_cast<off_t>(text.size()));
        held.Release();
    });
    std::optional<RunError> error;
    {
        auto output = OutputFile::Create(target);
        try {
            ConvertStreams({input}, output.Fd(), output.Name(), options);
            output.Commit();
        } catch (const RunError &e) {
            error = e;
        }
    }
    changer.join();
    ASSERT_TRUE(error) << "the change went unnoticed";
    EXPECT_EQ(error->ExitCode(), exitcode::kIoError);
    EXPECT_EQ(error->what(), input + ": changed while being read");
    EXPECT_EQ(ReadFile(target), "precious");
}

INSTANTIATE_TEST_SUITE_P(CliStream, StreamChangedInput,
                         ::testing::Combine(::testing::ValuesIn(kChanges),
                                            ::testing::Values(0u, 1u, 4u)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "Jobs" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Files under /proc and /sys report a size of 0 or 4096 whatever they hold.
TEST(CliStream, FileWithAMadeUpSizeIsReadToItsRealEnd) {
    TempDir dir;
    const std::string before = dir.File("before.txt");
    WriteFile(before, NumberedLines(5000)); // leaves its text in the reused buffers
    int tried = 0;
    // Both files are small and can be read by any user on common Linux systems; one that is absent
    // or tells its true size is passed over.
    for (const char *path : {"/sys/kernel/mm/transparent_hugepage/enabled", "/proc/version"}) {
        const Bytes content = ReadFile(path);
        struct stat st {};
        // Only a file whose reported size differs from what it holds is of use here, and the
        // comparison finds that out instead of taking it for granted.
        if (content.empty() || stat(path, &st) != 0 ||
            static_cast<std::size_t>(st.st_size) == content.size())
            continue;
        ++tried;
        for (unsigned jobs : {0u, 1u, 4u}) {
            StreamOptions options;
            options.jobs = jobs;
            const Outcome outcome = Convert(dir, {before, path}, options);
            ASSERT_FALSE(outcome.error) << outcome.error->what();
            // The first file converted alone gives the front part of the expected output, so what
            // is tested is the text that follows it.
            const Outcome alone = Convert(dir, {before}, options);
            // The file is taken to be a single line of ASCII ending in LF: its last byte is left
            // out before the brackets go on and put back after them, and widening byte by byte is
            // right only for ASCII.
            const Bytes expected =
                alone.output +
                IcuUtf8(Bracket(std::u16string(content.begin(), content.end() - 1))) + "\n";
            EXPECT_EQ(outcome.output, expected) << path << " with " << jobs << " jobs";
        }
    }
    if (tried == 0)
        GTEST_SKIP() << "no file with a made-up size here";
}

// Whichever thread meets it first, the failure earliest in the text is the one reported,
// after exactly the text before it.
TEST(CliStream, EarliestFailureWinsWithAnyNumberOfThreads) {
    TempDir dir;
    Bytes bad = NumberedLines(2000);
    bad.insert(bad.find("line number 1500"), "\xFF");
    WriteFile(dir.File("bad.txt"), bad);
    WriteFile(dir.File("throws.txt"), NumberedLines(2000) + "explode\n");
    const Bytes prefix = bad.substr(0, bad.find('\xFF'));
    std::u16string expected;
    for (std::size_t start = 0, lf; (lf = prefix.find('\n', start)) != Bytes::npos;
         start = lf + 1) {
        const bool crlf = lf > start && prefix[lf - 1] == '\r';
        const Bytes line = prefix.substr(start, lf - start - (crlf ? 1 : 0));
        expected += Bracket(std::u16string(line.begin(), line.end())) + (crlf ? u"\r\n" : u"\n");
    }
    for (unsigned jobs : {0u, 1u, 3u, 8u}) {
        for (std::size_t readSize : {std::size_t{512}, std::size_t{65536}}) {
            StreamOptions options;
            options.jobs = jobs;
            options.readSize = readSize;
            options.conversion.transforms = {[](std::u16string_view line) {
                if (line == u"explode")
                    throw std::logic_error("the transform failed");
                return Bracket(line);
            }};
            const Outcome outcome =
                Convert(dir, {dir.File("bad.txt"), dir.File("throws.txt")}, options);
            ASSERT_TRUE(outcome.error) << jobs;
            EXPECT_EQ(outcome.error->what(),
                      dir.File("bad.txt") + ":1501:1: invalid UTF-8 byte 0xFF");
            EXPECT_EQ(outcome.output, IcuUtf8(expected)) << jobs << " jobs, read " << readSize;

            const Outcome missing =
                Convert(dir, {dir.File("bad.txt"), dir.File("missing.txt")}, options);
            ASSERT_TRUE(missing.error);
            EXPECT_EQ(missing.error->ExitCode(), exitcode::kNoInput);
            EXPECT_EQ(missing.output, "") << "an input that cannot be opened fails first";
        }
    }
}

TEST(CliStream, OtherExceptionsComeOutInOrderToo) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), NumberedLines(3000) + "explode\n" + NumberedLines(10));
    for (unsigned jobs : {0u, 4u}) {
        StreamOptions options;
        options.jobs = jobs;
        options.readSize = 1024;
        options.conversion.transforms = {[](std::u16string_view line) {
            if (line == u"explode")
                throw std::logic_error("the transform failed");
            return Bracket(line);
        }};
        const int fd = open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_THROW(
            {
                try {
                    ConvertStreams({dir.File("in.txt")}, fd, "out", options);
                } catch (const std::logic_error &e) {
                    EXPECT_STREQ(e.what(), "the transform failed");
                    throw;
                }
            },
            std::logic_error);
        close(fd);
    }
}

// A pipe that stays open after bad text must not keep the error waiting for more input.
TEST(CliStream, ErrorInAPipeIsReportedWhileThePipeStaysOpen) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // The 7 bytes fit into the buffer of the pipe, so this write returns although nobody is
    // reading yet.
    ASSERT_EQ(write(fds[1], "azul\n\xFF\n", 7), 7);
    // ConvertStreams takes names, not descriptors; this Linux path opens the read end of the
    // unnamed pipe by name.
    const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    StreamOptions options;
    options.jobs = 2;
    // The run needs a thread of its own so that the wait can time out. With a deferred launch it
    // would not start before get.
    auto result = std::async(std::launch::async, [&] { return Convert(dir, {path}, options); });
    // Must be settled before the write end is closed, since closing would also let a run finish
    // that had been waiting for more input. The 20 seconds are only an upper limit; the wait ends
    // as soon as the run does.
    const bool finished = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    close(fds[1]); // lets a run that waits for more end, so that the test does not hang
    const Outcome outcome = result.get();
    // The path names this descriptor, so it stays open until the run is over.
    close(fds[0]);
    EXPECT_TRUE(finished) << "the error waited for the pipe to close";
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->ExitCode(), exitcode::kDataError);
    EXPECT_EQ(outcome.output, "[AZUL]\n");
}

// Upper-cases ASCII letters unit by unit: a transform that may take a line in pieces.
std::u16string Shout(std::u16string_view line) {
    // Each unit is changed without regard to its neighbours, so the results of "ab" and "cd" put
    // together equal that of "abcd". Bracket would not do here, as it would put brackets around
    // every piece.
    std::u16string out(line);
    for (char16_t &c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return out;
}

class StreamPieces
    : public ::testing::TestWithParam<std::tuple<RoundTripCase, unsigned, std::size_t>> {};

// Long lines, surrogate pairs, CR LF and lone CRs at every distance from a cut.
TEST_P(StreamPieces, LongLinesInPiecesGiveTheWholeLineResult) {
    const auto &[c, jobs, readSize] = GetParam();
    TempDir dir;
    std::u16string text;
    const std::u16string pool[] = {u"a", u"ⵜ", u"\U0001F600", u"\r\n", u"\r", u"ḍ", u"\n", u" "};
    std::mt19937 random(7);
    for (int i = 0; i < 5000; ++i)
        text += pool[random() % (i < 2000 ? 6 : std::size(pool))]; // one long line first
    const Bytes input = EncodeAs(c.in, text, c.inMark);
    WriteFile(dir.File("in"), input);
    StreamOptions options;
    options.conversion.transforms = {Shout};
    options.conversion.piecewise = true;
    options.jobs = jobs;
    options.readSize = readSize;
    options.pieceSize = 97;
    options.outputEncoding = c.out;
    const TextEncoding outEncoding = c.out.value_or(c.in);
    const Bytes expected =
        EncodeAs(outEncoding, Shout(text), c.inMark || outEncoding != TextEncoding::Utf8);
    {
        PipeFeeder feeder(dir.File("pipe"), input);
        const Outcome piped = Convert(dir, {dir.File("pipe")}, options);
        ASSERT_FALSE(piped.error) << piped.error->what();
        EXPECT_EQ(piped.output, expected) << "through a pipe";
    }
    const Outcome outcome = Convert(dir, {dir.File("in")}, options);
    ASSERT_FALSE(outcome.error) << outcome.error->what();
    EXPECT_EQ(outcome.output, expected) << "from a file";
}

/// A case of encodings, jobs and read size: "utf16beMarkToutf8Jobs4Read7".
std::string EncodingJobsReadName(
    const ::testing::TestParamInfo<std::tuple<RoundTripCase, unsigned, std::size_t>> &info) {
    const RoundTripCase &c = std::get<0>(info.param);
    std::string name = std::string(EncodingName(c.in)) + (c.inMark ? "Mark" : "") + "To" +
                       (c.out ? std::string(EncodingName(*c.out)) : "Same") + "Jobs" +
                       std::to_string(std::get<1>(info.param)) + "Read" +
                       std::to_string(std::get<2>(info.param));
    std::erase(name, '-');
    return name;
}

// Makes 6 × 3 × 3 = 54 tests. Reads of 1 and 7 bytes bring less than a piece of 97 units at a
// time, so pieces must be put together from several reads; 4096 brings many pieces at once.
INSTANTIATE_TEST_SUITE_P(
    CliStream, StreamPieces,
    ::testing::Combine(::testing::ValuesIn(kRoundTrips), ::testing::Values(0u, 1u, 4u),
                       ::testing::Values(std::size_t{1}, std::size_t{7}, std::size_t{4096})),
    EncodingJobsReadName);

// Found by fuzzing: read in blocks for a transform that takes pieces, a lone last byte of a
// UTF-16 file that begins a block was taken for no piece at all and dropped without a word.
TEST(CliStream, OddLastByteOfUtf16InPiecesIsReported) {
    const struct {
        Bytes input;
        const char *where;
    } kCases[] = {
        {"\xFF\xFE\xFD", "1:1"},
        {"\xFF\xFE" + Utf16Bytes(u"a\n", false) + "z", "2:1"},
        {"\xFE\xFF" + Utf16Bytes(u"abc", true) + std::string(1, '\0'), "1:4"},
    };
    TempDir dir;
    for (const auto &c : kCases) {
        WriteFile(dir.File("in"), c.input);
        for (unsigned jobs : {0u, 1u, 4u}) {
            for (std::size_t readSize : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
                StreamOptions options;
                options.conversion.transforms = {Shout};
                options.conversion.piecewise = true;
                options.jobs = jobs;
                options.readSize = readSize;
                const Outcome outcome = Convert(dir, {dir.File("in")}, options);
                ASSERT_TRUE(outcome.error) << c.where << ", " << jobs << " jobs, read " << readSize;
                EXPECT_EQ(outcome.error->what(),
                          dir.File("in") + ":" + c.where +
                              ": incomplete UTF-16 code unit at the end of the input")
                    << jobs << " jobs, read " << readSize;
            }
        }
    }
}

TEST(CliStream, ErrorDeepInALineInPiecesHasItsColumn) {
    TempDir dir;
    const Bytes line = Bytes(5000, 'a') + "ⵜ" + Bytes(3000, 'b');
    WriteFile(dir.File("in"), "first\n" + line + "\xC3(" + line + "\n");
    for (unsigned jobs : {0u, 1u, 4u}) {
        for (std::size_t readSize : {std::size_t{3}, std::size_t{1000}}) {
            StreamOptions options;
            options.conversion.transforms = {Shout};
            options.conversion.piecewise = true;
            options.jobs = jobs;
            options.readSize = readSize;
            options.pieceSize = 64;
            for (const bool pipe : {false, true}) {
                std::optional<PipeFeeder> feeder;
                if (pipe)
                    feeder.emplace(dir.File("pipe"), ReadFile(dir.File("in")));
                const std::string path = dir.File(pipe ? "pipe" : "in");
                const Outcome outcome = Convert(dir, {path}, options);
                feeder.reset();
                std::filesystem::remove(dir.File("pipe"));
                ASSERT_TRUE(outcome.error);
                EXPECT_EQ(outcome.error->what(), path + ":2:8002: invalid UTF-8 byte 0xC3")
                    << jobs << " jobs, read " << readSize;
                EXPECT_EQ(outcome.output.substr(0, 6), "FIRST\n");
            }
        }
    }
}

// Notes come in the order of the text with their own line and column, whatever the blocks,
// the pieces and the threads; one the receiver refuses stops the run before its block.
TEST(CliStream, NotesKeepTheirPlaceAndCanStopTheRun) {
    TempDir dir;
    const Bytes longLine = Bytes(3000, 'a') + "x" + Bytes(2000, 'b') + "ⵜx";
    WriteFile(dir.File("in"), "x\n" + longLine + "\nax\r\nno\n");
    using Place = std::tuple<std::size_t, std::size_t, std::uint64_t>;
    const std::vector<Place> expected{{1, 1, 'x'}, {2, 3001, 'x'}, {2, 5003, 'x'}, {3, 2, 'x'}};
    for (unsigned jobs : {0u, 1u, 4u}) {
        for (const bool piecewise : {false, true}) {
            StreamOptions options;
            options.conversion.transforms = {Shout};
            options.conversion.piecewise = piecewise;
            options.jobs = jobs;
            options.readSize = 7;
            options.pieceSize = 64;
            options.inspect = [](std::size_t, std::u16string_view line, std::u16string_view,
                                 std::vector<LineNote> &notes) {
                std::size_t column = 0;
                for (char16_t c : line) {
                    if (c == u'x')
                        notes.push_back({column, c});
                    column += c >= 0xDC00 && c <= 0xDFFF ? 0 : 1;
                }
            };
            std::vector<Place> places;
            options.receive = [&](std::size_t input, const std::string &name, std::size_t line,
                                  std::size_t column, std::uint64_t value, std::size_t) {
                EXPECT_EQ(input, 0u);
                EXPECT_EQ(name, dir.File("in"));
                places.emplace_back(line, column, value);
            };
            const Outcome outcome = Convert(dir, {dir.File("in")}, options);
            ASSERT_FALSE(outcome.error) << outcome.error->what();
            EXPECT_EQ(places, expected) << jobs << " jobs, piecewise " << piecewise;

            options.receive = [](std::size_t, const std::string &, std::size_t line, std::size_t,
                                 std::uint64_t, std::size_t) {
                if (line == 3)
                    throw RunError(exitcode::kDataError, "stop");
            };
            const Outcome stopped = Convert(dir, {dir.File("in")}, options);
            ASSERT_TRUE(stopped.error);
            EXPECT_STREQ(stopped.error->what(), "stop");
            EXPECT_EQ(stopped.output.find("\nAX"), Bytes::npos);
            EXPECT_EQ(stopped.output.find("NO"), Bytes::npos);
        }
    }
}

// A stand-in for a converter whose rules reach across characters: each line that is not empty
// begins with "[" and the first letter of each word is upper-cased. It may cut a line only before a
// space that follows a word; a part after a cut is written without the "[" and its first letter
// upper-cased. A part cut elsewhere, or converted as the wrong kind, shows in the output.
std::atomic<std::size_t> longestConverted{0}; // units, of any one call

char16_t *TitleWords(std::u16string_view text, char16_t *out, bool lineStart) {
    // Keeps the largest size seen by any thread. A failed exchange loads the current value into
    // longest, so the loop tries again only while this call is still the larger, and a smaller
    // size cannot overwrite a greater one.
    std::size_t longest = longestConverted.load();
    while (text.size() > longest && !longestConverted.compare_exchange_weak(longest, text.size()))
        ;
    // An empty line stays empty, without a "[". The result is therefore at most one unit longer
    // than the text.
    if (lineStart && !text.empty())
        *out++ = u'[';
    // True for a part after a cut as well. After a proper cut the part begins with a space, so
    // nothing changes; after a cut inside "abcd" the parts would give "Ab" and "Cd", and the extra
    // capital gives it away.
    bool wordStart = true;
    for (char16_t c : text) {
        *out++ = wordStart && c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
        wordStart = c == u' ';
    }
    return out;
}
char16_t *TitleLine(std::u16string_view line, char16_t *out) {
    return TitleWords(line, out, true);
}
char16_t *TitlePart(std::u16string_view part, char16_t *out) {
    return TitleWords(part, out, false);
}
// In "ab  cd" a cut may fall between b and the first space, but not between the two spaces or
// before c.
bool MayCutBeforeASpace(char16_t before, char16_t after) noexcept {
    return after == u' ' && before != u' ';
}
// Each stretch between lone CRs is a line of its own.
std::u16string TitleText(std::u16string_view line) {
    // Room for the worst case: every stretch between CRs may gain a "[". For "a\rb" the 3 units
    // become 5, and 7 are set aside. The unused end is cut off below.
    std::u16string out(line.size() * 2 + 1, u'\0');
    char16_t *at = out.data();
    for (std::size_t start = 0;;) {
        // Without a further CR the search gives npos, which min turns into the end of the text.
        // After a CR at the very end, start equals the size, and one last empty stretch closes the
        // loop.
        const std::size_t cr = std::min(line.find(u'\r', start), line.size());
        at = TitleLine(line.substr(start, cr - start), at);
        if (cr == line.size())
            break;
        *at++ = u'\r';
        start = cr + 1;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

StreamOptions TitleOptions(unsigned jobs, std::size_t readSize) {
    StreamOptions options;
    options.conversion.transforms = {TitleText};
    options.conversion.writer.convert = TitleLine;
    options.conversion.writer.convertPart = TitlePart;
    options.conversion.writer.room = [](std::size_t units) { return units + 1; };
    options.conversion.writer.convertAroundCarriageReturns =
        [](const void *, std::u16string_view line) { return TitleText(line); };
    options.conversion.writer.mayCut = MayCutBeforeASpace;
    options.jobs = jobs;
    options.readSize = readSize;
    options.pieceSize = 64;
    return options;
}

// Used both to build the text and to work out how long a part may become, so the two change
// together.
constexpr std::size_t kLongWord = 300;

// Lines of words, two of them far longer than a block, with a word longer than a piece, lone
// CRs beside spaces and characters of one to four UTF-8 bytes next to the cuts.
std::u16string WordLines() {
    std::mt19937 random(99);
    const std::u16string letters[] = {u"a", u"b", u"z", u"é", u"ⵜ", u"\U0001F600"};
    auto words = [&](std::size_t length) {
        std::u16string text;
        while (text.size() < length) {
            // One draw decides on the rarer things, each about once in 40 rounds: a word of 300
            // letters, a lone CR, or two spaces at the end. The number of letters may be 0, which
            // puts spaces or a CR next to spaces.
            const unsigned kind = random() % 40;
            if (kind == 0)
                text += std::u16string(kLongWord, u'q');
            else if (kind == 1)
                text += u"\r";
            for (unsigned n = random() % 8; n > 0; --n)
                text += letters[random() % std::size(letters)];
            text += kind == 2 ? u"  " : u" ";
        }
        return text;
    };
    // Four lines: a long one, a short one with CR LF, an empty one, and a long one without a final
    // break. The words end in a space, so the x makes the text end inside a word.
    return words(12000) + u"\n" + words(30) + u"\r\n\n" + words(5000) + u"x";
}

// The reference: each line whole, with its break as it was.
std::u16string TitleEachLine(std::u16string_view text) {
    std::u16string out;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further LF the line runs to the end of the text. A CR there is kept as text,
        // because it belongs to a break only when an LF follows.
        const std::size_t lf = std::min(text.find(u'\n', start), text.size());
        std::size_t end = lf;
        if (lf < text.size() && end > start && text[end - 1] == u'\r')
            --end;
        out += TitleText(text.substr(start, end - start));
        // Copies the break unchanged. For "ab\r\n" lf is 3 and end is 2, so two units are copied;
        // for a last line without a break the count is 0.
        out += text.substr(end, std::min(lf + 1, text.size()) - end);
        start = lf + 1;
    }
    return out;
}

class StreamCuts
    : public ::testing::TestWithParam<std::tuple<RoundTripCase, unsigned, std::size_t>> {};

TEST_P(StreamCuts, LongLinesAreConvertedAPartAtATimeWithTheWholeLineResult) {
    const auto &[c, jobs, readSize] = GetParam();
    TempDir dir;
    const std::u16string text = WordLines();
    const Bytes input = EncodeAs(c.in, text, c.inMark);
    WriteFile(dir.File("in"), input);
    StreamOptions options = TitleOptions(jobs, readSize);
    options.outputEncoding = c.out;
    const TextEncoding outEncoding = c.out.value_or(c.in);
    const Bytes expected =
        EncodeAs(outEncoding, TitleEachLine(text), c.inMark || outEncoding != TextEncoding::Utf8);
    // A part holds about a block or a piece, and whatever stretch cannot be cut.
    const std::size_t bound = 2 * (readSize + options.pieceSize + kLongWord) + 16;
    for (const bool pipe : {true, false}) {
        std::optional<PipeFeeder> feeder;
        if (pipe)
            feeder.emplace(dir.File("pipe"), input);
        // The counter is shared by the whole program, so it is set back before each run; otherwise
        // the longest call of an earlier test would count here.
        longestConverted = 0;
        const Outcome outcome = Convert(dir, {dir.File(pipe ? "pipe" : "in")}, options);
        // Ends the feeder before the results are checked. The pipe can stay in the directory,
        // since the second round reads the file and makes no other.
        feeder.reset();
        ASSERT_FALSE(outcome.error) << outcome.error->what();
        EXPECT_EQ(outcome.output, expected) << (pipe ? "through a pipe" : "from a file");
        // This shows that long lines really are taken in parts: with a read size of 4096 the limit
        // is 2 × (4096 + 64 + 300) + 16 = 8936 units, less than the first line of at least 12000,
        // so converting that line whole would fail.
        EXPECT_LE(longestConverted.load(), bound) << (pipe ? "through a pipe" : "from a file");
    }
}

INSTANTIATE_TEST_SUITE_P(
    CliStream, StreamCuts,
    ::testing::Combine(::testing::ValuesIn(kRoundTrips), ::testing::Values(0u, 1u, 4u),
                       ::testing::Values(std::size_t{1}, std::size_t{7}, std::size_t{4096})),
    EncodingJobsReadName);

// A line with no place to cut is converted whole; a bad byte far into a line taken in parts
// is placed by the characters of all the parts before it.
TEST(CliStream, UncutLinesAndErrorsInCutLines) {
    TempDir dir;
    // Six characters repeated 2000 times make 12000, so the bad byte after them has column 12001.
    // They take 9 bytes in UTF-8, so a count of bytes would be far off.
    Bytes words;
    for (int k = 0; k < 2000; ++k)
        words += "ab ⵜé ";
    // Without a space MayCutBeforeASpace allows no cut, although the word is far longer than a
    // piece of 64 units. A forced cut would put a capital Q in the middle.
    const Bytes oneWord(5000, 'q');
    WriteFile(dir.File("whole"), oneWord + "\n" + oneWord);
    WriteFile(dir.File("bad"), "first\n" + words + "\xC3(" + words + "\n");
    const Bytes titled = "[Q" + oneWord.substr(1);
    for (unsigned jobs : {0u, 1u, 4u}) {
        for (std::size_t readSize : {std::size_t{3}, std::size_t{1000}}) {
            for (const bool pipe : {false, true}) {
                const std::string where = std::to_string(jobs) + " jobs, read " +
                                          std::to_string(readSize) + (pipe ? ", pipe" : "");
                // Does one run from a file or through a fresh pipe. The feeder is joined and the
                // pipe removed before returning, since the next call creates it under the same
                // name.
                auto run = [&](const std::string &name) {
                    std::optional<PipeFeeder> feeder;
                    if (pipe)
                        feeder.emplace(dir.File("pipe"), ReadFile(dir.File(name)));
                    const std::string path = dir.File(pipe ? "pipe" : name);
                    Outcome outcome = Convert(dir, {path}, TitleOptions(jobs, readSize));
                    feeder.reset();
                    std::filesystem::remove(dir.File("pipe"));
                    return outcome;
                };
                const Outcome whole = run("whole");
                ASSERT_FALSE(whole.error) << whole.error->what();
                EXPECT_EQ(whole.output, titled + "\n" + titled) << where;

                const Outcome bad = run("bad");
                ASSERT_TRUE(bad.error) << where;
                EXPECT_EQ(bad.error->what(),
                          dir.File(pipe ? "pipe" : "bad") + ":2:12001: invalid UTF-8 byte 0xC3")
                    << where;
                EXPECT_EQ(bad.output.substr(0, 7), "[First\n") << where;
            }
        }
    }
}

// The path holds raw bytes that need not be valid UTF-8, and shown is how they must appear in a
// message.
struct NameCase {
    const char *name;
    std::string path, shown;
};

void PrintTo(const NameCase &c, std::ostream *os) {
    *os << c.name;
}

// Letters of any script are shown as they are. A control character, a character that changes the
// text direction or a byte that is not UTF-8 puts the whole name into the $'...' form with
// escapes, so that a name cannot break a message into lines or steer the terminal. A quote or
// backslash is escaped inside that form, which the tab brings about in the case that has both.
const NameCase kNames[] = {
    {"Plain", "notes/chapter 1.txt", "notes/chapter 1.txt"},
    {"LettersOfEveryScript", "ⵜⴰⵎⴰⵣⵉⵖⵜ-تمازيغت-ɣ.txt", "ⵜⴰⵎⴰⵣⵉⵖⵜ-تمازيغت-ɣ.txt"},
    {"LineFeed", "bad\nname.txt", "$'bad\\nname.txt'"},
    {"EscapeSequence", "\x1b[2Jx", "$'\\x1B[2Jx'"},
    {"QuoteAndBackslashInAQuotedName", "a'b\\c\t", "$'a\\'b\\\\c\\t'"},
    {"RightToLeftOverride", "evil\u202Etxt.exe", "$'evil\\u202Etxt.exe'"},
    {"C1Control", "a\u009Bb", "$'a\\u009Bb'"},
    {"NotUtf8", "caf\xE9.txt", "$'caf\\xE9.txt'"},
};

class StreamNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(StreamNames, MessagesShowNamesSafely) {
    EXPECT_EQ(InputDisplayName(GetParam().path), GetParam().shown);
    // The error number is passed in, so the message is tested without a failing system call, and
    // the name must look the same as when it is shown alone.
    EXPECT_EQ(SystemErrorMessage(GetParam().path, "cannot open", ENOENT),
              GetParam().shown + ": cannot open: No such file or directory");
}

INSTANTIATE_TEST_SUITE_P(CliStream, StreamNames, ::testing::ValuesIn(kNames),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::cliio
