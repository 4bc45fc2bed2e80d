// SPDX-License-Identifier: GPL-3.0-or-later
// Streams text files through a line transform: read in blocks, decode, split into lines,
// transform each line, encode, write; on several threads with the output in input order.
// Memory stays within a fixed budget plus a few times the longest line.
#pragma once

#include "cli/textcodec.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::cliio {

class ProgressMeter;

/// Turns one line (without its break) into its converted form. Called from several threads.
using LineTransform = std::function<std::u16string(std::u16string_view line)>;

struct StreamOptions {
    LineTransform transform;
    /// Threads that convert, besides one that reads and one that writes; 0 does everything on
    /// the calling thread.
    unsigned jobs = 1;
    /// Replace invalid input with U+FFFD instead of stopping.
    bool lossy = false;
    /// Encoding of the output; by default that of the first input.
    std::optional<TextEncoding> outputEncoding;
    /// Bytes asked of each read(); tests use tiny sizes to move block boundaries.
    std::size_t readSize = 128 * 1024;
    ProgressMeter *progress = nullptr;
};

/// The name of an input in messages: the path, or "<stdin>" for "-".
[[nodiscard]] std::string InputDisplayName(const std::string &path);

/// Converts the inputs ("-" is standard input) in order into the output fd.
///
/// A line ends at LF; a CR just before the LF belongs to the break. Each input's byte-order
/// mark chooses its encoding (UTF-8 without one) and is not passed to the transform. The output
/// starts with a byte-order mark when the first input had one, and always in UTF-16.
/// Throws RunError: kNoInput, kIoError, or kDataError with "NAME:LINE:COLUMN: what"; the lines
/// before a bad one have been written by then.
void ConvertStreams(const std::vector<std::string> &inputs, int outputFd,
                    const std::string &outputName, const StreamOptions &options);

} // namespace lumaret::cliio
