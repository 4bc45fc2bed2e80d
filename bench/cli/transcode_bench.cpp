// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 to UTF-16 and back, the converter's main cost around the engine: its vector and plain
// paths next to ICU, on 16 MiB of each sample text, in MB/s of UTF-8. Beside them, the
// letter-for-letter pairs' conversion straight on UTF-8 by each of its loops.
#include "cli/codepointmap.h"
#include "engine/convert.h"
#include "text/codec.h"
#include "text/codec_p.h"

#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {
using namespace lumaret::cliio;
using namespace lumaret::text;

constexpr std::size_t kCorpusBytes = 16u << 20;
constexpr std::size_t kBlock = 128 * 1024; // as the converter reads

struct Corpus {
    std::string utf8;
    std::u16string utf16;
};

// Builds the text for a script on first use and keeps it. The library may call a case again while
// it settles the iteration count, and the cache saves loading the sample each time. The reference
// stays valid because std::map does not move its elements when others are added.
const Corpus &CorpusOf(const std::string &script) {
    static std::map<std::string, Corpus> corpora;
    auto [it, fresh] = corpora.try_emplace(script);
    if (!fresh)
        return it->second;
    std::ifstream in(std::string(LUMARET_SAMPLES_DIR) + "/" + script + ".txt", std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    Corpus &c = it->second;
    // Whole copies only, so no copy is cut inside a character and the corpus ends at or below
    // 16,777,216 bytes. A sample of 3,000,000 bytes goes in five times, since a sixth copy would
    // make 18,000,000.
    while (c.utf8.size() + sample.size() <= kCorpusBytes)
        c.utf8 += sample;
    // One unit per byte is room enough: UTF-8 sequences of one to three bytes give one unit and
    // those of four bytes give two. The string is cut to the units written afterwards.
    c.utf16.resize(c.utf8.size());
    const auto r = DecodeUtf8(reinterpret_cast<const unsigned char *>(c.utf8.data()), c.utf8.size(),
                              c.utf16.data(), false);
    c.utf16.resize(r.written);
    return c;
}

enum class Path { Vector, Plain, Icu };

// Each iteration decodes the whole corpus into the same one-block buffer, so neither allocation
// nor file reading is timed.
void Decode(benchmark::State &state, const std::string &script, Path path) {
    const Corpus &c = CorpusOf(script);
    std::vector<char16_t> out(kBlock + 1);
    const auto *in = reinterpret_cast<const unsigned char *>(c.utf8.data());
    for (auto _ : state) {
        // Block by block, as the converter decodes; blocks may cut a character.
        for (std::size_t at = 0; at < c.utf8.size(); at += kBlock) {
            const std::size_t n = std::min(kBlock, c.utf8.size() - at);
            if (path == Path::Icu) {
                int32_t length = 0;
                // ICU returns at once when the status it is handed already holds a failure, so
                // each block starts with a fresh one. With U+FFFD as the substitute, a character
                // cut at a block's edge is replaced instead of failing the call.
                UErrorCode status = U_ZERO_ERROR;
                u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                                     c.utf8.data() + at, static_cast<int32_t>(n), 0xFFFD, nullptr,
                                     &status);
                benchmark::DoNotOptimize(length);
            } else {
                const auto r = path == Path::Vector
                                   ? DecodeUtf8(in + at, n, out.data(), true)
                                   : DecodeUtf8Portable(in + at, n, out.data(), true);
                benchmark::DoNotOptimize(r);
            }
        }
        // Together with DoNotOptimize this keeps the compiler from dropping writes to a buffer
        // that nothing reads.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.utf8.size()));
}

// The counterpart of Decode, cutting the UTF-16 text every 65,536 units, which is 128 KiB. A cut
// may part a surrogate pair; ICU then writes U+FFFD for each half.
void EncodeText(benchmark::State &state, const std::string &script, Path path) {
    const Corpus &c = CorpusOf(script);
    std::vector<unsigned char> out(MaxEncodedSize(kBlock / 2) + 16);
    constexpr std::size_t kUnits = kBlock / 2;
    for (auto _ : state) {
        for (std::size_t at = 0; at < c.utf16.size(); at += kUnits) {
            const std::u16string_view text(c.utf16.data() + at,
                                           std::min(kUnits, c.utf16.size() - at));
            if (path == Path::Icu) {
                int32_t length = 0;
                UErrorCode status = U_ZERO_ERROR;
                u_strToUTF8WithSub(reinterpret_cast<char *>(out.data()),
                                   static_cast<int32_t>(out.size()), &length, text.data(),
                                   static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
                benchmark::DoNotOptimize(length);
            } else {
                benchmark::DoNotOptimize(path == Path::Vector
                                             ? Encode(TextEncoding::Utf8, text, out.data())
                                             : EncodeUtf8Portable(text, out.data()));
            }
        }
        benchmark::ClobberMemory();
    }
    // Counts the corpus in UTF-8, not the UTF-16 read, so that the figure can be set beside that
    // of Decode.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.utf8.size()));
}

// Builds the map from the engine's own table of changes before the timing starts. Register passes
// Latin and Kavro as targets, and only paths that HavePath accepts.
void MapCodePoints(benchmark::State &state, lumaret::engine::ScriptKind target, MapPath path) {
    using lumaret::engine::ScriptKind;
    const Corpus &c = CorpusOf("tifinagh");
    const auto unitChanges = lumaret::engine::UnitForUnitChanges(ScriptKind::skTifinagh, target);
    std::vector<std::pair<char16_t, char16_t>> changes;
    for (const auto &change : *unitChanges)
        changes.emplace_back(change.KeyChar, change.OutputChar);
    const auto map = CodePointMap::FromChanges(changes);
    std::vector<unsigned char> out(map->MaxOutput(kBlock, false));
    const auto *in = reinterpret_cast<const unsigned char *>(c.utf8.data());
    for (auto _ : state) {
        for (std::size_t at = 0; at < c.utf8.size(); at += kBlock)
            benchmark::DoNotOptimize(map->Convert(in + at, std::min(kBlock, c.utf8.size() - at),
                                                  out.data(), true, path));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.utf8.size()));
}

void Register() {
    using lumaret::engine::ScriptKind;
    for (const auto &[name, path] :
         {std::pair{"Avx512", MapPath::Avx512}, std::pair{"Avx2", MapPath::Avx2},
          std::pair{"Sse41", MapPath::Sse41}, std::pair{"Plain", MapPath::Plain}}) {
        if (!CodePointMap::HavePath(path))
            continue;
        benchmark::RegisterBenchmark((std::string("MapUtf8/tifinagh-latin/") + name).c_str(),
                                     MapCodePoints, ScriptKind::skLatin, path);
        benchmark::RegisterBenchmark((std::string("MapUtf8/tifinagh-kavro/") + name).c_str(),
                                     MapCodePoints, ScriptKind::skKavro, path);
    }
    const std::pair<const char *, Path> paths[] = {
        {HaveVectorPaths() ? "Vector" : "VectorUnavailable", Path::Vector},
        {"Plain", Path::Plain},
        {"Icu", Path::Icu}};
    for (const char *script : {"tifinagh", "latin", "arabic"})
        for (const auto &[name, path] : paths) {
            benchmark::RegisterBenchmark(("DecodeUtf8/" + std::string(script) + "/" + name).c_str(),
                                         Decode, std::string(script), path);
            benchmark::RegisterBenchmark(("EncodeUtf8/" + std::string(script) + "/" + name).c_str(),
                                         EncodeText, std::string(script), path);
        }
}

} // namespace

// Cases must be registered before RunSpecifiedBenchmarks, which runs what is registered by then. A
// corpus loads only when a case asks for it, so a filter on one script reads just that sample.
int main(int argc, char **argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
