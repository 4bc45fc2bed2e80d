// SPDX-License-Identifier: GPL-3.0-or-later
// lumaret-convert: converts Amazigh text files between the Arabic script, Latin, Tifinagh and
// Latin Kavro, line by line, with the engine's conversion pass.
#include "cli/autodetect.h"
#include "cli/displayname.h"
#include "cli/formats/formats.h"
#include "cli/lossreport.h"
#include "cli/outputfile.h"
#include "cli/progress.h"
#include "cli/streamconvert.h"
#include "engine/convert.h"
#include "engine/markup.h"
#include "lumaret/Version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using lumaret::cliio::DisplayName;
using lumaret::cliio::RunError;
using lumaret::engine::ScriptKind;
namespace exitcode = lumaret::cliio::exitcode;

constexpr const char *kProgram = "lumaret-convert";
constexpr std::uint64_t kProgressThreshold = 8u << 20;
constexpr unsigned kMaxJobs = 1024;

struct ScriptName {
    const char *name;
    const char *letter;
    ScriptKind kind;
    const char *description;
};

constexpr ScriptName kScripts[] = {
    {"arabic", "a", ScriptKind::skArabic, "Arabic script"},
    {"latin", "l", ScriptKind::skLatin, "Latin alphabet with its diacritic letters"},
    {"tifinagh", "t", ScriptKind::skTifinagh, "Tifinagh"},
    {"kavro", "k", ScriptKind::skKavro, "Latin Kavro (the diacritic letters as plain letters)"},
};

const char *const kExamples = R"(Examples:
  lumaret-convert --from latin --to tifinagh story.txt
  lumaret-convert -f a -t l < arabic.txt > latin.txt
  lumaret-convert -f t -t l -o corpus-latin.txt corpus/*.txt
  lumaret-convert -f l -t t --in-place chapter1.txt chapter2.txt
  lumaret-convert -f t -t a --output-encoding utf-16le -o for-windows.txt notes.txt
  lumaret-convert -f l -t t --letters extended standard-spelling.txt
  lumaret-convert -f l -t t --letters kabyle kabyle-strings.txt
  lumaret-convert -f a -t t --report -o out.txt in.txt
  lumaret-convert --from auto -t l --check-round-trip notes.txt
  lumaret-convert -f l -t t --keep-markup strings.txt
  lumaret-convert -f l -t t --format po -o kab@tifinagh.po kab.po
  lumaret-convert -f l -t a --format html --set-lang kab-Arab -o index.ar.html index.html

Lines end at LF; a CR before it belongs to the break, and every break is kept.
UTF-8 is read by default; a byte-order mark selects UTF-16 LE or BE and is kept.

Exit status: 0 done, 1 lines that do not convert back (--check-round-trip),
64 wrong usage, 65 invalid text in the input (also a loss under --strict, and
an input whose script --from auto cannot tell),
66 an input cannot be opened, 70 internal error, 71 out of memory,
73 the output cannot be created, 74 read or write error (also an input that
changed while it was read), 141 the reader of the output went away.)";

std::string Lower(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char *NameOf(ScriptKind kind) {
    for (const auto &script : kScripts)
        if (script.kind == kind)
            return script.name;
    return "?";
}

std::optional<ScriptKind> ParseScript(const std::string &text) {
    const std::string name = Lower(text);
    for (const auto &script : kScripts)
        if (name == script.name || name == script.letter)
            return script.kind;
    return std::nullopt;
}

struct Pair {
    ScriptKind source, target;
};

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

/// Converting threads by default: one for each usable processor but the one that the reader
/// and the writer share, and no more than 8, past which the gain is gone on a busy machine.
unsigned DefaultJobs() {
    return std::clamp(UsableProcessors() - 1, 1u, 8u);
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

int UsageError(const std::string &message) {
    std::cerr << kProgram << ": " << message << "\nTry '" << kProgram
              << " --help' for more information.\n";
    return exitcode::kUsage;
}

void PrintList() {
    std::cout << "Scripts (--from and --to take the name or its first letter):\n";
    for (const auto &script : kScripts)
        std::cout << "  " << script.name << std::string(10 - std::string(script.name).size(), ' ')
                  << script.letter << "  " << script.description << '\n';
    std::cout << "\nPairs (every pair of scripts can be converted):\n";
    for (const auto &from : kScripts) {
        std::cout << "  " << from.name << std::string(10 - std::string(from.name).size(), ' ')
                  << "->";
        const char *separator = " ";
        for (const auto &to : kScripts) {
            std::cout << separator << to.name;
            if (from.kind == to.kind)
                std::cout << (from.kind == ScriptKind::skLatin ? " (normalises letter variants)"
                                                               : " (copy)");
            separator = ", ";
        }
        std::cout << '\n';
    }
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

/// Total size of the inputs when every one is a regular file, else 0.
std::uint64_t KnownInputSize(const std::vector<std::string> &inputs) {
    std::uint64_t total = 0;
    for (const auto &path : inputs) {
        struct stat st {};
        const int result = path == "-" ? fstat(STDIN_FILENO, &st) : stat(path.c_str(), &st);
        if (result != 0 || !S_ISREG(st.st_mode))
            return 0;
        total += static_cast<std::uint64_t>(st.st_size);
    }
    return total;
}

int Report(const RunError &error) {
    const std::string message = error.what();
    if (!message.empty()) {
        // Bad text is reported as FILE:LINE:COLUMN: ..., the form editors jump to.
        if (error.ExitCode() == exitcode::kDataError)
            std::cerr << message << '\n';
        else
            std::cerr << kProgram << ": " << message << '\n';
    }
    return error.ExitCode();
}

/// Runs one conversion; every failure becomes its message on standard error and an exit
/// status, after the output's clean-up (its destructor) has run and the bar is gone.
template <typename Body> int Guarded(lumaret::cliio::ProgressMeter *progress, Body &&body) {
    std::exception_ptr failure;
    try {
        body();
        return 0;
    } catch (...) {
        failure = std::current_exception();
    }
    if (progress != nullptr)
        progress->Finish();
    try {
        std::rethrow_exception(failure);
    } catch (const RunError &error) {
        return Report(error);
    } catch (const std::bad_alloc &) {
        std::cerr << kProgram << ": out of memory\n";
        return exitcode::kOutOfMemory;
    } catch (const std::exception &error) {
        std::cerr << kProgram << ": internal error: " << error.what() << '\n';
        return exitcode::kSoftware;
    } catch (...) {
        std::cerr << kProgram << ": internal error\n";
        return exitcode::kSoftware;
    }
}

/// Lets every input be open at once, as the run opens them all before it writes.
void RaiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char **argv) {
    // A reader that goes away (| head) ends the run quietly, as it would end cat.
    std::signal(SIGPIPE, SIG_DFL);
    // A file size limit (ulimit -f) makes the write fail with EFBIG, reported as any other
    // write error, instead of ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    lumaret::cliio::InstallInterruptCleanup();

    CLI::App app{"Converts Amazigh text between the Arabic script, Latin, Tifinagh and Latin "
                 "Kavro, line by line.",
                 kProgram};
    app.footer(kExamples);
    app.set_version_flag("-V,--version", std::string(kProgram) + " " + lumaret::kVersion);

    std::string fromName, toName, outputPath, encodingName, jobsText, lettersName = "classic";
    std::vector<std::string> files;
    bool inPlace = false, lossy = false, list = false;
    bool report = false, strict = false, roundTrip = false;
    lumaret::cliio::ReplaceOptions replace;
    bool noSync = false, keepGoing = false, keepMarkup = false, poFromMsgid = false;
    std::string formatName = "text", setLang;

    app.add_option("-f,--from", fromName,
                   "Script of the input: arabic, latin, tifinagh, kavro (or a, l, t, k), or auto "
                   "to tell it from the letters of each input")
        ->type_name("SCRIPT");
    app.add_option("-t,--to", toName, "Script of the output")->type_name("SCRIPT");
    auto *outputOption =
        app.add_option("-o,--output", outputPath,
                       "Write to OUT instead of standard output; OUT is replaced only when the "
                       "whole conversion succeeded")
            ->type_name("OUT");
    auto *inPlaceOption =
        app.add_flag("-i,--in-place", inPlace, "Convert each FILE into itself, safely");
    app.add_flag("--follow-symlinks", replace.followSymlinks,
                 "Follow symbolic links on the way to an -o or --in-place file, and at its end "
                 "(the link stays; the file it points to is replaced)");
    app.add_flag("--break-links", replace.breakLinks,
                 "Replace an -o or --in-place file that has several hard links with a file of its "
                 "own");
    app.add_flag("--keep-going", keepGoing,
                 "With --in-place, go on with the other files after one fails");
    app.add_flag("--no-sync", noSync,
                 "Do not flush a replaced file to the disk (faster, for scratch work)");
    app.add_option("--output-encoding", encodingName,
                   "utf-8, utf-16le or utf-16be (default: that of the first input)")
        ->type_name("ENCODING");
    app.add_flag("--lossy", lossy, "Write U+FFFD for invalid input instead of stopping");
    app.add_option("--letters", lettersName,
                   "classic (the default: the classic letter tables), extended (today's "
                   "standard spelling; web and mail addresses are kept as they are) or kabyle "
                   "(extended, with every neutral vowel e written as ⴻ)")
        ->type_name("SET");
    app.add_flag("--keep-markup", keepMarkup,
                 "Copy placeholders (%s, {0}, { $n }), tags, entities, escapes and addresses "
                 "unchanged and convert the text around them");
    app.add_option("--format", formatName,
                   "text (the default), po, xliff, ts, srt or html: convert only the human text "
                   "of a catalogue, subtitle file or web page, markup kept; auto chooses by "
                   "each file's extension")
        ->type_name("FORMAT");
    app.add_flag("--po-from-msgid", poFromMsgid,
                 "With --format po, fill each msgstr from its converted msgid");
    app.add_option("--set-lang", setLang,
                   "With --format html, set the root element's lang to CODE and its dir to the "
                   "target script's direction")
        ->type_name("CODE");
    app.add_option("-j,--jobs", jobsText,
                   "Convert on N threads, besides one that reads and one that writes (default: "
                   "the usable processors less one, at most 8)")
        ->type_name("N");
    app.add_flag("--report", report,
                 "After the run, say on standard error which characters were dropped or left "
                 "unconverted, how often and where first");
    app.add_flag("--strict", strict,
                 "Stop at the first character that would be dropped or left unconverted "
                 "(exit status 65; an -o target is left as it was)");
    app.add_flag("--check-round-trip", roundTrip,
                 "Convert each output line back and name the lines that do not come back as "
                 "they were (exit status 1 when there are some)");
    bool progressOn = false, progressOff = false;
    auto *progressOption = app.add_flag(
        "--progress", progressOn,
        "Show a progress bar on standard error when it is a terminal (default: for regular "
        "files over 8 MiB)");
    auto *noProgressOption = app.add_flag("--no-progress", progressOff, "Never show it");
    progressOption->excludes(noProgressOption);
    app.add_flag("-l,--list", list, "List the scripts and the pairs that can be converted");
    app.add_option("FILE", files, "Input files; none or - reads standard input")->type_name("FILE");
    inPlaceOption->excludes(outputOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        return UsageError(e.what());
    }

    if (list) {
        PrintList();
        return 0;
    }
    if (fromName.empty() || toName.empty())
        return UsageError("--from and --to are both required");
    const bool autoSource = Lower(fromName) == "auto";
    const auto from = autoSource ? std::optional(ScriptKind::skLatin) : ParseScript(fromName);
    const auto to = ParseScript(toName);
    for (const auto &[parsed, given] : {std::pair{from, fromName}, std::pair{to, toName}})
        if (!parsed)
            return UsageError("unknown script '" + given +
                              "' (choose arabic, latin, tifinagh or kavro, or a, l, t, k" +
                              (&given == &fromName ? "; or auto" : "") + ")");

    const std::string letterSet = Lower(lettersName);
    if (letterSet != "classic" && letterSet != "extended" && letterSet != "kabyle")
        return UsageError("unknown letter set '" + lettersName +
                          "' (choose classic, extended or kabyle)");
    const auto letters = letterSet == "extended" ? lumaret::engine::LetterSet::Extended
                         : letterSet == "kabyle" ? lumaret::engine::LetterSet::Kabyle
                                                 : lumaret::engine::LetterSet::Classic;

    lumaret::cliio::StreamOptions options;
    options.jobs = DefaultJobs();
    if (!jobsText.empty()) {
        std::string message;
        const auto jobs = ParseJobs(jobsText, message);
        if (!jobs)
            return UsageError(message);
        options.jobs = *jobs;
    }
    options.lossy = lossy;
    if (!encodingName.empty()) {
        options.outputEncoding = lumaret::cliio::ParseEncodingName(encodingName);
        if (!options.outputEncoding)
            return UsageError("unknown encoding '" + encodingName +
                              "' (choose utf-8, utf-16le or utf-16be)");
    }
    replace.sync = !noSync;
    replace.inPlace = inPlace;

    if (files.empty()) {
        if (inPlace)
            return UsageError("--in-place needs the files to convert");
        files.push_back("-");
    }

    // Refuse what would destroy an input before anything is written.
    if (inPlace) {
        std::vector<FileId> seen;
        for (const auto &path : files) {
            if (path == "-")
                return UsageError("--in-place cannot convert standard input");
            struct stat st {};
            if (stat(path.c_str(), &st) != 0)
                continue; // reported at its turn
            const FileId id{st.st_dev, st.st_ino};
            if (std::find(seen.begin(), seen.end(), id) != seen.end())
                return UsageError(DisplayName(path) + " is named more than once");
            seen.push_back(id);
        }
    } else {
        // The output, or standard output when it is a regular file that is not empty (as
        // after >>), may not be one of the inputs: it would be read while it is written.
        // A descriptor path (-o /dev/stdout) is written as standard output is.
        std::optional<FileId> outputId;
        const bool toStandardOutput = outputPath.empty() || outputPath == "-";
        const auto descriptor = toStandardOutput ? std::optional(int(STDOUT_FILENO))
                                                 : lumaret::cliio::DescriptorOfPath(outputPath);
        if (!descriptor) {
            outputId = IdOf(outputPath);
        } else {
            struct stat st {};
            if (fstat(*descriptor, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
                outputId = FileId{st.st_dev, st.st_ino};
        }
        const std::string outputName =
            toStandardOutput ? "standard output" : DisplayName(outputPath);
        if (outputId)
            for (const auto &path : files)
                if (IdOf(path) == outputId)
                    return UsageError("the output " + outputName + " is also an input (" +
                                      lumaret::cliio::InputDisplayName(path) +
                                      "); use --in-place to convert a file into itself");
    }

    // The source script of each input.
    std::vector<ScriptKind> sources(files.size(), *from);
    if (autoSource) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto guess = lumaret::convert::GuessInputScript(files[i]);
            if (!guess)
                continue; // the run says why it cannot be read
            if (!guess->script) {
                std::cerr << kProgram << ": " << lumaret::cliio::InputDisplayName(files[i])
                          << ": cannot tell which script it is in: " << guess->reason
                          << "; give it with --from\n";
                return exitcode::kDataError;
            }
            sources[i] = *guess->script;
        }
    }
    std::vector<lumaret::convert::Direction> directions;
    for (const ScriptKind source : sources)
        directions.push_back({source, *to, letters, keepMarkup});
    // Catalogues, subtitles and web pages: each file whole, only its texts converted.
    std::vector<lumaret::formats::DocumentFormat> formats;
    for (const auto &path : files) {
        const auto named = lumaret::formats::ParseFormatName(formatName);
        if (!named && Lower(formatName) != "auto")
            return UsageError("unknown format '" + formatName +
                              "' (choose text, po, xliff, ts, srt, html or auto)");
        formats.push_back(named ? *named : lumaret::formats::FormatOfPath(path));
    }
    if (std::any_of(formats.begin(), formats.end(),
                    [](auto format) { return format != lumaret::formats::DocumentFormat::Text; })) {
        if (files.size() > 1 && !inPlace)
            return UsageError("--format converts one file at a time, or several with --in-place");
        if (report || strict || roundTrip)
            return UsageError("--report, --strict and --check-round-trip read plain text only");
        for (std::size_t i = 0; i < files.size(); ++i) {
            auto direction = directions[i];
            direction.keepMarkup |= formats[i] != lumaret::formats::DocumentFormat::Text;
            const lumaret::formats::DocumentOptions document{
                [direction](std::u16string_view line) { return direction.Convert(line); },
                poFromMsgid, setLang, *to == ScriptKind::skArabic};
            if (const int status = Guarded(nullptr, [&] {
                    lumaret::formats::ConvertDocumentFile(formats[i], files[i], outputPath, replace,
                                                          document);
                }))
                return status;
        }
        return 0;
    }
    auto transformOf = [](lumaret::convert::Direction direction) {
        return [direction](std::u16string_view line) { return direction.Convert(line); };
    };
    for (const auto &direction : directions)
        options.transforms.push_back(transformOf(direction));
    // The extended letter set reads a line as a whole (normalisation, addresses): only its
    // copies may be cut. A round trip needs the whole line.
    options.piecewise = !roundTrip && !keepMarkup &&
                        std::all_of(sources.begin(), sources.end(), [&](ScriptKind source) {
                            return letters == lumaret::engine::LetterSet::Classic
                                       ? MapsUnitByUnit(source, *to)
                                       : source == *to && source != ScriptKind::skLatin;
                        });

    // Losses and round trips: noted by the converting threads, told in the order of the text.
    std::size_t firstInput = 0; // with --in-place, the input that a run's input 0 is
    const bool noteLosses = report || strict;
    if (roundTrip)
        options.inspect = [&](std::size_t input, std::u16string_view line,
                              std::u16string_view converted,
                              std::vector<lumaret::cliio::LineNote> &notes) {
            lumaret::convert::NoteLine(directions[firstInput + input], line, converted, noteLosses,
                                       roundTrip, notes);
        };
    else if (noteLosses)
        // Losses alone are read from the source text, beside the run's fastest conversion.
        options.inspectSource = [&](std::size_t input, std::u16string_view text,
                                    const lumaret::cliio::NoteSink &note) {
            lumaret::convert::NoteLineLosses(directions[firstInput + input], text, note);
        };
    std::optional<lumaret::cliio::CodePointSet> lossScreen;
    // With every input in one script, in the classic set and with no line to look at, the
    // pair's converter is called for each line straight into the stream's buffer. A line here
    // holds no LF but may hold a lone CR; the whole-text pass converts the pieces between lone
    // CRs on their own and keeps each CR, where a converter would take it for a word break.
    // (The extended set reads a line as a whole, normalisation and addresses, which can
    // lengthen it without a bound known beforehand: it keeps a string for each line.)
    const Pair pair{sources.empty() ? *from : sources.front(), *to};
    std::optional<lumaret::cliio::CodePointMap> codePoints;
    if (letters == lumaret::engine::LetterSet::Classic && !options.inspect &&
        std::all_of(sources.begin(), sources.end(),
                    [&](ScriptKind source) { return source == pair.source; })) {
        options.converter.context = &pair;
        options.converter.convert = lumaret::engine::LineWriterFor(pair.source, pair.target);
        options.converter.room = lumaret::engine::MaxConvertedLength;
        // A long line is taken a part at a time, cut where the pair's rules reach across.
        options.converter.mayCut = lumaret::engine::LineCutTestFor(pair.source, pair.target);
        options.converter.convertPart = lumaret::engine::PartWriterFor(pair.source, pair.target);
        options.converter.convertAroundCarriageReturns = [](const void *context,
                                                            std::u16string_view line) {
            const auto &p = *static_cast<const Pair *>(context);
            return lumaret::engine::ConvertWholeText(line, p.source, p.target);
        };
        if (keepMarkup) {
            // A kept stretch may hold any character and may not be cut.
            options.converter.convert =
                lumaret::engine::KeepMarkupLineWriterFor(pair.source, pair.target);
            options.converter.room = lumaret::engine::MaxKeepingMarkupLength;
            options.converter.mayCut = nullptr;
            options.converter.convertPart = nullptr;
            options.converter.context = &directions.front();
            options.converter.convertAroundCarriageReturns = [](const void *context,
                                                                std::u16string_view line) {
                return static_cast<const lumaret::convert::Direction *>(context)->Convert(line);
            };
        }
        // A pair that changes each character on its own converts UTF-8 on the bytes
        // themselves, by a map made from the engine's own.
        // With the markup kept, only where no kept stretch can hold a unit that the map
        // changes.
        const auto changes = lumaret::engine::UnitForUnitChanges(pair.source, pair.target);
        const bool changesAscii =
            changes && std::any_of(changes->begin(), changes->end(),
                                   [](const auto &change) { return change.KeyChar < 0x80; });
        if (keepMarkup)
            options.mayMapChunk = [](const unsigned char *in, std::size_t size) noexcept {
                return !lumaret::engine::MayKeepNonAscii(in, size);
            };
        if (changes && !(keepMarkup && changesAscii)) {
            std::vector<std::pair<char16_t, char16_t>> pairs;
            pairs.reserve(changes->size());
            for (const auto &change : *changes)
                pairs.emplace_back(change.KeyChar, change.OutputChar);
            codePoints = lumaret::cliio::CodePointMap::FromChanges(pairs);
            if (codePoints)
                options.codePoints = &*codePoints;
            if (codePoints && options.inspectSource) {
                lossScreen = lumaret::convert::LossScreen(directions.front());
                options.noteScreen = &*lossScreen;
            }
        }
    }
    // In the extended and Kabyle sets Tifinagh converts to Latin and to Kavro letter for letter
    // too, but for the lines that may need normalising or hold an address: those go through
    // UTF-16.
    std::optional<lumaret::cliio::CodePointSet> carefulLines;
    if (letters != lumaret::engine::LetterSet::Classic && !options.inspect && !keepMarkup &&
        pair.source != pair.target &&
        std::all_of(sources.begin(), sources.end(),
                    [&](ScriptKind source) { return source == pair.source; })) {
        if (const auto changes =
                lumaret::engine::UnitForUnitChanges(pair.source, pair.target, letters)) {
            std::vector<std::pair<char16_t, char16_t>> pairs;
            for (const auto &change : *changes)
                pairs.emplace_back(change.KeyChar, change.OutputChar);
            codePoints = lumaret::cliio::CodePointMap::FromChanges(pairs);
        }
        if (codePoints) {
            const auto careful = [&](char16_t unit) {
                return lumaret::engine::MayNeedCarefulWay(unit, letters);
            };
            carefulLines.emplace(
                lumaret::cliio::CodePointSet::Of(careful, careful(0xD800) || careful(0xDC00)));
            options.codePoints = &*codePoints;
            options.mapScreen = &*carefulLines;
            if (options.inspectSource) {
                lossScreen = lumaret::convert::LossScreen(directions.front());
                options.noteScreen = &*lossScreen;
            }
        }
    }
    using lumaret::convert::NoteKind;
    constexpr std::size_t kShownRoundTrips = 20;
    lumaret::convert::LossSummary summary;
    std::size_t notReturning = 0;
    // The converting threads count what is beyond the places that are told.
    options.placesPerNote = kShownRoundTrips;
    options.receive = [&](std::size_t, const std::string &name, std::size_t line,
                          std::size_t column, std::uint64_t value, std::size_t count) {
        const NoteKind kind = lumaret::convert::KindOfNote(value);
        if (kind == NoteKind::NoRoundTrip) {
            if (notReturning < kShownRoundTrips)
                std::cerr << name << ':' << line
                          << ": does not convert back (first difference at column " << column
                          << ")\n";
            notReturning += count;
            return;
        }
        const std::string place = name + ':' + std::to_string(line) + ':' + std::to_string(column);
        const char32_t character = lumaret::convert::CharacterOfNote(value);
        if (strict)
            throw RunError(exitcode::kDataError,
                           place + ": " + lumaret::convert::DescribeCharacter(character) +
                               (kind == NoteKind::Dropped ? " would be dropped"
                                                          : " would be left unconverted"));
        summary.Add(kind, character, place, count);
    };
    auto tell = [&](int status) {
        if (status != 0)
            return status;
        if (report) {
            if (autoSource)
                for (std::size_t i = 0; i < files.size(); ++i)
                    std::cerr << kProgram << ": " << lumaret::cliio::InputDisplayName(files[i])
                              << ": read as " << NameOf(sources[i]) << " (from its letters)\n";
            summary.Print(std::cerr, kProgram);
        }
        if (notReturning > 0) {
            std::cerr << kProgram << ": " << notReturning
                      << (notReturning == 1 ? " line does" : " lines do") << " not convert back";
            if (notReturning > kShownRoundTrips)
                std::cerr << " (the first " << kShownRoundTrips << " are named above)";
            std::cerr << '\n';
            return 1;
        }
        return 0;
    };

    RaiseOpenFileLimit();

    std::optional<lumaret::cliio::ProgressMeter> progress;
    if (isatty(STDERR_FILENO)) {
        const std::uint64_t size = KnownInputSize(files);
        const bool wanted = progressOn || (!progressOff && size > kProgressThreshold);
        if (wanted) {
            progress.emplace(STDERR_FILENO, size);
            options.progress = &*progress;
        }
    }

    int status = 0;
    if (inPlace) {
        // Each file on its own; the input is read through the name that is replaced, never
        // through a link that could have been put there meanwhile.
        options.followSymlinks = false;
        std::size_t converted = 0;
        std::vector<std::string> failed;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string &path = files[i];
            firstInput = i;
            options.transforms = {transformOf(directions[i])};
            const int result = Guarded(options.progress, [&] {
                auto output = lumaret::cliio::OutputFile::Create(path, replace);
                lumaret::cliio::ConvertStreams(
                    std::vector<lumaret::cliio::Input>{{path, output.InputFd()}}, output.Fd(),
                    output.Name(), options);
                output.Commit();
            });
            if (result == 0) {
                ++converted;
                continue;
            }
            if (status == 0)
                status = result;
            failed.push_back(DisplayName(path));
            if (!keepGoing)
                break;
        }
        if (status != 0 && files.size() > 1) {
            if (progress)
                progress->Finish();
            std::cerr << kProgram << ": " << converted << " of " << files.size()
                      << " files converted; ";
            if (keepGoing) {
                std::cerr << "not converted:";
                for (const auto &name : failed)
                    std::cerr << ' ' << name;
            } else {
                std::cerr << "stopped at " << failed.front();
            }
            std::cerr << '\n';
        }
    } else {
        status = Guarded(options.progress, [&] {
            auto output = outputPath.empty() || outputPath == "-"
                              ? lumaret::cliio::OutputFile::StandardOutput()
                              : lumaret::cliio::OutputFile::Create(outputPath, replace);
            lumaret::cliio::ConvertStreams(files, output.Fd(), output.Name(), options);
            output.Commit();
        });
    }
    if (progress)
        progress->Finish();
    return tell(status);
}
