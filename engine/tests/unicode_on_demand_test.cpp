// SPDX-License-Identifier: GPL-3.0-or-later
// The seam that loads ICU on its first use against ICU itself, called as the linked seam calls
// it: the extended set's normalisation on chosen and random text, the script of every code
// point, and character names.
#include "engine/unicode_p.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {
namespace unicode = lumaret::engine::unicode;

// The linked seam's reading: each presentation form by NFKC, then the whole in NFC.
std::u16string ReferenceNormalize(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
    icu::UnicodeString s;
    for (char16_t c : text)
        s += unicode::IsArabicPresentationForm(c)
                 ? nfkc->normalize(icu::UnicodeString(static_cast<UChar>(c)), status)
                 : icu::UnicodeString(static_cast<UChar>(c));
    const icu::UnicodeString out = nfc->normalize(s, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return {reinterpret_cast<const char16_t *>(out.getBuffer()),
            static_cast<std::size_t>(out.length())};
}

std::string Hex(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += ' ' + std::to_string(static_cast<unsigned>(c));
    return out;
}

TEST(UnicodeOnDemand, NormalizesAsIcu) {
    struct Case {
        const char *what;
        std::u16string in, out;
    };
    const Case cases[] = {
        {"nothing", u"", u""},
        {"plain text stays", u"azul ⴰⵣⵓⵍ", u"azul ⴰⵣⵓⵍ"},
        {"a mark composes", u"d\u0323", u"\u1E0D"},
        {"marks reorder", u"a\u0301\u0323", u"\u1EA1\u0301"},
        {"lam-alef ligature", u"\uFEFB", u"\u0644\u0627"},
        {"the longest decomposition", u"\uFDFA", ReferenceNormalize(u"\uFDFA")},
        {"a lone surrogate stays", u"a\xD800z", u"a\xD800z"},
        {"a pair stays", u"\xD83D\xDE00", u"\xD83D\xDE00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(unicode::NormalizeForExtended(c.in), c.out) << c.what;
        EXPECT_EQ(ReferenceNormalize(c.in), c.out) << c.what;
    }
    EXPECT_GT(ReferenceNormalize(u"\uFDFA").size(), 10u);

    // Random text of letters, marks, presentation forms and surrogates.
    const std::u16string alphabet = u"adeghsz DGHSZ\u0301\u0300\u0323\u0307\u0331\u0651\u064B"
                                    u"\u0627\u0644\u063A\u2D30\u2D63\u2D6F\u00E9\u1E0D\uFB50"
                                    u"\uFDF2\uFE8D\uFEFB\uFEFC\xD800\xDC00\xD835";
    std::mt19937 random(31);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text(random() % 24, u' ');
        for (char16_t &c : text)
            c = alphabet[random() % alphabet.size()];
        ASSERT_EQ(unicode::NormalizeForExtended(text), ReferenceNormalize(text)) << Hex(text);
    }
}

TEST(UnicodeOnDemand, EveryCodePointHasIcusScript) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode code = uscript_getScript(static_cast<UChar32>(c), &status);
        const unicode::Script expected = code == USCRIPT_COMMON || code == USCRIPT_INHERITED
                                             ? unicode::Script::Common
                                         : code == USCRIPT_LATIN    ? unicode::Script::Latin
                                         : code == USCRIPT_ARABIC   ? unicode::Script::Arabic
                                         : code == USCRIPT_TIFINAGH ? unicode::Script::Tifinagh
                                                                    : unicode::Script::Other;
        ASSERT_EQ(unicode::ScriptOf(c), expected) << "U+" << std::hex << unsigned(c);
    }
}

TEST(UnicodeOnDemand, NamesAsIcu) {
    for (char32_t c = 0; c <= 0x10FFFF; c += 61) {
        char name[128];
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
        ASSERT_EQ(unicode::NameOf(c), U_SUCCESS(status) && length > 0 ? std::string(name) : "")
            << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(unicode::NameOf(U'\u2D30'), "TIFINAGH LETTER YA");
    EXPECT_EQ(unicode::NameOf(0xE000), ""); // private use: no name
}

} // namespace
