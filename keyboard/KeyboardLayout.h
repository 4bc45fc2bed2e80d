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
/// layout. A switch made elsewhere refreshes them and raises OnChange.
class TKeyboardLayout : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString LayoutName READ LayoutName WRITE SetLayoutName)
    Q_PROPERTY(QString LocalizedName READ LocalizedName WRITE SetLocalizedName)
    Q_PROPERTY(QString EnglishName READ EnglishName WRITE SetEnglishName)
    Q_PROPERTY(QString AbbreviatedName READ AbbreviatedName WRITE SetAbbreviatedName)
    Q_PROPERTY(QString NativeName READ NativeName WRITE SetNativeName)

  public:
    /// Layouts beyond this many in the system's order are never matched.
    static constexpr int MaxLayouts = 21;

    /// Works on the process-wide backend.
    explicit TKeyboardLayout(QObject *Owner = nullptr);
    /// Works on `backend`, which must outlive the component or be deleted as a QObject.
    explicit TKeyboardLayout(KeyboardBackend &backend, QObject *Owner = nullptr);
    ~TKeyboardLayout() override;

    QString LayoutName() const { return FLayoutName; }
    QString LocalizedName() const { return FLocalizedName; }
    QString EnglishName() const { return FEnglishName; }
    QString AbbreviatedName() const { return FAbbreviatedName; }
    QString NativeName() const { return FNativeName; }

    /// Each writer stores the text, selects the matching layout (not while a selection runs)
    /// and raises OnChange, whether or not a layout matched.
    void SetLayoutName(const QString &value);
    void SetLocalizedName(const QString &value);
    void SetEnglishName(const QString &value);
    void SetAbbreviatedName(const QString &value);
    void SetNativeName(const QString &value);

  signals:
    /// Raised after every name write and after every layout switch made elsewhere.
    void OnChange(QObject *Sender);

  private slots:
    void HandleAppMessage();

  private:
    void WriteName(QString &field, const QString &value, LocaleInfoType type);
    void SelectLayout(const QString &name, LocaleInfoType type);
    void Hook();

    QPointer<KeyboardBackend> FBackend;
    QMetaObject::Connection FHook;
    bool FUpdating = false;
    QString FLayoutName;
    QString FLocalizedName;
    QString FEnglishName;
    QString FAbbreviatedName;
    QString FNativeName;
};

} // namespace lumaret::keyboard
