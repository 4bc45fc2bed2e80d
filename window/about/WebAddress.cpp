// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/about/WebAddress.h"

#include <algorithm>

namespace lumaret::window {

bool IsWebAddress(const QUrl &address) {
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme.compare(u"https", Qt::CaseInsensitive) == 0 ||
            scheme.compare(u"http", Qt::CaseInsensitive) == 0);
}

bool IsWebAddress(const QString &text) {
    // The parser lets a formatting character through in a path, where it could make the link
    // read as another address.
    const bool hidden = std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Other_Format ||
               category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
    });
    return !hidden && IsWebAddress(QUrl(text, QUrl::StrictMode));
}

} // namespace lumaret::window
