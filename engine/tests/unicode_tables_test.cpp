// SPDX-License-Identifier: GPL-3.0-or-later
// The tables made at build time against ICU, which the native engine reads: the same case
// mappings and normal forms for every one of the 65536 units.
#include "engine/unicode_p.h"
#include "engine/unicode_tables_p.h"

#include "unicode_tables.inc"

#include <gtest/gtest.h>

#include <unicode/uversion.h>

#include <array>
#include <memory>

namespace {
namespace unicode = lumaret::engine::unicode;
namespace tables = unicode::tables;
using unicode::NormalForm;

char16_t TableUpper(char16_t c) {
    return tables::MapCase(tables::kUpperIndex, tables::kUpperValues, c);
}
char16_t TableLower(char16_t c) {
    return tables::MapCase(tables::kLowerIndex, tables::kLowerValues, c);
}
// The cast takes the stored number as the enumerator's value, so the generated table and
// NormalForm must number the forms alike.
NormalForm TableForm(char16_t c) {
    return static_cast<NormalForm>(
        tables::Lookup(tables::kNormalFormIndex, tables::kNormalFormValues, c));
}

TEST(UnicodeTables, EveryUnitAsIcuHasIt) {
    int mismatches = 0;
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop. Ten mismatches stop the sweep, so a bad table does not flood the log.
    for (unsigned u = 0; u <= 0xFFFF && mismatches < 10; ++u) {
        const auto c = static_cast<char16_t>(u);
        if (TableUpper(c) != unicode::SimpleUpper(c) || TableLower(c) != unicode::SimpleLower(c) ||
            TableForm(c) != unicode::NormalFormOf(c)) {
            ++mismatches;
            // The failure is not fatal, so the sweep goes on. The casts make the units and forms
            // print as numbers, in hex from the first one on.
            ADD_FAILURE() << "U+" << std::hex << u << ": tables " << unsigned(TableUpper(c)) << "/"
                          << unsigned(TableLower(c)) << "/" << int(TableForm(c)) << ", ICU "
                          << unsigned(unicode::SimpleUpper(c)) << "/"
                          << unsigned(unicode::SimpleLower(c)) << "/"
                          << int(unicode::NormalFormOf(c));
        }
    }
}

// The indexes read every unit's properties at once from the tables, which must be those of the
// ICU this runs with (else they are read from ICU one by one, and slowly).
TEST(UnicodeTables, EveryUnitAtOnceAsIcuHasIt) {
    UVersionInfo version;
    u_getVersion(version);
    char name[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, name);
    EXPECT_STREQ(name, tables::kIcuVersion);
    auto upper = std::make_unique<std::array<char16_t, unicode::kAllUnits>>();
    auto lower = std::make_unique<std::array<char16_t, unicode::kAllUnits>>();
    auto forms = std::make_unique<std::array<NormalForm, unicode::kAllUnits>>();
    unicode::AllSimpleUpper(*upper);
    unicode::AllSimpleLower(*lower);
    unicode::AllNormalForms(*forms);
    int mismatches = 0;
    for (unsigned u = 0; u <= 0xFFFF && mismatches < 10; ++u) {
        const auto c = static_cast<char16_t>(u);
        if ((*upper)[u] != unicode::SimpleUpper(c) || (*lower)[u] != unicode::SimpleLower(c) ||
            (*forms)[u] != unicode::NormalFormOf(c)) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << u << ": at once " << unsigned((*upper)[u]) << "/"
                          << unsigned((*lower)[u]) << "/" << int((*forms)[u]);
        }
    }
}

TEST(UnicodeTables, KnownMappings) {
    struct Case {
        const char *what;
        char16_t in, upper, lower;
    };
    // The expected values are written out, so this also catches an error that the tables and ICU
    // share. Mappings need not reverse: U+1E9E lowers to U+00DF, which has no simple capital.
    // Units are mapped singly, so the pair D801 DC28 (U+10428) stays as it is, although that
    // letter has a capital.
    const Case cases[] = {
        {"ASCII", u'a', u'A', u'a'},
        {"dotless i upper-cases to I", u'\u0131', u'I', u'\u0131'},
        {"dotted capital I lower-cases to i", u'\u0130', u'\u0130', u'i'},
        {"sharp s has no simple upper case", u'\u00DF', u'\u00DF', u'\u00DF'},
        {"capital sharp s lowers across blocks", u'\u1E9E', u'\u1E9E', u'\u00DF'},
        {"Latin gamma", u'\u0263', u'\u0194', u'\u0263'},
        {"Tifinagh has no case", u'\u2D30', u'\u2D30', u'\u2D30'},
        {"a surrogate stays", u'\xD801', u'\xD801', u'\xD801'},
        {"Deseret lives outside the BMP", u'\xDC28', u'\xDC28', u'\xDC28'},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TableUpper(c.in), c.upper) << c.what;
        EXPECT_EQ(TableLower(c.in), c.lower) << c.what;
    }
}

TEST(UnicodeTables, KnownNormalForms) {
    using enum NormalForm;
    struct Case {
        const char *what;
        char16_t in;
        NormalForm form;
    };
    // MayChange marks a unit that normalisation may alter, such as an acute that joins the letter
    // before it. Shadda is StableAlone because it can only be reordered among neighbouring marks;
    // the extended converters therefore look closer only when two such marks touch.
    const Case cases[] = {
        {"a plain letter", u'a', Stable},
        {"a Tifinagh letter", u'\u2D30', Stable},
        {"a combining acute composes", u'\u0301', MayChange},
        {"a combining dot below composes", u'\u0323', MayChange},
        {"shadda never composes", u'\u0651', StableAlone},
        {"a presentation form", u'\uFEFB', MayChange},
        {"a surrogate", u'\xD800', MayChange},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TableForm(c.in), c.form) << c.what;
}

} // namespace
