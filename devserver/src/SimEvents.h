#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <string>
#include <vector>

namespace devserver::sim {

// The simulators' one event model, stored as JSON and shown through the
// Google Calendar facade, the Graph facade and the feed mirror alike:
//
//   {"id", "status": "confirmed"|"tentative"|"cancelled", "summary"?, "description"?, "location"?,
//    "start": {"dateTime": "<UTC>Z"} | {"date": "yyyy-MM-dd"}, "end": the same form,
//    "timeZone": IANA id (the wall clock of its repeats and all-day days),
//    "recurrence"?: ["RRULE:FREQ=DAILY|WEEKLY;INTERVAL=n;COUNT=n;UNTIL=…;BYDAY=MO,…"]   (a series)
//    "recurringEventId"?, "originalStartTime"?: {"dateTime"|"date"}                      (an exception)
//    "organizer": {"email", "displayName"?}, "creator"?: {"email"},
//    "attendees"?: [{"email", "displayName"?, "responseStatus", "organizer"?, "optional"?, "resource"?}],
//    "meetingLink"?: the call's address, "private"?: {name: text} (Google's private extended
//    properties and Graph's single-value properties), "transparency"?, "visibility"?,
//    "reminders"?, "eventType"?, "colorId"?, "created", "updated" (Unix seconds)}
//
// An occurrence of a series has the id "<series id>_<yyyyMMdd>" (all-day) or
// "<series id>_<yyyyMMddTHHmmssZ>" (its original start in UTC), as Google's
// instance ids have; an exception is stored under that id.

struct Span {
    QDateTime start;  // UTC
    QDateTime end;
    bool allDay = false;
    QDate startDay;  // all-day only; end day exclusive
    QDate endDay;
};

// The event's start and end; nothing when either is missing or unreadable.
std::optional<Span> span(const QJsonObject& event);
// "yyyy-MM-ddTHH:mm:ssZ" / the reading of it and of RFC 3339 with an offset or a fraction.
QString isoZ(const QDateTime& t);
QDateTime parseRfc3339(const QString& text);
// {"dateTime": isoZ} and {"date": "yyyy-MM-dd"}.
QJsonObject timed(const QDateTime& t);
QJsonObject day(QDate d);
// The event's zone (UTC when it names none or an unknown one).
QTimeZone zoneOf(const QJsonObject& event);

// The occurrence id of a series for an occurrence starting at `start` (timed) or on `startDay`.
QString occurrenceId(const QString& seriesId, const Span& original);

// The occurrences of a series that overlap [from, to), exceptions (by id)
// taking the place of the occurrence they replace; cancelled ones left out
// unless asked for. An event that is not a series is its own one occurrence.
// At most 1000 occurrences of one series; an open-ended series ends 800 days in.
std::vector<QJsonObject> occurrences(const QJsonObject& event, const QHash<QString, QJsonObject>& exceptions,
                                     const QDateTime& from, const QDateTime& to, bool withCancelled = false);
// The occurrence of a series with that id as the series makes it (no exception applied).
std::optional<QJsonObject> occurrence(const QJsonObject& series, const QString& id);

// Whether `email` (any case) answered "declined".
bool declined(const QJsonObject& event, const QString& email);
// The attendee entry of `email` (any case); -1 without one.
qsizetype attendeeIndex(const QJsonObject& event, const QString& email);

// The meeting link: the event's own, else the first link in its location or
// description whose host is a meeting service's.
QString meetingLinkOf(const QJsonObject& event);

// What each face shows. `account` is the calendar's owner; `base` the stand-in's address.
QJsonObject googleItem(const QJsonObject& event, const QString& account, const QString& base);
QJsonObject graphEvent(const QJsonObject& event, const QString& account, const QString& base);

struct CalendarInfo {
    QString id;
    QString colorHex;
};
// The CalendarEvent the feed carries (its all-day days as "startDate"/"endDate").
QJsonObject feedEvent(const QJsonObject& event, const CalendarInfo& calendar, const QString& account,
                      const QString& provider, const QString& base);

// Graph's answer words for Google's ("accepted" → "accepted", "tentative" →
// "tentativelyAccepted", "declined" → "declined", else "none") and the time
// form Graph writes ("yyyy-MM-ddTHH:mm:ss.0000000").
QString graphResponse(const QString& googleResponse);
QString graphTime(const QDateTime& t);

}  // namespace devserver::sim
