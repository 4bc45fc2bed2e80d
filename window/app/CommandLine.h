// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's own command line: files to open, and the options that only print.
#pragma once

#include <QString>
#include <QStringList>

namespace lumaret::window {

struct CommandLineRequest {
    enum class Action { start, PrintHelp, PrintVersion, ResetSettings, Fail };
    Action action = Action::start;
    QStringList files; ///< in the order given; "--" ends the options
    QString error;     ///< what was wrong, for Fail
};

/// Reads the arguments after the program's name. Help and version win over everything else,
/// then --reset-settings (which forgets the remembered settings and starts nothing),
/// so they can be answered before Qt has seen (and removed) its own options such as
/// "-platform offscreen"; with those removed, any other option is an error.
[[nodiscard]] CommandLineRequest ParseCommandLine(const QStringList &arguments);

/// "Usage: lumaret ..." with the options, ending in a line break.
[[nodiscard]] QString UsageText();
/// "lumaret " and the project's version, ending in a line break.
[[nodiscard]] QString VersionText();

/// Exit status for a wrong command line, as the command-line converter uses it.
inline constexpr int kUsageExitStatus = 64;

} // namespace lumaret::window
