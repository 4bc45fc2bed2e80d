// SPDX-License-Identifier: GPL-3.0-or-later
// The C interface of the WebAssembly engine. The caller writes the text into the buffer that
// lumaret_input gives, converts it, and reads the result before the next call; one text at a
// time, as JavaScript calls it.
#include "engine/convert.h"
#include "engine/utf16.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {
using lumaret::engine::ScriptKind;

std::u16string input;
std::u16string output;

bool WellFormed(std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (!lumaret::engine::IsSurrogate(c))
            continue;
        if (!lumaret::engine::IsHighSurrogate(c) || i + 1 == s.size() ||
            !lumaret::engine::IsLowSurrogate(s[i + 1]))
            return false;
        ++i;
    }
    return true;
}

} // namespace

extern "C" {

/// Room for a text of `units` UTF-16 units; valid until the next call of lumaret_input.
EMSCRIPTEN_KEEPALIVE char16_t *lumaret_input(std::size_t units) {
    output.clear();
    output.shrink_to_fit(); // the last result is no longer needed; give its memory to the input
    input.resize(units);
    return input.data();
}

/// Converts the first `units` of the input as lumaret-convert would; scripts are the ScriptKind
/// numbers, `letters` 0 for the classic letter set and 1 for the extended one. Returns the
/// result, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char16_t *lumaret_convert(std::size_t units, int source, int target,
                                                     int letters) {
    const std::u16string_view text(input.data(), units < input.size() ? units : input.size());
    output = lumaret::engine::ConvertWholeText(
        text, static_cast<ScriptKind>(source), static_cast<ScriptKind>(target),
        letters == 1 ? lumaret::engine::LetterSet::Extended : lumaret::engine::LetterSet::Classic);
    return output.data();
}

/// The length in UTF-16 units of the last result.
EMSCRIPTEN_KEEPALIVE std::size_t lumaret_output_length() {
    return output.size();
}

/// 1 when the last result holds no lone surrogate, so a UTF-16 decoder reads it unchanged.
EMSCRIPTEN_KEEPALIVE int lumaret_output_well_formed() {
    return WellFormed(output) ? 1 : 0;
}

} // extern "C"
