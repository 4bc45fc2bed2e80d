// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-text pass over arbitrary text with CR, LF and CR LF mixed in. The first byte picks
// the pair of scripts (bits 0-1 the source, 2-3 the target) and the letter set (bit 4: the
// extended one), the rest is little-endian UTF-16.
//
// Counting CR LF, a lone CR and a lone LF as one line break each, the result has as many
// breaks as the source and ends with one exactly when the source does (unless its last line
// converts to nothing). A source whose breaks are all CR LF comes back as its lines, each
// converted on its own.
#include "engine/convert.h"
#include "fuzz/support/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
using namespace lumaret::engine;
using lumaret::fuzz::Show;

struct Split {
    std::vector<std::u16string_view> lines; // the last one is empty after a final break
    bool onlyCrLf = true;                   // every break is a CR LF
};

Split Lines(std::u16string_view text) {
    Split split;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        split.lines.push_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        else
            split.onlyCrLf = false;
        start = i + 1;
    }
    split.lines.push_back(text.substr(start));
    return split;
}

bool EndsWithBreak(std::u16string_view text) {
    return !text.empty() && (text.back() == u'\n' || text.back() == u'\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto source = static_cast<ScriptKind>(data[0] & 3);
    const auto target = static_cast<ScriptKind>(data[0] >> 2 & 3);
    const LetterSet letters = data[0] & 16 ? LetterSet::Extended : LetterSet::Classic;
    const std::u16string text = lumaret::fuzz::UnitsOf(data + 1, size - 1);
    const std::u16string result = ConvertWholeText(text, source, target, letters);

    const std::string what = "scripts " + std::to_string(data[0] & 3) + " to " +
                             std::to_string(data[0] >> 2 & 3) +
                             (letters == LetterSet::Extended ? ", extended" : "") +
                             "\nsource: " + Show(text) + "\nresult: " + Show(result);
    const Split in = Lines(text), out = Lines(result);
    LUMARET_FUZZ_CHECK(in.lines.size() == out.lines.size(),
                       std::to_string(in.lines.size() - 1) + " breaks in the source, " +
                           std::to_string(out.lines.size() - 1) + " in the result\n" + what);
    if (EndsWithBreak(text) || !out.lines.back().empty())
        LUMARET_FUZZ_CHECK(EndsWithBreak(text) == EndsWithBreak(result), what);
    if (!in.onlyCrLf)
        return 0;
    LUMARET_FUZZ_CHECK(out.onlyCrLf, what);
    for (std::size_t i = 0; i < in.lines.size(); ++i)
        LUMARET_FUZZ_CHECK(out.lines[i] == ConvertLine(in.lines[i], source, target, letters),
                           "line " + std::to_string(i + 1) + "\n" + what);
    return 0;
}
