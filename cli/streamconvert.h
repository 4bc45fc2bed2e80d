// SPDX-License-Identifier: GPL-3.0-or-later
// Streams text files through a line transform: read in blocks, decode, split into lines,
// transform each line, encode, write; on several threads with the output in input order.
// Memory stays within a fixed budget, plus about five times the longest stretch of a line
// that the converter cannot take in parts.
#pragma once

#include "cli/codepointmap.h"
#include "text/codec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::cliio {

// The streams are decoded and encoded by the text codec; its names are the converter's too.
using namespace lumaret::text;

class ProgressMeter;

/// Turns one line (without its break) into its converted form. Called from several threads.
using LineTransform = std::function<std::u16string(std::u16string_view line)>;

/// A pair's converter that writes into the caller's buffer, called without any allocation
/// per line; the program's form of LineTransform.
struct LineConverter {
    /// Writes the converted line, which holds neither LF nor CR, at out, which has room for
    /// room(line.size()) units; returns the end of what it wrote, or nullptr for a line that it
    /// leaves to convertAroundCarriageReturns (never for a part of a line).
    char16_t *(*convert)(std::u16string_view line, char16_t *out) = nullptr;
    std::size_t (*room)(std::size_t units) = nullptr;
    /// Converts a line that holds a lone CR, which must stay where it is; gets the context.
    std::u16string (*convertAroundCarriageReturns)(const void *context,
                                                   std::u16string_view line) = nullptr;
    const void *context = nullptr;
    /// Where a line may be cut so that its parts convert on their own, judged from the units on
    /// either side (nullptr: nowhere; never beside a CR or LF, whatever it says), and the
    /// converter of each part after a cut, in the form of `convert`. With both, a long line is
    /// held a part at a time.
    bool (*mayCut)(char16_t before, char16_t after) noexcept = nullptr;
    char16_t *(*convertPart)(std::u16string_view part, char16_t *out) = nullptr;
};

/// What a converter of whole UTF-8 lines took and wrote.
struct Utf8LinesTaken {
    std::size_t consumed;  ///< bytes read: whole lines, up to the first one it left
    std::size_t written;   ///< bytes written
    std::size_t lineFeeds; ///< LFs among the bytes read
};

/// A pair's converter of UTF-8 into UTF-8, line by line on the bytes themselves, which may leave
/// a line (with its break) to the way through UTF-16: it then stops at that line's start.
struct Utf8LineConverter {
    /// Converts the lines of in[0, size) into out, which has room for room(size) bytes; a line
    /// ends at an LF or a CR LF, and the last one may have no break. Gets the context.
    Utf8LinesTaken (*convert)(const void *context, const unsigned char *in, std::size_t size,
                              unsigned char *out) = nullptr;
    std::size_t (*room)(std::size_t bytes) = nullptr;
    const void *context = nullptr;
};

/// Something a run notes about a line: a column (from 0, in characters) and a value that only
/// the caller reads.
struct LineNote {
    std::size_t column = 0;
    std::uint64_t value = 0;
};
/// Looks at a line of input `input` (index into the inputs) and at its converted form, and
/// appends its notes. Called from several threads.
using LineInspector =
    std::function<void(std::size_t input, std::u16string_view line, std::u16string_view converted,
                       std::vector<LineNote> &notes)>;
/// Looks at the source text alone of a line of input `input`, or of a part of one where the
/// converter may cut it (see LineConverter::mayCut), and appends its notes, with columns from
/// the start of the text it is given, giving each to `note`. The notes of the parts of a line
/// must be those of the whole line. The text holds no LF and may hold lone CRs. Called from
/// several threads.
using NoteSink = std::function<void(const LineNote &note)>;
using SourceInspector =
    std::function<void(std::size_t input, std::u16string_view text, const NoteSink &note)>;
/// Receives the notes in the order of the text, one call at a time, with the input's name, the
/// line and the column (both from 1), and the number of notes of that value it stands for
/// (see StreamOptions::placesPerNote). It may throw RunError to stop the run: nothing of the
/// chunk of lines that holds the note is then written.
using NoteReceiver =
    std::function<void(std::size_t input, const std::string &name, std::size_t line,
                       std::size_t column, std::uint64_t value, std::size_t count)>;

/// How a run converts its lines: always by the transform of each line's input, and, where the
/// plan found one, by a faster way behind it that gives the same text. The fast ways serve only
/// a run without `inspect`, which needs each line and its converted form.
struct Conversion {
    /// The transform of each input, or one for all of them.
    std::vector<LineTransform> transforms;
    /// The pair's converter writing into the stream's buffer, when `writer.convert` is set.
    LineConverter writer;
    /// With the writer: where input and output are UTF-8, the conversion is this map of code
    /// points, done on the bytes themselves.
    const CodePointMap *codePoints = nullptr;
    /// With `codePoints`: the code points that a line may hold only on the way through UTF-16,
    /// which then takes it (by the transform); a stretch of lines without any keeps to the map.
    const CodePointSet *mapScreen = nullptr;
    /// Without `codePoints`: where input and output are UTF-8, the lines are converted on the
    /// bytes by this, but for those it leaves to the transform.
    Utf8LineConverter utf8Lines;
    /// When set, the map serves only the chunks (whole lines of UTF-8) that this accepts.
    bool (*mayMapChunk)(const unsigned char *in, std::size_t size) noexcept = nullptr;
    /// The transforms map each UTF-16 code unit on its own, so that a line may be cut between
    /// any two characters (never inside a CR LF) and converted in pieces: memory then stays
    /// the same whatever the length of the lines, and so does the output.
    bool piecewise = false;

    /// Every line of every input through one transform.
    [[nodiscard]] static Conversion ByLine(LineTransform transform, bool piecewise = false) {
        Conversion conversion;
        conversion.transforms.push_back(std::move(transform));
        conversion.piecewise = piecewise;
        return conversion;
    }
    [[nodiscard]] const LineTransform &TransformOf(std::size_t input) const {
        return transforms.size() == 1 ? transforms.front() : transforms.at(input);
    }
};

struct StreamOptions {
    Conversion conversion;
    LineInspector inspect;
    /// Notes from the source text alone, taken beside the conversion, which goes on as fast as
    /// without them: lines are cut, and converted by `converter` or `codePoints`. With
    /// `codePoints` the run needs `noteScreen`, which must hold every code point that may give
    /// a note: a stretch of UTF-8 without any is not decoded to be looked at.
    SourceInspector inspectSource;
    const CodePointSet *noteScreen = nullptr;
    NoteReceiver receive;
    /// Of the notes with the same value in a chunk of lines, the first this many are received
    /// one by one and the others are counted in the last of them, so that the notes of a chunk
    /// take bounded memory however many there are (0: each note on its own).
    std::size_t placesPerNote = 0;
    /// The transform maps each UTF-16 code unit on its own, so that a line may be cut between
    /// any two characters (never inside a CR LF) and converted in pieces: memory then stays
    /// the same whatever the length of the lines, and so does the output.
    bool piecewise = false;
    /// Threads that convert; the calling thread reads streamed input, and whichever converter
    /// finishes the next chunk in the text writes it. 0 or 1, or input of a single block, does
    /// everything on the calling thread.
    unsigned jobs = 1;
    /// Replace invalid input with U+FFFD instead of stopping.
    bool lossy = false;
    /// False: an input that is a symbolic link is not opened, so that a link put in place of a
    /// file cannot make the run read (and write out) another file.
    bool followSymlinks = true;
    /// Encoding of the output; by default that of the first input.
    std::optional<TextEncoding> outputEncoding;
    /// Bytes asked of each read(); tests use tiny sizes to move block boundaries.
    std::size_t readSize = 128 * 1024;
    /// With a piecewise conversion or the writer's cuts, a line from a pipe is converted in pieces
    /// of about this many bytes.
    std::size_t pieceSize = 1 << 20;
    ProgressMeter *progress = nullptr;
};

/// The name of an input in messages: the path, or "<stdin>" for "-".
[[nodiscard]] std::string InputDisplayName(const std::string &path);

/// An input: a path ("-" is standard input), or a descriptor already open on it (borrowed,
/// not closed), with the path only for messages.
struct Input {
    std::string path;
    int fd = -1;
};

/// Converts the inputs ("-" is standard input) in order into the output fd.
///
/// A line ends at LF; a CR just before the LF belongs to the break. Each input's byte-order
/// mark chooses its encoding (UTF-8 without one) and is not passed to the transform. The output
/// starts with a byte-order mark when the first input had one, and always in UTF-16.
/// Every input is opened first. Failures come in the order of the text: whatever precedes
/// the first one is written, and it is the one raised, for any number of threads. Throws
/// RunError: kNoInput, kIoError (also "NAME: changed while being read" when a regular file's
/// size or modification time changes during the run), or kDataError with
/// "NAME:LINE:COLUMN: what"; the lines before a bad one have been written by then. Other
/// exceptions (from the transform, from starting threads) pass through in the same order.
void ConvertStreams(const std::vector<std::string> &inputs, int outputFd,
                    const std::string &outputName, const StreamOptions &options);
void ConvertStreams(const std::vector<Input> &inputs, int outputFd, const std::string &outputName,
                    const StreamOptions &options);

} // namespace lumaret::cliio
