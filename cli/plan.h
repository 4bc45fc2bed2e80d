// SPDX-License-Identifier: GPL-3.0-or-later
// What a run will do, decided from the command line before anything is written: the inputs and
// the script of each, the target, the way the lines are converted, the output and the reports.
// A plain value, so that a test can make one and look at it without running the program.
#pragma once

#include "cli/commandline.h"
#include "cli/formats/formats.h"
#include "cli/outputfile.h"
#include "engine/convert.h"
#include "text/codec.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumaret::convert {

/// The fastest way that gives the same text as converting each line by its transform.
enum class FastPath {
    None, ///< each line through its input's transform (also for a round trip)
    /// the pair's converter writes each line into the stream's buffer (in the extended and
    /// Kabyle sets: but for the lines that need the careful way, which take the transform)
    Writer,
    /// UTF-8 converted on the bytes by a map of code points, else the writer (in the extended
    /// and Kabyle sets: else the transform, and for the lines that need the careful way)
    CodePoints,
    /// UTF-8 converted on the bytes, line by line, by the pair's converter of UTF-8, but for the
    /// lines it leaves; else the writer (in the extended and Kabyle sets: else the transform)
    Utf8Lines,
};

enum class ProgressBar { WhenLarge, Always, Never };

struct Plan {
    std::vector<std::string> files;          ///< "-" is standard input
    std::vector<engine::ScriptKind> sources; ///< the script of each file
    engine::ScriptKind target = engine::ScriptKind::skLatin;
    engine::LetterSet letters = engine::LetterSet::Classic;
    bool autoSource = false; ///< the sources were told from the letters
    /// Placeholders, tags, entities, escapes and addresses are copied unchanged.
    bool keepMarkup = false;
    /// The format of each file; a file that is not plain text is converted whole, only its
    /// human text (RunDocuments).
    std::vector<formats::DocumentFormat> formats;
    bool poFromMsgid = false;
    std::string setLang;
    FastPath fastPath = FastPath::None;
    /// With FastPath::CodePoints: the units the pair changes, found once while planning.
    std::vector<engine::LetterPair> unitChanges;
    /// Every file's pair maps each unit on its own, so lines may be cut anywhere.
    bool piecewise = false;

    unsigned jobs = 1;
    bool lossy = false;
    std::optional<text::TextEncoding> outputEncoding;

    std::string output; ///< the -o path; empty: standard output
    bool inPlace = false;
    bool keepGoing = false;
    cliio::ReplaceOptions replace;

    bool report = false;
    bool strict = false;
    bool roundTrip = false;
    ProgressBar progress = ProgressBar::WhenLarge;

    /// Lines are looked at (losses, round trips).
    [[nodiscard]] bool Inspects() const noexcept { return report || strict || roundTrip; }
    /// Some file is a catalogue, subtitles or a web page.
    [[nodiscard]] bool HasDocuments() const noexcept {
        for (const auto format : formats)
            if (format != formats::DocumentFormat::Text)
                return true;
        return false;
    }
};

/// Why there is no plan: the exit status and the message (a usage error, status 64, is told
/// with the hint to --help).
struct PlanRefusal {
    int status = 0;
    std::string message;
};

/// The plan for a command line. Reads the inputs' status, and their start under --from auto.
[[nodiscard]] std::variant<Plan, PlanRefusal> MakePlan(const CommandLine &line);

/// Converting threads by default: one for each usable processor but the one that the reader
/// and the writer share, and no more than 8, past which the gain is gone on a busy machine.
[[nodiscard]] unsigned DefaultJobs();

} // namespace lumaret::convert
