// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/CommandLine.h"

#include "lumaret/Version.h"

namespace lumaret::window {
namespace {

CommandLineRequest Only(CommandLineRequest::Action action) {
    CommandLineRequest request;
    request.action = action;
    return request;
}

} // namespace

CommandLineRequest ParseCommandLine(const QStringList &arguments) {
    CommandLineRequest request;
    bool optionsEnded = false;
    bool reset = false;
    for (const QString &argument : arguments) {
        if (optionsEnded || argument == u"-" || !argument.startsWith(u'-')) {
            request.files.append(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"-h" || argument == u"--help") {
            return Only(CommandLineRequest::Action::PrintHelp);
        } else if (argument == u"-V" || argument == u"--version") {
            return Only(CommandLineRequest::Action::PrintVersion);
        } else if (argument == u"--reset-settings") {
            reset = true;
        } else if (request.error.isEmpty()) {
            // Keep looking: a later --help still answers.
            request.error = QStringLiteral("unknown option '%1'").arg(argument);
        }
    }
    if (!request.error.isEmpty())
        request.action = CommandLineRequest::Action::Fail;
    else if (reset)
        return Only(CommandLineRequest::Action::ResetSettings);
    return request;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: lumaret [OPTION...] [FILE...]\n"
        "Converts Amazigh text between the Arabic script, Latin, Tifinagh and Latin Kavro.\n"
        "Opens each FILE in the source pane of a window of its own.\n"
        "\n"
        "  -h, --help          show this help and exit\n"
        "  -V, --version       show the version and exit\n"
        "  --reset-settings    forget the remembered window settings and recent files,\n"
        "                      and exit; the next start is as the first\n"
        "  --                  treat every later argument as a FILE\n"
        "\n"
        "Qt's own options are accepted too, such as -platform offscreen or -style NAME.\n"
        "lumaret-convert converts files without a window.\n");
}

QString VersionText() {
    return QStringLiteral("lumaret %1\n").arg(QLatin1StringView(kVersion));
}

} // namespace lumaret::window
