#pragma once

// The one interface behind which every write to a calendar provider sits:
// replies, edits, moves, cancellations, new events, task time blocks and the
// free/busy look-ups for guests. Google Calendar and Microsoft Graph each
// implement it; callers ask the store for the writer of an account and never
// name an implementation.
//
// A writer is a small value made afresh for each use: it holds the account's
// e-mail and asks that account's token source for a token before every
// request. Operations run on the main thread's event loop, share nothing but
// the token sources and the HTTP client, and may run at once. None retries on
// its own unless its implementation says so.

#include "Support/ServiceError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

struct CalendarEvent;
struct EventDraft;
struct GCalendar;

namespace calendarwriter {

// Whether the calendar service mails the guests about a change; the values are
// Google Calendar's "sendUpdates" texts, and Graph decides what each means there.
enum class GuestNotice { all, externalOnly, none };
QString sendUpdatesValue(GuestNotice notice);

// One person's state in a free/busy answer.
enum class Availability { free, busy, unknown };

// One busy stretch of a person's calendar; `end` is after `start`.
struct BusyInterval {
    QDateTime start;
    QDateTime end;

    bool operator==(const BusyInterval&) const = default;
};

// Keyed by the address in lower case; no value when the service gave no usable
// answer for that person, an empty list when the person is free.
using BusyMap = QHash<QString, std::optional<QList<BusyInterval>>>;
using AvailabilityMap = QHash<QString, Availability>;

// Availability per requested address (lower-cased), in the order given: no entry
// or no value is `unknown`, an empty list `free`, anything else `busy`.
AvailabilityMap availabilityFrom(const QStringList& emails, const BusyMap& busy);

}  // namespace calendarwriter

// What both writers raise when the service refuses a request or its answer
// cannot be used. Token and network failures are not wrapped: they reach the
// caller as they were raised.
class APIError : public ServiceError {
public:
    enum class Kind { http, decoding, notInvited };

    // `status` 0 when the answer was not an HTTP answer at all; `body` empty when not UTF-8.
    static APIError http(int status, QString body);
    static APIError decoding(QString message);
    // An answer to an event that holds no invitation for the account `email`.
    static APIError notInvited(QString email);

    Kind kind() const { return m_kind; }
    // The HTTP status (http only; 0 otherwise).
    int status() const { return m_status; }
    const QString& body() const { return m_text; }
    // "HTTP <status>: <first 300 characters of the body>", "Decoding failed: <message>"
    // or "This event has no invitation for <email>."
    QString message() const override;

private:
    APIError(Kind kind, int status, QString text);

    Kind m_kind;
    int m_status = 0;
    QString m_text;
};

class CalendarWriter {
public:
    using GuestNotice = calendarwriter::GuestNotice;
    using Availability = calendarwriter::Availability;
    using BusyInterval = calendarwriter::BusyInterval;

    virtual ~CalendarWriter() = default;

    // The user's reply ("accepted", "tentative" or "declined") for the whole
    // series when the event is an occurrence of one, else for the event.
    virtual QCoro::Task<> setResponse(QString response, CalendarEvent event) = 0;
    // The same reply for this one occurrence only.
    virtual QCoro::Task<> setOccurrenceResponse(QString response, CalendarEvent event) = 0;
    // Changes only the values given (all-day dates when the event is all-day);
    // with nothing given it succeeds without a request.
    virtual QCoro::Task<> updateEvent(CalendarEvent event, std::optional<QString> title,
                                      std::optional<QString> location, std::optional<QString> notes,
                                      std::optional<QDateTime> start, std::optional<QDateTime> end,
                                      GuestNotice notify) = 0;
    // Moves or resizes the event, all-day or timed as the event is.
    virtual QCoro::Task<> updateEventTime(CalendarEvent event, QDateTime start, QDateTime end, GuestNotice notify) = 0;
    // Cancels the event; an event already gone counts as removed.
    virtual QCoro::Task<> deleteEvent(CalendarEvent event, GuestNotice notify) = 0;
    // A timed event from the draft in `calendar` (end = start + duration), with
    // its guests and, when asked, a video meeting; returns the created event.
    virtual QCoro::Task<CalendarEvent> createEvent(EventDraft draft, GCalendar calendar) = 0;
    // A private, busy event blocking a scheduled task's time, tagged with the
    // task's id in the private property "plenwickTaskId"; returns its event id.
    virtual QCoro::Task<QString> createBlock(QString title, QDateTime start, QDateTime end, QString calendarId,
                                             QUuid taskId) = 0;
    virtual QCoro::Task<> updateBlock(QString eventId, QString calendarId, QString title, QDateTime start,
                                      QDateTime end, QUuid taskId) = 0;
    // A block already gone counts as removed.
    virtual QCoro::Task<> deleteBlock(QString eventId, QString calendarId) = 0;
    // The id of a block event in the calendar tagged with the task's id, if
    // there is one (another machine may have written it).
    virtual QCoro::Task<std::optional<QString>> findBlock(QString calendarId, QUuid taskId) = 0;
    // Derived from busyIntervals() by calendarwriter::availabilityFrom().
    virtual QCoro::Task<calendarwriter::AvailabilityMap> freeBusy(QStringList emails, QDateTime from, QDateTime to);
    // An empty list of addresses gives an empty map without a request.
    virtual QCoro::Task<calendarwriter::BusyMap> busyIntervals(QStringList emails, QDateTime from, QDateTime to) = 0;
};
