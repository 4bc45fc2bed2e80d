// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard/LayoutRegistry_p.h"

#include <xkbcommon/xkbregistry.h>

#include <libintl.h>

namespace lumaret::keyboard {

const LayoutRegistry &LayoutRegistry::system() {
    static const LayoutRegistry registry;
    return registry;
}

LayoutRegistry::LayoutRegistry() {
    rxkb_context *context = rxkb_context_new(RXKB_CONTEXT_LOAD_EXOTIC_RULES);
    if (!context)
        return;
    if (rxkb_context_parse_default_ruleset(context)) {
        for (rxkb_layout *l = rxkb_layout_first(context); l; l = rxkb_layout_next(l)) {
            const QString name = QString::fromUtf8(rxkb_layout_get_name(l));
            const char *variant = rxkb_layout_get_variant(l);
            RegistryEntry entry{variant ? QString::fromUtf8(variant) : QString(),
                                QString::fromUtf8(rxkb_layout_get_description(l)),
                                {}};
            // Variants without languages of their own inherit the layout's.
            for (rxkb_iso639_code *c = rxkb_layout_get_iso639_first(l); c;
                 c = rxkb_iso639_code_next(c))
                entry.iso639.append(QString::fromUtf8(rxkb_iso639_code_get_code(c)));
            m_layouts.insert(name);
            m_variants.insert(name, entry);
            m_entries.insert(entryKey(name, entry.variant), std::move(entry));
        }
    }
    rxkb_context_unref(context);
}

RegistryEntry LayoutRegistry::find(const QString &layout, const QString &variant) const {
    if (auto it = m_entries.find(entryKey(layout, variant)); it != m_entries.end())
        return *it;
    RegistryEntry entry = m_entries.value(entryKey(layout, QString()));
    entry.variant = variant;
    return entry;
}

namespace {

// The description as desktops show it in the user's language: the keyboard data's own
// translations, which follow the C library's message locale.
QString Translated(const QString &description) {
    // Kept in a local because dgettext() returns its own argument when there is no translation.
    const QByteArray text = description.toUtf8();
    return QString::fromUtf8(dgettext("xkeyboard-config", text.constData()));
}

} // namespace

RegistryEntry LayoutRegistry::findByDescription(const QString &layout,
                                                const QString &description) const {
    for (auto it = m_variants.constFind(layout); it != m_variants.cend() && it.key() == layout;
         ++it)
        if (it->description == description || Translated(it->description) == description)
            return *it;
    return find(layout, QString());
}

QString LayoutRegistry::entryKey(const QString &layout, const QString &variant) {
    return variant.isEmpty() ? layout : layout + u'(' + variant + u')';
}

} // namespace lumaret::keyboard
