// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/LocaleTexts.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <array>

namespace lumaret::keyboard {
namespace {

struct TextRow {
    const char *language; // ICU's canonical code
    const char *region;   // a layout's country must equal it, when the layout names one
    const char16_t *layoutName, *localizedName, *englishName, *abbreviatedName, *nativeName;
};

// No locale library calls any of these languages "Tamazight", and the xkeyboard-config
// registry tags the Moroccan Tifinagh layouts "ber", for which ICU has no names at all.
constexpr TextRow kTifinagh = {"",
                               "",
                               u"105F",
                               u"Tamazight (Tifinagh, Morocco)",
                               u"Tamazight",
                               u"TZM",
                               u"\u2D5C\u2D30\u2D4E\u2D30\u2D63\u2D49\u2D56\u2D5C"};

constexpr std::array kRows = {
    TextRow{"en", "US", u"0409", u"English (United States)", u"English", u"ENU", u"English"},
    TextRow{"ar", "SA", u"0401", u"Arabic (Saudi Arabia)", u"Arabic", u"ARA",
            u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"},
    // Moroccan Arabic ("ary", layout "ma") counts as Arabic.
    TextRow{"ary", "MA", u"1801", u"Arabic (Morocco)", u"Arabic", u"ARM",
            u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"},
    TextRow{"tzm", "DZ", u"085F", u"Tamazight (Latin, Algeria)", u"Tamazight", u"TZA",
            u"Tamazi\u0263t"},
};

LanguageNames FromRow(const TextRow &row) {
    return {QString::fromUtf16(row.layoutName), QString::fromUtf16(row.localizedName),
            QString::fromUtf16(row.englishName), QString::fromUtf16(row.abbreviatedName),
            QString::fromUtf16(row.nativeName)};
}

QString FromIcu(const icu::UnicodeString &text) {
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length());
}

// Layout codes of two letters are country codes ("ma", "dz", "de"); longer ones ("ara", "latam")
// are not.
std::string RegionOf(const QString &layout) {
    if (layout.size() != 2 || !layout[0].isLetter() || !layout[1].isLetter() ||
        layout[0].unicode() > 0x7F || layout[1].unicode() > 0x7F)
        return {};
    return layout.toUpper().toStdString();
}

LanguageNames FromIcu(const std::string &language, const std::string &region) {
    const icu::Locale lang(language.c_str());
    const icu::Locale english = icu::Locale::getEnglish();
    icu::UnicodeString text;
    const QString englishName = FromIcu(lang.getDisplayLanguage(english, text));
    // ICU answers an unknown code with the code itself.
    if (englishName.isEmpty() ||
        englishName.compare(QLatin1String(language.c_str()), Qt::CaseInsensitive) == 0)
        return {};

    LanguageNames names;
    names.englishName = englishName;
    const std::string id = region.empty() ? language : language + "_" + region;
    const icu::Locale full(id.c_str());
    text.remove();
    names.localizedName = FromIcu(full.getDisplayName(english, text));
    // A country-specific identifier when Windows has one, else the language's neutral one.
    uint32_t lcid = uloc_getLCID(id.c_str());
    if (lcid == 0)
        lcid = uloc_getLCID(language.c_str());
    if (lcid != 0)
        names.layoutName =
            QStringLiteral("%1").arg(lcid & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    names.abbreviatedName = QString::fromLatin1(lang.getISO3Language()).toUpper();
    text.remove();
    names.nativeName = FromIcu(lang.getDisplayLanguage(lang, text));
    if (names.nativeName.compare(QLatin1String(language.c_str()), Qt::CaseInsensitive) == 0)
        names.nativeName = englishName;
    return names;
}

} // namespace

LanguageNames namesFor(const KeyboardGroup &group) {
    if (group.variant.contains(QLatin1String("tifinagh"), Qt::CaseInsensitive) ||
        group.description.contains(QLatin1String("tifinagh"), Qt::CaseInsensitive))
        return FromRow(kTifinagh);
    if (group.iso639.isEmpty())
        return {};
    const std::string code = group.iso639.first().trimmed().toLower().toStdString();
    if (code.empty())
        return {};
    if (code == "ber" || code == "zgh")
        return FromRow(kTifinagh);

    // Canonical form folds the three-letter codes of the registry into ICU's ("eng" -> "en").
    const std::string language = icu::Locale::createCanonical(code.c_str()).getLanguage();
    const std::string region = RegionOf(group.layout);
    for (const TextRow &row : kRows)
        if (language == row.language && (region.empty() || region == row.region))
            return FromRow(row);
    return FromIcu(language, region);
}

QString LocaleText(const LanguageNames &names, LocaleInfoType type) {
    switch (type) {
    case LOCALE_ILANGUAGE:
        return names.layoutName;
    case LOCALE_SLANGUAGE:
        return names.localizedName;
    case LOCALE_SABBREVLANGNAME:
        return names.abbreviatedName;
    case LOCALE_SNATIVELANGNAME:
        return names.nativeName;
    case LOCALE_SENGLANGUAGE:
        return names.englishName;
    }
    return {};
}

} // namespace lumaret::keyboard
