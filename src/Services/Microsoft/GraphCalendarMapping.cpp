// GraphCalendarAPI: Graph's event record, the two time forms and the mapping
// of a create's answer to CalendarEvent.
#include "Services/Microsoft/GraphCalendarAPI.h"

#include "Models/GCalendar.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Support/Calendar.h"

#include <cstdio>

using namespace Qt::StringLiterals;

// ---- records ---------------------------------------------------------------------------------

GraphTime GraphTime::decode(json::ObjectReader& r) {
    return {r.optional<QString>("dateTime"_L1), r.optional<QString>("timeZone"_L1)};
}

GraphEventJSON::Address GraphEventJSON::Address::decode(json::ObjectReader& r) {
    return {r.optional<QString>("name"_L1), r.optional<QString>("address"_L1)};
}

GraphEventJSON::Person GraphEventJSON::Person::decode(json::ObjectReader& r) {
    return {r.optional<Address>("emailAddress"_L1)};
}

GraphEventJSON::Status GraphEventJSON::Status::decode(json::ObjectReader& r) {
    return {r.optional<QString>("response"_L1)};
}

GraphEventJSON::Invitee GraphEventJSON::Invitee::decode(json::ObjectReader& r) {
    return {r.optional<QString>("type"_L1), r.optional<Status>("status"_L1), r.optional<Address>("emailAddress"_L1)};
}

namespace {

struct Place {
    std::optional<QString> displayName;
    static Place decode(json::ObjectReader& r) { return {r.optional<QString>("displayName"_L1)}; }
};
struct Meeting {
    std::optional<QString> joinUrl;
    static Meeting decode(json::ObjectReader& r) { return {r.optional<QString>("joinUrl"_L1)}; }
};
struct Body {
    std::optional<QString> content;
    static Body decode(json::ObjectReader& r) { return {r.optional<QString>("content"_L1)}; }
};

}  // namespace

GraphEventJSON GraphEventJSON::decode(json::ObjectReader& r) {
    GraphEventJSON e;
    e.id = r.required<QString>("id"_L1);
    e.subject = r.optional<QString>("subject"_L1);
    e.start = r.optional<GraphTime>("start"_L1);
    e.end = r.optional<GraphTime>("end"_L1);
    e.isAllDay = r.optional<bool>("isAllDay"_L1);
    if (const std::optional<Place> place = r.optional<Place>("location"_L1)) e.locationName = place->displayName;
    e.webLink = r.optional<QString>("webLink"_L1);
    if (const std::optional<Meeting> meeting = r.optional<Meeting>("onlineMeeting"_L1)) e.joinUrl = meeting->joinUrl;
    if (const std::optional<Body> body = r.optional<Body>("body"_L1)) e.bodyContent = body->content;
    e.organizer = r.optional<Person>("organizer"_L1);
    e.attendees = r.optional<QList<Invitee>>("attendees"_L1);
    e.seriesMasterId = r.optional<QString>("seriesMasterId"_L1);
    return e;
}

// ---- times ------------------------------------------------------------------------------------------

namespace {

// "yyyy-MM-ddTHH:mm:ss" of a UTC instant.
QString wallClock(const QDateTime& t) {
    const QDateTime utc = t.toUTC();
    const QDate d = utc.date();
    const QTime tm = utc.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(), tm.hour(),
                  tm.minute(), tm.second());
    return QString::fromLatin1(buf);
}

// Digits at [from, from + n).
std::optional<int> digits(QStringView s, qsizetype from, qsizetype n) {
    int value = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + int(c - u'0');
    }
    return value;
}

}  // namespace

QJsonObject GraphCalendarAPI::time(const QDateTime& date, bool allDay) {
    // The local day of this moment's time zone, even when the UTC day differs.
    const QString text =
        allDay ? Calendar::current().day(date).toString(u"yyyy-MM-dd"_s) + u"T00:00:00"_s : wallClock(date);
    return {{u"dateTime"_s, text}, {u"timeZone"_s, u"UTC"_s}};
}

std::optional<QDateTime> GraphCalendarAPI::parse(const std::optional<GraphTime>& time) {
    if (!time || !time->dateTime || time->dateTime->size() < 19) return std::nullopt;
    const QStringView s = QStringView(*time->dateTime).left(19);
    if (s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':') return std::nullopt;
    const auto y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    const auto h = digits(s, 11, 2), mi = digits(s, 14, 2), se = digits(s, 17, 2);
    if (!y || !mo || !d || !h || !mi || !se) return std::nullopt;
    const QDate date(*y, *mo, *d);
    const QTime clock(*h, *mi, *se);
    if (!date.isValid() || !clock.isValid()) return std::nullopt;
    return QDateTime(date, clock, Qt::UTC);
}

// ---- mapping ------------------------------------------------------------------------------------------

std::optional<CalendarEvent> GraphCalendarAPI::map(const GraphEventJSON& json, const GCalendar& calendar) {
    const std::optional<QDateTime> start = parse(json.start);
    const std::optional<QDateTime> end = parse(json.end);
    if (!start || !end) return std::nullopt;
    const QString me = calendar.accountEmail.toLower();

    QList<Attendee> guests;
    if (json.attendees) {
        for (const GraphEventJSON::Invitee& invitee : *json.attendees) {
            if (!invitee.emailAddress || !invitee.emailAddress->address || invitee.emailAddress->address->isEmpty())
                continue;
            Attendee a;
            a.email = *invitee.emailAddress->address;
            a.name = invitee.emailAddress->name;
            a.responseStatus = u"needsAction"_s;
            a.isSelf = a.email.toLower() == me;
            a.isOptional = invitee.type == u"optional"_s;
            a.isResource = invitee.type == u"resource"_s;
            guests.append(a);
        }
    }
    std::optional<Attendee> organizer;
    if (json.organizer && json.organizer->emailAddress && json.organizer->emailAddress->address) {
        Attendee o;
        o.email = *json.organizer->emailAddress->address;
        o.name = json.organizer->emailAddress->name;
        o.responseStatus = u"accepted"_s;
        o.isSelf = o.email.toLower() == me;
        o.isOrganizer = true;
        organizer = o;
    }
    QList<Attendee> attendees = guests;
    if (!guests.isEmpty() && organizer) attendees.prepend(*organizer);

    std::optional<QString> notes;
    if (json.bodyContent) notes = json.bodyContent->trimmed();
    std::optional<QUrl> meeting;
    if (json.joinUrl) {
        const QUrl url(*json.joinUrl, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty() && !url.scheme().isEmpty()) meeting = url;
    }
    if (!meeting) meeting = GoogleCalendarAPI::detectMeetingLink({json.locationName, notes});
    std::optional<QUrl> web;
    if (json.webLink) {
        const QUrl url(*json.webLink, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty() && !url.scheme().isEmpty()) web = url;
    }

    CalendarEvent e;
    e.id = calendar.accountEmail + u'|' + calendar.id + u'|' + json.id;
    e.eventId = json.id;
    e.accountEmail = calendar.accountEmail;
    e.calendarId = calendar.id;
    e.title = json.subject && !json.subject->isEmpty() ? *json.subject : u"(No title)"_s;
    e.start = *start;
    e.end = *end;
    e.isAllDay = json.isAllDay.value_or(false);
    e.colorHex = calendar.colorHex;
    e.location = json.locationName;
    e.descriptionText = notes && !notes->isEmpty() ? notes : std::nullopt;
    e.htmlLink = web;
    e.meetingURL = meeting;
    e.status = u"confirmed"_s;
    e.myResponse = attendees.isEmpty() ? std::nullopt : std::optional<QString>(u"accepted"_s);
    e.attendeeCount = attendees.size();
    e.attendees = std::move(attendees);
    e.organizer = organizer;
    e.creatorEmail = organizer ? std::optional<QString>(organizer->email) : std::nullopt;
    e.seriesId = json.seriesMasterId;
    e.calendarProvider = u"microsoft"_s;
    return e;
}
