// Cached events and tasks for the benchmarks that need a stored calendar: the
// same record shapes everywhere, spread in time as each benchmark asks.
#pragma once

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace seed {

// `count` events, `perDay` a day from `first` on, `step` seconds apart within
// a day; two of three on the primary calendar, each with four guests.
struct EventSpread {
    QDateTime first;
    int perDay = 1;
    qint64 step = 1800;
    bool withMeeting = false;
    QString idSuffix{};  // after each event id's number
    // When above 0, the three other guests of each event come from this many
    // colleagues with first and last names, instead of the same three.
    int guestPool = 0;
};

// The `k`th colleague of a guest pool: a first and a last name and an address from them.
inline Attendee colleague(int k) {
    using namespace Qt::StringLiterals;
    static const QStringList first{u"Ana"_s, u"Sam"_s,  u"Maya"_s, u"Omar"_s, u"Lena"_s, u"Priya"_s, u"Jo"_s,
                                   u"Kim"_s, u"Dana"_s, u"Luis"_s, u"Mei"_s,  u"Tom"_s,  u"Ines"_s,  u"Raj"_s,
                                   u"Zoe"_s, u"Ben"_s,  u"Ada"_s,  u"Noor"_s, u"Eli"_s,  u"Sara"_s,  u"Ivan"_s,
                                   u"Lia"_s, u"Hugo"_s, u"Yuki"_s, u"Anaïs"_s};
    static const QStringList last{u"Lopez"_s,     u"Okafor"_s, u"Chen"_s,    u"Haddad"_s, u"Fischer"_s,
                                  u"Natarajan"_s, u"Park"_s,   u"Mills"_s,   u"Ruiz"_s,   u"Silva"_s,
                                  u"Novak"_s,     u"Berg"_s,   u"Kaur"_s,    u"Moreau"_s, u"Tanaka"_s,
                                  u"Olsen"_s,     u"Costa"_s,  u"Adeyemi"_s, u"Rossi"_s,  u"Weber"_s};
    const QString a = first[k % first.size()];
    const QString b = last[(k / first.size()) % last.size()];
    Attendee guest;
    guest.email =
        a.toLower() + u'.' + b.toLower() + QString::number(k / (first.size() * last.size())) + u"@example.com"_s;
    guest.name = a + u' ' + b;
    guest.responseStatus = u"needsAction"_s;
    return guest;
}

inline QList<CalendarEvent> events(int count, const EventSpread& spread) {
    using namespace Qt::StringLiterals;
    QList<CalendarEvent> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        CalendarEvent e;
        e.eventId = u"evt"_s + QString::number(i) + spread.idSuffix;
        e.accountEmail = u"ana@example.com"_s;
        e.calendarId = i % 3 ? u"primary"_s : u"team@group.calendar.google.com"_s;
        e.id = e.accountEmail + u'|' + e.calendarId + u'|' + e.eventId;
        e.title = u"Design review "_s + QString::number(i);
        e.start = spread.first.addDays(i / spread.perDay).addSecs((i % spread.perDay) * spread.step);
        e.end = e.start.addSecs(1800);
        e.colorHex = u"#4F8EF7"_s;
        e.location = u"Room 4B"_s;
        e.descriptionText = u"Agenda: walk through the open questions and agree on next steps."_s;
        e.htmlLink = QUrl(u"https://calendar.example.com/event?eid="_s + QString::number(i));
        if (spread.withMeeting) e.meetingURL = QUrl(u"https://meet.example.com/abc-defg-hij"_s);
        e.status = u"confirmed"_s;
        e.myResponse = u"accepted"_s;
        for (int a = 0; a < 4; ++a) {
            Attendee guest;
            if (a > 0 && spread.guestPool > 0) {
                guest = colleague(int((qint64(i) * 7 + a * 997) % spread.guestPool));
            } else {
                guest.email = u"guest"_s + QString::number(a) + u"@example.com"_s;
                guest.name = u"Guest "_s + QString::number(a);
                guest.responseStatus = a == 0 ? u"accepted"_s : u"needsAction"_s;
                guest.isSelf = a == 0;
            }
            e.attendees.append(guest);
        }
        e.attendeeCount = e.attendees.size();
        e.organizer = e.attendees.constFirst();
        e.calendarProvider = u"google"_s;
        events.append(e);
    }
    return events;
}

// `count` tasks made `createdStep` seconds apart from `base` on (back in time
// when negative); every third scheduled at 09:00 on one of the 30 days from
// `base` plus `firstScheduledDay`, every fourth done.
inline QList<TaskItem> tasks(int count, const QDateTime& base, qint64 createdStep, int firstScheduledDay) {
    using namespace Qt::StringLiterals;
    QList<TaskItem> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        TaskItem t;
        t.title = u"Follow up on the quarterly plan "_s + QString::number(i);
        t.notes = u"Check the numbers with finance before Friday."_s;
        t.createdAt = base.addSecs(qint64(i) * createdStep);
        t.updatedAt = t.createdAt;
        t.sortOrder = double(i);
        if (i % 3 == 0) t.scheduledStart = base.addDays(firstScheduledDay + i % 30).addSecs(9 * 3600);
        if (i % 4 == 0) {
            t.isCompleted = true;
            t.completedAt = t.createdAt.addSecs(3600);
        }
        tasks.append(t);
    }
    return tasks;
}

}  // namespace seed
