// SPDX-License-Identifier: GPL-3.0-or-later
// The plan a command line makes: which way each pair converts, the refusals before anything is
// written, and what the run is then given.
#include "cli/plan.h"
#include "cli/run.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace lumaret::convert {
namespace {

using cliio::testing::TempDir;
using cliio::testing::WriteFile;
using engine::LetterSet;
using engine::ScriptKind;

CommandLine Line(std::string from, std::string to, std::vector<std::string> files = {"in.txt"}) {
    CommandLine line;
    line.from = std::move(from);
    line.to = std::move(to);
    line.files = std::move(files);
    line.output = "/dev/null";
    return line;
}

Plan PlanOf(const CommandLine &line) {
    auto made = MakePlan(line);
    if (const auto *refusal = std::get_if<PlanRefusal>(&made)) {
        ADD_FAILURE() << "refused: " << refusal->message;
        return {};
    }
    return std::get<Plan>(made);
}

struct WayCase {
    const char *name;
    CommandLine line;
    FastPath fastPath;
    bool piecewise;
};

void PrintTo(const WayCase &c, std::ostream *os) {
    *os << c.name;
}

CommandLine With(CommandLine line, bool CommandLine::*flag) {
    line.*flag = true;
    return line;
}

CommandLine Letters(CommandLine line, const char *letters) {
    line.letters = letters;
    return line;
}

const WayCase kWays[] = {
    {"LetterForLetterByTheMap", Line("t", "l"), FastPath::CodePoints, true},
    {"ArabicByTheWriter", Line("t", "a"), FastPath::Writer, false},
    {"FromArabicByTheWriter", Line("arabic", "tifinagh"), FastPath::Writer, false},
    // Losses are read from the source text beside the fastest conversion.
    {"ReportBesideTheWriter", With(Line("a", "t"), &CommandLine::report), FastPath::Writer, false},
    {"StrictBesideTheMap", With(Line("t", "l"), &CommandLine::strict), FastPath::CodePoints, true},
    {"RoundTripNeedsWholeLines", With(Line("t", "l"), &CommandLine::roundTrip), FastPath::None,
     false},
    // Latin and Kavro to Tifinagh, and Latin to Kavro, on the UTF-8 bytes, in every letter set.
    {"LatinToTifinaghOnUtf8", Line("l", "t"), FastPath::Utf8Lines, false},
    {"KavroToTifinaghOnUtf8", Line("k", "t"), FastPath::Utf8Lines, false},
    {"LatinToKavroOnUtf8InPieces", Line("l", "k"), FastPath::Utf8Lines, true},
    {"ExtendedLatinToKavroOnUtf8", Letters(Line("l", "k"), "extended"), FastPath::Utf8Lines, false},
    {"ExtendedLatinToTifinaghOnUtf8", Letters(Line("l", "t"), "extended"), FastPath::Utf8Lines,
     false},
    {"KeptMarkupNotOnUtf8", With(Line("l", "t"), &CommandLine::keepMarkup), FastPath::Writer,
     false},
    {"ExtendedSetByLine", Letters(Line("l", "a"), "extended"), FastPath::None, false},
    // The writer, but for the lines that need the careful way.
    {"ExtendedSetFromArabicByTheWriter", Letters(Line("a", "t"), "extended"), FastPath::Writer,
     false},
    // The map, but for the lines that need the careful way; there is no writer to fall back on.
    {"ExtendedLetterForLetterByTheMap", Letters(Line("t", "l"), "extended"), FastPath::CodePoints,
     false},
    {"ExtendedCopyInPieces", Letters(Line("t", "t"), "Extended"), FastPath::None, true},
    // Kept markup is never cut; a letter-for-letter pair still maps the chunks without any.
    {"KeptMarkupLetterForLetterStillMapped", With(Line("t", "l"), &CommandLine::keepMarkup),
     FastPath::CodePoints, false},
    {"KeptMarkupByItsOwnWriter", With(Line("a", "t"), &CommandLine::keepMarkup), FastPath::Writer,
     false},
    {"KabyleLatinToTifinaghOnUtf8", Letters(Line("l", "t"), "kabyle"), FastPath::Utf8Lines, false},
    {"KabyleSetByLine", Letters(Line("t", "a"), "kabyle"), FastPath::None, false},
    {"KabyleSetKeepingMarkupByLine",
     With(Letters(Line("l", "t"), "kabyle"), &CommandLine::keepMarkup), FastPath::None, false},
    {"ExtendedLatinNormalisesWholeLines", Letters(Line("l", "l"), "extended"), FastPath::None,
     false},
};

class PlanWays : public ::testing::TestWithParam<WayCase> {};

TEST_P(PlanWays, FastestWayThatGivesTheSameText) {
    const WayCase &c = GetParam();
    const Plan plan = PlanOf(c.line);
    EXPECT_EQ(plan.fastPath, c.fastPath);
    EXPECT_EQ(plan.piecewise, c.piecewise);
    // What the run is given: the transform always, the writer and map only on the fast path.
    const PlannedConversion conversion(plan, 0, plan.files.size());
    EXPECT_EQ(conversion.Get().transforms.size(), 1u);
    // In the extended and Kabyle sets, the writer serves the pairs that have one.
    const bool hasWriter =
        plan.letters == engine::LetterSet::Classic ||
        engine::ExtendedLineWriterFor(plan.sources[0], plan.target, plan.letters) != nullptr;
    EXPECT_EQ(conversion.Get().writer.convert != nullptr,
              c.fastPath != FastPath::None && hasWriter);
    EXPECT_EQ(conversion.Get().codePoints != nullptr, c.fastPath == FastPath::CodePoints);
    EXPECT_EQ(conversion.Get().utf8Lines.convert != nullptr, c.fastPath == FastPath::Utf8Lines);
    EXPECT_EQ(conversion.Get().mapScreen != nullptr,
              c.fastPath == FastPath::CodePoints && plan.letters != engine::LetterSet::Classic);
    EXPECT_EQ(conversion.Get().piecewise, c.piecewise);
}

INSTANTIATE_TEST_SUITE_P(Plan, PlanWays, ::testing::ValuesIn(kWays),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Plan, TakesTheCommandLineAsGiven) {
    CommandLine line = Line("Latin", "T", {});
    line.output = "-";
    line.noSync = true;
    line.breakLinks = true;
    line.jobs = "3";
    line.outputEncoding = "utf-16be";
    line.noProgress = true;
    const Plan plan = PlanOf(line);
    EXPECT_EQ(plan.files, std::vector<std::string>{"-"});
    EXPECT_EQ(plan.sources, std::vector<ScriptKind>{ScriptKind::skLatin});
    EXPECT_EQ(plan.target, ScriptKind::skTifinagh);
    EXPECT_EQ(plan.letters, LetterSet::Classic);
    EXPECT_EQ(plan.output, "");
    EXPECT_EQ(plan.jobs, 3u);
    EXPECT_EQ(plan.outputEncoding, text::TextEncoding::Utf16BE);
    EXPECT_FALSE(plan.replace.sync);
    EXPECT_TRUE(plan.replace.breakLinks);
    EXPECT_FALSE(plan.replace.followSymlinks);
    EXPECT_EQ(plan.progress, ProgressBar::Never);
    EXPECT_EQ(PlanOf(Line("t", "l")).jobs, DefaultJobs());
}

TEST(Plan, RefusesBeforeAnythingIsWritten) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "ⵜ\n");
    const std::string in = dir.File("in.txt");
    CommandLine inPlaceNothing = Line("t", "l", {});
    inPlaceNothing.inPlace = true;
    CommandLine inPlaceStdin = Line("t", "l", {"-"});
    inPlaceStdin.inPlace = true;
    CommandLine inPlaceTwice = Line("t", "l", {in, dir.Path().string() + "/./in.txt"});
    inPlaceTwice.inPlace = true;
    CommandLine outputIsInput = Line("t", "l", {in});
    outputIsInput.output = in;
    CommandLine badJobs = Line("t", "l");
    badJobs.jobs = "0";
    CommandLine badLetters = Line("t", "l");
    badLetters.letters = "old";
    CommandLine badFormat = Line("t", "l");
    badFormat.format = "doc";
    CommandLine twoCatalogues = Line("l", "t", {"a.po", "b.po"});
    twoCatalogues.format = "auto";
    CommandLine reportedCatalogue = With(Line("l", "t", {"a.po"}), &CommandLine::report);
    reportedCatalogue.format = "po";
    const struct {
        CommandLine line;
        std::string message;
    } cases[] = {
        {Line("t", ""), "--from and --to are both required"},
        {Line("x", "l"), "unknown script 'x' (choose arabic, latin, tifinagh or kavro, or a, l, "
                         "t, k; or auto)"},
        {Line("t", "auto"), "unknown script 'auto' (choose arabic, latin, tifinagh or kavro, or a, "
                            "l, t, k)"},
        {badLetters, "unknown letter set 'old' (choose classic, extended or kabyle)"},
        {badJobs, "--jobs: 0 is not in the range 1 to 1024"},
        {badFormat, "unknown format 'doc' (choose text, po, xliff, ts, srt, html or auto)"},
        {twoCatalogues, "--format converts one file at a time, or several with --in-place"},
        {reportedCatalogue, "--report, --strict and --check-round-trip read plain text only"},
        {inPlaceNothing, "--in-place needs the files to convert"},
        {inPlaceStdin, "--in-place cannot convert standard input"},
        {inPlaceTwice, dir.Path().string() + "/./in.txt is named more than once"},
        {outputIsInput, "the output " + in + " is also an input (" + in +
                            "); use --in-place to convert a file into itself"},
    };
    for (const auto &c : cases) {
        const auto made = MakePlan(c.line);
        const auto *refusal = std::get_if<PlanRefusal>(&made);
        ASSERT_NE(refusal, nullptr) << c.message;
        EXPECT_EQ(refusal->status, cliio::exitcode::kUsage) << c.message;
        EXPECT_EQ(refusal->message, c.message);
    }
}

// Under --from auto each input has its own script; inputs in several scripts go line by line.
TEST(Plan, AutoGivesEachInputItsScript) {
    TempDir dir;
    WriteFile(dir.File("t.txt"), "ⴰⵣⵓⵍ\n");
    WriteFile(dir.File("a.txt"), "أزول\n");
    WriteFile(dir.File("mixed.txt"), "ⴰⵣⵓⵍ azul\n");
    const Plan plan = PlanOf(Line("auto", "l", {dir.File("t.txt"), dir.File("a.txt")}));
    EXPECT_TRUE(plan.autoSource);
    EXPECT_EQ(plan.sources,
              (std::vector<ScriptKind>{ScriptKind::skTifinagh, ScriptKind::skArabic}));
    EXPECT_EQ(plan.fastPath, FastPath::None);
    EXPECT_EQ(PlannedConversion(plan, 0, 2).Get().transforms.size(), 2u);
    // One input at a time, as --in-place converts them.
    EXPECT_EQ(PlannedConversion(plan, 1, 1).Get().transforms.size(), 1u);

    const auto made = MakePlan(Line("auto", "l", {dir.File("mixed.txt")}));
    const auto *refusal = std::get_if<PlanRefusal>(&made);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->status, cliio::exitcode::kDataError);
    EXPECT_NE(refusal->message.find(dir.File("mixed.txt") + ": cannot tell which script it is in"),
              std::string::npos)
        << refusal->message;
}

} // namespace
} // namespace lumaret::convert
