// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/LayoutScript.h"

#include <QHash>

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumaret::keyboard {
namespace {

// A layout with fewer letters than this on its three letter rows is no alphabet keyboard.
constexpr int kMinLetters = 8;

// Row letter and number of keys: AD01-AD12 (Q row), AC01-AC11 (A row), AB01-AB10 (Z row).
struct LetterRow {
    // Second character of the key name, the 'D' in "AD01".
    char row;
    int keys;
};
constexpr std::array kLetterRows = {LetterRow{'D', 12}, LetterRow{'C', 11}, LetterRow{'B', 10}};

LayoutScript FromUnicodeScript(UScriptCode code) {
    switch (code) {
    case USCRIPT_LATIN:
        return LayoutScript::Latin;
    case USCRIPT_ARABIC:
        return LayoutScript::Arabic;
    case USCRIPT_TIFINAGH:
        return LayoutScript::Tifinagh;
    default:
        return LayoutScript::Other;
    }
}

// Gives back the one reference the unique_ptr holds, on every return path.
struct KeymapDeleter {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
struct ContextDeleter {
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};

// Compiles the layout into a key map, collects the character each letter key types unshifted and
// lets ScriptOfLetters() judge them. The context is built once and shared by later calls; the key
// map lives only for this call.
LayoutScript CompileAndJudge(const std::string &layout, const std::string &variant) {
    static const std::unique_ptr<xkb_context, ContextDeleter> context = [] {
        // Keeps the XKB_DEFAULT_* environment variables out, so the result depends only on the
        // layout and variant passed in.
        std::unique_ptr<xkb_context, ContextDeleter> c(
            xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        // An unknown layout is an answer here, not something to print.
        if (c)
            xkb_context_set_log_level(c.get(), XKB_LOG_LEVEL_CRITICAL);
        return c;
    }();
    if (!context)
        return LayoutScript::Unknown;
    // Rules, model, layout, variant, options. The empty options string means no options, whereas a
    // null one would ask for the defaults.
    const xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), ""};
    const std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return LayoutScript::Unknown;
    std::vector<char32_t> typed;
    for (const LetterRow &row : kLetterRows) {
        for (int key = 1; key <= row.keys; ++key) {
            // Key 7 of row 'D' gives "AD07"; key 12 gives "AD12", from 12 / 10 = 1 and 12 % 10 =
            // 2.
            const std::string name = {'A', row.row, char('0' + key / 10), char('0' + key % 10)};
            const xkb_keycode_t code = xkb_keymap_key_by_name(keymap.get(), name.c_str());
            if (code == XKB_KEYCODE_INVALID)
                continue;
            const xkb_keysym_t *syms = nullptr;
            // First layout, lowest shift level. A keysym with no character becomes 0, which
            // ScriptOfLetters() drops as a non-letter.
            if (xkb_keymap_key_get_syms_by_level(keymap.get(), code, 0, 0, &syms) > 0)
                typed.push_back(xkb_keysym_to_utf32(syms[0]));
        }
    }
    return ScriptOfLetters(typed);
}

} // namespace

bool IsLetterKeyName(std::string_view name) noexcept {
    // The length test comes first, so the indexing after it stays in bounds.
    if (name.size() != 4 || name[0] != 'A' || name[2] < '0' || name[2] > '9' || name[3] < '0' ||
        name[3] > '9')
        return false;
    const int key = (name[2] - '0') * 10 + (name[3] - '0');
    for (const LetterRow &row : kLetterRows)
        if (name[1] == row.row)
            return key >= 1 && key <= row.keys;
    return false;
}

LayoutScript ScriptOfLetters(std::span<const char32_t> typed) {
    std::map<int, int> counts; // ordered, so a tie always goes the same way
    int letters = 0;
    for (const char32_t c : typed) {
        if (!u_isalpha(UChar32(c)))
            continue;
        UErrorCode error = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(UChar32(c), &error);
        // Letters shared between scripts say nothing about which one is typed, so they count
        // neither for a script nor towards the minimum.
        if (U_FAILURE(error) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED)
            continue;
        ++counts[script];
        ++letters;
    }
    if (letters < kMinLetters)
        return LayoutScript::Unknown;
    int best = USCRIPT_INVALID_CODE, bestCount = 0;
    // The strict comparison keeps the first of equal counts, and the map runs by ascending script
    // code: 5 Arabic and 5 Latin letters (codes 2 and 25) give Arabic.
    for (const auto &[script, count] : counts)
        if (count > bestCount)
            best = script, bestCount = count;
    return FromUnicodeScript(UScriptCode(best));
}

LayoutScript ScriptOfLayout(const QString &layout, const QString &variant) {
    static QHash<QString, LayoutScript> known;
    if (layout.isEmpty())
        return LayoutScript::Unknown;
    const QString key = layout + u'(' + variant + u')';
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    const LayoutScript script = CompileAndJudge(layout.toStdString(), variant.toStdString());
    // Unknown is stored too, so a layout that failed to compile is not tried again while the
    // program runs.
    known.insert(key, script);
    return script;
}

QString ScriptName(LayoutScript script) {
    switch (script) {
    case LayoutScript::Latin:
        return QStringLiteral("Latin");
    case LayoutScript::Arabic:
        return QStringLiteral("Arabic");
    case LayoutScript::Tifinagh:
        return QStringLiteral("Tifinagh");
    case LayoutScript::Unknown:
    case LayoutScript::Other:
        break;
    }
    // LayoutSwitcher::UpdateProblem() relies on the empty name to report no missing layout for
    // these two.
    return {};
}

} // namespace lumaret::keyboard
