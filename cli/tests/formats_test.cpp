// SPDX-License-Identifier: GPL-3.0-or-later
// The converter on documents: each case of data/formats/cases.txt converted and compared with
// its expected file, then checked by the format's own tool; invalid documents refused with
// their place; and --keep-markup on plain text.
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using lumaret::cliio::testing::ReadFile;
using lumaret::cliio::testing::TempDir;
using lumaret::cliio::testing::WriteFile;

const std::string kProgram = LUMARET_CONVERT_PATH;
const std::string kData = LUMARET_FORMATS_DIR;

struct Finished {
    int exitCode = -1;
    std::string out, err;
};

// The command runs under sh with its output and errors caught in files of `dir`.
Finished Shell(const TempDir &dir, const std::string &command) {
    const std::string out = dir.File("run.out"), err = dir.File("run.err");
    const int status = std::system((command + " >" + out + " 2>" + err).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

struct DocumentCase {
    std::string name, input, options, check;
    friend void PrintTo(const DocumentCase &c, std::ostream *os) { *os << c.name; }
};

std::vector<DocumentCase> ReadCases() {
    std::vector<DocumentCase> cases;
    std::ifstream in(kData + "/cases.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
        if (fields.size() == 4)
            cases.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return cases;
}

class Document : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(Document, ConvertsAsExpectedAndItsToolAcceptsIt) {
    const DocumentCase &c = GetParam();
    TempDir dir;
    const std::string output = dir.File("converted");
    const Finished run =
        Shell(dir, kProgram + ' ' + c.options + " -o " + output + ' ' + kData + '/' + c.input);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(output), ReadFile(kData + '/' + c.name + ".expected"))
        << "refresh on purpose with cli/tests/update-formats-golden.sh";
    if (c.check != "-") {
        const Finished check = Shell(dir, c.check + ' ' + output);
        EXPECT_EQ(check.exitCode, 0) << c.check << ": " << check.out << check.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Document, ::testing::ValuesIn(ReadCases()), [](const auto &info) {
    std::string name = info.param.name;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = 'X';
    return name;
});

// Every msgid, context and comment of a catalogue comes out as it went in.
TEST(PoFormat, OnlyTheTranslationsChange) {
    TempDir dir;
    const Finished original =
        Shell(dir, "msgcat --no-wrap --sort-output " + kData + "/catalogue.po");
    const Finished converted = Shell(dir, "msgcat --no-wrap --sort-output " + kData +
                                              "/catalogue-latin-to-tifinagh.expected");
    ASSERT_EQ(original.exitCode, 0) << original.err;
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    auto withoutMsgstr = [](const std::string &text) {
        std::string kept;
        std::stringstream lines(text);
        bool inMsgstr = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("msgstr", 0) == 0)
                inMsgstr = true;
            else if (line.empty() || line[0] != '"')
                inMsgstr = false;
            if (!inMsgstr)
                kept += line + '\n';
        }
        return kept;
    };
    EXPECT_EQ(withoutMsgstr(converted.out), withoutMsgstr(original.out));
    EXPECT_NE(converted.out, original.out);
}

struct InvalidCase {
    const char *name, *format, *fileName, *content, *place;
    friend void PrintTo(const InvalidCase &c, std::ostream *os) { *os << c.name; }
};

const InvalidCase kInvalid[] = {
    {"PoUnclosedString", "po", "bad.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\nmsgstr \"d\"\n",
     "bad.po:5:1: end-of-line within string"},
    {"PoBadUtf8", "po", "bad.po", "msgid \"a\"\nmsgstr \"\xC3\x28\"\n",
     "bad.po:2:9: invalid UTF-8"},
    {"PoAsciiCannotHoldTifinagh", "po", "bad.po", "msgid \"azul\"\nmsgstr \"azul\"\n",
     "bad.po:1:1: the catalogue declares no UTF-8"},
    {"XliffTagMismatch", "xliff", "bad.xlf",
     "<xliff version=\"1.2\">\n<file><body>\n<trans-unit id=\"a\"><target>x</tagret>\n",
     "bad.xlf:3:38: Opening and ending tag mismatch"},
    {"XliffWrongRoot", "xliff", "bad.xlf", "<TS/>\n",
     "bad.xlf:1:1: the root element is not <xliff>"},
    {"TsNotXml", "ts", "bad.ts", "<TS>\n<context>&nbsp;</context></TS>\n", "bad.ts:2:"},
    {"SrtNoCueNumber", "srt", "bad.srt", "1\n00:00:01,000 --> 00:00:02,000\nazul\n\nazul\n",
     "bad.srt:5:1: a cue number"},
    {"SrtBadTimeLine", "srt", "bad.srt", "1\n00:00:01,000 -> 00:00:02,000\nazul\n",
     "bad.srt:2:14: a time line"},
    {"HtmlBadUtf8", "html", "bad.html", "<p>azul\n<b>\xFF</b></p>\n",
     "bad.html:2:4: invalid UTF-8"},
};

class InvalidDocument : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidDocument, IsRefusedWithItsPlaceAndTheTargetStays) {
    const InvalidCase &c = GetParam();
    TempDir dir;
    WriteFile(dir.File(c.fileName), c.content);
    WriteFile(dir.File("target"), "as it was\n");
    const Finished run =
        Shell(dir, "cd " + dir.Path().string() + " && " + kProgram + " -f l -t t --format " +
                       c.format + " -o target " + c.fileName);
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_EQ(run.err.rfind(c.place, 0), 0u) << run.err;
    EXPECT_EQ(ReadFile(dir.File("target")), "as it was\n");
}

INSTANTIATE_TEST_SUITE_P(Formats, InvalidDocument, ::testing::ValuesIn(kInvalid),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentUsage, FormatOptionsAreChecked) {
    TempDir dir;
    for (const char *options : {"--format odt", "--format po --report", "--format po a.po b.po"}) {
        const Finished run = Shell(dir, kProgram + " -f l -t t " + options + " </dev/null");
        EXPECT_EQ(run.exitCode, 64) << options << ": " << run.err;
    }
}

// The formats are a module that the program loads for a document only: a program without it
// still converts text, and refuses a document with a clear message, every file left as it was.
TEST(FormatsModule, AProgramWithoutItConvertsTextAndRefusesDocuments) {
    TempDir dir;
    const std::string lone = dir.File("lone-convert");
    ASSERT_EQ(Shell(dir, "cp " + kProgram + ' ' + lone).exitCode, 0);
    const Finished text = Shell(dir, "printf 'azul\\n' | " + lone + " -f l -t t");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "ⴰⵣⵓⵍ\n");

    const std::string catalogue = ReadFile(kData + "/catalogue.po");
    WriteFile(dir.File("in.po"), catalogue);
    WriteFile(dir.File("target"), "as it was\n");
    for (const char *output : {"-o target", "--in-place"}) {
        const Finished run = Shell(dir, "cd " + dir.Path().string() + " && " + lone +
                                            " -f l -t t --format po " + output + " in.po");
        EXPECT_EQ(run.exitCode, 70) << output;
        EXPECT_NE(run.err.find("document formats cannot be loaded"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("/formats.so"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(dir.File("target")), "as it was\n") << output;
        EXPECT_EQ(ReadFile(dir.File("in.po")), catalogue) << output;
    }
    std::set<std::string> names; // no temporary file is left behind
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"in.po", "lone-convert", "run.err", "run.out", "target"}));
}

// A run loads only the libraries it needs (the dynamic loader names each one it loads): plain
// text neither the formats' parsers nor ICU, which the loss report, the extended letters'
// normalisation and the documents bring in.
TEST(FormatsModule, EachRunLoadsOnlyTheLibrariesItNeeds) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "azul \xEF\xBB\xBB\n"); // a presentation form of lam-alef
    struct Case {
        std::string options;
        bool icu, parsers;
    };
    const Case cases[] = {
        {"-f l -t t in.txt", false, false},
        {"-f t -t l -j 1 in.txt", false, false},
        {"-f a -t t in.txt", false, false},
        {"-f l -t t --report in.txt", true, false},
        {"-f a -t l --letters extended in.txt", true, false},
        {"-f l -t t --format po " + kData + "/catalogue.po", true, true},
    };
    for (const Case &c : cases) {
        const Finished run = Shell(dir, "cd " + dir.Path().string() + " && LD_DEBUG=files " +
                                            kProgram + ' ' + c.options);
        EXPECT_EQ(run.exitCode, 0) << c.options << ": " << run.err;
        EXPECT_NE(run.err.find("file=libc.so.6"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("file=libicuuc.so") != std::string::npos,
                  c.icu || !LUMARET_ICU_ON_DEMAND)
            << c.options;
        for (const char *parser : {"file=libxml2.so", "file=libgettextpo.so", "/formats.so"})
            EXPECT_EQ(run.err.find(parser) != std::string::npos, c.parsers)
                << c.options << ": " << parser;
    }
}

// On plain text: the markup is kept, the loss report looks only at the text, and a round trip
// compares the stretches as they are.
TEST(KeepMarkupOption, KeepsMarkupReportsAndRoundTripsOnlyTheText) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), "<font color=\"olive\">Tom</font> %s\r\n{ $n } azul\n");
    const std::string in = dir.File("in.txt");
    const Finished kept = Shell(dir, kProgram + " -f l -t t --keep-markup --report " + in);
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.out, "<font color=\"olive\">ⵟoⵎ</font> %s\r\n{ $n } ⴰⵣⵓⵍ\n");
    // Only the o of Tom is left as it is; without the option, those of the tag too.
    EXPECT_NE(kept.err.find("1 left unconverted"), std::string::npos) << kept.err;
    EXPECT_NE(kept.err.find("first at " + in + ":1:22"), std::string::npos) << kept.err;
    const Finished plain = Shell(dir, kProgram + " -f l -t t --report " + in);
    EXPECT_NE(plain.err.find("6 left unconverted"), std::string::npos) << plain.err;

    // Tifinagh to Latin maps UTF-8 letter by letter where no stretch can hold a letter: not
    // in a tag's attribute.
    WriteFile(dir.File("tifinagh.txt"), "<b title=\"ⴰⵣⵓⵍ\">ⴰⵣⵓⵍ</b> %s\n");
    const std::string tifinagh = dir.File("tifinagh.txt");
    EXPECT_EQ(Shell(dir, kProgram + " -f t -t l --keep-markup " + tifinagh).out,
              "<b title=\"ⴰⵣⵓⵍ\">azul</b> %s\n");
    WriteFile(dir.File("plain.txt"), "ⴰⵣⵓⵍ %s &amp; https://ⴰ.org\n");
    EXPECT_EQ(Shell(dir, kProgram + " -f t -t l --keep-markup " + dir.File("plain.txt")).out,
              "azul %s &amp; https://a.org\n");
    EXPECT_EQ(
        Shell(dir, kProgram + " -f t -t l --keep-markup --check-round-trip " + tifinagh).exitCode,
        0);
    EXPECT_EQ(Shell(dir, kProgram + " -f t -t l --check-round-trip " + tifinagh).exitCode, 1);
}

} // namespace
