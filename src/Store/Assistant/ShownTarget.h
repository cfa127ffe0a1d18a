#pragma once

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// What a tap on a drawn action's answer does and to whom, and the key of what
// that drawing shows: an OK given on it carries `shown`.
struct ShownTarget {
    Q_GADGET
    QML_VALUE_TYPE(shownTarget)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString button MEMBER button CONSTANT)
    Q_PROPERTY(bool resolved MEMBER resolved CONSTANT)
    Q_PROPERTY(QString shown MEMBER shown CONSTANT)

public:
    QString text;
    QString button;
    bool resolved = true;
    QString shown;

    bool operator==(const ShownTarget&) const = default;
};
