// The day agenda card's lists and texts: the timed lines by start, the all-day
// chips, the meeting count, the day's name, each line's length and the place
// or video service of a meeting.

#include "Views/Main/Plenwick/PlenwickAgendaCard/AgendaRules.h"

#include <QTest>

namespace tst_AgendaRules {
using namespace Qt::StringLiterals;

namespace {

// Checks the day agenda's rules as plain functions. meeting() and task() turn short strings into
// events and tasks, the agenda functions work on those, and the results are compared as texts, ids
// and lengths. Times are built from Berlin wall time but mostly handed over in UTC, so a label is
// right only if the rule converts to the zone it is given. A slot ending in _data fills the table
// that the slot of the same name reads row by row.
const QTimeZone kBerlin("Europe/Berlin");
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// Berlin is one hour ahead of UTC in January, so at(14, 10) is 09:00 UTC on the 14th. The month is
// fixed to January 2025, which keeps clock changes out of these tests.
QDateTime at(int day, int h, int m = 0) { return QDateTime(QDate(2025, 1, day), QTime(h, m), kBerlin).toUTC(); }

// "id 14 10:00 30" with flags: "declined", "cancelled", "allday".
CalendarEvent meeting(const QString& desc) {
    // The first four words are read by position, so a description needs all of them, even for an
    // all-day event. Flags are looked up anywhere in the list, so an id must not equal a flag
    // word.
    const QStringList f = desc.split(u' ');
    CalendarEvent e;
    e.id = f[0];
    e.title = f[0];
    const QTime t = QTime::fromString(f[2], u"HH:mm"_s);
    e.start = at(f[1].toInt(), t.hour(), t.minute());
    e.end = e.start.addSecs(f[3].toInt() * 60);
    e.status = u"confirmed"_s;
    if (f.contains(u"declined"_s)) e.myResponse = u"declined"_s;
    if (f.contains(u"cancelled"_s)) e.status = u"cancelled"_s;
    e.isAllDay = f.contains(u"allday"_s);
    return e;
}

// "title 10:00 30", "title - 30" (no start), "title 10:00 30 done".
TaskItem task(const QString& desc) {
    const QStringList f = desc.split(u' ');
    TaskItem t;
    // A version 5 UUID is computed from the title, so the same title gives the same id on every
    // run, and two tasks with one title would share an id.
    t.id = QUuid::createUuidV5(QUuid(), f[0]);
    t.title = f[0];
    if (f[1] != u"-"_s) {
        const QTime time = QTime::fromString(f[1], u"HH:mm"_s);
        t.scheduledStart = at(14, time.hour(), time.minute());
    }
    t.durationMinutes = f[2].toInt();
    // The title is searched too, so a task titled "done" counts as completed even without the
    // flag.
    t.isCompleted = f.contains(u"done"_s);
    return t;
}

QString describe(const QList<agenda::Row>& rows) {
    QStringList out;
    for (const agenda::Row& r : rows) out << (r.event() ? r.event()->title : r.task()->title);
    return out.join(u' ');
}

}  // namespace

class TestAgendaRules : public QObject {
    Q_OBJECT

private slots:
    void timedLines_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("count");
        QTest::newRow("nothing") << QStringList{} << QStringList{} << ""
                                 << "No meetings";
        QTest::newRow("only tasks") << QStringList{} << QStringList{u"write 10:00 30"_s} << "write"
                                    << "No meetings";
        QTest::newRow("one meeting") << QStringList{u"sync 14 10:00 30"_s} << QStringList{} << "sync"
                                     << "1 meeting";
        QTest::newRow("declined and cancelled are neither listed nor counted")
            << QStringList{u"a 14 09:00 30"_s, u"no 14 10:00 30 declined"_s, u"gone 14 11:00 30 cancelled"_s,
                           u"b 14 12:00 30"_s}
            << QStringList{} << "a b"
            << "2 meetings";
        // All three start at 10:00. m2 is given before m1 and has to stay there, which a tie
        // broken by id would undo. The task then follows both meetings.
        QTest::newRow("a meeting before a task of the same start; equal meetings keep order")
            << QStringList{u"m2 14 10:00 30"_s, u"m1 14 10:00 60"_s} << QStringList{u"t 10:00 30"_s} << "m2 m1 t"
            << "2 meetings";
        // If it were kept, the completed task would lead the list with its 09:00 start. The loose
        // task has no start to sort by and goes after the 17:00 meeting.
        QTest::newRow("completed tasks go, unstarted ones come last")
            << QStringList{u"late 14 17:00 30"_s} << QStringList{u"loose - 30"_s, u"done 09:00 30 done"_s}
            << "late loose"
            << "1 meeting";
        QTest::newRow("from the evening before")
            << QStringList{u"night 13 23:00 120"_s, u"day 14 09:00 30"_s} << QStringList{} << "night day"
            << "2 meetings";
    }
    void timedLines() {
        QFETCH(QStringList, events);
        QFETCH(QStringList, tasks);
        QFETCH(QString, lines);
        QFETCH(QString, count);
        QList<CalendarEvent> es;
        for (const QString& e : events) es << meeting(e);
        QList<TaskItem> ts;
        for (const QString& t : tasks) ts << task(t);
        const QList<agenda::Row> rows = agenda::timed(es, ts);
        QCOMPARE(describe(rows), lines);
        QCOMPARE(agenda::countText(agenda::meetingCount(rows)), count);
    }

    void lineIdsAndLengths() {
        // Sorted by start, the rows are night, back and then t, which has no start. The indexes
        // below rely on that order.
        const QList<agenda::Row> rows =
            agenda::timed({meeting(u"night 13 23:00 120"_s), meeting(u"back 14 10:00 -30"_s)}, {task(u"t - 45"_s)});
        QCOMPARE(rows[0].id, u"e:night"_s);
        // The whole length counts, though only 60 of the 120 minutes fall on the 14th.
        QCOMPARE(agenda::lineMinutes(rows[0]), 120);
        // An end before the start reads as no time at all.
        QCOMPARE(agenda::lineMinutes(rows[1]), 0);
        QVERIFY(rows[2].id.startsWith(u"t:"_s));
        QCOMPARE(agenda::lineMinutes(rows[2]), 45);
    }

    // The times before a line's title on each day of a meeting that runs across midnight.
    void eventTimes_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("time");
        // This column is optional because no second text and a blank one differ: the evening row
        // expects nullopt, while the day the meeting runs through expects a value that is present.
        QTest::addColumn<std::optional<QString>>("below");
        for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Adelaide"}) {
            const QByteArray z(zone);
            // From 22:00, 240 minutes end at 02:00 on the 15th. 1920 minutes are 32 hours and end
            // at 06:00 on the 16th, so the 15th is covered from midnight to midnight.
            QTest::addRow("%s: its evening", zone) << z << 240 << 14 << u"10:00 PM"_s << std::optional<QString>();
            QTest::addRow("%s: the morning after", zone) << z << 240 << 15 << u"Until"_s << std::optional(u"2:00 AM"_s);
            QTest::addRow("%s: a day it runs through", zone)
                << z << 1920 << 15 << u"All day"_s << std::optional(QString());
        }
    }
    void eventTimes() {
        QFETCH(QByteArray, zone);
        QFETCH(int, minutes);
        QFETCH(int, day);
        const QTimeZone z(zone);
        CalendarEvent e = meeting(u"deploy 14 22:00 0"_s);
        // meeting() works in Berlin time, so both ends are set again in the row's zone. Without
        // this, 22:00 in Berlin would already be 02:30 on the 15th in Kolkata.
        e.start = QDateTime(QDate(2025, 1, 14), QTime(22, 0), z);
        e.end = e.start.addSecs(qint64(minutes) * 60);
        const agenda::EventTimes times =
            agenda::eventTimes(e, QDateTime(QDate(2025, 1, day), QTime(12, 0), z), z, kEnglish);
        QTEST(times.time, "time");
        QTEST(times.below, "below");
    }

    void allDay() {
        const QList<CalendarEvent> day{meeting(u"off 14 00:00 1440 allday"_s), meeting(u"sync 14 10:00 30"_s),
                                       meeting(u"no 14 00:00 1440 allday declined"_s),
                                       meeting(u"trip 14 00:00 1440 allday"_s)};
        QStringList ids;
        for (const CalendarEvent& e : agenda::allDay(day)) ids << e.id;
        QCOMPARE(ids, (QStringList{u"off"_s, u"trip"_s}));
        QCOMPARE(agenda::emptyLine(true), u"No meetings \u2014 just the all-day items above."_s);
        QCOMPARE(agenda::emptyLine(false), u"Nothing booked \u2014 the whole day is open."_s);
    }

    void dayNames_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("label");
        QTest::newRow("today") << 14 << "Today";
        QTest::newRow("tomorrow") << 15 << "Tomorrow";
        QTest::newRow("yesterday") << 13 << "Yesterday";
        QTest::newRow("later") << 17 << "Friday";
        QTest::newRow("far") << 30 << "Thursday";
    }
    void dayNames() {
        QFETCH(int, day);
        QFETCH(QString, label);
        // With now at 23:30, noon tomorrow is 12.5 hours ahead and noon yesterday 35.5 hours back.
        // Both must count as one day, so the rule has to compare calendar dates in the given zone,
        // not divide hours by 24.
        QCOMPARE(agenda::dayLabel(at(day, 12), at(14, 23, 30), kBerlin, kEnglish), label);
        QCOMPARE(agenda::dateText(at(14, 12), kBerlin, kEnglish), u"Tue, Jan 14"_s);
    }

    void inboxLine() {
        QCOMPARE(agenda::inboxLine(1), u"1 task waiting in your Inbox"_s);
        QCOMPARE(agenda::inboxLine(3), u"3 tasks waiting in your Inbox"_s);
    }

    void place_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("detail");
        QTest::newRow("plain words win over a link") << "  Room 4  "
                                                     << "https://meet.google.com/abc"
                                                     << "Room 4";
        QTest::newRow("blank location, Meet link") << "   "
                                                   << "https://meet.google.com/abc"
                                                   << "Google Meet";
        // Either field may hold the link; here it is the location. The host has to match whatever
        // its case, and acme.zoom.us counts as Zoom because it is a subdomain of zoom.us.
        QTest::newRow("a Zoom link in capitals") << "HTTPS://ACME.ZOOM.US/J/1"
                                                 << ""
                                                 << "Zoom";
        QTest::newRow("Teams for work") << ""
                                        << "https://teams.microsoft.com/l/meetup-join/1"
                                        << "Teams";
        QTest::newRow("Teams for home") << ""
                                        << "https://teams.live.com/meet/1"
                                        << "Teams";
        QTest::newRow("another host") << "https://video.example.com/room"
                                      << ""
                                      << "Video call";
        QTest::newRow("a service named only in the path") << ""
                                                          << "https://evil.example/meet.google.com/zoom.us"
                                                          << "Video call";
        // This host ends in example.com, so zoom.us at its start does not count: the service has
        // to match at the end of the host.
        QTest::newRow("a service's name inside another host") << ""
                                                              << "https://zoom.us.example.com/j/1"
                                                              << "Video call";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "";
    }
    void place() {
        QFETCH(QString, location);
        QFETCH(QString, link);
        QFETCH(QString, detail);
        CalendarEvent e = meeting(u"m 14 10:00 30"_s);
        if (!location.isEmpty()) e.location = location;
        if (!link.isEmpty()) e.meetingURL = LinkText(QUrl(link));
        QCOMPARE(agenda::place(e), detail);
    }
};

QTEST_MAIN(TestAgendaRules)
}  // namespace tst_AgendaRules
#include "tst_AgendaRules.moc"
