#pragma once

// One calendar of a connected account, Google or Microsoft.

#include "Models/JsonCodec.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

struct GCalendar {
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
};

size_t qHash(const GCalendar& calendar, size_t seed = 0);
