// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/Translations.h"

#include "window/look/ButtonLabelStyle.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace lumaret::window {

namespace {

// The language part of a locale name: "fr" of "fr_CA.UTF-8", "zgh" of "zgh_MA@latin".
QString LanguageOf(QString locale) {
    for (const QChar end : {u'.', u'@', u'_', u'-'}) {
        const qsizetype at = locale.indexOf(end);
        if (at >= 0)
            locale.truncate(at);
    }
    return locale.trimmed().toLower();
}

std::vector<std::unique_ptr<QTranslator>> &Installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

} // namespace

QStringList InterfaceLanguages() {
    return {QStringLiteral("en"), QStringLiteral("ar"), QStringLiteral("fr"),
            QStringLiteral("zgh")};
}

namespace {

// The languages the environment asks for, in order, each once.
QStringList WantedLanguages(const std::function<QString(const char *)> &variable) {
    // LANGUAGE lists preferences, unless the locale is set to the plain C or POSIX one, as the
    // C library reads it. C.UTF-8 is another locale, under which LANGUAGE counts:
    // LANG=C.UTF-8 LANGUAGE=fr gives French messages in bash and apt.
    QString locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    const QString plain = locale.trimmed();
    QStringList wanted;
    if (plain != QStringLiteral("C") && plain != QStringLiteral("POSIX"))
        wanted = variable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    wanted.append(locale);
    QStringList languages;
    for (const QString &entry : wanted) {
        const QString language = LanguageOf(entry);
        if (!language.isEmpty() && !languages.contains(language))
            languages.append(language);
    }
    return languages;
}

} // namespace

QString ChosenLanguage(const std::function<QString(const char *)> &variable) {
    const QStringList spoken = InterfaceLanguages();
    for (const QString &language : WantedLanguages(variable))
        if (spoken.contains(language))
            return language;
    return QStringLiteral("en");
}

QStringList QtTextLanguages(const std::function<QString(const char *)> &variable) {
    const QString chosen = ChosenLanguage(variable);
    QStringList languages = {chosen};
    const QStringList wanted = WantedLanguages(variable);
    // The user's later choices, where Qt's own texts are missing in the chosen language.
    for (qsizetype at = wanted.indexOf(chosen) + 1; at > 0 && at < wanted.size(); ++at)
        languages.append(wanted[at]);
    return languages;
}

QStringList QtTextLanguages() {
    return QtTextLanguages([](const char *name) { return qEnvironmentVariable(name); });
}

QString ChosenLanguage() {
    return ChosenLanguage([](const char *name) { return qEnvironmentVariable(name); });
}

void UseLanguage(const QString &language, const QStringList &qtTextLanguages) {
    for (const auto &translator : Installed())
        QCoreApplication::removeTranslator(translator.get());
    Installed().clear();

    const QLocale locale(language);
    QLocale::setDefault(locale);
    if (language != QStringLiteral("en")) {
        // Qt's own texts (the panes' edit menu, key names) first, where Qt has them; the
        // program's translations, installed last, are asked first and fill in the rest.
        // Qt has no Tamazight texts, for one: its file dialogs then speak the next language
        // the user listed, up to English, which Qt's texts are written in.
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const QString &qtLanguage :
             qtTextLanguages.isEmpty() ? QStringList{language} : qtTextLanguages) {
            if (qtLanguage == QStringLiteral("en"))
                break;
            auto qt = std::make_unique<QTranslator>();
            if (qt->load(QStringLiteral("qtbase_") + qtLanguage, folder)) {
                Installed().push_back(std::move(qt));
                break;
            }
        }
        auto own = std::make_unique<QTranslator>();
        if (own->load(QStringLiteral(":/i18n/lumaret_%1.qm").arg(language)))
            Installed().push_back(std::move(own));
        for (const auto &translator : Installed())
            QCoreApplication::installTranslator(translator.get());
    }
    const bool rightToLeft = language == QStringLiteral("ar");
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    UseButtonLabelStyle(rightToLeft);
}

} // namespace lumaret::window
