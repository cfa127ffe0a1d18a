// The morning brief and the end-of-day summary: their texts, and their schedule
// across a day and a restart, moved by a manual clock, with a recorder in place
// of the notifier's digest entries.

#include "ReadModelFixtures.h"
#include "TimeZoneScope.h"

#include "Services/Persistence.h"
#include "Services/SystemEvents.h"
#include "Store/AppStoreSetup.h"
#include "Store/Digests/DailyDigests.h"
#include "Store/Ports/DigestNotifications.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"
#include "Support/Fmt.h"

#include <QTemporaryDir>
#include <QTest>

namespace tst_DailyDigests {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// All times in this suite are built from this day in UTC, and the stamps and queue lines expected
// below spell out this date and the next.
const QDate kDay(2025, 3, 3);

// The last argument moves the date: at(9, 0, 0, 0, -1) is nine o'clock on 2 March, and 1 in its
// place gives 4 March.
QDateTime at(int h, int m, int s = 0, int ms = 0, int days = 0) {
    return QDateTime(kDay.addDays(days), QTime(h, m, s, ms), Qt::UTC);
}

// Day of the month and time are enough to tell today's standby copy from tomorrow's: `3 08:02`
// against `4 08:02`.
QString clockText(const QDateTime& t) { return t.toUTC().toString(u"d HH:mm"_s); }

// The notifier's digest entries: what was posted and queued, and what still waits.
class DigestLog final : public ports::DigestNotifications {
public:
    QStringList calls;
    // At most one waiting copy per identifier, as in the real queue the digests deal with. A test
    // removes an entry by hand to play the system showing it.
    QHash<QString, QDateTime> pending;
    // While set, a post waits until the gate's clock moves a second.
    bool hold = false;
    // Separate from the store's clock, so moving the day forward does not release a held post by
    // accident.
    async::ManualClock gate;

    // The line is written and the waiting copy dropped before the optional wait, so a test can see
    // the post while the run that made it is still held up.
    QCoro::Task<> postDigest(QString identifier, QString title, QString body) override {
        calls << u"post "_s + identifier + u' ' + title + u": "_s + body;
        pending.remove(identifier);
        if (hold) co_await async::sleep(1s, {}, gate);
    }
    QCoro::Task<> scheduleDigest(QString identifier, QString, QString, QDateTime when) override {
        calls << u"queue "_s + identifier + u' ' + clockText(when);
        // Inserting replaces an earlier copy with the same identifier, so queueing tomorrow's also
        // withdraws today's.
        pending.insert(identifier, when);
        co_return;
    }
    QSet<QString> pendingRequestIDs() const override {
        const QList<QString> keys = pending.keys();
        return QSet<QString>(keys.begin(), keys.end());
    }
    void removePendingRequest(const QString& identifier) override {
        // Writes a line just when something was waiting, so a `remove` line proves that there was
        // a copy, and needless removals stay invisible.
        if (pending.remove(identifier)) calls << u"remove "_s + identifier;
    }
};

TaskItem task(const QString& title) {
    TaskItem t;
    t.title = title;
    return t;
}

TaskItem done(const QString& title, const QDateTime& when) {
    TaskItem t = task(title);
    t.isCompleted = true;
    t.completedAt = when;
    return t;
}

TaskItem planned(const QString& title, const QDateTime& when) {
    TaskItem t = task(title);
    t.scheduledStart = when;
    return t;
}

// The Linear source is what makes the due date count for the morning text; a local task with a
// past due date is ignored there.
TaskItem linearDue(const QString& title, const QDateTime& due) {
    TaskItem t = task(title);
    t.source = TaskSource::linear(LinearRef{});
    t.dueDate = due;
    return t;
}

// The id is made from the title, so meetings in one list need different titles to be different
// events. Half an hour is the usual length: one at 9:30 is over at 10:00.
CalendarEvent meeting(const QString& title, const QDateTime& start, int minutes = 30) {
    return readmodel::event(u"a@x|p|"_s + title, title, start, start.addSecs(minutes * 60));
}

}  // namespace

// launchAt() builds a store at a given time and lets the first run finish; moveTo() advances the
// clock and ticks. The tests then compare the recorder's lines, the notices and the saved stamps.
// A second launchAt() within a test plays a restart, since the stamps and the recorder's waiting
// copies are kept between the two.
class TestDailyDigests : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Gives each test, and each data row, a data folder of its own, as init() runs before every
    // one of them.
    int m_counter = 0;
    std::optional<TimeZoneScope> m_zone;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    DigestLog m_log;

    DailyDigests& digests() { return *m_store->digestsPart(); }

    // A signed-in store whose digests start at `now`.
    void launchAt(const QDateTime& now, bool signedIn = true) {
        // The old store goes first because it points at the clock that the next line replaces.
        m_store.reset();
        m_clock = std::make_unique<async::ManualClock>(now);
        m_store = std::make_unique<AppStore>(
            AppStore::Setup{.clock = m_clock.get(), .ports = {.digestNotifications = &m_log}});
        // Signing in comes before start(), so the first run already sees a session. Signed out,
        // that run queues nothing.
        if (signedIn) signIn();
        digests().start();
        settle();
    }
    void signIn() {
        UserSession ann;
        ann.sub = u"ann"_s;
        ann.email = u"ann@x"_s;
        m_store->setSession(ann);
    }
    // Runs go on across event loop turns, so results may be read only after this. If the wait
    // times out, the macro leaves just this helper; the test is marked failed but carries on.
    void settle() { QTRY_VERIFY(!digests().isRunning()); }
    void moveTo(const QDateTime& t) {
        // The clock moves by the difference to the target, so a target equal to now is fine and
        // simply ticks.
        m_clock->advance(std::chrono::milliseconds(m_clock->now().msecsTo(t)));
        digests().tick();
        settle();
    }
    void setSettings(const std::function<void(AppSettings&)>& change) {
        AppSettings s = m_store->settings();
        change(s);
        m_store->setSettings(s);
        settle();
    }
    // An identifier without a stamp gives a default one, so the callers need no check for a
    // missing entry.
    Persistence::DigestStamp stampOf(const QString& id) { return Persistence::digestStamps().value(id); }
    QStringList noticeTitles() {
        QStringList out;
        for (const Notice& n : m_store->notices()) out << n.title;
        return out;
    }
    static bool logged(const QString& line) {
        return QTest::qWaitFor(
            [&] {
                // The list is fetched again on each try, since the line may arrive later.
                // Comparing the end of the line leaves room for whatever stands before the
                // message.
                const QStringList lines = DebugLog::shared().lines();
                return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(line); });
            },
            5000);
    }

private slots:
    // The zone is the suite's, so the data rows' expected texts are made in it too.
    void initTestCase() {
        m_zone.emplace("UTC");
        QVERIFY(m_root.isValid());
        AppPaths::setDataDirectoryForTesting(m_root.path() + u"/log"_s);
        // Touches the shared log while the data directory is still the log folder, before init()
        // starts moving the directory for each test.
        DebugLog::shared();
    }
    void cleanupTestCase() { m_zone.reset(); }
    void init() {
        // Clears what persistence holds and then changes the folder, so no stamp from an earlier
        // test can make a digest look already sent.
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_root.path() + u'/' + QString::number(++m_counter));
        m_log.calls.clear();
        m_log.pending.clear();
        // One test leaves this set; without the reset the next post would wait on a gate that
        // nobody moves.
        m_log.hold = false;
    }
    void cleanup() {
        m_store.reset();
        Persistence::Testing::reset();
    }

    // ---- texts -------------------------------------------------------------------------------------

    void texts_data() {
        QTest::addColumn<bool>("morning");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QList<TaskItem>>("tasks");
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QString>("body");

        const QList<CalendarEvent> day{meeting(u"Standup"_s, at(9, 30)), meeting(u"Review"_s, at(14, 0))};
        const QList<TaskItem> two{planned(u"A"_s, at(11, 0)), planned(u"B"_s, at(15, 0))};
        QTest::newRow("first meeting ahead")
            << true << at(8, 0) << two << day
            << u"2 meetings, first at "_s + Fmt::hourish(at(9, 30)) + u" (Standup). 2 tasks scheduled."_s;
        // 9:45 falls within the 9:30 to 10:00 meeting, so the text names it as running. The
        // morning text therefore depends on the moment and not just on the day.
        QTest::newRow("one on now") << true << at(9, 45) << two << day
                                    << u"2 meetings, Standup is on now. 2 tasks scheduled."_s;
        QTest::newRow("all behind") << true << at(12, 0) << QList<TaskItem>{}
                                    << QList<CalendarEvent>{meeting(u"Standup"_s, at(9, 30))}
                                    << u"1 meeting, all behind you. Nothing due."_s;
        // A is planned for today and gives the one on the list. B and C were planned for earlier
        // days and D is a Linear issue due three days ago, which makes three overdue.
        QTest::newRow("no meetings, due and overdue")
            << true << at(8, 0)
            << QList<TaskItem>{planned(u"A"_s, at(16, 0)), planned(u"B"_s, at(9, 0, 0, 0, -1)),
                               planned(u"C"_s, at(9, 0, 0, 0, -2)), linearDue(u"D"_s, at(9, 0, 0, 0, -3))}
            << QList<CalendarEvent>{} << u"No meetings today. 1 task on your list, 3 overdue."_s;
        QTest::newRow("only overdue") << true << at(8, 0) << QList<TaskItem>{planned(u"B"_s, at(9, 0, 0, 0, -1))}
                                      << QList<CalendarEvent>{} << u"No meetings today. 1 task overdue."_s;
        // Everything in this group has to be left out: a due date on a task that is not from
        // Linear, a declined meeting, a cancelled one and a task already finished.
        TaskItem localDue = task(u"L"_s);
        localDue.dueDate = at(9, 0, 0, 0, -1);
        CalendarEvent declined = meeting(u"Declined"_s, at(10, 0));
        declined.myResponse = u"declined"_s;
        CalendarEvent cancelled = meeting(u"Cancelled"_s, at(11, 0));
        cancelled.status = u"cancelled"_s;
        QTest::newRow("declined, cancelled, a non-Linear due date: nothing")
            << true << at(8, 0) << QList<TaskItem>{localDue, done(u"Old"_s, at(8, 0, 0, 0, -1))}
            << QList<CalendarEvent>{declined, cancelled} << u"Nothing on the calendar and nothing due. Open day."_s;
        // 45 characters are over the limit of 40, so 39 are kept and the ellipsis is the fortieth.
        // The next row has exactly 40 and stays whole.
        QTest::newRow("a long title cut")
            << true << at(8, 0) << QList<TaskItem>{} << QList<CalendarEvent>{meeting(QString(45, u'x'), at(9, 0))}
            << u"1 meeting, first at "_s + Fmt::hourish(at(9, 0)) + u" ("_s + QString(39, u'x') + u"…). Nothing due."_s;
        QTest::newRow("40 characters whole")
            << true << at(8, 0) << QList<TaskItem>{} << QList<CalendarEvent>{meeting(QString(40, u'y'), at(9, 0))}
            << u"1 meeting, first at "_s + Fmt::hourish(at(9, 0)) + u" ("_s + QString(40, u'y') + u"). Nothing due."_s;

        // Finished and then deleted: counting it would give six tasks where five are expected.
        TaskItem deleted = done(u"Gone"_s, at(9, 0));
        deleted.deletedAt = at(10, 0);
        // Titles come in the order they were finished, 9:00, 10:00 and 12:00, not in list order.
        // Three are named and the other two counted. The meeting at 17:30 has not begun at 17:00,
        // so two meetings remain.
        QTest::newRow("five finished, two meetings over")
            << false << at(17, 0)
            << QList<TaskItem>{done(u"Send"_s, at(12, 0)), done(u"Plan"_s, at(9, 0)), done(u"Write"_s, at(10, 0)),
                               done(u"D"_s, at(13, 0)),    done(u"E"_s, at(14, 0)),   deleted}
            << QList<CalendarEvent>{meeting(u"M1"_s, at(9, 0)), meeting(u"M2"_s, at(15, 0)),
                                    meeting(u"Later"_s, at(17, 30))}
            << u"You finished 5 tasks: Plan, Write, Send and 2 more. 2 meetings."_s;
        QTest::newRow("one finished, no meetings") << false << at(17, 0) << QList<TaskItem>{done(u"Plan"_s, at(9, 0))}
                                                   << QList<CalendarEvent>{} << u"You finished 1 task: Plan."_s;
        QTest::newRow("nothing finished, a meeting")
            << false << at(17, 0) << QList<TaskItem>{} << QList<CalendarEvent>{meeting(u"M1"_s, at(9, 0))}
            << u"Nothing checked off today. 1 meeting."_s;
        QTest::newRow("a quiet one") << false << at(17, 0) << QList<TaskItem>{} << QList<CalendarEvent>{}
                                     << u"A quiet one. Nothing checked off, no meetings."_s;
        // The long titles finish at 9:00, 9:01 and 9:02, ahead of the 200 short ones at 10:00, so
        // they are the three named. The text comes to 24 + 124 + 14 = 162 characters, within the
        // limit even with titles at full length.
        QList<TaskItem> long3;
        for (int i = 0; i < 3; ++i) long3 << done(QString(40, QChar(u'a' + i)), at(9, i));
        QList<TaskItem> many = long3;
        for (int i = 0; i < 200; ++i) many << done(u"t"_s, at(10, 0));
        QTest::newRow("a long body stays within 220")
            << false << at(17, 0) << many << QList<CalendarEvent>{}
            << u"You finished 203 tasks: "_s + QString(40, u'a') + u", "_s + QString(40, u'b') + u", "_s +
                   QString(40, u'c') + u" and 200 more."_s;
    }
    void texts() {
        QFETCH(bool, morning);
        QFETCH(QDateTime, moment);
        QFETCH(QList<TaskItem>, tasks);
        QFETCH(QList<CalendarEvent>, events);
        // The same moment is passed for both time arguments, so the texts are made as if the
        // digest were written right then.
        const digest::Copy copy = digest::content(morning ? digest::Kind::morning : digest::Kind::eod, moment, moment,
                                                  digest::Inputs{tasks, events, {}});
        QCOMPARE(copy.title, morning ? u"Good morning"_s : u"Done today"_s);
        QTEST(copy.body, "body");
    }

    void bodyCut() {
        // 300 characters of titles: the first 219, trimmed, and an ellipsis.
        QList<TaskItem> tasks;
        for (int i = 0; i < 3; ++i) tasks << done(QString(40, u'q'), at(9, i));
        const QString raw = digest::content(digest::Kind::eod, at(17, 0), at(17, 0), {tasks, {}, {}}).body;
        QVERIFY(raw.size() <= 220);
        // Spaces at the ends go, and a line break inside the title becomes a space, so a title
        // cannot split the body into lines.
        QCOMPARE(digest::shortTitle(u"  a\nb  "_s), u"a b"_s);
        // Keeping 39 characters would leave a space at the end. It is trimmed before the ellipsis
        // is added, so the result is 39 characters long and not 40.
        QCOMPARE(digest::shortTitle(QString(38, u'x') + u"  yz"_s), QString(38, u'x') + u'…');
    }

    void minutes_data() {
        QTest::addColumn<int>("minute");
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("midnight") << 0 << at(0, 0);
        QTest::newRow("23:59") << 1439 << at(23, 59);
        QTest::newRow("08:00") << 480 << at(8, 0);
    }
    void minutes() {
        // The minute counts from midnight: 480 is 8 × 60, so 08:00, and 1439 is 23:59, the last of
        // the day. The second argument gives the day; its own 12:34 must not leak into the result.
        QFETCH(int, minute);
        QTEST(DailyDigests::time(minute, at(12, 34)), "time");
    }

    // ---- schedule ---------------------------------------------------------------------------------------

    // Running at the minute: posted once, stamped, and tomorrow's standby queued.
    void atTheMinute() {
        // A minute before the brief nothing is posted, but both standby copies are queued, each
        // two minutes after its digest's own minute of 08:00 or 17:00.
        launchAt(at(7, 59));
        QCOMPARE(m_log.calls, (QStringList{u"queue digest.morning 3 08:02"_s, u"queue digest.eod 3 17:02"_s}));
        m_log.calls.clear();
        moveTo(at(8, 0, 0, 50));
        // One post and one queue entry. The evening copy is still right and is not queued again by
        // a tick.
        QCOMPARE(m_log.calls.size(), 2);
        QVERIFY(m_log.calls[0].startsWith(u"post digest.morning Good morning: "_s));
        QCOMPARE(m_log.calls[1], u"queue digest.morning 4 08:02"_s);
        QCOMPARE(noticeTitles(), QStringList{u"Good morning"_s});
        // The first field is the day the digest last went out, the second the day its waiting
        // standby copy is for.
        QCOMPARE(stampOf(u"digest.morning"_s), (Persistence::DigestStamp{u"2025-03-03"_s, u"2025-03-04"_s}));
        m_log.calls.clear();
        moveTo(at(8, 1));
        moveTo(at(12, 0));
        // The stamp for today keeps later ticks from posting again or queueing anything new.
        QVERIFY(m_log.calls.isEmpty());
        QCOMPARE(noticeTitles(), QStringList{u"Good morning"_s});
        moveTo(at(17, 0));
        // The newest notice comes first.
        QCOMPARE(noticeTitles(), (QStringList{u"Done today"_s, u"Good morning"_s}));
    }

    // Quit at 07:00 with today's standby queued; the system showed it; started at 12:00.
    void standbyWentOutWhileAway() {
        launchAt(at(7, 0));
        m_store.reset();
        // The saved stamp still says that a copy was queued for today, while the copy itself no
        // longer waits. Together these mean that it was shown.
        m_log.pending.remove(u"digest.morning"_s);  // shown at 08:02
        m_log.calls.clear();
        launchAt(at(12, 0));
        QVERIFY(logged(u"Digest: digest.morning already went out from the standby copy"_s));
        QVERIFY(noticeTitles().isEmpty());
        // A first run after a start queues both digests: the morning one for tomorrow, the evening
        // one again for today, which is still ahead.
        QCOMPARE(m_log.calls, (QStringList{u"queue digest.morning 4 08:02"_s, u"queue digest.eod 3 17:02"_s}));
    }

    // Three hours late or more: skipped, counted as done, no post.
    void lateness_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("posted");
        // The brief is due at 08:00. At 10:59:59 it is 179 full minutes late and still goes; at
        // 11:00:00 it is 180 and does not.
        QTest::newRow("10:59:59 still goes") << at(10, 59, 59) << true;
        QTest::newRow("11:00:00 skipped") << at(11, 0) << false;
    }
    void lateness() {
        QFETCH(QDateTime, start);
        QFETCH(bool, posted);
        launchAt(start);
        // value(0) gives an empty string if nothing was recorded, so the check fails cleanly where
        // an index would be out of range.
        QCOMPARE(m_log.calls.value(0).startsWith(u"post digest.morning"_s), posted);
        QCOMPARE(noticeTitles().size(), posted ? 1 : 0);
        if (!posted) QVERIFY(logged(u"Digest: digest.morning skipped — 180 min late"_s));
        // Checked for both rows: a skipped digest is stamped like a posted one, so no later run
        // that day tries it again.
        QCOMPARE(stampOf(u"digest.morning"_s).firedOn, u"2025-03-03"_s);
    }

    // Skipped with today's standby still queued: replaced by tomorrow's in the same run.
    void skippedWhileItsStandbyWaits() {
        launchAt(at(7, 0));
        m_store.reset();
        m_log.calls.clear();
        // The same restart as in standbyWentOutWhileAway, but the copy still waits, so it was not
        // shown. At four hours late the brief is skipped instead of posted.
        launchAt(at(12, 0));
        QCOMPARE(m_log.calls.value(0), u"queue digest.morning 4 08:02"_s);
        // The entry under the same identifier now holds tomorrow's time, so today's outdated copy
        // can no longer appear.
        QCOMPARE(m_log.pending.value(u"digest.morning"_s), at(8, 2, 0, 0, 1));
        QVERIFY(noticeTitles().isEmpty());
    }

    void movingTheMinute_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("after it went out: tomorrow")
            << at(8, 30) << 540 << QStringList{u"queue digest.morning 4 09:02"_s, u"queue digest.eod 3 17:02"_s};
        QTest::newRow("earlier, still ahead: today")
            << at(7, 0) << 450 << QStringList{u"queue digest.morning 3 07:32"_s, u"queue digest.eod 3 17:02"_s};
    }
    void movingTheMinute() {
        QFETCH(QDateTime, now);
        QFETCH(int, minute);
        launchAt(at(7, 0));
        // In the first row this posts the brief half an hour late, which stamps the day. The lines
        // are cleared afterwards so that just the effect of the new minute is compared.
        moveTo(now);
        m_log.calls.clear();
        setSettings([&](AppSettings& s) { s.morningBriefMinutes = minute; });
        QTEST(m_log.calls, "calls");
    }

    void switchedOff() {
        // At 18:00 the evening summary is one hour late, inside the three hours allowed, so it is
        // posted and tomorrow's copy is left waiting.
        launchAt(at(18, 0));
        QCOMPARE(stampOf(u"digest.eod"_s).firedOn, u"2025-03-03"_s);
        m_log.calls.clear();
        setSettings([](AppSettings& s) { s.eodSummaryEnabled = false; });
        QVERIFY(m_log.calls.contains(u"remove digest.eod"_s));
        QVERIFY(!m_log.pending.contains(u"digest.eod"_s));
        // Switching off clears the day of the waiting copy but keeps the day it last went out.
        QCOMPARE(stampOf(u"digest.eod"_s), (Persistence::DigestStamp{u"2025-03-03"_s, std::nullopt}));
    }

    // Signing out withdraws both standby copies and forgets what they were for, so
    // a sign-in later that day still sends the digest rather than taking it for delivered.
    void signOutAndBackTheSameDay() {
        launchAt(at(7, 0));
        m_store->setSession(std::nullopt);
        settle();
        QVERIFY(m_log.pending.isEmpty());
        QCOMPARE(stampOf(u"digest.morning"_s).scheduledFor, std::nullopt);
        m_log.calls.clear();
        // Now 09:00: one hour after the brief was due, so it is late but still within the limit.
        m_clock->advance(2h);
        signIn();
        settle();
        QVERIFY(m_log.calls.value(0).startsWith(u"post digest.morning Good morning"_s));
        QCOMPARE(noticeTitles(), QStringList{u"Good morning"_s});
    }

    // A refresh asked for while a tick's run waits on the notifier runs after it.
    void aRunAskedForMeanwhileFollows() {
        launchAt(at(7, 0));
        m_log.hold = true;
        m_log.calls.clear();
        // Brings the clock to 08:00, so the tick has a brief to post, and the post then stops at
        // the gate.
        m_clock->advance(1h);
        digests().tick();
        QVERIFY(digests().isRunning());
        // The first run is still held up at this point, so this request must be remembered and
        // neither dropped nor run alongside.
        digests().refresh();
        m_log.gate.advance(1s);
        settle();
        // The tick's run gives the post and tomorrow's morning copy. The refresh that follows
        // queues both digests, which is why the morning line appears twice and the evening line
        // once.
        QCOMPARE(m_log.calls.size(), 4);
        QVERIFY(m_log.calls[0].startsWith(u"post digest.morning"_s));
        QCOMPARE(m_log.calls.mid(1), (QStringList{u"queue digest.morning 4 08:02"_s, u"queue digest.morning 4 08:02"_s,
                                                  u"queue digest.eod 3 17:02"_s}));
    }

    // A wake runs the digests' refresh beside the clock's check: signed out, a
    // standby copy left waiting goes.
    void wakeRefreshes() {
        // Signed out, so the launch itself queues nothing and the one waiting copy is the one put
        // in by hand below.
        launchAt(at(7, 0), false);
        ManualSystemEvents events;
        m_store->observeWakeAndActivation(events);
        m_log.pending.insert(u"digest.morning"_s, at(8, 2));
        m_log.calls.clear();
        // Only 7:30, before any digest is due, so what follows comes from the wake and not from a
        // digest's minute.
        m_clock->advance(30min);
        events.sendDidWake();
        settle();
        // A single line: the evening digest had no copy waiting, and the recorder is silent about
        // removals that find nothing.
        QCOMPARE(m_log.calls, QStringList{u"remove digest.morning"_s});
    }

    // The notice of a clicked digest: today's, or a fresh read one when it was deleted.
    void noticeOfAClickedDigest() {
        // One hour late, so the start posts the brief and leaves the notice that is looked up
        // below.
        launchAt(at(9, 0));
        // Taken by value, as its id is needed after later calls may have changed the store's list.
        const Notice posted = m_store->notices().value(0);
        QCOMPARE(digests().notice(Notice::Kind::morning).id, posted.id);
        m_store->setNotices({});
        const Notice fresh = digests().notice(Notice::Kind::morning);
        QVERIFY(fresh.isRead);
        QCOMPARE(fresh.title, u"Good morning"_s);
        // The new notice was also put into the store's list, not just returned.
        QCOMPARE(m_store->notices().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDailyDigests)
}  // namespace tst_DailyDigests
#include "tst_DailyDigests.moc"
