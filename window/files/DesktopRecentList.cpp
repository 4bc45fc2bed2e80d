// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/files/DesktopRecentList.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace lumaret::window {
namespace {

constexpr qint64 kLargestList = qint64{16} << 20;
const QString kAppName = QStringLiteral("Lumaret");

QDomElement ChildNamed(const QDomElement &parent, const QString &name) {
    return parent.firstChildElement(name);
}

QDomElement ChildOrNew(QDomDocument &document, QDomElement parent, const QString &name) {
    QDomElement child = ChildNamed(parent, name);
    if (child.isNull())
        child = parent.appendChild(document.createElement(name)).toElement();
    return child;
}

bool Fail(QString *error, const QString &reason) {
    if (error)
        *error = reason;
    return false;
}

} // namespace

QString DesktopRecentListPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

bool AddToDesktopRecentList(const QString &path, const QString &listPath, QString *error) {
    // Bookmarks are read without namespace processing: the prefixes ("bookmark:", "mime:")
    // are part of the names, as every program that writes the list spells them.
    QDomDocument document;
    QFile file(listPath);
    if (file.exists()) {
        if (file.size() > kLargestList)
            return Fail(error, QStringLiteral("%1: too large to edit").arg(listPath));
        if (!file.open(QIODevice::ReadOnly))
            return Fail(error, QStringLiteral("%1: %2").arg(listPath, file.errorString()));
        QString parseError;
        int line = 0;
        int column = 0;
        if (!document.setContent(&file, false, &parseError, &line, &column))
            return Fail(
                error,
                QStringLiteral("%1:%2:%3: %4").arg(listPath).arg(line).arg(column).arg(parseError));
        file.close();
        if (document.documentElement().tagName() != u"xbel")
            return Fail(error, QStringLiteral("%1: not a bookmark list").arg(listPath));
    } else {
        document.appendChild(document.createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        QDomElement root = document.createElement(QStringLiteral("xbel"));
        root.setAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        root.setAttribute(QStringLiteral("xmlns:bookmark"),
                          QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks"));
        root.setAttribute(QStringLiteral("xmlns:mime"),
                          QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
        document.appendChild(root);
    }

    const QString href = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    QDomElement root = document.documentElement();
    QDomElement bookmark;
    for (QDomElement each = root.firstChildElement(QStringLiteral("bookmark")); !each.isNull();
         each = each.nextSiblingElement(QStringLiteral("bookmark")))
        if (each.attribute(QStringLiteral("href")) == href)
            bookmark = each;
    if (bookmark.isNull()) {
        bookmark = root.appendChild(document.createElement(QStringLiteral("bookmark"))).toElement();
        bookmark.setAttribute(QStringLiteral("href"), href);
        bookmark.setAttribute(QStringLiteral("added"), now);
    }
    bookmark.setAttribute(QStringLiteral("modified"), now);
    bookmark.setAttribute(QStringLiteral("visited"), now);

    QDomElement info = ChildOrNew(document, bookmark, QStringLiteral("info"));
    QDomElement metadata;
    for (QDomElement each = info.firstChildElement(QStringLiteral("metadata")); !each.isNull();
         each = each.nextSiblingElement(QStringLiteral("metadata")))
        if (each.attribute(QStringLiteral("owner")) == u"http://freedesktop.org")
            metadata = each;
    if (metadata.isNull()) {
        metadata = info.appendChild(document.createElement(QStringLiteral("metadata"))).toElement();
        metadata.setAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    }
    QDomElement mime = ChildOrNew(document, metadata, QStringLiteral("mime:mime-type"));
    if (!mime.hasAttribute(QStringLiteral("type")))
        mime.setAttribute(QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(path).name());
    QDomElement applications =
        ChildOrNew(document, metadata, QStringLiteral("bookmark:applications"));
    QDomElement application;
    for (QDomElement each = applications.firstChildElement(QStringLiteral("bookmark:application"));
         !each.isNull(); each = each.nextSiblingElement(QStringLiteral("bookmark:application")))
        if (each.attribute(QStringLiteral("name")) == kAppName)
            application = each;
    if (application.isNull()) {
        application =
            applications.appendChild(document.createElement(QStringLiteral("bookmark:application")))
                .toElement();
        application.setAttribute(QStringLiteral("name"), kAppName);
        application.setAttribute(QStringLiteral("exec"), QStringLiteral("'lumaret %u'"));
    }
    application.setAttribute(QStringLiteral("modified"), now);
    application.setAttribute(
        QStringLiteral("count"),
        QString::number(application.attribute(QStringLiteral("count")).toInt() + 1));

    // Written beside the list and renamed over it only when complete.
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    QSaveFile out(listPath);
    if (!out.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("%1: %2").arg(listPath, out.errorString()));
    const QByteArray bytes = document.toByteArray(2);
    if (out.write(bytes) != bytes.size() || !out.commit())
        return Fail(error, QStringLiteral("%1: %2").arg(listPath, out.errorString()));
    return true;
}

} // namespace lumaret::window
