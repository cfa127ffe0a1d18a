#pragma once

// Small builders for the tests of the store's calendar and task parts: events,
// calendars and accounts from a few words, and a scratch data folder per test.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/TaskItem.h"
#include "Models/UserSession.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace readmodel {

// An instant from ISO text with its offset ("2025-03-04T09:00:00+01:00").
inline QDateTime at(const char* iso) {
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t.toUTC();
}

// An event keyed "<e-mail>|<calendar>|<event id>".
inline CalendarEvent event(const QString& key, const QString& title, const QDateTime& start, const QDateTime& end) {
    const QStringList parts = key.split(u'|');
    CalendarEvent e;
    e.id = key;
    e.accountEmail = parts.value(0);
    e.calendarId = parts.value(1);
    e.eventId = parts.value(2);
    e.title = title;
    e.start = start;
    e.end = end;
    e.status = QStringLiteral("confirmed");
    e.colorHex = QStringLiteral("#4285F4");
    return e;
}

inline CalendarEvent withResponse(CalendarEvent e, const QString& response) {
    e.myResponse = response;
    return e;
}

inline GCalendar calendar(const QString& email, const QString& id, const QString& role = QStringLiteral("owner"),
                          const QString& colorHex = QStringLiteral("#4285F4")) {
    GCalendar c;
    c.id = id;
    c.accountEmail = email;
    c.summary = id;
    c.colorHex = colorHex;
    c.accessRole = role;
    c.isPrimary = id == QStringLiteral("primary");
    return c;
}

inline GoogleAccount account(const QString& email, bool enabled = true, const QString& name = QString()) {
    GoogleAccount a;
    a.email = email;
    a.name = name;
    a.isEnabled = enabled;
    a.addedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    return a;
}

inline QStringList ids(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events) out << e.id;
    return out;
}

inline QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks) out << t.title;
    return out;
}

// Ana signed in: the session of the views' tests.
inline UserSession ana(const QString& name = QStringLiteral("Ana")) {
    UserSession session;
    session.sub = QStringLiteral("user-ana");
    session.email = QStringLiteral("ana@acme.com");
    session.name = name;
    return session;
}

// Each test's own data folder, with the local store's writes on a manual clock.
class ScratchData {
public:
    ScratchData() {
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }
    ~ScratchData() { Persistence::Testing::reset(); }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

private:
    QTemporaryDir m_dir;
};

}  // namespace readmodel
