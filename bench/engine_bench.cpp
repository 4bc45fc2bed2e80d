// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of each converter, called once per line as the conversion pass calls them, on a
// corpus of about 16 MiB of UTF-16 built from the sample texts; and the same converters on
// one 1 MiB line that is a single word. Each in the classic letter set and in the extended one
// (named .../Extended). Losses/ is the loss report on the lines of a pass; Utf8/ the converters
// of UTF-8 on the lines in UTF-8.
#include "engine/convert.h"
#include "engine/losses.h"

#include <benchmark/benchmark.h>
#include <unicode/unistr.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {
using namespace lumaret::engine;

// Both sizes count two bytes per UTF-16 unit: 8,388,608 units for the corpus and 524,288 for the
// word.
constexpr std::size_t kCorpusBytes = 16u << 20;
constexpr std::size_t kWordBytes = 1u << 20;

std::u16string ReadSample(const char *name) {
    std::ifstream in(std::string(LUMARET_SAMPLES_DIR) + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    const auto u = icu::UnicodeString::fromUTF8(ss.str());
    // The length is passed because getBuffer does not promise a terminating null.
    return std::u16string(reinterpret_cast<const char16_t *>(u.getBuffer()), u.length());
}

// Splits at LF and drops empty lines: "ab\n\nc" gives "ab" and "c", the last one without needing a
// closing LF. Only LF is removed, so a CR before it would stay in the line.
std::vector<std::u16string> Lines(const std::u16string &text) {
    std::vector<std::u16string> lines;
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t e = text.find(u'\n', p);
        if (e == std::u16string::npos)
            e = text.size();
        if (e > p)
            lines.emplace_back(text.substr(p, e - p));
        p = e + 1;
    }
    return lines;
}

struct Corpus {
    std::vector<std::u16string> lines; // about kCorpusBytes in all
    std::u16string text;               // the same lines joined by CR LF
    std::u16string word;               // one line of kWordBytes without a space
};

// Builds the corpus of a script once, before the first timed loop that needs it, and hands out a
// reference that later insertions into the map leave valid.
const Corpus &CorpusOf(ScriptKind script) {
    static std::map<ScriptKind, Corpus> corpora;
    auto [it, fresh] = corpora.try_emplace(script);
    if (!fresh)
        return it->second;
    std::u16string sample = script == ScriptKind::skArabic     ? ReadSample("arabic.txt")
                            : script == ScriptKind::skTifinagh ? ReadSample("tifinagh.txt")
                                                               : ReadSample("latin.txt");
    std::vector<std::u16string> base = Lines(sample);
    // Kavro has no sample of its own: the choice above falls through to the Latin text, which is
    // converted here line by line.
    if (script == ScriptKind::skKavro)
        for (auto &l : base)
            l = LatinToKavro(l);
    Corpus &c = it->second;
    std::size_t units = 0;
    // Goes round the sample's lines until the size is reached, so the total may pass it by less
    // than one line. With lines of 40 units it stops after 209,716 lines, at 8,388,640 units. The
    // CR LF pairs added to the joined text come on top.
    for (std::size_t i = 0; units * 2 < kCorpusBytes; ++i) {
        c.lines.push_back(base[i % base.size()]);
        units += c.lines.back().size();
    }
    for (const auto &l : c.lines)
        (c.text += l) += u"\r\n";
    for (std::size_t i = 0; c.word.size() * 2 < kWordBytes; ++i)
        for (char16_t ch : base[i % base.size()])
            if (ch != u' ' && c.word.size() * 2 < kWordBytes)
                c.word += ch;
    return c;
}

void RunLines(benchmark::State &state, Converter convert, LetterSet letters, ScriptKind source) {
    const Corpus &c = CorpusOf(source);
    std::size_t bytes = 0;
    for (const auto &l : c.lines)
        bytes += 2 * l.size();
    for (auto _ : state)
        for (const auto &l : c.lines)
            benchmark::DoNotOptimize(convert(l, letters));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void RunWord(benchmark::State &state, Converter convert, LetterSet letters, ScriptKind source) {
    const Corpus &c = CorpusOf(source);
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(c.word, letters));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * c.word.size()));
}

// Converts the joined text in one call; unlike in RunLines, the CR LF pairs count as input bytes.
void RunPass(benchmark::State &state, ScriptKind source, ScriptKind target) {
    const Corpus &c = CorpusOf(source);
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertWholeText(c.text, source, target));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * c.text.size()));
}

// The loss report on the same lines, to be set beside Lines/ of the same converter.
void RunLosses(benchmark::State &state, ScriptKind source, ScriptKind target, LetterSet letters) {
    const Corpus &c = CorpusOf(source);
    std::size_t bytes = 0;
    for (const auto &l : c.lines)
        bytes += 2 * l.size();
    // Kept outside the loop because clear leaves the capacity in place: after the first iteration
    // the vector need not grow again. Without the clear, the places of all iterations would pile
    // up.
    std::vector<LossPlace> losses;
    for (auto _ : state) {
        losses.clear();
        for (const auto &l : c.lines)
            AppendLineLosses(l, source, target, letters, 0, losses);
        benchmark::DoNotOptimize(losses.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The converters of UTF-8 on the same lines, joined by LF, in UTF-8: to be set beside Lines/ of
// the same converter, but counting bytes of UTF-8.
void RunUtf8(benchmark::State &state, ScriptKind source, LetterSet letters) {
    const Corpus &c = CorpusOf(source);
    std::string text;
    for (const auto &l : c.lines) {
        icu::UnicodeString(l.data(), static_cast<std::int32_t>(l.size())).toUTF8String(text);
        text += '\n';
    }
    std::vector<unsigned char> out(MaxUtf8ConvertedSize(text.size()));
    const Utf8LineWriter convert = Utf8LineWriterFor(source, ScriptKind::skTifinagh, letters);
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    for (auto _ : state) {
        const Utf8Converted done = convert(in, text.size(), out.data());
        if (done.consumed != text.size()) {
            state.SkipWithError("a line was left to the UTF-16 way");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

using enum ScriptKind;
struct Entry {
    const char *name;
    Converter convert;
    ScriptKind source;
};
const Entry kConverters[] = {
    {"TifinaghToLatin", TifinaghToLatin, skTifinagh},
    {"TifinaghToKavro", TifinaghToKavro, skTifinagh},
    {"LatinToLatin", LatinToLatin, skLatin},
    {"LatinToTifinagh", LatinToTifinagh, skLatin},
    {"LatinToArabic", LatinToArabic, skLatin},
    {"TifinaghToArabic", TifinaghToArabic, skTifinagh},
    {"LatinToKavro", LatinToKavro, skLatin},
    {"KavroToArabic", KavroToArabic, skKavro},
    {"KavroToTifinagh", KavroToTifinagh, skKavro},
    {"KavroToLatin", KavroToLatin, skKavro},
    {"KavroToKavro", KavroToKavro, skKavro},
    {"ArabicToTifinagh", ArabicToTifinagh, skArabic},
    {"ArabicToLatin", ArabicToLatin, skArabic},
    {"ArabicToKavro", ArabicToKavro, skArabic},
};

const int kRegistered = [] {
    for (const auto &e : kConverters) {
        for (const auto &[suffix, letters] :
             {std::pair{"", LetterSet::Classic}, std::pair{"/Extended", LetterSet::Extended}}) {
            benchmark::RegisterBenchmark((std::string("Lines/") + e.name + suffix).c_str(),
                                         RunLines, e.convert, letters, e.source)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string("OneWord/") + e.name + suffix).c_str(),
                                         RunWord, e.convert, letters, e.source)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const auto source : {skLatin, skKavro})
        for (const auto &[suffix, letters] :
             {std::pair{"", LetterSet::Classic}, std::pair{"/Extended", LetterSet::Extended}})
            benchmark::RegisterBenchmark((std::string("Utf8/") +
                                          (source == skLatin ? "Latin" : "Kavro") + "ToTifinagh" +
                                          suffix)
                                             .c_str(),
                                         RunUtf8, source, letters)
                ->Unit(benchmark::kMillisecond);
    const std::pair<ScriptKind, ScriptKind> passes[] = {{skTifinagh, skLatin},
                                                        {skLatin, skTifinagh},
                                                        {skArabic, skTifinagh},
                                                        {skTifinagh, skArabic}};
    for (auto [s, t] : passes)
        benchmark::RegisterBenchmark(
            ("WholeText/" + std::to_string(int(s)) + "to" + std::to_string(int(t))).c_str(),
            RunPass, s, t)
            ->Unit(benchmark::kMillisecond);
    for (auto [s, t] : passes)
        for (const auto letters : {LetterSet::Classic, LetterSet::Extended})
            benchmark::RegisterBenchmark(("Losses/" + std::to_string(int(s)) + "to" +
                                          std::to_string(int(t)) +
                                          (letters == LetterSet::Extended ? "/Extended" : ""))
                                             .c_str(),
                                         RunLosses, s, t, letters)
                ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
