// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/KeyboardBackend.h"
#include "keyboard/LocaleTexts.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace lumaret::keyboard {

/// Switches the input language by name. Writing one of the five names activates the first
/// installed layout whose language carries that name; afterwards all five describe the active
/// layout. A switch made elsewhere refreshes them and raises changed.
class KeyboardLayout : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString layoutName READ layoutName WRITE setLayoutName)
    Q_PROPERTY(QString localizedName READ localizedName WRITE setLocalizedName)
    Q_PROPERTY(QString englishName READ englishName WRITE setEnglishName)
    Q_PROPERTY(QString abbreviatedName READ abbreviatedName WRITE setAbbreviatedName)
    Q_PROPERTY(QString nativeName READ nativeName WRITE setNativeName)

  public:
    /// Layouts beyond this many in the system's order are never matched.
    static constexpr int MaxLayouts = 21;

    /// Works on the process-wide backend.
    explicit KeyboardLayout(QObject *owner = nullptr);
    /// Works on `backend`, which must outlive the component or be deleted as a QObject.
    explicit KeyboardLayout(KeyboardBackend &backend, QObject *owner = nullptr);
    ~KeyboardLayout() override;

    QString layoutName() const { return m_layoutName; }
    QString localizedName() const { return m_localizedName; }
    QString englishName() const { return m_englishName; }
    QString abbreviatedName() const { return m_abbreviatedName; }
    QString nativeName() const { return m_nativeName; }

    /// Each writer stores the text, selects the matching layout (not while a selection runs)
    /// and raises changed, whether or not a layout matched.
    void setLayoutName(const QString &value);
    void setLocalizedName(const QString &value);
    void setEnglishName(const QString &value);
    void setAbbreviatedName(const QString &value);
    void setNativeName(const QString &value);

  signals:
    /// Raised after every name write and after every layout switch made elsewhere.
    void changed(QObject *emitter);

  private slots:
    void handleAppMessage();

  private:
    void writeName(QString &field, const QString &value, LocaleInfoType type);
    void selectLayout(const QString &name, LocaleInfoType type);
    void hook();

    QPointer<KeyboardBackend> m_backend;
    QMetaObject::Connection m_hook;
    bool m_updating = false;
    QString m_layoutName;
    QString m_localizedName;
    QString m_englishName;
    QString m_abbreviatedName;
    QString m_nativeName;
};

} // namespace lumaret::keyboard
