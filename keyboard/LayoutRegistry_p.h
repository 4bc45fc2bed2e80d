// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lumaret::keyboard {

struct RegistryEntry {
    QString variant;
    QString description;
    QStringList iso639;
};

/// The xkeyboard-config registry, read once: layout names, descriptions and languages.
class LayoutRegistry {
  public:
    /// The registry of the system's keyboard data. User-interface thread only.
    static const LayoutRegistry &system();

    bool isLayout(const QString &name) const { return m_layouts.contains(name); }

    /// The variant's entry, or the layout's when the registry does not know the variant.
    RegistryEntry find(const QString &layout, const QString &variant) const;

    /// The entry of `layout` or one of its variants that carries this description, in English
    /// or translated into the user's language; the plain layout's entry when none does.
    RegistryEntry findByDescription(const QString &layout, const QString &description) const;

  private:
    LayoutRegistry();
    static QString entryKey(const QString &layout, const QString &variant);

    QSet<QString> m_layouts;
    QHash<QString, RegistryEntry> m_entries;
    QMultiHash<QString, RegistryEntry> m_variants; // every entry of a layout, by layout
};

} // namespace lumaret::keyboard
