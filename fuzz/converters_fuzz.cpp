// SPDX-License-Identifier: GPL-3.0-or-later
// Every converter and ConvertLine over arbitrary UTF-16 (the fuzzer's bytes as little-endian
// code units), in both letter sets: no crash, empty gives empty, the classic Tifinagh-to-Latin
// and Tifinagh-to-Kavro maps keep the length, every classic pair writes into a buffer of the
// room MaxConvertedLength promises (exactly that much, so the sanitizer sees a unit beyond it)
// what ConvertLine gives, and every pair of scripts gives what the plain reference rules of
// its letter set give; and a line cut where a pair allows converts to what it does whole.
#include "engine/convert.h"
#include "engine/losses.h"
#include "engine/tests/literal_extended.h"
#include "engine/tests/literal_rules.h"
#include "engine/utf16.h"
#include "fuzz/support/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
using namespace lumaret::engine;
using lumaret::fuzz::Show;

struct Named {
    const char *name;
    Converter convert;
};
const Named kConverters[] = {
    {"LatinToTifinagh", LatinToTifinagh},   {"LatinToArabic", LatinToArabic},
    {"LatinToLatin", LatinToLatin},         {"LatinToKavro", LatinToKavro},
    {"ArabicToTifinagh", ArabicToTifinagh}, {"ArabicToLatin", ArabicToLatin},
    {"ArabicToKavro", ArabicToKavro},       {"TifinaghToLatin", TifinaghToLatin},
    {"TifinaghToArabic", TifinaghToArabic}, {"TifinaghToKavro", TifinaghToKavro},
    {"KavroToArabic", KavroToArabic},       {"KavroToTifinagh", KavroToTifinagh},
    {"KavroToLatin", KavroToLatin},         {"KavroToKavro", KavroToKavro},
};

// The reference rescans a word after every change; longer lines would only slow the search.
constexpr std::size_t kReferenceLimit = 1024;

std::string Case(std::u16string_view in, std::u16string_view got, std::u16string_view want) {
    return "input:  " + Show(in) + "\ngot:    " + Show(got) + "\nwanted: " + Show(want);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::u16string text = lumaret::fuzz::UnitsOf(data, size);

    for (const auto &[name, convert] : kConverters) {
        const std::u16string out = convert(text, LetterSet::Classic);
        if (text.empty())
            LUMARET_FUZZ_CHECK(out.empty(), std::string(name) + " of the empty line");
    }
    for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < 4; ++t) {
            const std::u16string out = ConvertLine(text, static_cast<ScriptKind>(s),
                                                   static_cast<ScriptKind>(t), LetterSet::Extended);
            if (text.empty())
                LUMARET_FUZZ_CHECK(out.empty(), "extended set, empty line");
        }
    }
    const std::size_t room = MaxConvertedLength(text.size());
    const auto buffer = std::make_unique<char16_t[]>(room);
    for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < 4; ++t) {
            const auto source = static_cast<ScriptKind>(s), target = static_cast<ScriptKind>(t);
            const char16_t *end = ConvertLineTo(text, source, target, buffer.get());
            const std::u16string_view written(buffer.get(),
                                              static_cast<std::size_t>(end - buffer.get()));
            const std::u16string want = ConvertLine(text, source, target);
            LUMARET_FUZZ_CHECK(written == want, "ConvertLineTo(" + std::to_string(s) + ", " +
                                                    std::to_string(t) + ")\n" +
                                                    Case(text, written, want));
        }
    }

    // A line cut where each pair's cut test allows it, at every such place or at every other
    // one, converts part by part to what it converts to whole.
    if (text.find_first_of(u"\r\n") == std::u16string::npos) {
        auto write = [&](LineWriter writer, std::u16string_view part, std::u16string &out) {
            const char16_t *end = writer(part, buffer.get());
            out.append(buffer.get(), static_cast<std::size_t>(end - buffer.get()));
        };
        for (int s = 0; s < 4; ++s) {
            for (int t = 0; t < 4; ++t) {
                const auto source = static_cast<ScriptKind>(s), target = static_cast<ScriptKind>(t);
                const LineCutTest mayCut = LineCutTestFor(source, target);
                std::u16string whole;
                write(LineWriterFor(source, target), text, whole);
                for (const std::size_t stride : {1, 2}) {
                    std::u16string parts;
                    std::size_t from = 0, allowed = 0;
                    for (std::size_t k = 1; k < text.size(); ++k) {
                        if (!mayCut(text[k - 1], text[k]) || allowed++ % stride != 0)
                            continue;
                        write(from == 0 ? LineWriterFor(source, target)
                                        : PartWriterFor(source, target),
                              std::u16string_view(text).substr(from, k - from), parts);
                        from = k;
                    }
                    write(from == 0 ? LineWriterFor(source, target) : PartWriterFor(source, target),
                          std::u16string_view(text).substr(from), parts);
                    LUMARET_FUZZ_CHECK(parts == whole, "cut line (" + std::to_string(s) + ", " +
                                                           std::to_string(t) + "), every " +
                                                           std::to_string(stride) + "\n" +
                                                           Case(text, parts, whole));
                }
            }
        }
    }

    // The loss report of a line: its places lie inside the line, in order, and a letter left
    // unconverted stands in the output.
    if (text.find_first_of(u"\r\n") == std::u16string::npos) {
        std::size_t characters = 0; // a lone surrogate counts as a character
        for (std::size_t i = 0; i < text.size(); ++i, ++characters)
            if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
                ++i;
        for (const auto letters : {LetterSet::Classic, LetterSet::Extended, LetterSet::Kabyle}) {
            for (int s = 0; s < 4; ++s) {
                for (int t = 0; t < 4; ++t) {
                    const auto source = static_cast<ScriptKind>(s),
                               target = static_cast<ScriptKind>(t);
                    std::vector<LossPlace> losses;
                    AppendLineLosses(text, source, target, letters, 0, losses);
                    const std::u16string out = ConvertLine(text, source, target, letters);
                    for (std::size_t i = 0; i < losses.size(); ++i) {
                        const LossPlace &loss = losses[i];
                        LUMARET_FUZZ_CHECK(loss.column < characters &&
                                               (i == 0 || losses[i - 1].column <= loss.column),
                                           "loss place out of the line\n" + Show(text));
                        if (loss.kind == LossKind::LeftUnconverted && loss.character <= 0xFFFF)
                            LUMARET_FUZZ_CHECK(out.find(static_cast<char16_t>(loss.character)) !=
                                                   std::u16string::npos,
                                               "left unconverted but not in the output\n" +
                                                   Show(text));
                    }
                }
            }
        }
    }

    const std::u16string latin = TifinaghToLatin(text), kavro = TifinaghToKavro(text);
    LUMARET_FUZZ_CHECK(latin.size() == text.size(), "TifinaghToLatin\n" + Case(text, latin, text));
    LUMARET_FUZZ_CHECK(kavro.size() == text.size(), "TifinaghToKavro\n" + Case(text, kavro, text));

    const std::u16string tifinagh = ArabicToTifinagh(text);
    LUMARET_FUZZ_CHECK(ArabicToLatin(text) == TifinaghToLatin(tifinagh),
                       "ArabicToLatin\n" + Show(text));
    LUMARET_FUZZ_CHECK(ArabicToKavro(text) == TifinaghToKavro(tifinagh),
                       "ArabicToKavro\n" + Show(text));

    if (text.size() > kReferenceLimit)
        return 0;
    for (int s = 0; s < 4; ++s) {
        for (int t = 0; t < 4; ++t) {
            const auto source = static_cast<ScriptKind>(s), target = static_cast<ScriptKind>(t);
            const std::u16string got = ConvertLine(text, source, target);
            const std::u16string want = lumaret::literal::ConvertLine(text, source, target);
            LUMARET_FUZZ_CHECK(got == want, "ConvertLine(" + std::to_string(s) + ", " +
                                                std::to_string(t) + ")\n" + Case(text, got, want));
            for (const bool kabyle : {false, true}) {
                const std::u16string gotExtended = ConvertLine(
                    text, source, target, kabyle ? LetterSet::Kabyle : LetterSet::Extended);
                const std::u16string wantExtended =
                    lumaret::literal::extended::ConvertLine(text, source, target, kabyle);
                LUMARET_FUZZ_CHECK(gotExtended == wantExtended,
                                   "ConvertLine(" + std::to_string(s) + ", " + std::to_string(t) +
                                       (kabyle ? ", kabyle)\n" : ", extended)\n") +
                                       Case(text, gotExtended, wantExtended));
            }
        }
    }
    return 0;
}
