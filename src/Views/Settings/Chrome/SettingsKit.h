#pragma once

#include "Support/Kit/Integration.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// An option of a select or a segmented control: the value it stands for
// (a number or a text) and its title.
struct SettingsOption {
    Q_GADGET
    QML_VALUE_TYPE(settingsOption)
    Q_PROPERTY(QVariant value MEMBER value CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)

public:
    QVariant value;
    QString title;

    bool operator==(const SettingsOption&) const = default;
};

// A key cap: its text and whether it is drawn in the system font.
struct SettingsCap {
    Q_GADGET
    QML_VALUE_TYPE(settingsCap)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool systemFont MEMBER systemFont CONSTANT)

public:
    QString text;
    bool systemFont = false;

    bool operator==(const SettingsCap&) const = default;
};

// The statuses of a connection's chip for QML: `status === ConnectionStatuses.Failed`.
class ConnectionStatuses : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ConnectionStatuses holds the statuses of a connection only")

public:
    enum Status {
        Connected = int(kit::ConnectionStatus::connected),
        ActionNeeded = int(kit::ConnectionStatus::actionNeeded),
        Failed = int(kit::ConnectionStatus::failed),
        Paused = int(kit::ConnectionStatus::paused),
    };
    Q_ENUM(Status)

    static Status of(kit::ConnectionStatus status) { return Status(int(status)); }
};

// The settings kit's rules for QML.
class SettingsKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The settingsCap of each key of a combination written with the Mac glyphs ("⌘R").
    Q_INVOKABLE QVariantList keyCaps(const QString& glyphs) const;
    // The same for a list of cap texts, taken as they are.
    Q_INVOKABLE QVariantList capsOf(const QStringList& caps) const;
    // The fixed line height of a wrapped detail, subtitle or footnote in `font`.
    Q_INVOKABLE double lineHeight(const QFont& font) const;
};
