#pragma once

// The calendar writer of Google Calendar accounts (Google Calendar API v3):
// event writes and replies, task time blocks and free/busy, plus the reading
// of Google's event record and the search for video-meeting links in text.

#include "Models/CalendarEvent.h"
#include "Models/JsonCodec.h"
#include "Services/Providers/CalendarWriter.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

struct EventDraft;
struct GCalendar;

// The JSON record of one Google Calendar event, as far as the program reads it.
// Every field but Item::id is optional; a member of the wrong JSON type fails
// the whole answer.
namespace GoogleEventJSON {

struct EventTime {
    std::optional<QString> dateTime;
    std::optional<QString> date;
    std::optional<QString> timeZone;
    static EventTime decode(json::ObjectReader& r);
};

struct Attendee {
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<bool> isSelf;  // "self"
    std::optional<QString> responseStatus;
    std::optional<bool> organizer;
    std::optional<bool> optional;
    std::optional<bool> resource;
    static Attendee decode(json::ObjectReader& r);
};

struct Person {
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<bool> isSelf;  // "self"
    static Person decode(json::ObjectReader& r);
};

struct EntryPoint {
    std::optional<QString> entryPointType;
    std::optional<QString> uri;
    static EntryPoint decode(json::ObjectReader& r);
};

struct ConferenceData {
    std::optional<QList<EntryPoint>> entryPoints;
    static ConferenceData decode(json::ObjectReader& r);
};

struct Item {
    QString id;
    std::optional<QString> status;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<QString> htmlLink;
    std::optional<QString> hangoutLink;
    std::optional<EventTime> start;
    std::optional<EventTime> end;
    std::optional<QList<Attendee>> attendees;
    std::optional<Person> organizer;
    std::optional<Person> creator;
    std::optional<ConferenceData> conferenceData;
    std::optional<QString> colorId;
    std::optional<QString> eventType;
    static Item decode(json::ObjectReader& r);
};

}  // namespace GoogleEventJSON

class GoogleCalendarAPI final : public CalendarWriter {
public:
    using GuestNotice = calendarwriter::GuestNotice;
    using Availability = calendarwriter::Availability;
    // Yields an access token for the account e-mail.
    using TokenSource = std::function<QCoro::Task<QString>(QString email)>;

    // What the client is built on; the defaults are the program's own:
    // GoogleAuth's tokens and the configured Google Calendar root.
    struct Setup {
        TokenSource token{};
        QUrl root{};
    };

    // The connected Google account; it picks the token and is never sent to Google.
    QString email;

    explicit GoogleCalendarAPI(QString email);
    GoogleCalendarAPI(QString email, Setup setup);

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

    // ---- reading what Google sends ------------------------------------------------------

    // The event a record shows, or nothing: an event without a readable start
    // or end, a working-location entry or a birthday.
    static std::optional<CalendarEvent> map(const GoogleEventJSON::Item& item, const GCalendar& calendar);
    // A start or end: the point in time and whether it is an all-day date (the
    // start of that day in the time zone current at this call).
    struct ParsedTime {
        QDateTime time;
        bool isAllDay = false;
    };
    static std::optional<ParsedTime> parse(const std::optional<GoogleEventJSON::EventTime>& time);

    // The first video-meeting link in the texts, in order: a web link whose host
    // is a meeting service's domain or a subdomain of it and whose path is a
    // meeting's. Only links are looked at, never text elsewhere in the link.
    static std::optional<QUrl> detectMeetingLink(const QList<std::optional<QString>>& texts);
    // Whether a link is a video meeting's: http or https, a meeting service's
    // domain or a subdomain of it, and a meeting's path there.
    static bool isMeetingLink(const QUrl& url);

    // ---- request building ---------------------------------------------------------------

    // The address of a calendar's events, or of one event: the calendar id and
    // the event id each as one escaped path segment, then `query` (encoded).
    static QUrl eventsURL(const QUrl& root, const QString& calendarId, const std::optional<QString>& eventId,
                          const QByteArray& query);
    // The eight keys of a task block's body.
    static QJsonObject blockBody(const QString& title, const QDateTime& start, const QDateTime& end,
                                 const QUuid& taskId);
    // {"dateTime": UTC with Z, "timeZone": the current zone's IANA id}.
    static QJsonObject pointInTime(const QDateTime& t);
    // {"date": "yyyy-MM-dd"}, the day in the time zone current at this call.
    static QJsonObject allDayDate(const QDateTime& t);

private:
    static QCoro::Task<> replyImpl(GoogleCalendarAPI api, QString response, CalendarEvent event, QString target);
    static QCoro::Task<> updateEventImpl(GoogleCalendarAPI api, CalendarEvent event, std::optional<QString> title,
                                         std::optional<QString> location, std::optional<QString> notes,
                                         std::optional<QDateTime> start, std::optional<QDateTime> end,
                                         GuestNotice notify);
    static QCoro::Task<> updateEventTimeImpl(GoogleCalendarAPI api, CalendarEvent event, QDateTime start, QDateTime end,
                                             GuestNotice notify);
    static QCoro::Task<> deleteEventImpl(GoogleCalendarAPI api, CalendarEvent event, GuestNotice notify);
    static QCoro::Task<CalendarEvent> createEventImpl(GoogleCalendarAPI api, EventDraft draft, GCalendar calendar);
    static QCoro::Task<QString> createBlockImpl(GoogleCalendarAPI api, QString title, QDateTime start, QDateTime end,
                                                QString calendarId, QUuid taskId);
    static QCoro::Task<> updateBlockImpl(GoogleCalendarAPI api, QString eventId, QString calendarId, QString title,
                                         QDateTime start, QDateTime end, QUuid taskId);
    static QCoro::Task<> deleteBlockImpl(GoogleCalendarAPI api, QString eventId, QString calendarId);
    static QCoro::Task<std::optional<QString>> findBlockImpl(GoogleCalendarAPI api, QString calendarId, QUuid taskId);
    static QCoro::Task<calendarwriter::BusyMap> busyIntervalsImpl(GoogleCalendarAPI api, QStringList emails,
                                                                  QDateTime from, QDateTime to);

    // One request with the account's token; the answer's body on 2xx (and on
    // the extra statuses that count as success), else APIError::http.
    static QCoro::Task<QByteArray> send(GoogleCalendarAPI api, QByteArray method, QUrl url,
                                        std::optional<QJsonObject> body, QList<int> alsoSuccess = {});

    Setup m_setup;
};
