// The Today page's rules: the greeting and date line, the schedule's entries
// (order, now marker, evening line, what is left out), and what a row says and
// offers at a moment.

#include "TimeZoneScope.h"
#include "Views/Main/Today/TodayRules.h"

#include <QLocale>
#include <QTest>

namespace tst_TodayRules {
using namespace Qt::StringLiterals;

namespace {

// The day on which every description in this file is based; a day offset counts from here.
const QDate kTuesday(2025, 1, 14);

// A wall time of the Tuesday, "HH:mm" or "HH:mm:ss"; a day offset before a
// slash ("1/00:30" is Wednesday).
QDateTime wall(const QString& text) {
    // For "1/00:30" the part before the slash moves the day to Wednesday and the rest is the time.
    // "-1/23:00" works the same way and gives Monday night.
    QDate day = kTuesday;
    QString time = text;
    if (text.contains(u'/')) {
        day = day.addDays(text.section(u'/', 0, 0).toInt());
        time = text.section(u'/', 1);
    }
    // "HH:mm" has exactly five characters, so anything longer is read with seconds. "10:00:01" has
    // eight.
    const QTime t = QTime::fromString(time, time.size() > 5 ? u"HH:mm:ss"_s : u"HH:mm"_s);
    // A mistyped time stops a debug build here, and does not turn into an invalid moment that
    // fails somewhere less clear.
    Q_ASSERT(t.isValid());
    // The calendar is fetched at each call, so the result follows the zone in force at that
    // moment. timeColumn() relies on this when it changes zones.
    return Calendar::current().date(day, t);
}

// "id 10:00 60" with words after: "declined", "cancelled", "waiting" (unanswered), "meet".
CalendarEvent meeting(const QString& desc) {
    // Parts go by position and are split at single spaces, so an id may contain "|" but no space.
    // The title repeats the id, which lets the expected texts name events by it.
    const QStringList f = desc.split(u' ');
    CalendarEvent e;
    e.id = f[0];
    e.title = f[0];
    e.start = wall(f[1]);
    // Minutes may run past midnight: "22:00 240" ends at 2:00 the next day.
    e.end = e.start.addSecs(f[2].toInt() * 60);
    e.status = f.contains(u"cancelled"_s) ? u"cancelled"_s : u"confirmed"_s;
    if (f.contains(u"declined"_s)) e.myResponse = u"declined"_s;
    if (f.contains(u"waiting"_s)) e.myResponse = u"needsAction"_s;
    if (f.contains(u"meet"_s)) e.meetingURL = LinkText(QUrl(u"https://meet.google.com/abc-defg-hij"_s));
    return e;
}

// "title 10:00 30" with words after: "done", and "block=<key>" for its time block.
TaskItem task(const QString& desc) {
    const QStringList f = desc.split(u' ');
    TaskItem t;
    // The id depends on the title alone, so a test can work it out again without the task at hand,
    // as entries() does for "task:placed" and entryIds() for its expected key.
    t.id = QUuid::createUuidV5(QUuid(), f[0]);
    t.title = f[0];
    t.scheduledStart = wall(f[1]);
    t.durationMinutes = f[2].toInt();
    t.isCompleted = f.contains(u"done"_s);
    // An event key has the form of three parts, the first two naming the calendar.
    // "block=ana|cal|blk" loses its six leading characters, then gives "ana|cal" as the calendar
    // key and "blk" as the event id.
    for (const QString& word : f) {
        if (!word.startsWith(u"block="_s)) continue;
        const QString key = word.mid(6);
        t.blockCalendarKey = key.section(u'|', 0, 1);
        t.blockEventId = key.section(u'|', 2);
    }
    return t;
}

// The entries in a line: event ids and task titles ("*" before a held one),
// "|now|" and the evening line's text in brackets.
QString describe(const QList<today::Entry>& entries) {
    // Turns a list into one string, so a single comparison covers order, marker, held flags and
    // evening text, and a failure shows the whole day.
    QStringList out;
    for (const today::Entry& e : entries) {
        const QString held = e.held ? u"*"_s : QString();
        // An entry is one of four kinds, tried in turn. The last branch dereferences evening()
        // unasked, so it relies on an entry that is no event, task or marker being the evening
        // line.
        if (const CalendarEvent* event = e.event()) out << held + event->id;
        else if (const TaskItem* t = e.task()) out << held + t->title;
        else if (e.now()) out << u"|now|"_s;
        else out << u'[' + today::eveningText(*e.evening()) + u']';
    }
    return out.join(u' ');
}

Attendee guest(const QString& name, const QString& email = {}) {
    Attendee a;
    if (!name.isEmpty()) a.name = name;
    a.email = email.isEmpty() ? name.section(u' ', 0, 0).toLower() + u"@example.com"_s : email;
    a.responseStatus = u"accepted"_s;
    return a;
}

}  // namespace

class TestTodayRules : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"Europe/Berlin"};

private slots:
    // Month names, "AM" and "PM" in the expected texts come out this way only in a fixed locale.
    void initTestCase() { QLocale::setDefault(QLocale(u"en_US"_s)); }

    // The name column is a QVariant so that a row can tell no name at all from one that is merely
    // blank. Both lead to a greeting without a name.
    void header_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("greeting");
        const QVariant ana(u"Ana Lima"_s);
        QTest::newRow("midnight") << u"00:00"_s << ana << u"Good morning, Ana."_s;
        // The pairs of rows around 12:00 and 18:00 fix the boundaries: the new greeting begins on
        // the hour itself, and the minute before still has the old one.
        QTest::newRow("11:59") << u"11:59"_s << ana << u"Good morning, Ana."_s;
        QTest::newRow("12:00") << u"12:00"_s << ana << u"Good afternoon, Ana."_s;
        QTest::newRow("17:59") << u"17:59"_s << ana << u"Good afternoon, Ana."_s;
        QTest::newRow("18:00") << u"18:00"_s << ana << u"Good evening, Ana."_s;
        QTest::newRow("signed out") << u"19:00"_s << QVariant() << u"Good evening."_s;
        QTest::newRow("a name of spaces") << u"19:00"_s << QVariant(u"   "_s) << u"Good evening."_s;
        // Leading spaces are skipped and the name ends at the next space. Only the space
        // separates: a tab stays inside the first name, as the next row shows.
        QTest::newRow("leading spaces") << u"09:30"_s << QVariant(u"  Ana  Lima"_s) << u"Good morning, Ana."_s;
        QTest::newRow("a tab is no space") << u"09:30"_s << QVariant(u"Ana\tLima"_s) << u"Good morning, Ana\tLima."_s;
    }
    void header() {
        QFETCH(QString, now);
        QFETCH(QVariant, name);
        QFETCH(QString, greeting);
        // An invalid variant becomes an absent name, while the variant of three spaces is valid
        // and reaches greeting() as a string.
        const std::optional<QString> session = name.isValid() ? std::optional(name.toString()) : std::nullopt;
        QCOMPARE(today::greeting(wall(now), session, Calendar::current()), greeting);
        QCOMPARE(today::dateLine(wall(now)), u"Tuesday, January 14"_s);
    }

    // The held column mixes two kinds: a plain word is an event key, and "task:" before a title
    // means a task. The expected text uses the notation of describe().
    void entries_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("an empty day") << none << none << none << u"10:12"_s
                                      << u"|now| [Nothing on the calendar today]"_s;
        // The last end is b's, 16:00 plus 60 minutes. A full hour is told without minutes, "5 PM",
        // where the next row needs "5:30 PM".
        QTest::newRow("all past, the last ending at five") << QStringList{u"a 09:00 60"_s, u"b 16:00 60"_s} << none
                                                           << none << u"18:00"_s << u"a b |now| [Free after 5 PM]"_s;
        QTest::newRow("the last ending at half past five")
            << QStringList{u"a 16:00 90"_s} << none << none << u"10:12"_s << u"|now| a [Free after 5:30 PM]"_s;
        // A start equal to now counts as begun and goes before the marker; one second later goes
        // after it. The events are given in the wrong order, so the row also shows that they are
        // sorted.
        QTest::newRow("a start equal to now before the marker, one a second later after it")
            << QStringList{u"later 10:00:01 30"_s, u"now 10:00 30"_s} << none << none << u"10:00"_s
            << u"now |now| later [Free after 10:30 AM]"_s;
        QTest::newRow("equal starts: the shorter first")
            << QStringList{u"long 11:00 60"_s, u"short 11:00 30"_s} << none << none << u"10:12"_s
            << u"|now| short long [Free after 12 PM]"_s;
        QTest::newRow("an event before a task of the same span")
            << QStringList{u"meet 11:00 30"_s} << QStringList{u"write 11:00 30"_s} << none << u"10:12"_s
            << u"|now| meet write [Free after 11:30 AM]"_s;
        // All four have the same span, so nothing is left to sort by but kind and input order. The
        // names run against the alphabet to show that they play no part.
        QTest::newRow("store order within a kind")
            << QStringList{u"b 11:00 30"_s, u"a 11:00 30"_s} << QStringList{u"y 11:00 30"_s, u"x 11:00 30"_s} << none
            << u"10:12"_s << u"|now| b a y x [Free after 11:30 AM]"_s;
        // The party ends at 1:00 on Wednesday. With the day running past midnight and nothing
        // still to start, the marker is left out; the call at 23:45 in the next row brings it
        // back.
        QTest::newRow("the last end after midnight, nothing to come: no marker")
            << QStringList{u"party 22:00 180"_s} << none << none << u"23:30"_s << u"party [Runs past midnight]"_s;
        QTest::newRow("the last end after midnight, one still to come")
            << QStringList{u"party 22:00 180"_s, u"call 23:45 10"_s} << none << none << u"23:30"_s
            << u"party |now| call [Runs past midnight]"_s;
        // An end at exactly midnight does not count as running past it, so the marker stays even
        // though nothing is to come.
        QTest::newRow("an end at midnight is still today's")
            << QStringList{u"late 23:00 60"_s} << none << none << u"23:30"_s << u"late |now| [Free after 12 AM]"_s;
        // Starts on Monday at 23:00 and ends on Tuesday at 1:00, so it reaches into the day and is
        // listed first.
        QTest::newRow("from the evening before") << QStringList{u"night -1/23:00 120"_s, u"day 09:00 30"_s} << none
                                                 << none << u"10:12"_s << u"night day |now| [Free after 9:30 AM]"_s;
        QTest::newRow("declined and cancelled go, an unanswered one stays")
            << QStringList{u"no 09:00 30 declined"_s, u"gone 11:00 30 cancelled"_s, u"maybe 12:00 30 waiting"_s} << none
            << none << u"10:12"_s << u"|now| maybe [Free after 12:30 PM]"_s;
        QTest::newRow("a completed task stays") << none << QStringList{u"done 11:00 30 done"_s} << none << u"10:12"_s
                                                << u"|now| done [Free after 11:30 AM]"_s;
        QTest::newRow("held items are marked")
            << QStringList{u"ana|cal|focus 11:00 60"_s} << QStringList{u"placed 14:00 30"_s}
            << QStringList{u"ana|cal|focus"_s, u"task:placed"_s} << u"10:12"_s
            << u"|now| *ana|cal|focus *placed [Free after 2:30 PM]"_s;
        // The task's block is both held and in the list, so the two would show the same hour
        // twice; the block stands for both. The two rows after this take away one condition each,
        // and the task is listed again.
        QTest::newRow("a task whose held block is listed shows as the block")
            << QStringList{u"ana|cal|blk 11:00 60"_s} << QStringList{u"write 11:00 60 block=ana|cal|blk"_s}
            << QStringList{u"ana|cal|blk"_s} << u"10:12"_s << u"|now| *ana|cal|blk [Free after 12 PM]"_s;
        QTest::newRow("a task whose held block is not listed shows itself, held")
            << none << QStringList{u"write 11:00 60 block=ana|cal|blk"_s} << QStringList{u"ana|cal|blk"_s} << u"10:12"_s
            << u"|now| *write [Free after 12 PM]"_s;
        QTest::newRow("a block that is not held leaves the task alone")
            << QStringList{u"ana|cal|blk 11:00 60"_s} << QStringList{u"write 11:00 60 block=ana|cal|blk"_s} << none
            << u"10:12"_s << u"|now| ana|cal|blk write [Free after 12 PM]"_s;
        // The free time counts from the end of the last task, 12:15 plus 60 minutes, and not from
        // the last meeting's end at 11:00.
        QTest::newRow("tasks booked one after another")
            << QStringList{u"review 10:00 60"_s} << QStringList{u"a 11:00 45"_s, u"b 11:45 30"_s, u"c 12:15 60"_s}
            << none << u"10:12"_s << u"review |now| a b c [Free after 1:15 PM]"_s;
    }
    void entries() {
        QFETCH(QStringList, events);
        QFETCH(QStringList, tasks);
        QFETCH(QStringList, held);
        QFETCH(QString, now);
        QFETCH(QString, expected);
        today::ScheduleInput in;
        in.now = wall(now);
        for (const QString& desc : events) in.events << meeting(desc);
        for (const QString& desc : tasks) in.tasks << task(desc);
        for (const QString& h : held) {
            // Cuts the five characters of "task:" and derives the id from the title just as task()
            // does, so the two must keep the same rule.
            if (h.startsWith(u"task:"_s)) in.heldTaskIDs.insert(QUuid::createUuidV5(QUuid(), h.mid(5)));
            else in.heldEventKeys.insert(h);
        }
        const QList<today::Entry> out = today::entries(in, Calendar::current());
        QCOMPARE(describe(out), expected);
    }

    // The ids are what the rows are keyed by, so they must stay stable: a fixed word for the
    // marker and the evening line, and a prefix before the event key or the capitalised task id.
    void entryIds() {
        today::ScheduleInput in;
        in.now = wall(u"10:12"_s);
        in.events << meeting(u"ana|cal|x 11:00 30"_s);
        in.tasks << task(u"t 12:00 30"_s);
        QStringList ids;
        for (const today::Entry& e : today::entries(in, Calendar::current())) ids << e.id();
        const QString taskId = QUuid::createUuidV5(QUuid(), u"t"_s).toString(QUuid::WithoutBraces).toUpper();
        QCOMPARE(ids, (QStringList{u"now"_s, u"event-ana|cal|x"_s, u"task-"_s + taskId, u"evening"_s}));
    }

    // A 10:00–11:00 meeting with a Meet link, at the minutes around it.
    void eventRow_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("join");
        // An empty chip means that the row checks no chip, not that the text is expected to be
        // empty.
        QTest::addColumn<QString>("chip");
        using S = today::RowState;
        QTest::newRow("09:49:59") << u"09:49:59"_s << int(S::upcoming) << false << QString();
        // Ten minutes before the start the row becomes "soon" and offers the link. One second
        // earlier, in the row above, it does neither.
        QTest::newRow("09:50") << u"09:50"_s << int(S::soon) << true << QString();
        QTest::newRow("10:00") << u"10:00"_s << int(S::live) << true << u"1 hr 0 min left"_s;
        // 59 and a half minutes are left and round up to 60, so the chip reads as it did at 10:00
        // sharp.
        QTest::newRow("10:00:30 rounds up") << u"10:00:30"_s << int(S::live) << true << u"1 hr 0 min left"_s;
        QTest::newRow("10:01") << u"10:01"_s << int(S::live) << true << u"59 min left"_s;
        QTest::newRow("10:59") << u"10:59"_s << int(S::live) << true << u"1 min left"_s;
        // The end is not part of the meeting: at 11:00 the row is past and the button is gone.
        QTest::newRow("11:00") << u"11:00"_s << int(S::past) << false << QString();
    }
    void eventRow() {
        QFETCH(QString, now);
        QFETCH(int, state);
        QFETCH(bool, join);
        QFETCH(QString, chip);
        const CalendarEvent review = meeting(u"review 10:00 60 meet"_s);
        const QDateTime at = wall(now);
        QCOMPARE(int(today::eventState(review, at)), state);
        QCOMPARE(today::showsJoin(review, at), join);
        if (!chip.isEmpty()) QCOMPARE(today::timeLeftText(today::minutesLeft(review.end, at)), chip);
        // Without a link: the same chip, never a button.
        QVERIFY(!today::showsJoin(meeting(u"plain 10:00 60"_s), at));
    }

    // The time column on the day a meeting begins, and on the later days of one
    // that runs across midnight, in zones east and west of UTC.
    void timeColumn_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Two of the zones are half an hour off the full hour, which would expose a day boundary
        // worked out in UTC or in whole hours. The expected texts are the same in all five.
        for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Adelaide"}) {
            const QByteArray z(zone);
            QTest::addRow("%s: a morning meeting", zone)
                << z << u"m 10:00 60"_s << u"09:00"_s << u"10:00"_s << u"11:00"_s;
            QTest::addRow("%s: a night's deploy on its evening", zone)
                << z << u"d 22:00 240"_s << u"21:00"_s << u"10:00"_s << u"2:00"_s;
            // Now is 1:00 on Wednesday and the meeting began on Tuesday, so the start column says
            // "Until" and the end column the time it ends.
            QTest::addRow("%s: a night's deploy the morning after", zone)
                << z << u"d 22:00 240"_s << u"1/01:00"_s << u"Until"_s << u"2:00"_s;
            // 1920 minutes are 32 hours, from Tuesday 22:00 to Thursday 6:00. Wednesday lies
            // wholly inside, so there is neither a start nor an end to show on it.
            QTest::addRow("%s: two nights away, the day between", zone)
                << z << u"d 22:00 1920"_s << u"1/12:00"_s << u"All day"_s << QString();
        }
    }
    void timeColumn() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, meeting);
        QFETCH(QString, now);
        // Must come before the calls to meeting() and wall(), which read the current calendar. It
        // lasts to the end of this row and covers the fixture's Berlin zone.
        TimeZoneScope here(zone);
        // The local string named meeting hides the function of that name, so the call has to spell
        // out the namespace.
        const today::TimeColumn times =
            today::timeColumn(tst_TodayRules::meeting(meeting), wall(now), Calendar::current());
        // QTEST looks up the expected value in the named column by itself, which is why "start"
        // and "end" are not fetched above.
        QTEST(times.start, "start");
        QTEST(times.end, "end");
    }

    void timeLeftText_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << 45 << u"45 min left"_s;
        QTest::newRow("59") << 59 << u"59 min left"_s;
        // From 60 minutes on, hours are split off and the minutes stay even when they are 0: 90
        // gives 1 hr 30 min.
        QTest::newRow("60") << 60 << u"1 hr 0 min left"_s;
        QTest::newRow("90") << 90 << u"1 hr 30 min left"_s;
    }
    void timeLeftText() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(today::timeLeftText(minutes), text);
    }

    void eventMeta_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("tip");
        const QString meet = u"https://meet.google.com/abc"_s;
        const QString zoom = u"https://acme.zoom.us/j/1"_s;
        const QStringList four{u"Ann Ray"_s, u"Bo Li"_s, u"Cy Oh"_s, u"Di Fox"_s};
        // Being held replaces the service, the place and the guests in the line. The tooltip does
        // not depend on it and still names the service of the link.
        QTest::newRow("held: that alone")
            << meet << u"Room 4"_s << four << true << u"Held by Plenwick"_s << u"Join on Google Meet"_s;
        QTest::newRow("a Meet link, nobody else")
            << meet << QString() << QStringList{} << false << u"Google Meet"_s << u"Join on Google Meet"_s;
        QTest::newRow("a Teams link") << u"https://teams.microsoft.com/l/x"_s << QString() << QStringList{} << false
                                      << u"Microsoft Teams"_s << u"Join on Microsoft Teams"_s;
        // The service takes the slot of the place, so the two never appear together here. A guest
        // is told by first name.
        QTest::newRow("a known service wins over the place") << zoom << u"Room 4"_s << QStringList{u"Sam Rivera"_s}
                                                             << false << u"Zoom \u00B7 Sam"_s << u"Join on Zoom"_s;
        // The spaces in front are trimmed and the text is cut at the comma, leaving "Room 4".
        QTest::newRow("a place up to its comma, one guest")
            << QString() << u"  Room 4, Floor 2"_s << QStringList{u"Sam Rivera"_s} << false << u"Room 4 \u00B7 Sam"_s
            << QString();
        // A place that is itself a link is left out of the line. Of three guests two are named and
        // the rest counted, so "+1".
        QTest::newRow("a place that is a link, three guests")
            << QString() << u"https://example.com/room"_s << QStringList{u"Ann Ray"_s, u"Bo Li"_s, u"Cy Oh"_s} << false
            << u"Ann, Bo, +1"_s << QString();
        QTest::newRow("a place of spaces")
            << QString() << u" \t "_s << QStringList{} << false << QString() << QString();
        // With nothing else to say, four guests become a head count, and the user is included: 4 +
        // 1 = 5. The room is not.
        QTest::newRow("four guests, no link, no place")
            << QString() << QString() << four << false << u"5 people"_s << QString();
        // Once a service or a place leads the line, four guests are told as two names and "+2" in
        // place of the head count.
        QTest::newRow("four guests with a Zoom link")
            << zoom << QString() << four << false << u"Zoom \u00B7 Ann, Bo, +2"_s << u"Join on Zoom"_s;
        QTest::newRow("four guests at a place")
            << QString() << u"Cafe"_s << four << false << u"Cafe \u00B7 Ann, Bo, +2"_s << QString();
        // A host that is not recognised gives no service name, so the place shows, and the tooltip
        // is the bare "Join".
        QTest::newRow("an unknown host: the place, and Join")
            << u"https://video.example.com/r/1"_s << u"Cafe"_s << QStringList{} << false << u"Cafe"_s << u"Join"_s;
        QTest::newRow("a guest without a space in the name")
            << QString() << QString() << QStringList{u"Cher"_s} << false << u"Cher"_s << QString();
    }
    void eventMeta() {
        QFETCH(QString, link);
        QFETCH(QString, place);
        QFETCH(QStringList, guests);
        QFETCH(bool, held);
        QFETCH(QString, meta);
        QFETCH(QString, tip);
        CalendarEvent e = meeting(u"sync 10:00 30"_s);
        if (!link.isEmpty()) e.meetingURL = LinkText(QUrl(link));
        if (!place.isEmpty()) e.location = place;
        // The user and a room are never counted.
        Attendee me = guest(u"Ana Lima"_s);
        me.isSelf = true;
        Attendee room = guest(u"Room Four"_s);
        room.isResource = true;
        // Both are in each event, so a row with no guests still has two attendees and must show
        // nobody.
        e.attendees = {me, room};
        for (const QString& name : guests) e.attendees << guest(name);
        QCOMPARE(today::eventMeta(e, held), meta);
        // An absent tooltip is compared as an empty string, so an empty tip in a row stands for an
        // event without a link to join.
        QCOMPARE(today::joinTooltip(e).value_or(QString()), tip);
    }

    void nameFromAddress() {
        CalendarEvent e = meeting(u"sync 10:00 30"_s);
        e.attendees = {guest(QString(), u"dana.kim@example.com"_s)};
        // The name made from the address's local part, up to its first space.
        QCOMPARE(today::eventMeta(e, false), u"Dana"_s);
    }

    void prepMessage() {
        // The message carries "AM", unlike the time column, where the same start is a bare
        // "10:00".
        QCOMPARE(today::prepMessage(meeting(u"Design 10:00 60"_s)), u"Brief me for Design at 10:00 AM."_s);
    }

    // The first part is the state, "Task" or "Done", and the second says where the task comes
    // from. A task of the user's own has no second part.
    void taskRow_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("meta");
        QTest::newRow("own task") << u"local"_s << false << false << u"Task"_s;
        QTest::newRow("done") << u"local"_s << true << false << u"Done"_s;
        QTest::newRow("held") << u"local"_s << false << true << u"Held by Plenwick"_s;
        QTest::newRow("Linear") << u"linear"_s << false << false << u"Task \u00B7 PLN-142"_s;
        QTest::newRow("Linear done") << u"linear"_s << true << false << u"Done \u00B7 PLN-142"_s;
        // Only the part of the repository after the slash is shown, so "owner/app" and 42 become
        // "app#42".
        QTest::newRow("GitHub") << u"github"_s << false << false << u"Task \u00B7 app#42"_s;
        QTest::newRow("Slack") << u"slack"_s << false << false << u"Task \u00B7 #design"_s;
        QTest::newRow("Fireflies") << u"fireflies"_s << false << false << u"Task \u00B7 Weekly sync"_s;
    }
    void taskRow() {
        QFETCH(QString, source);
        QFETCH(bool, done);
        QFETCH(bool, held);
        QFETCH(QString, meta);
        // For "local" none of the branches below applies, and the task keeps the source it was
        // made with.
        TaskItem t = task(u"work 11:00 30"_s);
        t.isCompleted = done;
        if (source == u"linear"_s) {
            LinearRef ref;
            ref.identifier = u"PLN-142"_s;
            t.source = TaskSource::linear(ref);
        } else if (source == u"github"_s) {
            GitHubRef ref;
            ref.repo = u"owner/app"_s;
            ref.number = 42;
            t.source = TaskSource::github(ref);
        } else if (source == u"slack"_s) {
            SlackRef ref;
            ref.channelName = u"design"_s;
            t.source = TaskSource::slack(ref);
        } else if (source == u"fireflies"_s) {
            // This reference goes in a field of its own and leaves the source as it was, so
            // taskMeta() has to look there too.
            FirefliesRef ref;
            ref.transcriptTitle = u"Weekly sync"_s;
            t.fireflies = ref;
        }
        QCOMPARE(today::taskMeta(t, held), meta);
    }

    void taskSpan_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("past");
        QTest::newRow("to come") << u"10:12"_s << false << false;
        // Completion alone makes a task past, here at 10:12 for a start at 11:00. Otherwise it is
        // past from its end on, and the end itself, 11:30, already counts.
        QTest::newRow("done before it starts") << u"10:12"_s << true << true;
        QTest::newRow("at its end") << u"11:30"_s << false << true;
    }
    void taskSpan() {
        QFETCH(QString, now);
        QFETCH(bool, done);
        QFETCH(bool, past);
        TaskItem t = task(u"work 11:00 30"_s);
        t.isCompleted = done;
        const today::TaskSpan span = today::taskSpan(t, wall(now));
        QCOMPARE(span.start, wall(u"11:00"_s));
        // The end is not stored: it is the start plus the 30 minutes of the task, and completing
        // the task early does not shorten it.
        QCOMPARE(span.end, wall(u"11:30"_s));
        QCOMPARE(span.past, past);
    }

    void nowLabel() { QCOMPARE(today::nowLabel(wall(u"10:12"_s)), u"Now, 10:12 AM"_s); }
};

QTEST_MAIN(TestTodayRules)
}  // namespace tst_TodayRules
#include "tst_TodayRules.moc"
