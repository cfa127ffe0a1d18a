#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The ghost of an item dragged over the time grid: where it would land if dropped now.
struct DropPreview {
    Q_GADGET
    QML_VALUE_TYPE(dropPreview)
    Q_PROPERTY(QDateTime day MEMBER day)
    Q_PROPERTY(QDateTime start MEMBER start)
    Q_PROPERTY(qint64 durationMinutes MEMBER durationMinutes)
    Q_PROPERTY(QVariant title READ qmlTitle WRITE setQmlTitle)

public:
    // The day column under the pointer.
    QDateTime day;
    QDateTime start;
    qint64 durationMinutes = 0;
    std::optional<QString> title;

    bool operator==(const DropPreview&) const = default;

private:
    QVariant qmlTitle() const { return title ? QVariant(*title) : QVariant(); }
    void setQmlTitle(const QVariant& value) {
        title = value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt;
    }
};
