// SPDX-License-Identifier: GPL-3.0-or-later
// For web/bench/engine_bench.mjs: each converter over a corpus of lines inside WebAssembly, as
// bench/engine_bench.cpp runs them natively, so the two throughputs compare the engines alone.
#include "engine/convert.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

namespace {
using namespace lumaret::engine;

// The order of bench/engine_bench.cpp's table.
const Converter kConverters[] = {
    TifinaghToLatin,  TifinaghToKavro,  LatinToLatin,  LatinToTifinagh, LatinToArabic,
    TifinaghToArabic, LatinToKavro,     KavroToArabic, KavroToTifinagh, KavroToLatin,
    KavroToKavro,     ArabicToTifinagh, ArabicToLatin, ArabicToKavro,
};

std::u16string corpus;
std::vector<std::u16string> lines;
volatile std::size_t sink;

} // namespace

extern "C" {

/// Room for the corpus: lines joined by LF.
EMSCRIPTEN_KEEPALIVE char16_t *bench_corpus(std::size_t units) {
    corpus.assign(units, u'\0');
    return corpus.data();
}

/// Splits the corpus into its lines; returns how many.
EMSCRIPTEN_KEEPALIVE std::size_t bench_split() {
    lines.clear();
    std::size_t p = 0;
    while (p < corpus.size()) {
        std::size_t e = corpus.find(u'\n', p);
        if (e == std::u16string::npos)
            e = corpus.size();
        lines.emplace_back(corpus.substr(p, e - p));
        p = e + 1;
    }
    return lines.size();
}

/// Runs converter `index` once over every line.
EMSCRIPTEN_KEEPALIVE void bench_lines(int index) {
    std::size_t n = 0;
    for (const auto &l : lines)
        n += kConverters[index](l, LetterSet::Classic).size();
    sink = n;
}

} // extern "C"
