// SPDX-License-Identifier: GPL-3.0-or-later
// Normalisation, script properties and names from ICU loaded on their first use (dlopen), for
// a program that starts often and needs them seldom: the case mappings and normal-form
// properties come from the tables made at build time (unicode_tables.cpp). Only ICU's C
// functions are called, found by the names its headers give them, in the library of the
// version built against.
#include "engine/unicode_p.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace lumaret::engine::unicode {
namespace {

// Each ICU function's name as the headers rename it (u_charName -> u_charName_72).
#define LUMARET_ICU_STRING(name) #name
#define LUMARET_ICU_NAME(name) LUMARET_ICU_STRING(name)
#define LUMARET_ICU_LIBRARY(major) "libicuuc.so." LUMARET_ICU_STRING(major)

struct Icu {
    decltype(&unorm2_getNFCInstance) nfcInstance;
    decltype(&unorm2_getNFKCInstance) nfkcInstance;
    decltype(&unorm2_normalize) normalize;
    decltype(&uscript_getScript) script;
    decltype(&u_charName) charName;
};

[[noreturn]] void Fail(const char *what) {
    throw std::runtime_error(std::string("ICU cannot be loaded: ") + what);
}

template <typename Function> void Find(void *library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr)
        Fail(dlerror());
}

// Loaded once, under the lock of a local static, whichever thread comes first; throws
// std::runtime_error when the library is missing (an installation without it).
const Icu &TheIcu() {
    static const Icu icu = [] {
        void *library = dlopen(LUMARET_ICU_LIBRARY(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            Fail(dlerror());
        Icu found{};
        Find(library, LUMARET_ICU_NAME(unorm2_getNFCInstance), found.nfcInstance);
        Find(library, LUMARET_ICU_NAME(unorm2_getNFKCInstance), found.nfkcInstance);
        Find(library, LUMARET_ICU_NAME(unorm2_normalize), found.normalize);
        Find(library, LUMARET_ICU_NAME(uscript_getScript), found.script);
        Find(library, LUMARET_ICU_NAME(u_charName), found.charName);
        return found;
    }();
    return icu;
}

const UNormalizer2 *Instance(decltype(&unorm2_getNFCInstance) get) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *normalizer = get(&status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

/// `text` in the normal form of `normalizer`, appended to `out`; false when ICU fails.
bool AppendNormalized(const UNormalizer2 *normalizer, std::u16string_view text,
                      std::u16string &out) {
    if (normalizer == nullptr)
        return false;
    const auto normalize = TheIcu().normalize;
    const auto *source = reinterpret_cast<const UChar *>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = normalize(normalizer, source, length, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    normalize(normalizer, source, length, reinterpret_cast<UChar *>(out.data() + start), needed,
              &status);
    return U_SUCCESS(status);
}

} // namespace

std::u16string NormalizeForExtended(std::u16string_view text) {
    const Icu &icu = TheIcu();
    static const UNormalizer2 *const nfc = Instance(icu.nfcInstance);
    static const UNormalizer2 *const nfkc = Instance(icu.nfkcInstance);
    std::u16string read;
    read.reserve(text.size());
    for (char16_t c : text)
        if (!IsArabicPresentationForm(c))
            read += c;
        else if (!AppendNormalized(nfkc, std::u16string_view(&c, 1), read))
            return std::u16string(text);
    std::u16string normalized;
    normalized.reserve(read.size());
    if (!AppendNormalized(nfc, read, normalized))
        return std::u16string(text);
    return normalized;
}

namespace {

/// For the functions that may not throw. Their first calls come while a run is planned (the
/// script of an input, the characters a report looks for), before any output exists.
const Icu &TheIcuOrExit() noexcept {
    try {
        return TheIcu();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.what());
        std::_Exit(70); // an internal error, as the converter's other ones
    }
}

} // namespace

Script ScriptOf(char32_t c) noexcept {
    UErrorCode status = U_ZERO_ERROR;
    switch (TheIcuOrExit().script(static_cast<UChar32>(c), &status)) {
    case USCRIPT_COMMON:
    case USCRIPT_INHERITED:
        return Script::Common;
    case USCRIPT_LATIN:
        return Script::Latin;
    case USCRIPT_ARABIC:
        return Script::Arabic;
    case USCRIPT_TIFINAGH:
        return Script::Tifinagh;
    default:
        return Script::Other;
    }
}

std::string NameOf(char32_t c) {
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        TheIcu().charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    if (U_FAILURE(status) || length <= 0)
        return {};
    return std::string(name, static_cast<std::size_t>(std::min<int32_t>(length, sizeof name - 1)));
}

} // namespace lumaret::engine::unicode
