// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plan.h"

#include "cli/autodetect.h"
#include "cli/displayname.h"
#include "cli/streamconvert.h"

#include <algorithm>
#include <charconv>
#include <sched.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lumaret::convert {

namespace {

using engine::LetterSet;
using engine::ScriptKind;
namespace exitcode = cliio::exitcode;

constexpr unsigned kMaxJobs = 1024;

PlanRefusal Usage(std::string message) {
    return {exitcode::kUsage, std::move(message)};
}

/// The pairs whose converters map each UTF-16 code unit on its own (the copies among them),
/// so that a line may be converted in pieces and memory stays the same however long it is.
bool MapsUnitByUnit(ScriptKind from, ScriptKind to) {
    using enum ScriptKind;
    if (from == to)
        return true; // copies, and Latin to Latin, which normalises letter by letter
    return (from == skTifinagh && (to == skLatin || to == skKavro)) ||
           (from == skLatin && to == skKavro) || (from == skKavro && to == skLatin);
}

/// The processors this process may run on (taskset, cgroups' cpusets), at least 1.
unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

/// -j's value, or a message that says what is wrong with it.
std::optional<unsigned> ParseJobs(const std::string &text, std::string &message) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        message = "--jobs: '" + text + "' is not a number";
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range || value < 1 || value > kMaxJobs) {
        message = "--jobs: " + text + " is not in the range 1 to " + std::to_string(kMaxJobs);
        return std::nullopt;
    }
    return value;
}

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId &) const = default;
};

std::optional<FileId> IdOf(const std::string &path) {
    struct stat st {};
    const int result = path == "-" ? fstat(STDIN_FILENO, &st) : stat(path.c_str(), &st);
    if (result != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

/// The scripts, letter set, threads and encoding; a refusal when one of them is wrong.
std::optional<PlanRefusal> ReadChoices(const CommandLine &line, Plan &plan, ScriptKind &from) {
    if (line.from.empty() || line.to.empty())
        return Usage("--from and --to are both required");
    plan.autoSource = Lower(line.from) == "auto";
    const auto source =
        plan.autoSource ? std::optional(ScriptKind::skLatin) : ParseScript(line.from);
    const auto to = ParseScript(line.to);
    for (const auto &[parsed, given] : {std::pair{source, &line.from}, std::pair{to, &line.to}})
        if (!parsed)
            return Usage("unknown script '" + *given +
                         "' (choose arabic, latin, tifinagh or kavro, or a, l, t, k" +
                         (given == &line.from ? "; or auto" : "") + ")");
    plan.target = *to;
    from = *source;

    const std::string letters = Lower(line.letters);
    if (letters != "classic" && letters != "extended" && letters != "kabyle")
        return Usage("unknown letter set '" + line.letters +
                     "' (choose classic, extended or kabyle)");
    plan.letters = letters == "extended" ? LetterSet::Extended
                   : letters == "kabyle" ? LetterSet::Kabyle
                                         : LetterSet::Classic;

    plan.jobs = DefaultJobs();
    if (!line.jobs.empty()) {
        std::string message;
        const auto jobs = ParseJobs(line.jobs, message);
        if (!jobs)
            return Usage(message);
        plan.jobs = *jobs;
    }
    if (!line.outputEncoding.empty()) {
        plan.outputEncoding = text::ParseEncodingName(line.outputEncoding);
        if (!plan.outputEncoding)
            return Usage("unknown encoding '" + line.outputEncoding +
                         "' (choose utf-8, utf-16le or utf-16be)");
    }
    return std::nullopt;
}

/// Refuses what would destroy an input before anything is written: a file named twice for
/// --in-place, an output that is also an input.
std::optional<PlanRefusal> CheckOutputIsNoInput(const Plan &plan) {
    if (plan.inPlace) {
        std::vector<FileId> seen;
        for (const auto &path : plan.files) {
            if (path == "-")
                return Usage("--in-place cannot convert standard input");
            const auto id = IdOf(path);
            if (!id)
                continue; // reported at its turn
            if (std::find(seen.begin(), seen.end(), *id) != seen.end())
                return Usage(cliio::DisplayName(path) + " is named more than once");
            seen.push_back(*id);
        }
        return std::nullopt;
    }
    // The output, or standard output when it is a regular file that is not empty (as after
    // >>), may not be one of the inputs: it would be read while it is written. A descriptor
    // path (-o /dev/stdout) is written as standard output is.
    const bool toStandardOutput = plan.output.empty();
    const auto descriptor =
        toStandardOutput ? std::optional(int(STDOUT_FILENO)) : cliio::DescriptorOfPath(plan.output);
    std::optional<FileId> outputId;
    if (!descriptor) {
        outputId = IdOf(plan.output);
    } else {
        struct stat st {};
        if (fstat(*descriptor, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            outputId = FileId{st.st_dev, st.st_ino};
    }
    if (outputId)
        for (const auto &path : plan.files)
            if (IdOf(path) == outputId)
                return Usage(
                    "the output " +
                    (toStandardOutput ? "standard output" : cliio::DisplayName(plan.output)) +
                    " is also an input (" + cliio::InputDisplayName(path) +
                    "); use --in-place to convert a file into itself");
    return std::nullopt;
}

/// --from auto: the script of each input from its letters.
std::optional<PlanRefusal> GuessSources(Plan &plan) {
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const auto guess = GuessInputScript(plan.files[i]);
        if (!guess)
            continue; // the run says why it cannot be read
        if (!guess->script)
            return PlanRefusal{exitcode::kDataError, cliio::InputDisplayName(plan.files[i]) +
                                                         ": cannot tell which script it is in: " +
                                                         guess->reason + "; give it with --from"};
        plan.sources[i] = *guess->script;
    }
    return std::nullopt;
}

/// Catalogues, subtitles and web pages: the format of each file, and what they cannot do.
std::optional<PlanRefusal> ChooseFormats(const CommandLine &line, Plan &plan) {
    const auto named = formats::ParseFormatName(line.format);
    if (!named && Lower(line.format) != "auto")
        return Usage("unknown format '" + line.format +
                     "' (choose text, po, xliff, ts, srt, html or auto)");
    for (const auto &path : plan.files)
        plan.formats.push_back(named ? *named : formats::FormatOfPath(path));
    if (!plan.HasDocuments())
        return std::nullopt;
    if (plan.files.size() > 1 && !plan.inPlace)
        return Usage("--format converts one file at a time, or several with --in-place");
    if (plan.Inspects())
        return Usage("--report, --strict and --check-round-trip read plain text only");
    return std::nullopt;
}

/// How the lines are converted. The extended letter set reads a line as a whole
/// (normalisation, addresses), which can lengthen it without a bound known beforehand: only
/// its copies may be cut, and it keeps a string for each line, but for Tifinagh to Latin and
/// to Kavro, which take the code point map, Latin and Kavro to Tifinagh, which take their
/// converter of UTF-8, and Arabic to Tifinagh, which takes the writer (as do the lines that
/// leave UTF-8), on the lines that need no careful way. A round trip needs the whole line, and a
/// kept stretch of markup may not be cut. The pair's writer serves every input in one script, in
/// the classic set, without a round trip (losses are read beside it); the code point map, a pair
/// that changes each character on its own (with the markup kept, only letters above U+007F, and
/// only in chunks where no kept stretch can hold one).
void ChooseConversion(Plan &plan) {
    plan.piecewise = !plan.roundTrip && !plan.keepMarkup &&
                     std::all_of(plan.sources.begin(), plan.sources.end(), [&](ScriptKind source) {
                         return plan.letters == LetterSet::Classic
                                    ? MapsUnitByUnit(source, plan.target)
                                    : source == plan.target && source != ScriptKind::skLatin;
                     });
    const ScriptKind first = plan.sources.front();
    const bool oneScript = std::all_of(plan.sources.begin(), plan.sources.end(),
                                       [&](ScriptKind source) { return source == first; });
    plan.fastPath = FastPath::None;
    // Losses are read from the source text beside the conversion; a round trip needs each line
    // and its conversion.
    if (plan.roundTrip || !oneScript)
        return;
    if (plan.letters != LetterSet::Classic) {
        // Tifinagh to Latin and to Kavro by the map, Latin and Kavro to Tifinagh on UTF-8,
        // Arabic to Tifinagh (and the lines that leave UTF-8) by the writer, but for the lines
        // that need the careful way; the other pairs keep a string for each line.
        if (plan.keepMarkup)
            return;
        if (first != plan.target)
            if (auto changes = engine::UnitForUnitChanges(first, plan.target, plan.letters)) {
                plan.fastPath = FastPath::CodePoints;
                plan.unitChanges = std::move(*changes);
                return;
            }
        if (engine::Utf8LineWriterFor(first, plan.target, plan.letters))
            plan.fastPath = FastPath::Utf8Lines;
        else if (engine::ExtendedLineWriterFor(first, plan.target, plan.letters) != nullptr)
            plan.fastPath = FastPath::Writer;
        return;
    }
    plan.fastPath = FastPath::Writer;
    auto changes = engine::UnitForUnitChanges(first, plan.target);
    const bool changesAscii =
        changes && std::any_of(changes->begin(), changes->end(),
                               [](const auto &change) { return change.KeyChar < 0x80; });
    if (changes && !(plan.keepMarkup && changesAscii)) {
        plan.fastPath = FastPath::CodePoints;
        plan.unitChanges = std::move(*changes);
    } else if (!plan.keepMarkup && engine::Utf8LineWriterFor(first, plan.target, plan.letters)) {
        plan.fastPath = FastPath::Utf8Lines;
    }
}

} // namespace

unsigned DefaultJobs() {
    return std::clamp(UsableProcessors() - 1, 1u, 8u);
}

std::variant<Plan, PlanRefusal> MakePlan(const CommandLine &line) {
    Plan plan;
    ScriptKind from{};
    if (auto refusal = ReadChoices(line, plan, from))
        return *refusal;
    plan.files = line.files;
    plan.inPlace = line.inPlace;
    if (plan.files.empty()) {
        if (plan.inPlace)
            return Usage("--in-place needs the files to convert");
        plan.files.push_back("-");
    }
    plan.sources.assign(plan.files.size(), from);
    plan.lossy = line.lossy;
    plan.keepMarkup = line.keepMarkup;
    plan.poFromMsgid = line.poFromMsgid;
    plan.setLang = line.setLang;
    plan.output = line.output == "-" ? "" : line.output;
    plan.keepGoing = line.keepGoing;
    plan.replace = {.inPlace = line.inPlace,
                    .followSymlinks = line.followSymlinks,
                    .breakLinks = line.breakLinks,
                    .sync = !line.noSync};
    plan.report = line.report;
    plan.strict = line.strict;
    plan.roundTrip = line.roundTrip;
    plan.progress = line.progress     ? ProgressBar::Always
                    : line.noProgress ? ProgressBar::Never
                                      : ProgressBar::WhenLarge;
    if (auto refusal = CheckOutputIsNoInput(plan))
        return *refusal;
    if (plan.autoSource)
        if (auto refusal = GuessSources(plan))
            return *refusal;
    if (auto refusal = ChooseFormats(line, plan))
        return *refusal;
    ChooseConversion(plan);
    return plan;
}

} // namespace lumaret::convert
