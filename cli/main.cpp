// SPDX-License-Identifier: GPL-3.0-or-later
// lumaret-convert: converts Amazigh text files between the Arabic script, Latin, Tifinagh and
// Latin Kavro, line by line, with the engine's conversion pass. Parse, plan, run.
#include "cli/commandline.h"
#include "cli/outputfile.h"
#include "cli/plan.h"
#include "cli/run.h"

#include <csignal>
#include <iostream>
#include <variant>

int main(int argc, char **argv) {
    using namespace lumaret::convert;
    // A reader that goes away (| head) ends the run quietly, as it would end cat.
    std::signal(SIGPIPE, SIG_DFL);
    // A file size limit (ulimit -f) makes the write fail with EFBIG, reported as any other
    // write error, instead of ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    lumaret::cliio::InstallInterruptCleanup();

    const auto parsed = ParseCommandLine(argc, argv);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const CommandLine &line = std::get<CommandLine>(parsed);
    if (line.list) {
        PrintList();
        return 0;
    }
    const auto plan = MakePlan(line);
    if (const auto *refusal = std::get_if<PlanRefusal>(&plan)) {
        if (refusal->status == lumaret::cliio::exitcode::kUsage)
            return UsageError(refusal->message);
        std::cerr << kProgram << ": " << refusal->message << '\n';
        return refusal->status;
    }
    return Run(std::get<Plan>(plan));
}
