#include "Services/Microsoft/GraphCalendarAPI.h"

#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Providers/ProviderHttp.h"
#include "Support/ProviderRoots.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView kPrefer = R"(IdType="ImmutableId", outlook.timezone="UTC")";

QByteArray compactBody(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

struct Created {
    QString id;
    static Created decode(json::ObjectReader& r) { return {r.required<QString>("id"_L1)}; }
};

struct FoundGraphBlocks {
    QList<Created> value;
    static FoundGraphBlocks decode(json::ObjectReader& r) { return {r.value("value"_L1, QList<Created>())}; }
};

// The named property that tags a block with its task.
const QString kTaskProperty = u"String {5C3E8A21-7F4B-4D2A-9E6C-0B7D1F3A8C54} Name plenwickTaskId"_s;

struct ScheduleItem {
    std::optional<QString> status;
    std::optional<GraphTime> start;
    std::optional<GraphTime> end;
    static ScheduleItem decode(json::ObjectReader& r) {
        return {r.optional<QString>("status"_L1), r.optional<GraphTime>("start"_L1), r.optional<GraphTime>("end"_L1)};
    }
};

struct ScheduleFailure {
    std::optional<QString> message;
    static ScheduleFailure decode(json::ObjectReader& r) { return {r.optional<QString>("message"_L1)}; }
};

struct Schedule {
    std::optional<QString> scheduleId;
    std::optional<QList<ScheduleItem>> scheduleItems;
    std::optional<ScheduleFailure> error;
    static Schedule decode(json::ObjectReader& r) {
        return {r.optional<QString>("scheduleId"_L1), r.optional<QList<ScheduleItem>>("scheduleItems"_L1),
                r.optional<ScheduleFailure>("error"_L1)};
    }
};

struct ScheduleAnswer {
    std::optional<QList<Schedule>> value;
    static ScheduleAnswer decode(json::ObjectReader& r) { return {r.optional<QList<Schedule>>("value"_L1)}; }
};

QJsonObject timed(const QDateTime& t) { return GraphCalendarAPI::time(t, false); }

}  // namespace

GraphCalendarAPI::GraphCalendarAPI(QString email) : GraphCalendarAPI(std::move(email), Setup{}) {}

GraphCalendarAPI::GraphCalendarAPI(QString email, Setup setup) : email(std::move(email)), m_setup(std::move(setup)) {
    if (!m_setup.token) m_setup.token = [](QString account) { return MicrosoftAuth::shared().accessToken(account); };
    if (!m_setup.refreshedToken)
        m_setup.refreshedToken = [](QString account) { return MicrosoftAuth::shared().refreshedAccessToken(account); };
    if (m_setup.root.isEmpty()) m_setup.root = ProviderRoots::root(ProviderRoots::Service::graph);
}

QByteArray GraphCalendarAPI::escape(const QString& id) { return providerhttp::segment(id, "The event or calendar id"); }

std::optional<QString> GraphCalendarAPI::meetingProvider(const GCalendar& calendar) {
    static const std::array<QString, 4> order{u"teamsForBusiness"_s, u"teamsForConsumer"_s, u"skypeForConsumer"_s,
                                              u"skypeForBusiness"_s};
    if (!calendar.onlineMeetingProviders) return std::nullopt;
    for (const QString& provider : order)
        if (calendar.onlineMeetingProviders->contains(provider)) return provider;
    return std::nullopt;
}

QJsonObject GraphCalendarAPI::blockBody(const QString& title, const QDateTime& start, const QDateTime& end,
                                        const QUuid& taskId) {
    return {{u"subject"_s, title.isEmpty() ? u"Task"_s : title},
            {u"body"_s,
             QJsonObject{{u"contentType"_s, u"text"_s}, {u"content"_s, u"Time blocked for a task in Plenwick."_s}}},
            {u"start"_s, timed(start)},
            {u"end"_s, timed(end)},
            {u"showAs"_s, u"busy"_s},
            {u"sensitivity"_s, u"private"_s},
            {u"isReminderOn"_s, false},
            {u"singleValueExtendedProperties"_s,
             QJsonArray{QJsonObject{{u"id"_s, kTaskProperty},
                                    {u"value"_s, taskId.toString(QUuid::WithoutBraces).toUpper()}}}}};
}

// ---- the request core ---------------------------------------------------------------------------

QCoro::Task<QByteArray> GraphCalendarAPI::send(GraphCalendarAPI api, QByteArray method, QByteArray path,
                                               std::optional<QJsonObject> body) {
    const QString account = api.email.toLower();
    const QUrl url = ProviderRoots::join(api.m_setup.root, "/me" + path);
    auto fetch = api.m_setup.token(account);
    QString token = co_await std::move(fetch);
    const std::optional<QByteArray> payload = body ? std::optional(compactBody(*body)) : std::nullopt;
    for (int attempt = 0;; ++attempt) {
        providerhttp::Request request;
        request.method = method;
        request.url = url;
        request.bearer = token;
        request.json = payload;
        request.headers = {{"Prefer", kPrefer.toByteArray()}};
        auto exchange = providerhttp::send(std::move(request));
        const providerhttp::Answer answer = co_await std::move(exchange);
        if (answer.succeeded()) co_return answer.body;
        if (answer.status == 401 && attempt == 0) {
            // Once only: a second refusal is final.
            auto refresh = api.m_setup.refreshedToken(account);
            token = co_await std::move(refresh);
            continue;
        }
        throw APIError::http(answer.status, providerhttp::utf8OrEmpty(answer.body));
    }
}

QCoro::Task<> GraphCalendarAPI::patch(GraphCalendarAPI api, QString eventId, QJsonObject body) {
    auto task = send(api, "PATCH", "/events/" + escape(eventId), body);
    co_await std::move(task);
}

QCoro::Task<> GraphCalendarAPI::remove(GraphCalendarAPI api, QString eventId) {
    try {
        auto task = send(api, "DELETE", "/events/" + escape(eventId), std::nullopt);
        co_await std::move(task);
    } catch (const APIError& e) {
        // Gone already.
        if (e.kind() == APIError::Kind::http && (e.status() == 404 || e.status() == 410)) co_return;
        throw;
    }
}

// ---- replies and edits ---------------------------------------------------------------------------

QCoro::Task<> GraphCalendarAPI::reply(GraphCalendarAPI api, QString status, QString eventId) {
    const QByteArray action = status == u"accepted"_s    ? "accept"
                              : status == u"tentative"_s ? "tentativelyAccept"
                                                         : "decline";
    auto task = send(api, "POST", "/events/" + escape(eventId) + '/' + action, QJsonObject{{u"sendResponse"_s, true}});
    co_await std::move(task);
}

QCoro::Task<> GraphCalendarAPI::setResponse(QString response, CalendarEvent event) {
    return reply(*this, std::move(response), event.recurringSeriesId().value_or(event.eventId));
}

QCoro::Task<> GraphCalendarAPI::setOccurrenceResponse(QString response, CalendarEvent event) {
    return reply(*this, std::move(response), event.eventId);
}

QCoro::Task<> GraphCalendarAPI::updateEvent(CalendarEvent event, std::optional<QString> title,
                                            std::optional<QString> location, std::optional<QString> notes,
                                            std::optional<QDateTime> start, std::optional<QDateTime> end, GuestNotice) {
    QJsonObject body;
    if (title) body.insert(u"subject"_s, *title);
    if (location) body.insert(u"location"_s, QJsonObject{{u"displayName"_s, *location}});
    if (notes) body.insert(u"body"_s, QJsonObject{{u"contentType"_s, u"text"_s}, {u"content"_s, *notes}});
    if (start) body.insert(u"start"_s, time(*start, event.isAllDay));
    if (end) body.insert(u"end"_s, time(*end, event.isAllDay));
    if (body.isEmpty()) return []() -> QCoro::Task<> { co_return; }();
    return patch(*this, event.eventId, body);
}

QCoro::Task<> GraphCalendarAPI::updateEventTime(CalendarEvent event, QDateTime start, QDateTime end, GuestNotice) {
    return patch(*this, event.eventId,
                 QJsonObject{{u"start"_s, time(start, event.isAllDay)}, {u"end"_s, time(end, event.isAllDay)}});
}

QCoro::Task<> GraphCalendarAPI::deleteEvent(CalendarEvent event, GuestNotice) { return remove(*this, event.eventId); }

// ---- creation -------------------------------------------------------------------------------------

QCoro::Task<CalendarEvent> GraphCalendarAPI::createEvent(EventDraft draft, GCalendar calendar) {
    return createEventImpl(*this, std::move(draft), std::move(calendar));
}

QCoro::Task<CalendarEvent> GraphCalendarAPI::createEventImpl(GraphCalendarAPI api, EventDraft draft,
                                                             GCalendar calendar) {
    QJsonObject body{{u"subject"_s, draft.title.isEmpty() ? u"(No title)"_s : draft.title},
                     {u"start"_s, timed(draft.start)},
                     {u"end"_s, timed(draft.start.addSecs(draft.durationMinutes * 60))}};
    if (!draft.location.isEmpty()) body.insert(u"location"_s, QJsonObject{{u"displayName"_s, draft.location}});
    if (!draft.notes.isEmpty())
        body.insert(u"body"_s, QJsonObject{{u"contentType"_s, u"text"_s}, {u"content"_s, draft.notes}});
    if (!draft.guests.isEmpty()) {
        QJsonArray guests;
        for (const GuestPick& g : draft.guests)
            guests.append(QJsonObject{
                {u"emailAddress"_s, QJsonObject{{u"address"_s, g.email}, {u"name"_s, g.name.value_or(g.email)}}},
                {u"type"_s, u"required"_s}});
        body.insert(u"attendees"_s, guests);
    }
    if (draft.addMeet) {
        if (const std::optional<QString> provider = meetingProvider(calendar)) {
            body.insert(u"isOnlineMeeting"_s, true);
            body.insert(u"onlineMeetingProvider"_s, *provider);
        }
    }
    auto task = send(api, "POST", "/calendars/" + escape(calendar.id) + "/events", body);
    const QByteArray bytes = co_await std::move(task);
    const GraphEventJSON answer = json::fromBytes<GraphEventJSON>(bytes);
    std::optional<CalendarEvent> event = map(answer, calendar);
    if (!event) throw APIError::decoding(u"created event missing times"_s);
    co_return *event;
}

// ---- task blocks -----------------------------------------------------------------------------------

QCoro::Task<QString> GraphCalendarAPI::createBlock(QString title, QDateTime start, QDateTime end, QString calendarId,
                                                   QUuid taskId) {
    return createBlockImpl(*this, std::move(title), std::move(start), std::move(end), std::move(calendarId), taskId);
}

QCoro::Task<QString> GraphCalendarAPI::createBlockImpl(GraphCalendarAPI api, QString title, QDateTime start,
                                                       QDateTime end, QString calendarId, QUuid taskId) {
    auto task = send(api, "POST", "/calendars/" + escape(calendarId) + "/events", blockBody(title, start, end, taskId));
    const QByteArray bytes = co_await std::move(task);
    const Created created = json::fromBytes<Created>(bytes);
    co_return created.id;
}

QCoro::Task<> GraphCalendarAPI::updateBlock(QString eventId, QString, QString title, QDateTime start, QDateTime end,
                                            QUuid taskId) {
    return patch(*this, std::move(eventId), blockBody(title, start, end, taskId));
}

QCoro::Task<> GraphCalendarAPI::deleteBlock(QString eventId, QString) { return remove(*this, std::move(eventId)); }

QCoro::Task<std::optional<QString>> GraphCalendarAPI::findBlock(QString calendarId, QUuid taskId) {
    return findBlockImpl(*this, std::move(calendarId), taskId);
}

QCoro::Task<std::optional<QString>> GraphCalendarAPI::findBlockImpl(GraphCalendarAPI api, QString calendarId,
                                                                    QUuid taskId) {
    // The id and the value are ours (a fixed name and a UUID): nothing to quote inside the filter.
    const QString filter = u"singleValueExtendedProperties/Any(ep: ep/id eq '"_s + kTaskProperty +
                           u"' and ep/value eq '"_s + taskId.toString(QUuid::WithoutBraces).toUpper() + u"')"_s;
    const QByteArray path = "/calendars/" + escape(calendarId) + "/events?$filter=" + QUrl::toPercentEncoding(filter) +
                            "&$select=id&$top=1";
    auto task = send(api, "GET", path, std::nullopt);
    const QByteArray bytes = co_await std::move(task);
    const FoundGraphBlocks found = json::fromBytes<FoundGraphBlocks>(bytes);
    if (found.value.isEmpty()) co_return std::nullopt;
    co_return found.value.first().id;
}

// ---- free/busy ---------------------------------------------------------------------------------------

QCoro::Task<calendarwriter::BusyMap> GraphCalendarAPI::busyIntervals(QStringList emails, QDateTime from, QDateTime to) {
    return busyIntervalsImpl(*this, std::move(emails), std::move(from), std::move(to));
}

QCoro::Task<calendarwriter::BusyMap> GraphCalendarAPI::busyIntervalsImpl(GraphCalendarAPI api, QStringList emails,
                                                                         QDateTime from, QDateTime to) {
    calendarwriter::BusyMap result;
    if (emails.isEmpty()) co_return result;
    const QJsonObject body{{u"schedules"_s, QJsonArray::fromStringList(emails)},
                           {u"startTime"_s, timed(from)},
                           {u"endTime"_s, timed(to)},
                           {u"availabilityViewInterval"_s, 15}};
    auto task = send(api, "POST", "/calendar/getSchedule", body);
    const QByteArray bytes = co_await std::move(task);
    const ScheduleAnswer answer = json::fromBytes<ScheduleAnswer>(bytes);

    for (const QString& e : emails) result.insert(e.toLower(), std::nullopt);
    for (const Schedule& s : answer.value.value_or(QList<Schedule>{})) {
        if (!s.scheduleId) continue;
        const QString key = s.scheduleId->toLower();
        if (s.error || !s.scheduleItems) {
            result.insert(key, std::nullopt);
            continue;
        }
        QList<calendarwriter::BusyInterval> intervals;
        for (const ScheduleItem& item : *s.scheduleItems) {
            if (item.status == u"free"_s) continue;
            const std::optional<QDateTime> start = parse(item.start);
            const std::optional<QDateTime> end = parse(item.end);
            if (start && end && *end > *start) intervals.append({*start, *end});
        }
        result.insert(key, intervals);
    }
    co_return result;
}
