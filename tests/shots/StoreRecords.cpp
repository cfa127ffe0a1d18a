/*
 * Flattens the store's events, tasks and current time into display strings for QML. Each call
 * reads the store afresh and keeps nothing, so returned rows do not follow later changes. Without
 * a store the results are empty.
 */
#include "StoreRecords.h"

#include "Store/AppStore.h"
#include "Support/Fmt.h"

#include <algorithm>

using namespace Qt::StringLiterals;

StoreRecords::StoreRecords(AppStore* store, QObject* parent) : QObject(parent), m_store(store) {}

// The static form Qt looks for when it creates a QML singleton; the new object only borrows the
// store.
StoreRecords* StoreRecords::create(QQmlEngine* engine, QJSEngine* script) {
    return new StoreRecords(AppStore::create(engine, script));
}

QVariantList StoreRecords::events() const {
    if (!m_store) return {};
    QList<CalendarEvent> events = m_store->events();
    // Sorts a copy, leaving the store's list alone; events with equal starts keep their order.
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        return a.start < b.start;
    });
    QVariantList rows;
    for (const CalendarEvent& e : std::as_const(events)) {
        QString calendar;
        // The account is compared too, since a shared calendar can have the same id under two
        // accounts. Without a match the name stays empty.
        for (const GCalendar& c : m_store->calendars())
            if (c.id == e.calendarId && c.accountEmail == e.accountEmail) calendar = c.summary;
        rows.append(QVariantMap{{u"day"_s, Fmt::weekday().string(e.start)},
                                {u"time"_s, e.isAllDay ? u"All day"_s : Fmt::range(e.start, e.end)},
                                {u"title"_s, e.title},
                                {u"calendar"_s, calendar},
                                {u"colorHex"_s, e.colorHex}});
    }
    return rows;
}

QVariantList StoreRecords::tasks() const {
    if (!m_store) return {};
    QVariantList rows;
    for (const TaskItem& t : m_store->tasks()) {
        // Stands unless the task has a Linear, Slack or GitHub reference; number 91 gives "GitHub
        // #91". A scheduled start is appended whatever the source.
        QString source = u"Local"_s;
        if (const LinearRef* linear = t.source.linearRef()) source = u"Linear "_s + linear->identifier;
        if (const SlackRef* slack = t.source.slackRef()) source = u"Slack #"_s + slack->channelName;
        if (const GitHubRef* github = t.source.githubRef()) source = u"GitHub #"_s + QString::number(github->number);
        if (t.scheduledStart) source += u" · "_s + Fmt::weekday().string(*t.scheduledStart) + u' ' + Fmt::time().string(*t.scheduledStart);
        rows.append(QVariantMap{{u"title"_s, t.title}, {u"source"_s, source}, {u"done"_s, t.isCompleted}});
    }
    return rows;
}

QString StoreRecords::moment() const {
    if (!m_store) return {};
    return Fmt::fullDay().string(m_store->now()) + u" · "_s + Fmt::time().string(m_store->now());
}
