// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include "cli/outputfile.h"
#include "engine/convert.h"
#include "lumaret/Version.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <iostream>

namespace lumaret::convert {

namespace {

using engine::ScriptKind;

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

/// The options, each written into its field of `line`.
void AddOptions(CLI::App &app, CommandLine &line) {
    app.add_option("-f,--from", line.from,
                   "Script of the input: arabic, latin, tifinagh, kavro (or a, l, t, k), or auto "
                   "to tell it from the letters of each input")
        ->type_name("SCRIPT");
    app.add_option("-t,--to", line.to, "Script of the output")->type_name("SCRIPT");
    auto *outputOption =
        app.add_option("-o,--output", line.output,
                       "Write to OUT instead of standard output; OUT is replaced only when the "
                       "whole conversion succeeded")
            ->type_name("OUT");
    auto *inPlaceOption =
        app.add_flag("-i,--in-place", line.inPlace, "Convert each FILE into itself, safely");
    app.add_flag("--follow-symlinks", line.followSymlinks,
                 "Follow symbolic links on the way to an -o or --in-place file, and at its end "
                 "(the link stays; the file it points to is replaced)");
    app.add_flag("--break-links", line.breakLinks,
                 "Replace an -o or --in-place file that has several hard links with a file of its "
                 "own");
    app.add_flag("--keep-going", line.keepGoing,
                 "With --in-place, go on with the other files after one fails");
    app.add_flag("--no-sync", line.noSync,
                 "Do not flush a replaced file to the disk (faster, for scratch work)");
    app.add_option("--output-encoding", line.outputEncoding,
                   "utf-8, utf-16le or utf-16be (default: that of the first input)")
        ->type_name("ENCODING");
    app.add_flag("--lossy", line.lossy, "Write U+FFFD for invalid input instead of stopping");
    app.add_option("--letters", line.letters,
                   "classic (the default: the classic letter tables), extended (today's "
                   "standard spelling; web and mail addresses are kept as they are) or kabyle "
                   "(extended, with every neutral vowel e written as ⴻ)")
        ->type_name("SET");
    app.add_flag("--keep-markup", line.keepMarkup,
                 "Copy placeholders (%s, {0}, { $n }), tags, entities, escapes and addresses "
                 "unchanged and convert the text around them");
    app.add_option("--format", line.format,
                   "text (the default), po, xliff, ts, srt or html: convert only the human text "
                   "of a catalogue, subtitle file or web page, markup kept; auto chooses by "
                   "each file's extension")
        ->type_name("FORMAT");
    app.add_flag("--po-from-msgid", line.poFromMsgid,
                 "With --format po, fill each msgstr from its converted msgid");
    app.add_option("--set-lang", line.setLang,
                   "With --format html, set the root element's lang to CODE and its dir to the "
                   "target script's direction")
        ->type_name("CODE");
    app.add_option("-j,--jobs", line.jobs,
                   "Convert on N threads (default: "
                   "the usable processors less one, at most 8)")
        ->type_name("N");
    app.add_flag("--report", line.report,
                 "After the run, say on standard error which characters were dropped or left "
                 "unconverted, how often and where first");
    app.add_flag("--strict", line.strict,
                 "Stop at the first character that would be dropped or left unconverted "
                 "(exit status 65; an -o target is left as it was)");
    app.add_flag("--check-round-trip", line.roundTrip,
                 "Convert each output line back and name the lines that do not come back as "
                 "they were (exit status 1 when there are some)");
    auto *progressOption = app.add_flag(
        "--progress", line.progress,
        "Show a progress bar on standard error when it is a terminal (default: for regular "
        "files over 8 MiB)");
    auto *noProgressOption = app.add_flag("--no-progress", line.noProgress, "Never show it");
    progressOption->excludes(noProgressOption);
    app.add_flag("-l,--list", line.list, "List the scripts and the pairs that can be converted");
    app.add_option("FILE", line.files, "Input files; none or - reads standard input")
        ->type_name("FILE");
    inPlaceOption->excludes(outputOption);
}

} // namespace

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

std::variant<CommandLine, int> ParseCommandLine(int argc, char **argv) {
    CLI::App app{"Converts Amazigh text between the Arabic script, Latin, Tifinagh and Latin "
                 "Kavro, line by line.",
                 kProgram};
    app.footer(kExamples);
    app.set_version_flag("-V,--version", std::string(kProgram) + " " + kVersion);

    CommandLine line;
    AddOptions(app, line);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        return UsageError(e.what());
    }

    return line;
}

int UsageError(const std::string &message) {
    std::cerr << kProgram << ": " << message << "\nTry '" << kProgram
              << " --help' for more information.\n";
    return cliio::exitcode::kUsage;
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

} // namespace lumaret::convert
