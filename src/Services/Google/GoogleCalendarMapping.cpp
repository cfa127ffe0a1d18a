// GoogleCalendarAPI: Google's event record, its mapping to CalendarEvent and
// the search for meeting links in free text.
#include "Services/Google/GoogleCalendarAPI.h"

#include "Models/GCalendar.h"
#include "Models/MeetingProvider.h"
#include "Models/Orderings.h"
#include "Support/Calendar.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

// ---- records ------------------------------------------------------------------------------

namespace GoogleEventJSON {

// The braces fill the fields by position, so these reads must follow the struct's order: dateTime,
// date, timeZone. All three have the same type, so a swapped pair would still compile and put
// values in the wrong fields.
EventTime EventTime::decode(json::ObjectReader& r) {
    return {r.optional<QString>("dateTime"_L1), r.optional<QString>("date"_L1), r.optional<QString>("timeZone"_L1)};
}

Attendee Attendee::decode(json::ObjectReader& r) {
    Attendee a;
    a.email = r.optional<QString>("email"_L1);
    a.displayName = r.optional<QString>("displayName"_L1);
    a.isSelf = r.optional<bool>("self"_L1);
    a.responseStatus = r.optional<QString>("responseStatus"_L1);
    a.organizer = r.optional<bool>("organizer"_L1);
    a.optional = r.optional<bool>("optional"_L1);
    a.resource = r.optional<bool>("resource"_L1);
    return a;
}

Person Person::decode(json::ObjectReader& r) {
    return {r.optional<QString>("email"_L1), r.optional<QString>("displayName"_L1), r.optional<bool>("self"_L1)};
}

EntryPoint EntryPoint::decode(json::ObjectReader& r) {
    return {r.optional<QString>("entryPointType"_L1), r.optional<QString>("uri"_L1)};
}

ConferenceData ConferenceData::decode(json::ObjectReader& r) {
    return {r.optional<QList<EntryPoint>>("entryPoints"_L1)};
}

Item Item::decode(json::ObjectReader& r) {
    Item i;
    // A record without an id fails to decode, because map builds both the event's own id and its
    // eventId from this value.
    i.id = r.required<QString>("id"_L1);
    i.status = r.optional<QString>("status"_L1);
    i.summary = r.optional<QString>("summary"_L1);
    i.description = r.optional<QString>("description"_L1);
    i.location = r.optional<QString>("location"_L1);
    i.htmlLink = r.optional<QString>("htmlLink"_L1);
    i.hangoutLink = r.optional<QString>("hangoutLink"_L1);
    i.start = r.optional<EventTime>("start"_L1);
    i.end = r.optional<EventTime>("end"_L1);
    i.attendees = r.optional<QList<Attendee>>("attendees"_L1);
    i.organizer = r.optional<Person>("organizer"_L1);
    i.creator = r.optional<Person>("creator"_L1);
    i.conferenceData = r.optional<ConferenceData>("conferenceData"_L1);
    i.colorId = r.optional<QString>("colorId"_L1);
    i.eventType = r.optional<QString>("eventType"_L1);
    return i;
}

}  // namespace GoogleEventJSON

// ---- meeting links -------------------------------------------------------------------------

namespace {

// One domain with up to two path prefixes. An unused second slot stays empty, and isMeetingLink
// has to skip it, since each path starts with the empty string.
struct MeetingMarker {
    QStringView domain;
    // Prefixes of the path a meeting's link has on that domain.
    std::array<QLatin1StringView, 2> paths;
};

// Tried in this order for each link.
constexpr std::array kMarkers{
    MeetingMarker{u"zoom.us", {"/j/"_L1, "/my/"_L1}},
    MeetingMarker{u"teams.microsoft.com", {"/l/meetup-join"_L1, {}}},
    MeetingMarker{u"teams.live.com", {"/meet"_L1, {}}},
    MeetingMarker{u"webex.com", {"/meet"_L1, "/join"_L1}},
    MeetingMarker{u"meet.google.com", {"/"_L1, {}}},
    MeetingMarker{u"whereby.com", {"/"_L1, {}}},
    MeetingMarker{u"around.co", {"/"_L1, {}}},
};

// A web link: the scheme, then a run of characters other than white space,
// angle brackets and quotes.
const QRegularExpression& linkPattern() {
    static const QRegularExpression pattern(uR"(https?://[^\s<>"']*)"_s, QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

}  // namespace

// Both the domain and the path must fit. A zoom.us link to /j/123 passes through the prefix "/j/",
// while /pricing on the same domain fits neither prefix and fails. The markers with "/" accept
// each non-empty path, but not a bare domain, whose path is empty.
bool GoogleCalendarAPI::isMeetingLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != "https"_L1 && scheme != "http"_L1) return false;
    const QString host = url.host();
    if (host.isEmpty()) return false;
    const QString path = url.path(QUrl::FullyEncoded);
    for (const MeetingMarker& m : kMarkers) {
        if (!hostIsWithin(host, m.domain)) continue;
        for (QLatin1StringView prefix : m.paths)
            if (!prefix.isEmpty() && path.startsWith(prefix, Qt::CaseInsensitive)) return true;
    }
    return false;
}

// Takes the texts in order and the links of each text from left to right. A link that is malformed
// or not a meeting's doesn't end the search; the next candidate is tried.
std::optional<QUrl> GoogleCalendarAPI::detectMeetingLink(const QList<std::optional<QString>>& texts) {
    for (const std::optional<QString>& text : texts) {
        if (!text || text->isEmpty()) continue;
        // Cheap test first: most texts hold no link at all.
        if (!text->contains("http"_L1, Qt::CaseInsensitive)) continue;
        QRegularExpressionMatchIterator it = linkPattern().globalMatch(*text);
        while (it.hasNext()) {
            QStringView candidate = it.next().capturedView();
            while (!candidate.isEmpty() && (candidate.endsWith(u'.') || candidate.endsWith(u',') ||
                                            candidate.endsWith(u';') || candidate.endsWith(u')')))
                candidate.chop(1);
            const QUrl url(candidate.toString(), QUrl::StrictMode);
            if (url.isValid() && isMeetingLink(url)) return url;
        }
    }
    return std::nullopt;
}

// ---- times ------------------------------------------------------------------------------------

std::optional<GoogleCalendarAPI::ParsedTime> GoogleCalendarAPI::parse(
    const std::optional<GoogleEventJSON::EventTime>& time) {
    if (!time) return std::nullopt;
    // dateTime wins when both fields are present. If neither parser setting can read it, control
    // falls through to date, so one unreadable field doesn't lose the event. The record's timeZone
    // plays no part in the result.
    if (time->dateTime) {
        QDateTime t = json::parseIsoDate(QStringView(*time->dateTime), false);
        if (!t.isValid()) t = json::parseIsoDate(QStringView(*time->dateTime), true);
        if (t.isValid()) return ParsedTime{t, false};
    }
    if (time->date) {
        if (const std::optional<QDate> day = Calendar::parseDay(*time->date)) {
            // The zone of this moment: a change of the machine's zone is seen at once.
            const QDateTime start = Calendar::current().startOfDay(*day);
            if (start.isValid()) return ParsedTime{start, true};
        }
    }
    return std::nullopt;
}

// ---- mapping --------------------------------------------------------------------------------------

namespace {

// Missing, empty or malformed text gives nothing instead of an invalid QUrl, which lets map go on
// to its next source for a link.
std::optional<QUrl> link(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) return std::nullopt;
    return url;
}

// One collator per thread and locale: making one costs more than mapping an event.
const Orderings::NameOrder& nameOrder() {
    thread_local QString localeName;
    thread_local std::optional<Orderings::NameOrder> order;
    const QLocale locale;
    // The default locale is compared on each call, so a change rebuilds the order at the next use.
    // The returned reference points into this thread's slot, whose object is replaced by that
    // rebuild; don't keep it across calls.
    if (!order || localeName != locale.name()) {
        order.emplace(locale);
        localeName = locale.name();
    }
    return *order;
}

::Attendee attendeeOf(const GoogleEventJSON::Attendee& a) {
    ::Attendee out;
    // The e-mail must be set here; map checks that before it calls.
    out.email = *a.email;
    out.name = a.displayName;
    out.responseStatus = a.responseStatus.value_or(u"needsAction"_s);
    out.isSelf = a.isSelf.value_or(false);
    out.isOrganizer = a.organizer.value_or(false);
    out.isOptional = a.optional.value_or(false);
    out.isResource = a.resource.value_or(false);
    return out;
}

}  // namespace

std::optional<CalendarEvent> GoogleCalendarAPI::map(const GoogleEventJSON::Item& item, const GCalendar& calendar) {
    const std::optional<ParsedTime> start = parse(item.start);
    const std::optional<ParsedTime> end = parse(item.end);
    if (!start || !end) return std::nullopt;
    // An event without an eventType matches neither text and is kept.
    if (item.eventType == u"workingLocation"_s || item.eventType == u"birthday"_s) return std::nullopt;

    // The meeting link comes from the first source that yields one: hangoutLink, then the
    // conference's video entry, then links in the location and last in the description.
    std::optional<QUrl> meeting = link(item.hangoutLink);
    if (!meeting && item.conferenceData && item.conferenceData->entryPoints) {
        for (const GoogleEventJSON::EntryPoint& e : *item.conferenceData->entryPoints) {
            if (e.entryPointType != u"video"_s) continue;
            meeting = link(e.uri);
            // The first video entry decides, even when its link can't be read; later entries
            // aren't tried, and the text search below takes over.
            break;
        }
    }
    if (!meeting) meeting = detectMeetingLink({item.location, item.description});

    std::optional<QString> myResponse;
    QList<::Attendee> attendees;
    if (item.attendees) {
        bool foundMe = false;
        attendees.reserve(item.attendees->size());
        for (const GoogleEventJSON::Attendee& a : *item.attendees) {
            // The first attendee marked as self gives the reply, even if it has no e-mail and so
            // stays out of the list below. A missing responseStatus leaves myResponse unset,
            // whereas attendeeOf fills in "needsAction".
            if (!foundMe && a.isSelf.value_or(false)) {
                foundMe = true;
                myResponse = a.responseStatus;
            }
            if (a.email && !a.email->isEmpty()) attendees.append(attendeeOf(a));
        }
    }
    if (attendees.size() > 1) {
        const Orderings::NameOrder& names = nameOrder();
        // Organizers come first, then people, then resources, each group by name: a room "Atlas"
        // stands after a guest "Zoe". The stable sort keeps Google's order for equal names.
        std::stable_sort(attendees.begin(), attendees.end(), [&](const ::Attendee& a, const ::Attendee& b) {
            if (a.isOrganizer != b.isOrganizer) return a.isOrganizer;
            if (a.isResource != b.isResource) return !a.isResource;
            return names.less(a.displayName(), b.displayName());
        });
    }

    std::optional<::Attendee> organizer;
    for (const ::Attendee& a : attendees)
        if (a.isOrganizer) {
            organizer = a;
            break;
        }
    // With no organizer among the listed attendees, one is built from the record's organizer
    // field. That field holds no reply, so "accepted" is set. This organizer isn't added to the
    // attendee list.
    if (!organizer && item.organizer && item.organizer->email) {
        ::Attendee o;
        o.email = *item.organizer->email;
        o.name = item.organizer->displayName;
        o.responseStatus = u"accepted"_s;
        o.isSelf = item.organizer->isSelf.value_or(false);
        o.isOrganizer = true;
        organizer = o;
    }

    CalendarEvent e;
    // The account and calendar are part of the id, so the same Google event seen through two
    // calendars gives two distinct ids. eventId keeps Google's bare id.
    e.id = calendar.accountEmail + u'|' + calendar.id + u'|' + item.id;
    e.eventId = item.id;
    e.accountEmail = calendar.accountEmail;
    e.calendarId = calendar.id;
    e.title = item.summary && !item.summary->isEmpty() ? *item.summary : u"(No title)"_s;
    e.start = start->time;
    // For an all-day event this is the start of the end date. Google sends the day after the last
    // one, so a one-day event ends at the start of the next day.
    e.end = end->time;
    // Only the start decides this; the end's own flag isn't looked at.
    e.isAllDay = start->isAllDay;
    e.colorHex = calendar.colorHex;
    e.location = item.location;
    e.descriptionText = item.description;
    e.htmlLink = link(item.htmlLink);
    e.meetingURL = meeting;
    e.status = item.status.value_or(u"confirmed"_s);
    e.myResponse = myResponse;
    // Counts the attendees as Google sent them, including those without an e-mail. Three entries,
    // one of them without an address, give a count of 3 and a list of 2.
    e.attendeeCount = item.attendees ? item.attendees->size() : 0;
    e.attendees = std::move(attendees);
    e.organizer = organizer;
    e.creatorEmail = item.creator ? item.creator->email : std::nullopt;
    return e;
}
