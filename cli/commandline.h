// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's command line as it was given: options and files, not yet checked.
#pragma once

#include "engine/convert.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumaret::convert {

inline constexpr const char *kProgram = "lumaret-convert";

struct CommandLine {
    std::string from, to;
    std::string output;         // -o; empty: standard output
    std::string outputEncoding; // empty: that of the first input
    std::string jobs;           // empty: the default
    std::string letters = "classic";
    std::string format = "text";
    std::string setLang;
    std::vector<std::string> files;
    bool inPlace = false;
    bool followSymlinks = false;
    bool breakLinks = false;
    bool keepGoing = false;
    bool noSync = false;
    bool lossy = false;
    bool keepMarkup = false;
    bool poFromMsgid = false;
    bool report = false;
    bool strict = false;
    bool roundTrip = false;
    bool progress = false;
    bool noProgress = false;
    bool list = false;
};

/// Parses the arguments. Help, the version and a usage error are written out here and come
/// back as the exit status.
[[nodiscard]] std::variant<CommandLine, int> ParseCommandLine(int argc, char **argv);

/// Writes "lumaret-convert: MESSAGE" and the hint to --help to standard error; returns 64.
int UsageError(const std::string &message);

/// A script's name or first letter, in any case.
[[nodiscard]] std::optional<engine::ScriptKind> ParseScript(const std::string &text);
[[nodiscard]] const char *NameOf(engine::ScriptKind kind);
[[nodiscard]] std::string Lower(std::string text);

/// --list: the scripts and the pairs, on standard output.
void PrintList();

} // namespace lumaret::convert
