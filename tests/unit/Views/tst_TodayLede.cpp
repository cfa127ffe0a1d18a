// The Today page's sentence: meetings, the focus blocks the assistant holds
// and the things waiting, with their number words, lengths and articles.

#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Main/Today/TodayLede.h"

#include <QTest>

namespace tst_TodayLede {
using namespace Qt::StringLiterals;

namespace {

// Every time in this file lands on 14 January 2025, so the rows differ by hour and minute only.
// The calendar is asked for at each call, so the zone in force at that moment decides the instant.
QDateTime wall(const QString& hhmm) {
    return Calendar::current().date(QDate(2025, 1, 14), QTime::fromString(hhmm, u"HH:mm"_s));
}

// "id 10:00 30" (minutes, or seconds with an "s": "3599s") with words after:
// "held", "declined", "Declined", "cancelled".
CalendarEvent meeting(const QString& desc) {
    // The parts go by position: id, start, length. split() keeps empty parts, so a second space in
    // a row would shift the length out of f[2].
    const QStringList f = desc.split(u' ');
    CalendarEvent e;
    e.id = f[0];
    e.start = wall(f[1]);
    // The length is minutes unless it ends in "s": "30" adds 1800 seconds, while "3599s" loses its
    // last letter and adds 3599. A negative number is allowed and puts the end before the start.
    e.end = f[2].endsWith(u's') ? e.start.addSecs(f[2].chopped(1).toInt()) : e.start.addSecs(f[2].toInt() * 60);
    // The word "held" is not read here, because being held is not a property of the event.
    // sentence() looks for it in the same description and records the id in the input's held set.
    e.status = f.contains(u"cancelled"_s) ? u"cancelled"_s : u"confirmed"_s;
    // QStringList::contains matches whole words and their case, so "declined" and "Declined" set
    // two different responses and one never stands in for the other.
    if (f.contains(u"declined"_s)) e.myResponse = u"declined"_s;
    if (f.contains(u"Declined"_s)) e.myResponse = u"Declined"_s;
    return e;
}

// "id 10:00 30" or "id - 30" (no start), with "held" and "done".
TaskItem task(const QString& desc) {
    const QStringList f = desc.split(u' ');
    TaskItem t;
    // The id is derived from the first word, so the same word gives the same id on each run and
    // two tasks in one row need different words.
    t.id = QUuid::createUuidV5(QUuid(), f[0]);
    // With "-" the start stays unset, which is how a row describes a task that was never
    // scheduled.
    if (f[1] != u"-"_s) t.scheduledStart = wall(f[1]);
    t.durationMinutes = f[2].toInt();
    t.isCompleted = f.contains(u"done"_s);
    return t;
}

// The description needs a %1, which becomes the index: "m%1 11:00 30" with a count of 12 gives m0
// to m11, all at the same time but with distinct ids.
QStringList repeated(const QString& desc, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << desc.arg(i);
    return out;
}

}  // namespace

class TestTodayLede : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"Europe/Berlin"};

private slots:
    // Each row gives the descriptions, the number of things waiting, the moment and the whole
    // expected sentence, so a change of one word, comma or article in the wording fails here.
    void sentence_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("sentence");
        const QStringList none;
        QTest::newRow("nothing") << none << none << 0 << u"10:00"_s
                                 << u"No meetings today, and nothing waiting on you."_s;
        QTest::newRow("declined and cancelled only")
            << QStringList{u"a 11:00 30 declined"_s, u"b 12:00 30 cancelled"_s} << none << 0 << u"10:00"_s
            << u"No meetings today, and nothing waiting on you."_s;
        QTest::newRow("a capital Declined is not declined")
            << QStringList{u"a 11:00 30 Declined"_s} << none << 0 << u"10:00"_s
            << u"One meeting today, and nothing waiting on you."_s;
        QTest::newRow("three, all earlier")
            << QStringList{u"a 08:00 30"_s, u"b 09:00 30"_s, u"c 10:00 30"_s} << none << 0 << u"18:00"_s
            << u"Three meetings today, and nothing waiting on you."_s;
        // Twelve is the last count written as a word; the next row shows 13 in digits. The
        // meetings all overlap, and each still counts.
        QTest::newRow("twelve") << repeated(u"m%1 11:00 30"_s, 12) << none << 0 << u"10:00"_s
                                << u"Twelve meetings today, and nothing waiting on you."_s;
        QTest::newRow("thirteen") << repeated(u"m%1 11:00 30"_s, 13) << none << 0 << u"10:00"_s
                                  << u"13 meetings today, and nothing waiting on you."_s;
        // A held meeting is told as a focus block and not counted as a meeting, hence "No
        // meetings" beside it. Thirty minutes has its own wording, "half-hour".
        QTest::newRow("a held half hour") << QStringList{u"f 11:00 30 held"_s} << none << 0 << u"10:00"_s
                                          << u"No meetings and a half-hour focus block Plenwick is holding for you."_s;
        QTest::newRow("one meeting and a held hour, as written")
            << QStringList{u"a 09:00 30"_s, u"f 11:00 60 held"_s} << none << 0 << u"10:00"_s
            << u"One meeting and a one-hour focus block Plenwick is holding for you."_s;
        // The block comes from a task here. 90 minutes is no whole number of hours, so it is told
        // in minutes. With three clauses the sentence takes commas and an "and" before the last.
        QTest::newRow("all three clauses")
            << QStringList{u"a 09:00 30"_s, u"b 13:00 30"_s} << QStringList{u"t 15:00 90 held"_s} << 1 << u"10:00"_s
            << u"Two meetings, a 90-minute focus block Plenwick is holding for you, and one thing waiting on your OK in Plenwick."_s;
        // At 10:15 both blocks are running, 09:30 to 10:30 and 10:00 to 10:45. A started block
        // still counts until its end, and with more than one only their number is told.
        QTest::newRow("two blocks, lengths untold")
            << QStringList{u"f 09:30 60 held"_s} << QStringList{u"t 10:00 45 held"_s} << 0 << u"10:15"_s
            << u"No meetings and two focus blocks Plenwick is holding for you."_s;
        QTest::newRow("four waiting") << QStringList{u"a 09:00 30"_s} << none << 4 << u"10:00"_s
                                      << u"One meeting and four things waiting on your OK in Plenwick."_s;
        QTest::newRow("fifteen waiting") << none << none << 15 << u"10:00"_s
                                         << u"No meetings and 15 things waiting on your OK in Plenwick."_s;
        // The meeting ends at 09:59, a minute before now. Once over, a held meeting gives no
        // block, and it does not fall back to being counted as a meeting either.
        QTest::newRow("a held meeting over a minute ago")
            << QStringList{u"f 09:00 59 held"_s} << none << 0 << u"10:00"_s
            << u"No meetings today, and nothing waiting on you."_s;
        QTest::newRow("a held meeting cancelled or declined")
            << QStringList{u"f 11:00 30 held cancelled"_s, u"g 12:00 30 held declined"_s} << none << 0 << u"10:00"_s
            << u"No meetings today, and nothing waiting on you."_s;
        QTest::newRow("from the evening before") << QStringList{u"night 00:00 60"_s} << none << 0 << u"10:00"_s
                                                 << u"One meeting today, and nothing waiting on you."_s;
        // Three ways to give no block: "done" is completed, "over" ended at 08:30, and "loose" has
        // no start at all.
        QTest::newRow("held tasks done, over or without a time give no block")
            << none << QStringList{u"done 11:00 30 held done"_s, u"over 08:00 30 held"_s, u"loose - 30 held"_s} << 0
            << u"10:00"_s << u"No meetings today, and nothing waiting on you."_s;
        QTest::newRow("a task not held gives no block") << none << QStringList{u"t 11:00 30"_s} << 0 << u"10:00"_s
                                                        << u"No meetings today, and nothing waiting on you."_s;
        // 3599 seconds hold 59 whole minutes. The odd second count is dropped, not rounded up to
        // an hour.
        QTest::newRow("59 minutes 59 seconds are 59 minutes")
            << QStringList{u"f 11:00 3599s held"_s} << none << 0 << u"10:00"_s
            << u"No meetings and a 59-minute focus block Plenwick is holding for you."_s;
        QTest::newRow("a held item ending before it starts gives no block")
            << QStringList{u"f 11:00 -30 held"_s} << QStringList{u"t 11:00 -30 held"_s} << 0 << u"10:00"_s
            << u"No meetings today, and nothing waiting on you."_s;
        // The block ends at 11:00, still ahead of now, so it counts. Its 0 minutes are worded as
        // hours, as a whole multiple of 60 is.
        QTest::newRow("a zero-length held task is a block")
            << none << QStringList{u"z 11:00 0 held"_s} << 0 << u"10:00"_s
            << u"No meetings and a zero-hour focus block Plenwick is holding for you."_s;
        QTest::newRow("zero-length held meeting and task are blocks")
            << QStringList{u"f 11:00 0 held"_s} << QStringList{u"z 11:00 0 held"_s} << 0 << u"10:00"_s
            << u"No meetings and two focus blocks Plenwick is holding for you."_s;
        // The end equals now, and an end at now is already over. The row before has the same zero
        // lengths at 11:00 and gets two blocks, so only the comparison with now differs.
        QTest::newRow("a zero-length block at now is over")
            << QStringList{u"f 10:00 0 held"_s} << QStringList{u"z 10:00 0 held"_s} << 0 << u"10:00"_s
            << u"No meetings today, and nothing waiting on you."_s;
    }
    void sentence() {
        QFETCH(QStringList, events);
        QFETCH(QStringList, tasks);
        QFETCH(int, waiting);
        QFETCH(QString, now);
        QFETCH(QString, sentence);
        TodayLede::Input in;
        in.now = wall(now);
        for (const QString& desc : events) {
            in.events << meeting(desc);
            // The id is taken back from the event just added, so the held set and the list cannot
            // disagree. The space before "held" ties the match to a following word and not to an
            // id that begins with it.
            if (desc.contains(u" held"_s)) in.heldEventKeys.insert(in.events.last().id);
        }
        for (const QString& desc : tasks) {
            in.tasks << task(desc);
            if (desc.contains(u" held"_s)) in.heldTaskIDs.insert(in.tasks.last().id);
        }
        in.waiting = waiting;
        QCOMPARE(TodayLede::sentence(in), sentence);
    }

    // One held block of each length: its adjective and article.
    void oneBlock_data() {
        // The length is pasted into a meeting description, so it takes the same forms: "30s" is
        // seconds, "8" is minutes. The phrase holds the article and the adjective only.
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("phrase");
        // Thirty seconds hold 0 whole minutes, and 0 is worded in hours.
        QTest::newRow("30 s") << u"30s"_s << u"a zero-hour"_s;
        QTest::newRow("8") << u"8"_s << u"an 8-minute"_s;
        QTest::newRow("11") << u"11"_s << u"an 11-minute"_s;
        QTest::newRow("18") << u"18"_s << u"an 18-minute"_s;
        QTest::newRow("20") << u"20"_s << u"a 20-minute"_s;
        QTest::newRow("80") << u"80"_s << u"an 80-minute"_s;
        // 110 is read "a hundred and ten", so it takes "a" although its digits begin like those of
        // 11, which takes "an".
        QTest::newRow("110") << u"110"_s << u"a 110-minute"_s;
        QTest::newRow("60: one sounds like won") << u"60"_s << u"a one-hour"_s;
        QTest::newRow("120") << u"120"_s << u"a two-hour"_s;
        // 480 minutes make 8 hours, spelled "eight". Words go up to twelve hours; 780 minutes make
        // 13, in digits, and 1080 make 18, where the article still follows the sound.
        QTest::newRow("480") << u"480"_s << u"an eight-hour"_s;
        QTest::newRow("660") << u"660"_s << u"an eleven-hour"_s;
        QTest::newRow("720") << u"720"_s << u"a twelve-hour"_s;
        QTest::newRow("780") << u"780"_s << u"a 13-hour"_s;
        QTest::newRow("1080") << u"1080"_s << u"an 18-hour"_s;
    }
    void oneBlock() {
        QFETCH(QString, length);
        QFETCH(QString, phrase);
        TodayLede::Input in;
        // Now is the block's own start, so even the 30-second block has its end ahead of now, and
        // the longest, 18 hours, still ends on the same day.
        in.now = wall(u"00:00"_s);
        in.events << meeting(u"f 00:00 "_s + length);
        in.heldEventKeys.insert(u"f"_s);
        QCOMPARE(TodayLede::sentence(in),
                 u"No meetings and "_s + phrase + u" focus block Plenwick is holding for you."_s);
    }
};

QTEST_MAIN(TestTodayLede)
}  // namespace tst_TodayLede
#include "tst_TodayLede.moc"
