#pragma once

#include "Services/Providers/CalendarWriter.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// A guest's free/busy state as the views draw it: `person.availability === GuestAvailability.Busy`.
// None: not asked yet.
class GuestAvailability : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("GuestAvailability holds the states of a guest only")

public:
    enum Value { None, Free, Busy, Unknown };
    Q_ENUM(Value)

    // The state of `email` in a free/busy answer keyed by lower-cased address.
    static Value of(const QHash<QString, calendarwriter::Availability>& availability, const QString& email) {
        const auto state = availability.constFind(email.toLower());
        if (state == availability.cend()) return None;
        switch (*state) {
        case calendarwriter::Availability::free: return Free;
        case calendarwriter::Availability::busy: return Busy;
        case calendarwriter::Availability::unknown: return Unknown;
        }
        return Unknown;
    }
};
