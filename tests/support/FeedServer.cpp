/*
 * Serves a change feed over HTTP from a log that only grows. setMirror() takes the full wanted
 * state, compares it with what was last held and appends the differences, and answer() hands out
 * the log entries after the client's cursor. A position in the log serves as both sequence number
 * and cursor, so entries must never be removed or reordered.
 */
#include "FeedServer.h"

#include "Models/JsonCodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<QString> fixedToken() { co_return u"feed-token"_s; }

}  // namespace

bool FeedServer::start() {
    // The handler is set before the server starts, so the first request already finds it.
    m_http.setHandler([this](const HttpResponder::Request& request) { return answer(request); });
    return m_http.start();
}

SyncAPI FeedServer::api() const {
    return SyncAPI(
        QUrl(m_http.baseUrl()), [] { return fixedToken(); }, [](QString) { return fixedToken(); });
}

int FeedServer::pulls() const { return m_pulls; }

template <class T>
void FeedServer::mirror(const QString& collection, const QHash<QString, T>& now, QHash<QString, QByteArray>& held) {
    // Whatever was held but is missing now gets an entry without data, which answer() sends as
    // deleted.
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (!now.contains(it.key())) m_log.append({collection, it.key(), std::nullopt});
    QHash<QString, QByteArray> next;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        QByteArray data = json::toBytes(it.value(), json::DateForm::Iso8601, true);
        if constexpr (std::is_same_v<T, CalendarEvent>) {
            // As the server sends an all-day event: its days beside its times, here their UTC dates.
            if (it.value().isAllDay) {
                QJsonObject item = QJsonDocument::fromJson(data).object();
                item.insert(u"startDate"_s, it.value().start.toUTC().date().toString(Qt::ISODate));
                item.insert(u"endDate"_s, it.value().end.toUTC().date().toString(Qt::ISODate));
                data = QJsonDocument(item).toJson(QJsonDocument::Compact);
            }
        }
        next.insert(it.key(), data);
        // An unchanged item adds nothing to the log. A new key has an empty held value, which
        // differs from any JSON, so it is logged as well.
        if (held.value(it.key()) != data) m_log.append({collection, it.key(), data});
    }
    // Replacing the whole table also forgets removed keys, so a deletion is logged once and a
    // returning item counts as new.
    held = next;
}

void FeedServer::setMirror(const QList<CalendarEvent>& events, const QList<GCalendar>& calendars) {
    QHash<QString, CalendarEvent> eventMap;
    // If two events share an id, the later one in the list wins.
    for (const CalendarEvent& event : events) eventMap.insert(event.id, event);
    QHash<QString, GCalendar> calendarMap;
    for (const GCalendar& calendar : calendars) calendarMap.insert(calendar.key(), calendar);
    mirror(u"events"_s, eventMap, m_events);
    mirror(u"calendarSources"_s, calendarMap, m_calendars);
}

HttpResponder::Reply FeedServer::answer(const HttpResponder::Request& request) {
    const QUrl url(QString::fromUtf8(request.target));
    if (request.method != "GET" || url.path() != u"/v1/sync/changes"_s) return HttpResponder::json(404, "{}");
    // Counted before the down check, so pulls answered with 503 are included in pulls().
    ++m_pulls;
    if (m_down) return HttpResponder::json(503, R"({"error":"unavailable"})");
    const qsizetype since = QUrlQuery(url).queryItemValue(u"since"_s).toLongLong();
    QJsonArray items;
    // The cursor is the number of entries already seen. With five entries and since=3, this sends
    // indexes 3 and 4 as seq 4 and 5 and returns cursor 5, from which the next pull is empty. A
    // missing or unreadable cursor becomes 0 and replays the whole log.
    for (qsizetype i = std::max<qsizetype>(since, 0); i < m_log.size(); ++i) {
        const Change& change = m_log.at(i);
        QJsonObject item{{u"collection"_s, change.collection}, {u"itemId"_s, change.key},
                         {u"seq"_s, QString::number(i + 1)},   {u"updatedAt"_s, u"2025-01-01T00:00:00Z"_s},
                         {u"deviceId"_s, QJsonValue::Null},    {u"deleted"_s, !change.data.has_value()}};
        item.insert(u"data"_s, change.data ? QJsonValue(QJsonDocument::fromJson(*change.data).object())
                                           : QJsonValue(QJsonValue::Null));
        items.append(item);
    }
    // The page holds everything up to the end of the log, which is why hasMore is false.
    const QJsonObject page{{u"items"_s, items},
                           {u"cursor"_s, QString::number(m_log.size())},
                           {u"hasMore"_s, false},
                           {u"serverTime"_s, u"2025-01-01T00:00:00Z"_s}};
    return HttpResponder::json(200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}
