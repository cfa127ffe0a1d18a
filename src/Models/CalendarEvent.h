#pragma once

// One event occurrence as the feed delivers it.

#include "Models/Attendee.h"
#include "Models/JsonCodec.h"
#include "Models/LinkText.h"
#include "Models/QmlValue.h"
#include "Models/SharedOptional.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <cstddef>
#include <optional>

class QMimeData;

struct CalendarEvent {
    Q_GADGET
    QML_VALUE_TYPE(calendarEvent)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString eventId MEMBER eventId CONSTANT)
    Q_PROPERTY(QString accountEmail MEMBER accountEmail CONSTANT)
    Q_PROPERTY(QString calendarId MEMBER calendarId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QDateTime start MEMBER start CONSTANT)
    Q_PROPERTY(QDateTime end MEMBER end CONSTANT)
    Q_PROPERTY(bool isAllDay MEMBER isAllDay CONSTANT)
    Q_PROPERTY(QString colorHex MEMBER colorHex CONSTANT)
    Q_PROPERTY(QVariant location READ qmlLocation CONSTANT)
    Q_PROPERTY(QVariant descriptionText READ qmlDescriptionText CONSTANT)
    Q_PROPERTY(QVariant htmlLink READ qmlHtmlLink CONSTANT)
    Q_PROPERTY(QVariant meetingURL READ qmlMeetingURL CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QVariant myResponse READ qmlMyResponse CONSTANT)
    Q_PROPERTY(qint64 attendeeCount MEMBER attendeeCount CONSTANT)
    Q_PROPERTY(QVariantList attendees READ qmlAttendees CONSTANT)
    Q_PROPERTY(QVariant organizer READ qmlOrganizer CONSTANT)
    Q_PROPERTY(QVariant creatorEmail READ qmlCreatorEmail CONSTANT)
    Q_PROPERTY(QVariant seriesId READ qmlSeriesId CONSTANT)
    Q_PROPERTY(QVariant calendarProvider READ qmlCalendarProvider CONSTANT)
    Q_PROPERTY(QVariant eventColorHex READ qmlEventColorHex CONSTANT)

public:
    // Ten thousand of these are held at once: the fields seldom set, or set
    // alike across many events, are kept out of line (SharedOptional).

    // The event's key and the record's identity.
    QString id;
    // The provider's id of this occurrence; a Google recurring instance's is
    // "<series id>_<yyyyMMdd[Thhmmss]Z>".
    QString eventId;
    QString accountEmail;
    QString calendarId;
    QString title;
    QDateTime start;
    // Exclusive.
    QDateTime end;
    bool isAllDay = false;
    // The calendar's colour (read with Color::fromHex).
    QString colorHex;
    SharedOptional<QString> location;
    SharedOptional<QString> descriptionText;
    std::optional<LinkText> htmlLink;
    SharedOptional<LinkText> meetingURL;
    // "cancelled" marks a cancelled event.
    QString status;
    // "needsAction" while unanswered.
    SharedOptional<QString> myResponse;
    qint64 attendeeCount = 0;
    QList<Attendee> attendees;
    SharedOptional<Attendee> organizer;
    SharedOptional<QString> creatorEmail;
    SharedOptional<QString> seriesId;
    // "google" or "microsoft".
    SharedOptional<QString> calendarProvider;
    // The event's own colour, overriding the calendar's.
    SharedOptional<QString> eventColorHex;

    bool isOrganizedByMe() const;
    // The guests other than the user and resources, in order.
    QList<Attendee> otherGuests() const;
    bool needsMyReply() const;
    // The key of the calendar it is on, as GCalendar::key() gives it.
    QString calendarKey() const { return accountEmail + u'|' + calendarId; }
    // The recurring series this occurrence belongs to, when known.
    std::optional<QString> recurringSeriesId() const;
    // The person's name of an out-of-office title ("Ana – out sick" → "Ana").
    QString outOfOfficeName() const;
    // The upper-cased first letter of outOfOfficeName(), or "".
    QString outOfOfficePerson() const;

    bool operator==(const CalendarEvent&) const = default;

    static CalendarEvent decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;

    // Drag and drop inside the calendar views: the event's JSON with dates as
    // seconds since 2001-01-01 under the content type below.
    static constexpr const char* dragMimeType = "app.plenwick.mac.event";
    QByteArray dragPayload() const;
    // Throws json::DecodeError when the payload is not an event.
    static CalendarEvent fromDragPayload(const QByteArray& payload);
    void writeDragData(QMimeData& mime) const;
    // Absent when the data holds no readable event.
    static std::optional<CalendarEvent> fromDragData(const QMimeData& mime);

private:
    QVariant qmlLocation() const { return qmlvalue::optional(location); }
    QVariant qmlDescriptionText() const { return qmlvalue::optional(descriptionText); }
    QVariant qmlHtmlLink() const { return htmlLink ? QVariant(htmlLink->url()) : QVariant(); }
    QVariant qmlMeetingURL() const { return meetingURL ? QVariant(meetingURL->url()) : QVariant(); }
    QVariant qmlMyResponse() const { return qmlvalue::optional(myResponse); }
    QVariantList qmlAttendees() const { return qmlvalue::list(attendees); }
    QVariant qmlOrganizer() const { return qmlvalue::optional(organizer); }
    QVariant qmlCreatorEmail() const { return qmlvalue::optional(creatorEmail); }
    QVariant qmlSeriesId() const { return qmlvalue::optional(seriesId); }
    QVariant qmlCalendarProvider() const { return qmlvalue::optional(calendarProvider); }
    QVariant qmlEventColorHex() const { return qmlvalue::optional(eventColorHex); }
};

// Every member moves as its bytes: a list shifts its records with one memmove
// instead of moving them one by one.
Q_DECLARE_TYPEINFO(CalendarEvent, Q_RELOCATABLE_TYPE);

size_t qHash(const CalendarEvent& event, size_t seed = 0);
