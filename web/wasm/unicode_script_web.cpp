// SPDX-License-Identifier: GPL-3.0-or-later
// Script properties in WebAssembly from the JavaScript engine's own Unicode data (regular
// expressions with \p{Script=...}), so that the loss report needs no ICU. Character names are
// not in a browser: NameOf gives none, as a build without ICU may.
#include "engine/unicode_p.h"

#include <emscripten/emscripten.h>

#include <array>

namespace {

// The body is JavaScript.
// clang-format off
// 0 Common (with Inherited), 1 Latin, 2 Arabic, 3 Tifinagh, 4 anything else. A backslash is
// written four times: the macro and then the C string each take half.
EM_JS(int, lumaret_script_of, (int c), {
    if (!Module["lumaretScripts"])
        Module["lumaretScripts"] = ["[\\\\p{Script=Common}\\\\p{Script=Inherited}]", "\\\\p{Script=Latin}",
                                    "\\\\p{Script=Arabic}", "\\\\p{Script=Tifinagh}"]
            .map(function(p) { return new RegExp(p, "u"); });
    var s = String.fromCodePoint(c);
    var tests = Module["lumaretScripts"];
    for (var i = 0; i < tests.length; ++i)
        if (tests[i].test(s)) return i;
    return 4;
});
// clang-format on

using lumaret::engine::unicode::Script;
constexpr std::array kScripts{Script::Common, Script::Latin, Script::Arabic, Script::Tifinagh,
                              Script::Other};

} // namespace

namespace lumaret::engine::unicode {

Script ScriptOf(char32_t c) noexcept {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return Script::Other;
    // The BMP is asked once per code point; 0 marks a code point not asked yet.
    static std::array<unsigned char, 0x10000> known{};
    if (c < 0x10000 && known[c] != 0)
        return kScripts[known[c] - 1];
    const int script = lumaret_script_of(static_cast<int>(c));
    if (c < 0x10000)
        known[c] = static_cast<unsigned char>(script + 1);
    return kScripts[static_cast<std::size_t>(script)];
}

std::string NameOf(char32_t) {
    return {};
}

} // namespace lumaret::engine::unicode
