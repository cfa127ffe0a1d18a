/*
 * Reads and changes a user's Google calendars over the REST API: guest replies, event edits, new
 * events, time blocks for tasks and free/busy lookups. Each operation hands a copy of the object
 * to a coroutine, which therefore does not depend on the caller's object staying alive. The
 * coroutine builds the address and the JSON body and passes them to send(), which gets the token,
 * makes the request and turns an unwanted status into an APIError. Blocks carry their task's id in
 * a private property, and findBlock() searches by it.
 */
#include "Services/Google/GoogleCalendarAPI.h"

#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Providers/ProviderHttp.h"
#include "Support/Calendar.h"
#include "Support/ProviderRoots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QByteArray sendUpdates(calendarwriter::GuestNotice notice) {
    return "sendUpdates=" + calendarwriter::sendUpdatesValue(notice).toLatin1();
}

// The free/busy answer.
struct FreeBusyCalendar {
    // Google reports a calendar it cannot read through errors, per calendar and not for the whole
    // request. Both fields are optional, so one such entry does not make the entire answer
    // undecodable.
    std::optional<QList<QHash<QString, QString>>> busy;
    std::optional<QList<QJsonObject>> errors;
    static FreeBusyCalendar decode(json::ObjectReader& r) {
        return {r.optional<QList<QHash<QString, QString>>>("busy"_L1), r.optional<QList<QJsonObject>>("errors"_L1)};
    }
};

struct FreeBusyAnswer {
    // In the answer's own order.
    QList<QPair<QString, FreeBusyCalendar>> calendars;
    static FreeBusyAnswer decode(json::ObjectReader& r) {
        FreeBusyAnswer a;
        const json::Value v = r.find("calendars"_L1);
        // A missing or null object gives an empty list, which busyIntervals() turns into "unknown"
        // for each address asked for. A value of another type is a decoding error.
        if (v.isUndefined() || v.isNull()) return a;
        json::requireObject(v, r.decoder());
        for (const json::Value::Member m : v.members()) {
            const QString key = m.key.toString();
            json::Decoder::Scope scope(r.decoder(), key);
            a.calendars.append({key, json::Codec<FreeBusyCalendar>::decode(m.value, r.decoder())});
        }
        return a;
    }
};

struct CreatedBlock {
    QString id;
    static CreatedBlock decode(json::ObjectReader& r) { return {r.required<QString>("id"_L1)}; }
};

struct FoundBlocks {
    QList<CreatedBlock> items;
    // An answer without items counts as no block found.
    static FoundBlocks decode(json::ObjectReader& r) { return {r.value("items"_L1, QList<CreatedBlock>())}; }
};

}  // namespace

GoogleCalendarAPI::GoogleCalendarAPI(QString email) : GoogleCalendarAPI(std::move(email), Setup{}) {}

// Fills in only what the setup leaves out, so a setup with its own token function does not touch
// the shared GoogleAuth. In this body the name email means the parameter, which has already been
// moved from; the member holds the value.
GoogleCalendarAPI::GoogleCalendarAPI(QString email, Setup setup) : email(std::move(email)), m_setup(std::move(setup)) {
    if (!m_setup.token) m_setup.token = [](QString account) { return GoogleAuth::shared().accessToken(account); };
    if (m_setup.root.isEmpty()) m_setup.root = ProviderRoots::root(ProviderRoots::Service::googleCalendar);
}

// ---- request building --------------------------------------------------------------------

QUrl GoogleCalendarAPI::eventsURL(const QUrl& root, const QString& calendarId, const std::optional<QString>& eventId,
                                  const QByteArray& query) {
    // Both ids stay one segment each ("/" escaped too), so an id written by
    // someone else can never point a write at another resource.
    QByteArray path = "calendars/" + providerhttp::segment(calendarId, "The calendar id", "!$&'()*+,;=:@") + "/events";
    // Without an event id the address names the calendar's event collection, used for creating and
    // searching. With id abc and query sendUpdates=none, the path ends in
    // /events/abc?sendUpdates=none.
    if (eventId) path += '/' + providerhttp::segment(*eventId, "The event id");
    if (!query.isEmpty()) path += '?' + query;
    return ProviderRoots::join(root, path);
}

QJsonObject GoogleCalendarAPI::pointInTime(const QDateTime& t) {
    QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // The zone id is empty when the system cannot name its zone; UTC keeps the field filled.
    if (zone.isEmpty()) zone = u"UTC"_s;
    return {{u"dateTime"_s, json::formatIsoDate(t)}, {u"timeZone"_s, zone}};
}

QJsonObject GoogleCalendarAPI::allDayDate(const QDateTime& t) {
    // All-day events carry a bare date, so the time of day is dropped. Google treats an end date
    // as exclusive: an event on the 4th alone ends on the 5th. Nothing is added here, so the
    // caller's end must already follow that rule.
    return {{u"date"_s, Calendar::current().day(t).toString(u"yyyy-MM-dd"_s)}};
}

QJsonObject GoogleCalendarAPI::blockBody(const QString& title, const QDateTime& start, const QDateTime& end,
                                         const QUuid& taskId) {
    // Used for creating and updating alike, so an update also sets description, visibility and
    // reminders back to these values. Switching the default reminders off with an empty override
    // list means no reminder at all. The task id is written in upper case without braces;
    // findBlock() searches for exactly that spelling, so the two must change together.
    return {{u"summary"_s, title.isEmpty() ? u"Task"_s : title},
            {u"description"_s, u"Time blocked for a task in Plenwick."_s},
            {u"start"_s, pointInTime(start)},
            {u"end"_s, pointInTime(end)},
            {u"transparency"_s, u"opaque"_s},
            {u"visibility"_s, u"private"_s},
            {u"reminders"_s, QJsonObject{{u"useDefault"_s, false}, {u"overrides"_s, QJsonArray()}}},
            {u"extendedProperties"_s,
             QJsonObject{
                 {u"private"_s, QJsonObject{{u"plenwickTaskId"_s, taskId.toString(QUuid::WithoutBraces).toUpper()}}}}}};
}

// The object is taken by value, so the coroutine's frame owns it across both waits. Statuses in
// alsoSuccess return normally: with {410}, a 410 gives back the body while a 404 throws with the
// status and the reply's text.
QCoro::Task<QByteArray> GoogleCalendarAPI::send(GoogleCalendarAPI api, QByteArray method, QUrl url,
                                                std::optional<QJsonObject> body, QList<int> alsoSuccess) {
    // The token is asked for anew with each request, which leaves reuse and renewal to the token
    // source.
    auto fetch = api.m_setup.token(api.email);
    const QString token = co_await std::move(fetch);
    providerhttp::Request request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.bearer = token;
    // GET and DELETE pass no body, and the request's JSON then stays unset.
    if (body) request.json = compact(*body);
    auto exchange = providerhttp::send(std::move(request));
    const providerhttp::Answer answer = co_await std::move(exchange);
    if (answer.succeeded() || alsoSuccess.contains(answer.status)) co_return answer.body;
    throw APIError::http(answer.status, providerhttp::utf8OrEmpty(answer.body));
}

// ---- replies --------------------------------------------------------------------------------

QCoro::Task<> GoogleCalendarAPI::setResponse(QString response, CalendarEvent event) {
    // Replies for the whole series when the event is one occurrence of it, and for the event
    // itself otherwise. The id is copied out first, because the next line moves the event away and
    // the order in which arguments are evaluated is not fixed.
    const QString target = event.recurringSeriesId().value_or(event.eventId);
    return replyImpl(*this, std::move(response), std::move(event), target);
}

QCoro::Task<> GoogleCalendarAPI::setOccurrenceResponse(QString response, CalendarEvent event) {
    // Uses the occurrence's own id, so the rest of the series keeps its answer.
    const QString target = event.eventId;
    return replyImpl(*this, std::move(response), std::move(event), target);
}

QCoro::Task<> GoogleCalendarAPI::replyImpl(GoogleCalendarAPI api, QString response, CalendarEvent event,
                                           QString target) {
    // The guest list is read fresh and written back with only the user's own
    // answer changed: a copy held here may be stale and lacks what Google keeps
    // of the others (their names, comments, extra guests).
    const QUrl url = eventsURL(api.m_setup.root, event.calendarId, target, {});
    auto read = send(api, "GET", url, std::nullopt);
    const QByteArray bytes = co_await std::move(read);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // False for text that does not parse and also for valid JSON of another shape, such as a list.
    if (!doc.isObject()) throw APIError::decoding(u"the event could not be read: "_s + error.errorString());
    const QJsonValue list = doc.object().value(u"attendees"_s);
    // Checked because toArray() would silently turn a wrong type into an empty list. A missing
    // list is let through, and ends in notInvited below.
    if (!list.isUndefined() && !list.isArray()) throw APIError::decoding(u"the event's guest list is not a list"_s);
    QJsonArray attendees = list.toArray();

    // Google's own "self" marker wins, since the user may be invited under another address than
    // the account's. The address is compared only when no entry carries the marker. For three
    // guests with the second marked, mine becomes 1 and the second loop does not run.
    qsizetype mine = -1;
    for (qsizetype i = 0; i < attendees.size() && mine < 0; ++i)
        if (attendees.at(i).toObject().value(u"self"_s).toBool()) mine = i;
    for (qsizetype i = 0; i < attendees.size() && mine < 0; ++i)
        if (attendees.at(i).toObject().value(u"email"_s).toString().compare(api.email, Qt::CaseInsensitive) == 0)
            mine = i;
    // Stops before anything is written, as there is no answer of the user's to change.
    if (mine < 0) throw APIError::notInvited(api.email);
    // at() gives a copy, so the changed entry has to be put back with replace().
    QJsonObject me = attendees.at(mine).toObject();
    me.insert(u"responseStatus"_s, response);
    attendees.replace(mine, me);

    // A patch replaces an array as a whole, which is why the full guest list is sent and not just
    // the user's entry. No mail goes out to the guests for a reply.
    const QUrl patchURL = eventsURL(api.m_setup.root, event.calendarId, target, "sendUpdates=none");
    auto write = send(api, "PATCH", patchURL, QJsonObject{{u"attendees"_s, attendees}});
    co_await std::move(write);
}

// ---- edits ------------------------------------------------------------------------------------

QCoro::Task<> GoogleCalendarAPI::updateEvent(CalendarEvent event, std::optional<QString> title,
                                             std::optional<QString> location, std::optional<QString> notes,
                                             std::optional<QDateTime> start, std::optional<QDateTime> end,
                                             GuestNotice notify) {
    return updateEventImpl(*this, std::move(event), std::move(title), std::move(location), std::move(notes),
                           std::move(start), std::move(end), notify);
}

QCoro::Task<> GoogleCalendarAPI::updateEventImpl(GoogleCalendarAPI api, CalendarEvent event,
                                                 std::optional<QString> title, std::optional<QString> location,
                                                 std::optional<QString> notes, std::optional<QDateTime> start,
                                                 std::optional<QDateTime> end, GuestNotice notify) {
    // The address is checked before anything else, so a bad id never costs a token.
    const QUrl url = eventsURL(api.m_setup.root, event.calendarId, event.eventId, sendUpdates(notify));
    // The token is thrown away here, since send() asks for its own. Waiting for it makes a sign-in
    // failure show up even when there turns out to be nothing to change.
    auto fetch = api.m_setup.token(api.email);
    co_await std::move(fetch);
    QJsonObject body;
    // Only values that were passed enter the body, and the patch leaves the other fields as they
    // are. A passed empty string is still sent, and so empties the field.
    if (title) body.insert(u"summary"_s, *title);
    if (location) body.insert(u"location"_s, *location);
    if (notes) body.insert(u"description"_s, *notes);
    // The form has to match the event's kind: a bare date for an all-day event, a time with its
    // zone otherwise.
    if (start) body.insert(u"start"_s, event.isAllDay ? allDayDate(*start) : pointInTime(*start));
    if (end) body.insert(u"end"_s, event.isAllDay ? allDayDate(*end) : pointInTime(*end));
    // With nothing to change, no request is made and so no guest is notified.
    if (body.isEmpty()) co_return;
    auto task = send(api, "PATCH", url, body);
    co_await std::move(task);
}

QCoro::Task<> GoogleCalendarAPI::updateEventTime(CalendarEvent event, QDateTime start, QDateTime end,
                                                 GuestNotice notify) {
    return updateEventTimeImpl(*this, std::move(event), std::move(start), std::move(end), notify);
}

QCoro::Task<> GoogleCalendarAPI::updateEventTimeImpl(GoogleCalendarAPI api, CalendarEvent event, QDateTime start,
                                                     QDateTime end, GuestNotice notify) {
    const QUrl url = eventsURL(api.m_setup.root, event.calendarId, event.eventId, sendUpdates(notify));
    // Both ends travel in one request, so the event is never left with its new start and old end.
    const QJsonObject body{{u"start"_s, event.isAllDay ? allDayDate(start) : pointInTime(start)},
                           {u"end"_s, event.isAllDay ? allDayDate(end) : pointInTime(end)}};
    auto task = send(api, "PATCH", url, body);
    co_await std::move(task);
}

QCoro::Task<> GoogleCalendarAPI::deleteEvent(CalendarEvent event, GuestNotice notify) {
    return deleteEventImpl(*this, std::move(event), notify);
}

QCoro::Task<> GoogleCalendarAPI::deleteEventImpl(GoogleCalendarAPI api, CalendarEvent event, GuestNotice notify) {
    // The guests are told of the deletion according to the caller's choice, which travels in the
    // query because a DELETE has no body here.
    const QUrl url = eventsURL(api.m_setup.root, event.calendarId, event.eventId, sendUpdates(notify));
    // 410: cancelled already. A 404 stays a failure: the event may never have been there.
    auto task = send(api, "DELETE", url, std::nullopt, {410});
    co_await std::move(task);
}

// ---- creation ------------------------------------------------------------------------------------

QCoro::Task<CalendarEvent> GoogleCalendarAPI::createEvent(EventDraft draft, GCalendar calendar) {
    return createEventImpl(*this, std::move(draft), std::move(calendar));
}

QCoro::Task<CalendarEvent> GoogleCalendarAPI::createEventImpl(GoogleCalendarAPI api, EventDraft draft,
                                                              GCalendar calendar) {
    // Google ignores conferenceData unless conferenceDataVersion=1 is given, and a requested Meet
    // link would then not be made. Invitations are mailed only if there are guests.
    const QByteArray query =
        QByteArray("conferenceDataVersion=1&") + (draft.guests.isEmpty() ? "sendUpdates=none" : "sendUpdates=all");
    const QUrl url = eventsURL(api.m_setup.root, calendar.id, std::nullopt, query);
    // The draft holds a length and not an end: 45 minutes adds 45 * 60 = 2700 seconds to the
    // start.
    QJsonObject body{{u"summary"_s, draft.title.isEmpty() ? u"(No title)"_s : draft.title},
                     {u"start"_s, pointInTime(draft.start)},
                     {u"end"_s, pointInTime(draft.start.addSecs(draft.durationMinutes * 60))}};
    if (!draft.location.isEmpty()) body.insert(u"location"_s, draft.location);
    if (!draft.notes.isEmpty()) body.insert(u"description"_s, draft.notes);
    if (!draft.guests.isEmpty()) {
        QJsonArray guests;
        for (const GuestPick& g : draft.guests) guests.append(QJsonObject{{u"email"_s, g.email}});
        body.insert(u"attendees"_s, guests);
    }
    // Google makes the link itself. The request id has to be new each time, because a repeated one
    // is taken for the earlier request and ignored.
    if (draft.addMeet)
        body.insert(
            u"conferenceData"_s,
            QJsonObject{{u"createRequest"_s,
                         QJsonObject{{u"requestId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                     {u"conferenceSolutionKey"_s, QJsonObject{{u"type"_s, u"hangoutsMeet"_s}}}}}});
    auto task = send(api, "POST", url, body);
    const QByteArray bytes = co_await std::move(task);
    const GoogleEventJSON::Item item = json::fromBytes<GoogleEventJSON::Item>(bytes);
    // The result is built from Google's reply and not from the draft, so it carries the id Google
    // assigned. The event already exists when the check below throws, so repeating the call would
    // create a second one.
    std::optional<CalendarEvent> event = map(item, calendar);
    if (!event) throw APIError::decoding(u"created event missing times"_s);
    co_return *event;
}

// ---- task blocks -----------------------------------------------------------------------------------

QCoro::Task<QString> GoogleCalendarAPI::createBlock(QString title, QDateTime start, QDateTime end, QString calendarId,
                                                    QUuid taskId) {
    return createBlockImpl(*this, std::move(title), std::move(start), std::move(end), std::move(calendarId), taskId);
}

QCoro::Task<QString> GoogleCalendarAPI::createBlockImpl(GoogleCalendarAPI api, QString title, QDateTime start,
                                                        QDateTime end, QString calendarId, QUuid taskId) {
    const QUrl url = eventsURL(api.m_setup.root, calendarId, std::nullopt, "sendUpdates=none");
    auto task = send(api, "POST", url, blockBody(title, start, end, taskId));
    const QByteArray bytes = co_await std::move(task);
    const CreatedBlock created = json::fromBytes<CreatedBlock>(bytes);
    // Later updates and deletions need this id together with the calendar's id.
    co_return created.id;
}

QCoro::Task<> GoogleCalendarAPI::updateBlock(QString eventId, QString calendarId, QString title, QDateTime start,
                                             QDateTime end, QUuid taskId) {
    return updateBlockImpl(*this, std::move(eventId), std::move(calendarId), std::move(title), std::move(start),
                           std::move(end), taskId);
}

QCoro::Task<> GoogleCalendarAPI::updateBlockImpl(GoogleCalendarAPI api, QString eventId, QString calendarId,
                                                 QString title, QDateTime start, QDateTime end, QUuid taskId) {
    const QUrl url = eventsURL(api.m_setup.root, calendarId, eventId, "sendUpdates=none");
    // Sends the complete block, so even a mere change of time writes the title and the task id
    // again.
    auto task = send(api, "PATCH", url, blockBody(title, start, end, taskId));
    co_await std::move(task);
}

QCoro::Task<> GoogleCalendarAPI::deleteBlock(QString eventId, QString calendarId) {
    return deleteBlockImpl(*this, std::move(eventId), std::move(calendarId));
}

QCoro::Task<> GoogleCalendarAPI::deleteBlockImpl(GoogleCalendarAPI api, QString eventId, QString calendarId) {
    const QUrl url = eventsURL(api.m_setup.root, calendarId, eventId, "sendUpdates=none");
    // A block that is already gone is the wanted result, so 404 counts as success here, unlike in
    // deleteEvent().
    auto task = send(api, "DELETE", url, std::nullopt, {404, 410});
    co_await std::move(task);
}

QCoro::Task<std::optional<QString>> GoogleCalendarAPI::findBlock(QString calendarId, QUuid taskId) {
    return findBlockImpl(*this, std::move(calendarId), taskId);
}

QCoro::Task<std::optional<QString>> GoogleCalendarAPI::findBlockImpl(GoogleCalendarAPI api, QString calendarId,
                                                                     QUuid taskId) {
    // Must spell the id as blockBody() does. The whole tag is percent-encoded, turning its "="
    // into %3D, so that it stays a single query value.
    const QByteArray tag = "plenwickTaskId=" + taskId.toString(QUuid::WithoutBraces).toUpper().toLatin1();
    const QUrl url =
        eventsURL(api.m_setup.root, calendarId, std::nullopt,
                  "privateExtendedProperty=" + tag.toPercentEncoding() + "&showDeleted=false&maxResults=1");
    auto task = send(api, "GET", url, std::nullopt);
    const QByteArray bytes = co_await std::move(task);
    const FoundBlocks found = json::fromBytes<FoundBlocks>(bytes);
    // Finding none is an ordinary result and not an error. At most one item is asked for, so if
    // several blocks carry the same task id, only one of them is returned.
    if (found.items.isEmpty()) co_return std::nullopt;
    co_return found.items.first().id;
}

// ---- free/busy --------------------------------------------------------------------------------------

QCoro::Task<calendarwriter::BusyMap> GoogleCalendarAPI::busyIntervals(QStringList emails, QDateTime from,
                                                                      QDateTime to) {
    return busyIntervalsImpl(*this, std::move(emails), std::move(from), std::move(to));
}

QCoro::Task<calendarwriter::BusyMap> GoogleCalendarAPI::busyIntervalsImpl(GoogleCalendarAPI api, QStringList emails,
                                                                          QDateTime from, QDateTime to) {
    calendarwriter::BusyMap result;
    // Nobody to ask about: an empty map is returned without a token or a request.
    if (emails.isEmpty()) co_return result;
    QJsonArray items;
    for (const QString& e : emails) items.append(QJsonObject{{u"id"_s, e}});
    const QJsonObject body{{u"timeMin"_s, json::formatIsoDate(from)},
                           {u"timeMax"_s, json::formatIsoDate(to)},
                           {u"items"_s, items}};
    // The free/busy address lies directly under the root and names no calendar, so eventsURL()
    // does not apply.
    auto task = send(api, "POST", ProviderRoots::join(api.m_setup.root, "freeBusy"), body);
    const QByteArray bytes = co_await std::move(task);
    const FreeBusyAnswer answer = json::fromBytes<FreeBusyAnswer>(bytes);

    // Goes through the addresses asked for and not through the answer, so one that Google left out
    // still gets an entry.
    for (const QString& email : emails) {
        const FreeBusyCalendar* entry = nullptr;
        // Matched without regard to case, since the answer may spell an address differently. The
        // pointer stays valid because the answer lives unchanged to the end of the function.
        for (const auto& [key, cal] : answer.calendars)
            if (key.compare(email, Qt::CaseInsensitive) == 0) {
                entry = &cal;
                break;
            }
        // Callers have to look results up by the lower-cased address.
        const QString key = email.toLower();
        if (!entry || (entry->errors && !entry->errors->isEmpty())) {
            // No value means "unknown", while an empty list means free for the whole range.
            // Keeping them apart prevents an unreadable calendar from looking free.
            result.insert(key, std::nullopt);
            continue;
        }
        QList<calendarwriter::BusyInterval> intervals;
        for (const QHash<QString, QString>& b : entry->busy.value_or(QList<QHash<QString, QString>>{})) {
            const QDateTime start = json::parseIsoDate(QStringView(b.value(u"start"_s)), false);
            const QDateTime end = json::parseIsoDate(QStringView(b.value(u"end"_s)), false);
            // An interval with an unreadable end or without a positive length is left out: 10:00
            // to 10:30 is kept, 10:00 to 10:00 is not.
            if (start.isValid() && end.isValid() && end > start) intervals.append({start, end});
        }
        result.insert(key, intervals);
    }
    co_return result;
}
