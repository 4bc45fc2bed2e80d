// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/Translations.h"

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

QString ChosenLanguage(const std::function<QString(const char *)> &variable) {
    const QStringList spoken = InterfaceLanguages();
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
    for (const QString &entry : wanted) {
        const QString language = LanguageOf(entry);
        if (spoken.contains(language))
            return language;
    }
    return QStringLiteral("en");
}

QString ChosenLanguage() {
    return ChosenLanguage([](const char *name) { return qEnvironmentVariable(name); });
}

void UseLanguage(const QString &language) {
    for (const auto &translator : Installed())
        QCoreApplication::removeTranslator(translator.get());
    Installed().clear();

    const QLocale locale(language);
    QLocale::setDefault(locale);
    if (language != QStringLiteral("en")) {
        // Qt's own texts (the panes' edit menu, key names) first, where Qt has them; the
        // program's translations, installed last, are asked first and fill in the rest.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            Installed().push_back(std::move(qt));
        auto own = std::make_unique<QTranslator>();
        if (own->load(QStringLiteral(":/i18n/lumaret_%1.qm").arg(language)))
            Installed().push_back(std::move(own));
        for (const auto &translator : Installed())
            QCoreApplication::installTranslator(translator.get());
    }
    QGuiApplication::setLayoutDirection(language == QStringLiteral("ar") ? Qt::RightToLeft
                                                                         : Qt::LeftToRight);
}

} // namespace lumaret::window
