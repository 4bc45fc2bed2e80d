// SPDX-License-Identifier: GPL-3.0-or-later
// The extended set's normalisation in WebAssembly, by the browser's own String.prototype.normalize
// so that the module carries no ICU: the same steps as unicode_normalize_icu.cpp (each Arabic
// presentation form in NFKC, then the whole in NFC; a lone surrogate stays as it is).
#include "engine/unicode_p.h"

#include <emscripten/emscripten.h>

namespace {

// The bodies are JavaScript.
// clang-format off
// Normalises `units` code units at `text`, keeps the result and returns its length.
EM_JS(int, lumaret_normalize_begin, (const char16_t *text, int units), {
    var at = text >> 1;
    var s = "";
    for (var i = 0; i < units; i += 8192)
        s += String.fromCharCode.apply(null, HEAPU16.subarray(at + i, at + Math.min(units, i + 8192)));
    var forms = new RegExp("[\\ufb50-\\ufdff\\ufe70-\\ufeff]", "g");
    var compatible = s.replace(forms, function(c) { return c.normalize("NFKC"); });
    Module["lumaretNormalized"] = compatible.normalize("NFC");
    return Module["lumaretNormalized"].length;
});

// Writes the kept result to `out`, which has room for it.
EM_JS(void, lumaret_normalize_end, (char16_t *out), {
    var s = Module["lumaretNormalized"];
    var at = out >> 1;
    for (var i = 0; i < s.length; ++i) HEAPU16[at + i] = s.charCodeAt(i);
    Module["lumaretNormalized"] = "";
});
// clang-format on

} // namespace

namespace lumaret::engine::unicode {

std::u16string NormalizeForExtended(std::u16string_view text) {
    const int units = lumaret_normalize_begin(text.data(), static_cast<int>(text.size()));
    std::u16string out(static_cast<std::size_t>(units), u'\0');
    lumaret_normalize_end(out.data());
    return out;
}

} // namespace lumaret::engine::unicode
