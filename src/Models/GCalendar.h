#pragma once

// One calendar of a connected account, Google or Microsoft.

#include "Models/JsonCodec.h"
#include "Models/QmlValue.h"

#include <QList>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <cstddef>
#include <optional>

struct GCalendar {
    Q_GADGET
    QML_VALUE_TYPE(gCalendar)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString accountEmail MEMBER accountEmail CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(QString colorHex MEMBER colorHex CONSTANT)
    Q_PROPERTY(bool isPrimary MEMBER isPrimary CONSTANT)
    Q_PROPERTY(QString accessRole MEMBER accessRole CONSTANT)
    Q_PROPERTY(QVariant calendarProvider READ qmlCalendarProvider CONSTANT)
    Q_PROPERTY(QVariant onlineMeetingProviders READ qmlOnlineMeetingProviders CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)

public:
    // The provider's calendar id; unique only within one account (see key()).
    QString id;
    QString accountEmail;
    // The calendar's name.
    QString summary;
    QString colorHex;
    bool isPrimary = false;
    // "owner" and "writer" allow writes.
    QString accessRole;
    // "google" or "microsoft".
    std::optional<QString> calendarProvider;
    // The online-meeting kinds the calendar allows (Microsoft calendars).
    std::optional<QList<QString>> onlineMeetingProviders;

    // Names the calendar across accounts: "<accountEmail>|<id>".
    QString key() const { return accountEmail + u'|' + id; }

    bool operator==(const GCalendar&) const = default;

    static GCalendar decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;

private:
    QVariant qmlCalendarProvider() const { return qmlvalue::optional(calendarProvider); }
    QVariant qmlOnlineMeetingProviders() const {
        return onlineMeetingProviders ? QVariant(QStringList(*onlineMeetingProviders)) : QVariant();
    }
};

size_t qHash(const GCalendar& calendar, size_t seed = 0);
