// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/look/ScriptNames.h"

#include <QCoreApplication>
#include <QLocale>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace lumaret::window {

namespace {

using engine::ScriptKind;

// ICU's name of the script with the four-letter code in the default locale's language;
// empty where its data has none (it then gives the code back).
QString IcuScriptName(const char *code) {
    const QByteArray language = QLocale().bcp47Name().toLatin1();
    icu::UnicodeString name;
    icu::Locale(("und_" + QByteArray(code)).constData())
        .getDisplayScript(icu::Locale(language.constData()), name);
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(name.getBuffer()), name.length());
    if (text.isEmpty() || text == QLatin1StringView(code))
        return {};
    // A caption begins with a capital, where the script has capitals: "arabe" is "Arabe".
    text[0] = text[0].toUpper();
    return text;
}

QString Named(const char *code, const char *fallback) {
    const QString name = IcuScriptName(code);
    return name.isEmpty() ? QCoreApplication::translate("ScriptNames", fallback) : name;
}

} // namespace

QString ScriptName(ScriptKind script) {
    switch (script) {
    case ScriptKind::skArabic:
        return Named("Arab", QT_TRANSLATE_NOOP("ScriptNames", "Arabic"));
    case ScriptKind::skLatin:
        return Named("Latn", QT_TRANSLATE_NOOP("ScriptNames", "Latin"));
    case ScriptKind::skTifinagh:
        return Named("Tfng", QT_TRANSLATE_NOOP("ScriptNames", "Tifinagh"));
    case ScriptKind::skKavro:
        break;
    }
    //: %1 is the name of the Latin alphabet; Kavro is the orthography's own name
    return QCoreApplication::translate("ScriptNames", "%1 Kavro")
        .arg(ScriptName(ScriptKind::skLatin));
}

} // namespace lumaret::window
