// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: a main window for each file named on the command line (one empty
// window without any), each with the About box created hidden beside it.
#include "window/app/CommandLine.h"
#include "window/app/MainWindows.h"
#include "window/app/TerminationSignals.h"
#include "window/app/Translations.h"
#include "window/app/WindowSettings.h"
#include "window/panes/ScriptSettings.h"

#include "lumaret/Version.h"

#include <QApplication>

#include <cstdio>

namespace {

int Print(std::FILE *stream, const QString &text, int status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

int ResetSettings() {
    QString error;
    if (!lumaret::window::ForgetSettings(&error))
        return Print(stderr, QStringLiteral("lumaret: cannot forget the settings: %1\n").arg(error),
                     1);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    using lumaret::window::CommandLineRequest;
    // Help and version are answered before Qt looks for a display, so they work anywhere.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineRequest early = lumaret::window::ParseCommandLine(rawArguments);
    if (early.action == CommandLineRequest::Action::PrintHelp)
        return Print(stdout, lumaret::window::UsageText(), 0);
    if (early.action == CommandLineRequest::Action::PrintVersion)
        return Print(stdout, lumaret::window::VersionText(), 0);
    if (early.action == CommandLineRequest::Action::ResetSettings)
        return ResetSettings();

    QApplication app(argc, argv);
    // A top-level window always has its own task-bar button here.
    QApplication::setApplicationName(QStringLiteral("Lumaret"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumaret"));
    QApplication::setApplicationVersion(QLatin1StringView(lumaret::kVersion));
    // Ties the windows to the installed menu entry (and its icon) under Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMARET_APP_ID));

    const CommandLineRequest request =
        lumaret::window::ParseCommandLine(QApplication::arguments().mid(1));
    if (request.action == CommandLineRequest::Action::Fail)
        return Print(stderr,
                     QStringLiteral("lumaret: %1\nTry 'lumaret --help'.\n").arg(request.error),
                     lumaret::window::kUsageExitStatus);
    if (request.action == CommandLineRequest::Action::ResetSettings)
        return ResetSettings(); // given with Qt's own options
    lumaret::window::InstallFontSubstitutions();
    // English, Arabic, French or Tamazight, as LANGUAGE, LC_ALL, LC_MESSAGES or LANG ask; Qt's
    // own texts, which have no Tamazight, in the language listed next.
    lumaret::window::UseLanguage(lumaret::window::ChosenLanguage(),
                                 lumaret::window::QtTextLanguages());
    // Ended from outside, it still puts back the keyboard layout it switched.
    lumaret::window::QuitOnTerminationSignals();

    lumaret::window::MainWindows windows;
    windows.openFiles(request.files);
    return QApplication::exec();
}
