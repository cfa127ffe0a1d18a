#pragma once

// The calendar writer of Outlook accounts (Microsoft Graph v1.0, as the
// signed-in user: every path lies under "/me"): event writes and replies, task
// time blocks and free/busy, plus the reading of Graph's event record.

#include "Models/CalendarEvent.h"
#include "Models/JsonCodec.h"
#include "Services/Providers/CalendarWriter.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

struct EventDraft;
struct GCalendar;

// A point in time as Graph writes it; only dateTime is read (UTC wall-clock
// time, since every request asks for UTC).
struct GraphTime {
    std::optional<QString> dateTime;
    std::optional<QString> timeZone;
    static GraphTime decode(json::ObjectReader& r);
};

// The event record of a create's answer. Only id is required; null counts as
// missing; a member of another JSON type fails the whole answer.
struct GraphEventJSON {
    struct Address {
        std::optional<QString> name;
        std::optional<QString> address;
        static Address decode(json::ObjectReader& r);
    };
    struct Person {
        std::optional<Address> emailAddress;
        static Person decode(json::ObjectReader& r);
    };
    struct Status {
        std::optional<QString> response;
        static Status decode(json::ObjectReader& r);
    };
    struct Invitee {
        std::optional<QString> type;
        std::optional<Status> status;
        std::optional<Address> emailAddress;
        static Invitee decode(json::ObjectReader& r);
    };

    QString id;
    std::optional<QString> subject;
    std::optional<GraphTime> start;
    std::optional<GraphTime> end;
    std::optional<bool> isAllDay;
    std::optional<QString> locationName;  // location.displayName
    std::optional<QString> webLink;
    std::optional<QString> joinUrl;      // onlineMeeting.joinUrl
    std::optional<QString> bodyContent;  // body.content
    std::optional<Person> organizer;
    std::optional<QList<Invitee>> attendees;
    std::optional<QString> seriesMasterId;

    static GraphEventJSON decode(json::ObjectReader& r);
};

class GraphCalendarAPI final : public CalendarWriter {
public:
    using GuestNotice = calendarwriter::GuestNotice;
    // Yields an access token for the account e-mail (lower-cased by the client).
    using TokenSource = std::function<QCoro::Task<QString>(QString email)>;

    // What the client is built on; the defaults are the program's own:
    // MicrosoftAuth's tokens and the configured Graph root.
    struct Setup {
        TokenSource token{};
        // A newly issued token after Graph refused one.
        TokenSource refreshedToken{};
        QUrl root{};
    };

    // The account as the store holds it; not normalised.
    QString email;

    explicit GraphCalendarAPI(QString email);
    GraphCalendarAPI(QString email, Setup setup);

    // Graph has no notice choice on these requests: `notify` is accepted and not used.
    QCoro::Task<> setResponse(QString response, CalendarEvent event) override;
    QCoro::Task<> setOccurrenceResponse(QString response, CalendarEvent event) override;
    QCoro::Task<> updateEvent(CalendarEvent event, std::optional<QString> title, std::optional<QString> location,
                              std::optional<QString> notes, std::optional<QDateTime> start,
                              std::optional<QDateTime> end, GuestNotice notify) override;
    QCoro::Task<> updateEventTime(CalendarEvent event, QDateTime start, QDateTime end, GuestNotice notify) override;
    QCoro::Task<> deleteEvent(CalendarEvent event, GuestNotice notify) override;
    QCoro::Task<CalendarEvent> createEvent(EventDraft draft, GCalendar calendar) override;
    QCoro::Task<QString> createBlock(QString title, QDateTime start, QDateTime end, QString calendarId,
                                     QUuid taskId) override;
    QCoro::Task<> updateBlock(QString eventId, QString calendarId, QString title, QDateTime start, QDateTime end,
                              QUuid taskId) override;
    QCoro::Task<> deleteBlock(QString eventId, QString calendarId) override;
    QCoro::Task<std::optional<QString>> findBlock(QString calendarId, QUuid taskId) override;
    QCoro::Task<calendarwriter::BusyMap> busyIntervals(QStringList emails, QDateTime from, QDateTime to) override;

    // The online-meeting provider to ask for on a calendar: the first of
    // "teamsForBusiness", "teamsForConsumer", "skypeForConsumer",
    // "skypeForBusiness" that the calendar allows; nothing otherwise.
    static std::optional<QString> meetingProvider(const GCalendar& calendar);

    // ---- times and the event record -----------------------------------------------------

    // {"dateTime": "yyyy-MM-ddTHH:mm:ss" in UTC, "timeZone": "UTC"}; all-day:
    // the day in the time zone current at this call, at "T00:00:00".
    static QJsonObject time(const QDateTime& date, bool allDay);
    // The first 19 characters of dateTime read as UTC wall-clock time; nothing
    // without them or when they do not match.
    static std::optional<QDateTime> parse(const std::optional<GraphTime>& time);
    // The event of a create's answer (the user organises it); nothing when its
    // start or end cannot be read.
    static std::optional<CalendarEvent> map(const GraphEventJSON& json, const GCalendar& calendar);

    // An id as one path segment: everything but ASCII letters, digits and
    // "-._~" escaped; "", "." and ".." refused.
    static QByteArray escape(const QString& id);
    // The eight keys of a task block's body.
    static QJsonObject blockBody(const QString& title, const QDateTime& start, const QDateTime& end,
                                 const QUuid& taskId);

private:
    // One request to root + "/me" + `path` (already encoded); one more with a
    // refreshed token after a 401. The answer's body on 2xx, else APIError::http.
    static QCoro::Task<QByteArray> send(GraphCalendarAPI api, QByteArray method, QByteArray path,
                                        std::optional<QJsonObject> body);
    static QCoro::Task<> reply(GraphCalendarAPI api, QString status, QString eventId);
    static QCoro::Task<> patch(GraphCalendarAPI api, QString eventId, QJsonObject body);
    static QCoro::Task<> remove(GraphCalendarAPI api, QString eventId);
    static QCoro::Task<CalendarEvent> createEventImpl(GraphCalendarAPI api, EventDraft draft, GCalendar calendar);
    static QCoro::Task<std::optional<QString>> findBlockImpl(GraphCalendarAPI api, QString calendarId, QUuid taskId);
    static QCoro::Task<QString> createBlockImpl(GraphCalendarAPI api, QString title, QDateTime start, QDateTime end,
                                                QString calendarId, QUuid taskId);
    static QCoro::Task<calendarwriter::BusyMap> busyIntervalsImpl(GraphCalendarAPI api, QStringList emails,
                                                                  QDateTime from, QDateTime to);

    Setup m_setup;
};
