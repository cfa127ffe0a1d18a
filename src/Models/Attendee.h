#pragma once

// One guest of a calendar event.

#include "Models/JsonCodec.h"
#include "Models/QmlValue.h"

#include <QColor>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <cstddef>
#include <optional>

struct Attendee {
    Q_GADGET
    QML_VALUE_TYPE(attendee)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QVariant name READ qmlName CONSTANT)
    Q_PROPERTY(QString responseStatus MEMBER responseStatus CONSTANT)
    Q_PROPERTY(bool isSelf MEMBER isSelf CONSTANT)
    Q_PROPERTY(bool isOrganizer MEMBER isOrganizer CONSTANT)
    Q_PROPERTY(bool isOptional MEMBER isOptional CONSTANT)
    Q_PROPERTY(bool isResource MEMBER isResource CONSTANT)

public:
    QString email;
    std::optional<QString> name;
    // The guest's answer in the provider's words: "needsAction", "accepted", "declined", "tentative".
    QString responseStatus;
    bool isSelf = false;
    bool isOrganizer = false;
    bool isOptional = false;
    // A room or other resource, not a person.
    bool isResource = false;

    // Identity: the e-mail exactly as stored.
    const QString& id() const { return email; }

    // The name, or one made from the e-mail's local part ("mary-jane.o_neil" → "Mary Jane O Neil").
    QString displayName() const;
    // A stable colour per (case-insensitive) address.
    QColor avatarColor() const;

    bool operator==(const Attendee&) const = default;

    static Attendee decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;

private:
    QVariant qmlName() const { return qmlvalue::optional(name); }
};

size_t qHash(const Attendee& attendee, size_t seed = 0);
