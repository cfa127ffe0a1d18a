#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The settings kit's rules for QML.
class SettingsKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // [{text, systemFont}] for a combination written with the Mac glyphs ("⌘R").
    Q_INVOKABLE QVariantList keyCaps(const QString& glyphs) const;
    // The same for a list of cap texts, taken as they are.
    Q_INVOKABLE QVariantList capsOf(const QStringList& caps) const;
    // The fixed line height of a wrapped detail, subtitle or footnote in `font`.
    Q_INVOKABLE double lineHeight(const QFont& font) const;
};
