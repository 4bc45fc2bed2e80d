// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include "cli/displayname.h"
#include "cli/formats/documentfile.h"
#include "cli/lossreport.h"
#include "cli/outputfile.h"
#include "cli/progress.h"
#include "engine/markup.h"

#include <exception>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaret::convert {

namespace {

using cliio::RunError;
using engine::ScriptKind;
namespace exitcode = cliio::exitcode;

constexpr std::uint64_t kProgressThreshold = 8u << 20;
constexpr std::size_t kShownRoundTrips = 20;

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
template <typename Body> int Guarded(cliio::ProgressMeter *progress, Body &&body) {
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

/// Losses and round trips: noted by the converting threads, told in the order of the text.
class Reports {
  public:
    explicit Reports(const Plan &plan) : plan_(plan) {
        for (const ScriptKind source : plan.sources)
            directions_.push_back({source, plan.target, plan.letters, plan.keepMarkup});
    }

    /// Looks at the lines of input `input` of a run that starts at the plan's input `first`.
    void Watch(cliio::StreamOptions &options, const std::size_t &first) {
        if (!plan_.Inspects())
            return;
        const bool losses = plan_.report || plan_.strict;
        if (plan_.roundTrip) {
            options.inspect = [this, &first, losses](std::size_t input, std::u16string_view line,
                                                     std::u16string_view converted,
                                                     std::vector<cliio::LineNote> &notes) {
                NoteLine(directions_[first + input], line, converted, losses, plan_.roundTrip,
                         notes);
            };
        } else {
            // Losses alone are read from the source text, beside the run's fastest conversion.
            options.inspectSource = [this, &first](std::size_t input, std::u16string_view text,
                                                   const cliio::NoteSink &note) {
                NoteLineLosses(directions_[first + input], text, note);
            };
            // For the UTF-8 map, which all inputs share only when they are in one script.
            screen_.emplace(LossScreen(directions_.front()));
            options.noteScreen = &*screen_;
        }
        // The converting threads count what is beyond the places that are told.
        options.placesPerNote = kShownRoundTrips;
        options.receive = [this, &first](std::size_t input, const std::string &name,
                                         std::size_t line, std::size_t column, std::uint64_t value,
                                         std::size_t count) {
            Receive(directions_[first + input], name, line, column, value, count);
        };
    }

    /// After a run that ended with `status`: the summary, and status 1 for lines that do not
    /// convert back.
    int Tell(int status) const {
        if (status != 0)
            return status;
        if (plan_.report) {
            if (plan_.autoSource)
                for (std::size_t i = 0; i < plan_.files.size(); ++i)
                    std::cerr << kProgram << ": " << cliio::InputDisplayName(plan_.files[i])
                              << ": read as " << NameOf(plan_.sources[i])
                              << " (from its letters)\n";
            summary_.Print(std::cerr, kProgram);
        }
        if (notReturning_ == 0)
            return 0;
        std::cerr << kProgram << ": " << notReturning_
                  << (notReturning_ == 1 ? " line does" : " lines do") << " not convert back";
        if (notReturning_ > kShownRoundTrips)
            std::cerr << " (the first " << kShownRoundTrips << " are named above)";
        std::cerr << '\n';
        return 1;
    }

  private:
    void Receive(const Direction &direction, const std::string &name, std::size_t line,
                 std::size_t column, std::uint64_t value, std::size_t count) {
        const NoteKind kind = KindOfNote(value);
        if (kind == NoteKind::NoRoundTrip) {
            if (notReturning_ < kShownRoundTrips)
                std::cerr << name << ':' << line
                          << ": does not convert back (first difference at column " << column
                          << ")\n";
            notReturning_ += count;
            return;
        }
        const std::string place = name + ':' + std::to_string(line) + ':' + std::to_string(column);
        const char32_t character = CharacterOfNote(value);
        if (plan_.strict)
            throw RunError(exitcode::kDataError,
                           place + ": " + DescribeCharacter(character) +
                               (kind == NoteKind::Dropped ? " would be dropped"
                                                          : " would be left unconverted"));
        summary_.Add(kind, character, place, count, &direction);
    }

    const Plan &plan_;
    std::vector<Direction> directions_;
    std::optional<cliio::CodePointSet> screen_;
    LossSummary summary_;
    std::size_t notReturning_ = 0;
};

/// Each file into itself, on its own; the input is read through the handle on its folder.
int RunInPlace(const Plan &plan, cliio::StreamOptions &options, std::size_t &first) {
    int status = 0;
    std::size_t converted = 0;
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const std::string &path = plan.files[i];
        first = i;
        const PlannedConversion conversion(plan, i, 1);
        options.conversion = conversion.Get();
        const int result = Guarded(options.progress, [&] {
            auto output = cliio::OutputFile::Create(path, plan.replace);
            cliio::ConvertStreams(std::vector<cliio::Input>{{path, output.InputFd()}}, output.Fd(),
                                  output.Name(), options);
            output.Commit();
        });
        if (result == 0) {
            ++converted;
            continue;
        }
        if (status == 0)
            status = result;
        failed.push_back(cliio::DisplayName(path));
        if (!plan.keepGoing)
            break;
    }
    if (status != 0 && plan.files.size() > 1) {
        if (options.progress != nullptr)
            options.progress->Finish();
        std::cerr << kProgram << ": " << converted << " of " << plan.files.size()
                  << " files converted; ";
        if (plan.keepGoing) {
            std::cerr << "not converted:";
            for (const auto &name : failed)
                std::cerr << ' ' << name;
        } else {
            std::cerr << "stopped at " << failed.front();
        }
        std::cerr << '\n';
    }
    return status;
}

/// Catalogues, subtitles and web pages: each file whole, only its texts converted.
int RunDocuments(const Plan &plan) {
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        Direction direction{plan.sources[i], plan.target, plan.letters, plan.keepMarkup};
        direction.keepMarkup |= plan.formats[i] != formats::DocumentFormat::Text;
        const formats::DocumentOptions document{
            [direction](std::u16string_view line) { return direction.Convert(line); },
            plan.poFromMsgid, plan.setLang, plan.target == ScriptKind::skArabic};
        if (const int status = Guarded(nullptr, [&] {
                formats::ConvertDocumentFile(plan.formats[i], plan.files[i], plan.output,
                                             plan.replace, document);
            }))
            return status;
    }
    return 0;
}

/// All the files, in order, into one output.
int RunToOutput(const Plan &plan, cliio::StreamOptions &options) {
    const PlannedConversion conversion(plan, 0, plan.files.size());
    options.conversion = conversion.Get();
    return Guarded(options.progress, [&] {
        auto output = plan.output.empty() ? cliio::OutputFile::StandardOutput()
                                          : cliio::OutputFile::Create(plan.output, plan.replace);
        cliio::ConvertStreams(plan.files, output.Fd(), output.Name(), options);
        output.Commit();
    });
}

} // namespace

PlannedConversion::PlannedConversion(const Plan &plan, std::size_t first, std::size_t count)
    : pair_{plan.sources.at(first), plan.target} {
    for (std::size_t i = first; i < first + count; ++i) {
        const Direction direction{plan.sources[i], plan.target, plan.letters, plan.keepMarkup};
        conversion_.transforms.push_back(
            [direction](std::u16string_view line) { return direction.Convert(line); });
    }
    conversion_.piecewise = plan.piecewise;
    // In the extended and Kabyle sets, for the pairs that have a writer.
    if (plan.fastPath != FastPath::None &&
        (plan.letters == engine::LetterSet::Classic ||
         engine::ExtendedLineWriterFor(pair_.source, pair_.target, plan.letters) != nullptr))
        SetUpWriter(plan);
    // Latin and Kavro to Tifinagh, and Latin to Kavro, convert UTF-8 on the bytes, line by line.
    if (plan.fastPath == FastPath::Utf8Lines) {
        utf8Writer_ = engine::Utf8LineWriterFor(pair_.source, pair_.target, plan.letters);
        conversion_.utf8Lines = {
            [](const void *context, const unsigned char *in, std::size_t size, unsigned char *out) {
                const engine::Utf8Converted done =
                    (*static_cast<const engine::Utf8LineWriter *>(context))(in, size, out);
                return cliio::Utf8LinesTaken{done.consumed, done.written, done.lineFeeds};
            },
            engine::MaxUtf8ConvertedSize, &utf8Writer_};
    }
    // A pair that changes each character on its own converts UTF-8 on the bytes themselves,
    // by a map made from the engine's own (where the map can hold it).
    if (plan.fastPath == FastPath::CodePoints) {
        std::vector<std::pair<char16_t, char16_t>> pairs;
        pairs.reserve(plan.unitChanges.size());
        for (const auto &change : plan.unitChanges)
            pairs.emplace_back(change.KeyChar, change.OutputChar);
        codePoints_ = cliio::CodePointMap::FromChanges(pairs);
        if (codePoints_)
            conversion_.codePoints = &*codePoints_;
        // With the markup kept, only where no kept stretch can hold a unit that the map
        // changes.
        if (plan.keepMarkup)
            conversion_.mayMapChunk = [](const unsigned char *in, std::size_t size) noexcept {
                return !engine::MayKeepNonAscii(in, size);
            };
        // In the extended and Kabyle sets, but for the lines that may need normalising or
        // hold an address: those go through UTF-16.
        if (codePoints_ && plan.letters != engine::LetterSet::Classic) {
            const auto careful = [&](char16_t unit) {
                return engine::MayNeedCarefulWay(unit, plan.letters);
            };
            carefulLines_.emplace(
                cliio::CodePointSet::Of(careful, careful(0xD800) || careful(0xDC00)));
            conversion_.mapScreen = &*carefulLines_;
        }
    }
}

// The pair's converter is called for each line straight into the stream's buffer. A line here
// holds no LF but may hold a lone CR; the whole-text pass converts the pieces between lone CRs
// on their own and keeps each CR, where a converter would take it for a word break.
void PlannedConversion::SetUpWriter(const Plan &plan) {
    cliio::LineConverter &writer = conversion_.writer;
    if (plan.keepMarkup) {
        // A kept stretch may hold any character and may not be cut.
        direction_ = {pair_.source, pair_.target, plan.letters, true};
        writer.context = &direction_;
        writer.convert = engine::KeepMarkupLineWriterFor(pair_.source, pair_.target);
        writer.room = engine::MaxKeepingMarkupLength;
        writer.convertAroundCarriageReturns = [](const void *context, std::u16string_view line) {
            return static_cast<const Direction *>(context)->Convert(line);
        };
        return;
    }
    if (plan.letters != engine::LetterSet::Classic) {
        // Not cut: the careful way reads the line as a whole. It takes the lines for which
        // the writer gives nothing, by the transform.
        direction_ = {pair_.source, pair_.target, plan.letters, false};
        writer.context = &direction_;
        writer.convert = engine::ExtendedLineWriterFor(pair_.source, pair_.target, plan.letters);
        writer.room = engine::MaxConvertedLength;
        writer.convertAroundCarriageReturns = [](const void *context, std::u16string_view line) {
            return static_cast<const Direction *>(context)->Convert(line);
        };
        return;
    }
    writer.context = &pair_;
    writer.convert = engine::LineWriterFor(pair_.source, pair_.target);
    writer.room = engine::MaxConvertedLength;
    // A long line is taken a part at a time, cut where the pair's rules reach across.
    writer.mayCut = engine::LineCutTestFor(pair_.source, pair_.target);
    writer.convertPart = engine::PartWriterFor(pair_.source, pair_.target);
    writer.convertAroundCarriageReturns = [](const void *context, std::u16string_view line) {
        const auto &p = *static_cast<const Pair *>(context);
        return engine::ConvertWholeText(line, p.source, p.target);
    };
}

int Run(const Plan &plan) {
    if (plan.HasDocuments())
        return RunDocuments(plan);
    cliio::StreamOptions options;
    options.jobs = plan.jobs;
    options.lossy = plan.lossy;
    options.outputEncoding = plan.outputEncoding;
    std::size_t first = 0; // with --in-place, the plan's input that a run's input 0 is
    Reports reports(plan);
    reports.Watch(options, first);
    RaiseOpenFileLimit();

    std::optional<cliio::ProgressMeter> progress;
    if (isatty(STDERR_FILENO) && plan.progress != ProgressBar::Never) {
        const std::uint64_t size = KnownInputSize(plan.files);
        if (plan.progress == ProgressBar::Always || size > kProgressThreshold) {
            progress.emplace(STDERR_FILENO, size);
            options.progress = &*progress;
        }
    }
    const int status = plan.inPlace ? RunInPlace(plan, options, first) : RunToOutput(plan, options);
    if (progress)
        progress->Finish();
    return reports.Tell(status);
}

} // namespace lumaret::convert
