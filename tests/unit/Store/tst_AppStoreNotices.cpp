/*
 * Exercises the notices part of an AppStore and compares the resulting list, signals, debug log
 * lines and persisted file with fixed expectations. Small factories build the notices and tasks,
 * and a test that needs a store creates its own on a manual clock standing at kNow, so "today" is
 * the same day on any machine. Persistence runs on a manual clock of its own, so a delayed write
 * happens only once a test advances that clock. The time zone is set once for the run, while
 * init() gives each test and data row a new data directory.
 */
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Notices/Notices.h"
#include "Store/Ports/Digests.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_AppStoreNotices {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// 2025-01-06 09:00 in Berlin.
const QDateTime kNow(QDate(2025, 1, 6), QTime(8, 0), Qt::UTC);

// The defaults give an unread new-task notice dated kNow, so a test names only the fields it is
// about. The id is whatever Notice gives itself; a test that copies a notice has to assign a new
// one.
Notice notice(const QString& title, Notice::Kind kind = Notice::Kind::newTask, QDateTime date = kNow,
              bool read = false) {
    Notice n;
    n.title = title;
    n.kind = kind;
    n.date = std::move(date);
    n.isRead = read;
    return n;
}

// By default read and 90 days old, far beyond the age at which launch pruning drops read notices.
// One that survives the pruning therefore does so because of its kind, not because it is recent or
// unread.
Notice reauth(const QString& title, const std::optional<QString>& reauthID, bool read = true,
              QDateTime date = kNow.addDays(-90)) {
    Notice n = notice(title, Notice::Kind::reauth, std::move(date), read);
    n.reauthID = reauthID;
    return n;
}

QStringList titles(const QList<Notice>& list) {
    QStringList out;
    for (const Notice& n : list) out.append(n.title);
    return out;
}

// Records the digests asked for a day report.
class Digests final : public ports::Digests {
public:
    // Holds the kinds in call order, so comparing it with a one-element list checks both which
    // report was requested and that it was requested once.
    QList<Notice::Kind> asked;
    void refresh() override {}
    Notice notice(Notice::Kind kind) override {
        asked.append(kind);
        // The namespace has to be spelled out: inside this class the bare name finds the member
        // function, which hides the free factory of the same name.
        return tst_AppStoreNotices::notice(kind == Notice::Kind::morning ? u"Morning brief"_s : u"Your day"_s, kind);
    }
};

// A task of each source the rows name: a Linear issue, a saved Slack message
// (with or without its author's name), a GitHub item with its reasons, a
// Fireflies action item and a task of the user's own.
TaskItem taskFrom(TaskSource source, const QString& title = u"Ship it"_s) {
    TaskItem t;
    t.title = title;
    t.source = std::move(source);
    return t;
}

TaskSource linearSource(const QString& identifier) {
    LinearRef ref;
    ref.identifier = identifier;
    return TaskSource::linear(ref);
}

TaskSource slackSource(const QString& author) {
    SlackRef ref;
    ref.authorName = author;
    return TaskSource::slack(ref);
}

// Repository and number are fixed so that expected texts can say "widgets#42"; the owner before
// the slash does not appear there. Reasons and kind vary because they decide the wording of the
// title.
TaskSource githubSource(const QList<QString>& reasons, const QString& kind = u"pull"_s) {
    GitHubRef ref;
    ref.repo = u"team/widgets"_s;
    ref.number = 42;
    ref.kind = kind;
    ref.reasons = reasons;
    return TaskSource::github(ref);
}

// The source stays local and only the separate fireflies field marks the task. A plain local task
// has no source name, so a lookup that went by the source alone would return nothing for this one.
TaskItem firefliesTask() {
    TaskItem t = taskFrom(TaskSource::local(), u"Send the recap"_s);
    FirefliesRef ref;
    ref.transcriptTitle = u"Weekly sync"_s;
    t.fireflies = ref;
    return t;
}

// The body is a distinctive text, so a test can tell when the parts fall back to it because the id
// finds no task.
Notice newTask(const std::optional<QUuid>& taskID, const QString& title = u"New task from a tool"_s) {
    Notice n = notice(title);
    n.body = u"The notice's own text"_s;
    n.taskID = taskID;
    return n;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row.
class TestAppStoreNotices : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Names the directories under m_root: the first init() uses "1", the next "2", and so on, so
    // no test or row reads a file that an earlier one wrote.
    int m_counter = 0;
    std::optional<TimeZoneScope> m_zone;

    QStringList logLines() const { return DebugLog::shared().lines(); }

    // The debug log's new lines since `before`, without their time stamps.
    QStringList newLogMessages(qsizetype before) {
        // Gives work queued on the event loop the chance to run before the lines are read.
        QCoreApplication::processEvents();
        QStringList out;
        const QStringList lines = logLines();
        // The log is shared by the whole run, so lines before the given index belong to earlier
        // steps. Taking sections from 1 on removes only the text up to the first double space: a
        // stamp followed by "a  b" gives "a  b", with the later double space intact.
        for (qsizetype i = before; i < lines.size(); ++i) out.append(lines.at(i).section(u"  "_s, 1));
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // Has to be in place before any test works out a day, since the expectations about today
        // and yesterday are written for Berlin and not for the zone of the machine.
        m_zone.emplace("Europe/Berlin");
        // The shared log is first touched while the data directory points to "log". From then on
        // init() moves the directory for every test.
        AppPaths::setDataDirectoryForTesting(m_root.path() + u"/log"_s);
        DebugLog::shared();
    }

    void init() {
        Persistence::Testing::reset();
        // With the manual clock on, a pending write waits until a test advances the time. Tests
        // rely on this when they check that a file is absent or has come back.
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path() + u'/' + QString::number(++m_counter));
    }

    void cleanupTestCase() {
        Persistence::Testing::reset();
        m_zone.reset();
    }

    // ---- posting -------------------------------------------------------------------

    void postReplacesTheSameDaysDigest() {
        // Declared before the store, which receives its address, so that it is destroyed after the
        // store. The other tests keep the same order.
        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        // 23:30 UTC on the 5th is already the 6th in Berlin.
        s.setNotices({notice(u"morning today (late UTC)"_s, Notice::Kind::morning,
                             QDateTime(QDate(2025, 1, 5), QTime(23, 30), Qt::UTC)),
                      notice(u"eod today"_s, Notice::Kind::eod),
                      notice(u"morning yesterday"_s, Notice::Kind::morning, kNow.addDays(-1)), notice(u"task"_s)});

        // Replaces just the entry that shares both kind and local day. The end-of-day digest
        // differs in kind and yesterday's morning digest in day, so there are four entries before
        // and four after.
        s.noticesPart()->post(notice(u"morning today (new)"_s, Notice::Kind::morning));
        QCOMPARE(titles(s.notices()),
                 (QStringList{u"morning today (new)"_s, u"eod today"_s, u"morning yesterday"_s, u"task"_s}));

        // Nothing else is de-duplicated.
        Notice task = notice(u"task"_s);
        // The first post equals the existing entry in title, kind and date. The second also shares
        // its task with the first and differs from it by id alone. Both are kept as separate
        // notices.
        task.taskID = QUuid::createUuid();
        s.noticesPart()->post(task);
        task.id = QUuid::createUuid();
        s.noticesPart()->post(task);
        QCOMPARE(titles(s.notices()).mid(0, 2), (QStringList{u"task"_s, u"task"_s}));

        // One file write for the lot.
        Persistence::Testing::advanceClock(400ms);
        // Comparing the loaded list with the one in memory covers the round trip through the file
        // as well as the fact that it was written.
        QCOMPARE(Persistence::load<QList<Notice>>(Persistence::Key::notices), s.notices());
    }

    void postCapsTheListButKeepsReconnectRequests_data() {
        QTest::addColumn<QList<Notice>>("before");
        QTest::addColumn<Notice>("posted");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("lastTitles");

        // Titles run from n0 at the front to n59 at the end, so the title that is missing tells
        // which position was dropped.
        QList<Notice> sixty;
        for (int i = 0; i < 60; ++i) sixty.append(notice(u"n%1"_s.arg(i)));
        QList<Notice> reauthAtTheEnd = sixty;
        // A reconnect request takes the place of n59. The list still holds 60, but the first entry
        // met from the end is now one that has to stay.
        reauthAtTheEnd.removeLast();
        reauthAtTheEnd.append(reauth(u"reauth"_s, u"slack:T1"_s));
        QList<Notice> allReauth;
        // Each has its own reauth id, so none of them can pass for a repeat of another.
        for (int i = 0; i < 60; ++i) allReauth.append(reauth(u"r%1"_s.arg(i), u"id%1"_s.arg(i)));
        QList<Notice> fiftyNine = sixty.mid(0, 59);

        // The post makes 61, one over the limit, so n59 is dropped from the end and n58 becomes
        // the last.
        QTest::newRow("61st drops the last") << sixty << notice(u"new"_s) << 60 << QStringList{u"n58"_s};
        // The entry at the end may not be dropped, so the choice falls on the one before it, n58.
        // That leaves n57 and the reconnect request as the last two.
        QTest::newRow("the last non-reauth goes, the reauth stays")
            << reauthAtTheEnd << notice(u"new"_s) << 60 << QStringList{u"n57"_s, u"reauth"_s};
        // With no entry that may be dropped, the list grows past 60 instead of losing a request.
        QTest::newRow("only reauth notices: 61 stay")
            << allReauth << reauth(u"r60"_s, u"id60"_s) << 61 << QStringList{u"r59"_s};
        QTest::newRow("60th fits") << fiftyNine << notice(u"new"_s) << 60 << QStringList{u"n58"_s};
    }

    void postCapsTheListButKeepsReconnectRequests() {
        QFETCH(QList<Notice>, before);
        QFETCH(Notice, posted);
        QFETCH(int, size);
        QFETCH(QStringList, lastTitles);

        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        s.setNotices(before);
        s.noticesPart()->post(posted);
        QCOMPARE(s.notices().size(), size);
        QCOMPARE(s.notices().first(), posted);
        // Compares only the tail: for a size of 60 and two expected titles, mid(58) yields the
        // last two.
        QCOMPARE(titles(s.notices()).mid(size - lastTitles.size()), lastTitles);
    }

    // ---- marking read ------------------------------------------------------------------

    void markNoticeReadFromABanner_data() {
        QTest::addColumn<std::optional<QUuid>>("taskID");
        QTest::addColumn<std::optional<QString>>("eventID");
        QTest::addColumn<std::optional<QString>>("digestID");
        QTest::addColumn<QStringList>("markedRead");
        QTest::addColumn<QString>("logLine");

        // The rows and the list they are checked against are built in different functions, so both
        // spell out the same fixed id instead of creating one.
        const QUuid task = QUuid::fromString(u"{11111111-1111-1111-1111-111111111111}"_s);
        const QString found = u"Marked read from a banner: notice found"_s;
        const QString none = u"Marked read from a banner: no unread notice matched"_s;
        using OUuid = std::optional<QUuid>;
        using OStr = std::optional<QString>;

        // Several notices in the list have no task or event either. An absent argument must not
        // count as equal to an absent id, or this call would mark those notices.
        QTest::newRow("nothing given") << OUuid() << OStr() << OStr() << QStringList{} << none;
        QTest::newRow("every unread notice of a task")
            << OUuid(task) << OStr() << OStr() << QStringList{u"task a"_s, u"task b"_s} << found;
        QTest::newRow("an event id, exactly")
            << OUuid() << OStr(u"ev1"_s) << OStr() << QStringList{u"invite"_s} << found;
        QTest::newRow("an event id in another case") << OUuid() << OStr(u"EV1"_s) << OStr() << QStringList{} << none;
        // Yesterday's morning digest is in the list and unread too, so the row fails if the match
        // goes by kind without looking at the day.
        QTest::newRow("morning digest: today's only")
            << OUuid() << OStr() << OStr(u"app.plenwick.mac.digest.morning.2025-01-06"_s)
            << QStringList{u"morning today"_s} << found;
        // This id carries no date, and the digest of the current day is still the one that gets
        // marked.
        QTest::newRow("any other digest id: today's end of day")
            << OUuid() << OStr() << OStr(u"app.plenwick.mac.digest.eod"_s) << QStringList{u"eod today"_s} << found;
        // A notice needs to match only one of the given ids. Titles are collected in list order,
        // which puts the invitation between the two task notices.
        QTest::newRow("task or event: both kinds match")
            << OUuid(task) << OStr(u"ev1"_s) << OStr() << QStringList{u"task a"_s, u"invite"_s, u"task b"_s} << found;
    }

    void markNoticeReadFromABanner() {
        QFETCH(std::optional<QUuid>, taskID);
        QFETCH(std::optional<QString>, eventID);
        QFETCH(std::optional<QString>, digestID);
        QFETCH(QStringList, markedRead);
        QFETCH(QString, logLine);

        const QUuid task = QUuid::fromString(u"{11111111-1111-1111-1111-111111111111}"_s);
        Notice taskA = notice(u"task a"_s);
        taskA.taskID = task;
        Notice invite = notice(u"invite"_s, Notice::Kind::invite);
        invite.eventID = u"ev1"_s;
        // The copy keeps the task and the unread state. A new id makes it a notice of its own, so
        // one task id has two unread notices to find.
        Notice taskB = taskA;
        taskB.id = QUuid::createUuid();
        taskB.title = u"task b"_s;
        Notice taskRead = taskA;
        taskRead.id = QUuid::createUuid();
        taskRead.title = u"task read"_s;
        // Belongs to the same task but is read from the start, so it must not turn up among the
        // newly read titles.
        taskRead.isRead = true;
        const QList<Notice> list{taskA,
                                 invite,
                                 taskB,
                                 taskRead,
                                 notice(u"morning today"_s, Notice::Kind::morning),
                                 notice(u"morning yesterday"_s, Notice::Kind::morning, kNow.addDays(-1)),
                                 notice(u"eod today"_s, Notice::Kind::eod)};

        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        s.setNotices(list);
        // Taken after the store has its list, so the comparison at the end sees only what
        // markNoticeRead logs.
        const qsizetype before = logLines().size();
        s.noticesPart()->markNoticeRead(taskID, eventID, digestID);

        // Collects what went from unread to read by comparing equal positions, which works because
        // marking must leave the order and the length of the list alone.
        QStringList nowRead;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!list.at(i).isRead && s.notices().at(i).isRead) nowRead.append(list.at(i).title);
        QCOMPARE(nowRead, markedRead);
        QVERIFY(s.notices().at(3).isRead);  // a read one stays read
        // The call logs exactly one line, whether it matched no notice, one or several.
        QCOMPARE(newLogMessages(before), QStringList{logLine});
    }

    void setNoticesReadState() {
        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        const Notice a = notice(u"a"_s), b = notice(u"b"_s, Notice::Kind::invite), c = notice(u"c"_s);
        s.setNotices({a, b, c});
        Persistence::Testing::advanceClock(400ms);
        QFile::remove(Persistence::filePath(Persistence::Key::notices));
        // Created after the list is set, so its count starts with the calls under test.
        QSignalSpy changed(&s, &AppStore::noticesChanged);

        s.noticesPart()->setNotices({a.id, c.id}, true);
        // Two notices change in this call, yet the signal comes once for the call and not once per
        // notice.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s.noticesPart()->unreadOtherNoticeCount(), 0);  // the invitation does not count

        // Already in the wanted state, unknown ids, no ids: nothing changes and nothing is written.
        Persistence::Testing::advanceClock(400ms);
        // The change above has a write pending, which must run and have its file removed first.
        // Otherwise that write would produce the file, and its absence below would say nothing
        // about the three calls in between.
        QFile::remove(Persistence::filePath(Persistence::Key::notices));
        s.noticesPart()->setNotices({a.id, c.id}, true);
        s.noticesPart()->setNotices({QUuid::createUuid()}, false);
        s.noticesPart()->setNotices(QSet<QUuid>{}, false);
        // Gives a write that should not have been scheduled the time to appear. Without this step
        // the file would be absent in either case.
        Persistence::Testing::advanceClock(400ms);
        QVERIFY(!QFile::exists(Persistence::filePath(Persistence::Key::notices)));
        QCOMPARE(changed.count(), 1);

        s.noticesPart()->setNotices({a.id, b.id}, false);
        // Both a and b are unread again, but b is an invitation, so the count is 1 and not 2.
        QCOMPARE(s.noticesPart()->unreadOtherNoticeCount(), 1);
        QCOMPARE(changed.count(), 2);
    }

    void unreadOtherNoticeCountSkipsInvitations() {
        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        s.setNotices({notice(u"i"_s, Notice::Kind::invite), notice(u"m"_s, Notice::Kind::morning),
                      notice(u"e"_s, Notice::Kind::eod), notice(u"t"_s), reauth(u"r"_s, u"x"_s, false),
                      notice(u"read"_s, Notice::Kind::newTask, kNow, true)});
        // Of the six notices the invitation and the read one drop out. The morning digest, the
        // end-of-day digest, the task and the reconnect request remain, the last because it was
        // created unread against its factory's default.
        QCOMPARE(s.noticesPart()->unreadOtherNoticeCount(), 4);
    }

    // ---- removing and restoring -----------------------------------------------------------

    void removeAndRestore() {
        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        QList<Notice> list;
        for (const char* t : {"a", "x", "y", "b", "z"}) list.append(notice(QString::fromLatin1(t)));
        s.setNotices(list);

        // An id that is not in the list gives an empty result and no placeholder entry.
        QCOMPARE(s.noticesPart()->removeNotices({QUuid::createUuid()}), QList<Notices::RemovedNotice>{});
        const auto removed = s.noticesPart()->removeNotices({list.at(0).id, list.at(3).id});
        // The positions are those from before the removal: b is recorded at 3, not at the 2 it
        // would have once a is gone. Restoring depends on this.
        QCOMPARE(removed, (QList<Notices::RemovedNotice>{{0, list.at(0)}, {3, list.at(3)}}));
        QCOMPARE(titles(s.notices()), (QStringList{u"x"_s, u"y"_s, u"z"_s}));

        // Handed back in any order, they land where they were.
        s.noticesPart()->restoreNotices({removed.at(1), removed.at(0)});
        QCOMPARE(s.notices(), list);

        // A second restore changes nothing but still writes the list.
        Persistence::Testing::advanceClock(400ms);
        // Removes the file left by the steps above, so a file found at the end must come from the
        // second restore.
        QFile::remove(Persistence::filePath(Persistence::Key::notices));
        QSignalSpy changed(&s, &AppStore::noticesChanged);
        // Both notices are back in the list under the same ids, so they must not be inserted
        // twice.
        s.noticesPart()->restoreNotices(removed);
        QCOMPARE(s.notices(), list);
        QCOMPARE(changed.count(), 0);
        Persistence::Testing::advanceClock(400ms);
        QVERIFY(QFile::exists(Persistence::filePath(Persistence::Key::notices)));
    }

    void restoreFillsEarlierPositionsFirstAndAppendsPastTheEnd() {
        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        s.setNotices({notice(u"p"_s), notice(u"q"_s), notice(u"r"_s)});
        // Worked through by position: 1 gives p, at 1, q, r, and 3 then gives p, at 1, q, at 3, r.
        // Position 5 is now the end of the list, and 40 lies beyond it and is appended as well, so
        // no position is out of range.
        s.noticesPart()->restoreNotices(
            {{5, notice(u"at 5"_s)}, {1, notice(u"at 1"_s)}, {3, notice(u"at 3"_s)}, {40, notice(u"at 40"_s)}});
        QCOMPARE(titles(s.notices()),
                 (QStringList{u"p"_s, u"at 1"_s, u"q"_s, u"at 3"_s, u"r"_s, u"at 5"_s, u"at 40"_s}));
    }

    // ---- day reports ----------------------------------------------------------------------------

    void showDigestOpensTheReport_data() {
        QTest::addColumn<QString>("requestID");
        QTest::addColumn<bool>("windowInstalled");
        QTest::addColumn<int>("kind");
        QTest::newRow("morning") << u"app.plenwick.mac.digest.morning"_s << true << int(Notice::Kind::morning);
        QTest::newRow("anything else is the end of the day")
            << u"app.plenwick.mac.digest.evening"_s << true << int(Notice::Kind::eod);
        // The id lacks the longer prefix of the other rows and still selects the morning report,
        // so the prefix does not decide the kind.
        QTest::newRow("no window installed yet") << u"digest.morning"_s << false << int(Notice::Kind::morning);
    }

    void showDigestOpensTheReport() {
        QFETCH(QString, requestID);
        QFETCH(bool, windowInstalled);
        QFETCH(int, kind);

        async::ManualClock clock(kNow);
        Digests digests;
        AppStore s(AppStore::Setup{.clock = &clock, .ports = {.digests = &digests}});
        int opened = 0;
        // Without the callback there is nothing to open, but the report must still be requested
        // and kept, which the checks below expect for each row.
        if (windowInstalled) s.setOpenMainWindow([&] { ++opened; });

        const qsizetype before = logLines().size();
        s.noticesPart()->showDigest(requestID);
        QCOMPARE(opened, windowInstalled ? 1 : 0);
        QCOMPARE(digests.asked, QList<Notice::Kind>{Notice::Kind(kind)});
        // QVERIFY leaves the test on failure, so the next line dereferences the report only when
        // there is one.
        QVERIFY(s.noticesPart()->reportToShow());
        QCOMPARE(s.noticesPart()->reportToShow()->kind, Notice::Kind(kind));
        QCOMPARE(newLogMessages(before), QStringList{u"Digest banner clicked: "_s + requestID});
    }

    // ---- the launch rules -----------------------------------------------------------------------

    void launchPruning() {
        const QDateTime launch = kNow;
        // A read notice is dropped only when it is older than the limit. This date is one second
        // past it, while the next one lies exactly on it and must survive.
        const QDateTime justOver = launch.addSecs(-Notices::kReadNoticeMaxAgeSeconds - 1);
        const QDateTime exactly = launch.addSecs(-Notices::kReadNoticeMaxAgeSeconds);
        const QList<Notice> loaded{
            notice(u"old read"_s, Notice::Kind::newTask, justOver, true),
            notice(u"old unread"_s, Notice::Kind::newTask, justOver, false),
            notice(u"read, exactly 30 days"_s, Notice::Kind::eod, exactly, true),
            reauth(u"old read reauth"_s, u"slack:T1"_s),
            reauth(u"duplicate reauth"_s, u"slack:T1"_s, false, launch),
            reauth(u"reauth without id"_s, std::nullopt),
            reauth(u"another reauth without id"_s, std::nullopt),
            reauth(u"other reauth"_s, u"google:a@acme.com"_s),
        };
        // Of the two requests with the same reauth id the first in the list stays, although it is
        // older and already read. The two without an id both stay, because a missing id does not
        // make them duplicates. The launch time is passed in, so no store is needed.
        QCOMPARE(titles(Notices::prunedAtLaunch(loaded, launch)),
                 (QStringList{u"old unread"_s, u"read, exactly 30 days"_s, u"old read reauth"_s, u"reauth without id"_s,
                              u"another reauth without id"_s, u"other reauth"_s}));
    }

    // ---- what a row says of a notice --------------------------------------------------------------

    void noticeSourceFollowsTheStoredSourceElseTheTask_data() {
        QTest::addColumn<QList<TaskItem>>("tasks");
        QTest::addColumn<Notice>("notice");
        QTest::addColumn<QString>("source");  // "" for none

        const TaskItem linear = taskFrom(linearSource(u"ENG-12"_s));
        const TaskItem slack = taskFrom(slackSource(u"Sam"_s));
        const TaskItem github = taskFrom(githubSource({u"assigned"_s}));
        const TaskItem fireflies = firefliesTask();
        const TaskItem local = taskFrom(TaskSource::local());
        const QList<TaskItem> tasks{linear, slack, github, fireflies, local};

        // The kind is not new-task and no task is linked, so the stored text has to be used before
        // either is considered. It also keeps its capitals, while names derived from a task are
        // lower case.
        Notice stored = notice(u"reconnect"_s, Notice::Kind::reauth);
        stored.source = u"GitHub"_s;
        QTest::newRow("stored, as it stands, on any kind") << tasks << stored << u"GitHub"_s;
        QTest::newRow("linear task") << tasks << newTask(linear.id) << u"linear"_s;
        QTest::newRow("slack task") << tasks << newTask(slack.id) << u"slack"_s;
        QTest::newRow("github task") << tasks << newTask(github.id) << u"github"_s;
        QTest::newRow("fireflies item") << tasks << newTask(fireflies.id) << u"fireflies"_s;
        QTest::newRow("local task") << tasks << newTask(local.id) << QString();
        QTest::newRow("task gone") << tasks << newTask(QUuid::createUuid()) << QString();
        QTest::newRow("no task") << tasks << newTask(std::nullopt) << QString();
        Notice invite = notice(u"invite"_s, Notice::Kind::invite);
        // The linked task does have a source, so the empty result is due to the notice's kind
        // alone.
        invite.taskID = linear.id;
        QTest::newRow("not a new task") << tasks << invite << QString();
    }

    void noticeSourceFollowsTheStoredSourceElseTheTask() {
        QFETCH(QList<TaskItem>, tasks);
        QFETCH(Notice, notice);
        QFETCH(QString, source);
        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        // A notice carries only the id of its task, so the tasks must be in the store before the
        // source can be looked up.
        s.setTasks(tasks);
        // An absent source becomes the empty string here, which lets the rows write one for
        // "none".
        QCOMPARE(s.noticesPart()->noticeSource(notice).value_or(QString()), source);
    }

    void noticeTitleAndPartsPerSource_data() {
        QTest::addColumn<QList<TaskItem>>("tasks");
        QTest::addColumn<Notice>("notice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("ref");  // "" for none
        QTest::addColumn<QString>("partsTitle");

        const TaskItem linear = taskFrom(linearSource(u"ENG-12"_s), u"Fix the retry"_s);
        const TaskItem sam = taskFrom(slackSource(u"Sam"_s), u"Reply about icons"_s);
        // With no author name there is nobody to put in the title, so the notice keeps its own.
        const TaskItem anonymous = taskFrom(slackSource(QString()), u"Read the thread"_s);
        // The mention stands first in the list, so the expected title shows that the reasons are
        // ranked and not taken in order.
        const TaskItem review = taskFrom(githubSource({u"mention"_s, u"review_requested"_s}), u"Review it"_s);
        const TaskItem mention = taskFrom(githubSource({u"team_mention"_s}), u"Look at it"_s);
        const TaskItem pull = taskFrom(githubSource({u"assigned"_s}), u"Own it"_s);
        const TaskItem issue = taskFrom(githubSource({}, u"issue"_s), u"Triage it"_s);
        const TaskItem local = taskFrom(TaskSource::local(), u"Write the notes"_s);
        const QList<TaskItem> tasks{linear, sam, anonymous, review, mention, pull, issue, local};

        QTest::newRow("linear") << tasks << newTask(linear.id, u"New task from Linear"_s) << u"ENG-12 assigned to you"_s
                                << u"ENG-12"_s << u"Fix the retry"_s;
        QTest::newRow("slack with author") << tasks << newTask(sam.id, u"New Slack message"_s) << u"Sam saved for you"_s
                                           << QString() << u"Reply about icons"_s;
        QTest::newRow("slack without author") << tasks << newTask(anonymous.id, u"New Slack message"_s)
                                              << u"New Slack message"_s << QString() << u"Read the thread"_s;
        QTest::newRow("review wins over a mention")
            << tasks << newTask(review.id, u"New review"_s) << u"Review requested on widgets#42"_s << u"widgets#42"_s
            << u"Review it"_s;
        QTest::newRow("team mention") << tasks << newTask(mention.id, u"New mention"_s) << u"Mentioned in widgets#42"_s
                                      << u"widgets#42"_s << u"Look at it"_s;
        QTest::newRow("pull request") << tasks << newTask(pull.id, u"New item"_s) << u"widgets#42 pull request"_s
                                      << u"widgets#42"_s << u"Own it"_s;
        QTest::newRow("issue") << tasks << newTask(issue.id, u"New item"_s) << u"widgets#42 issue"_s << u"widgets#42"_s
                               << u"Triage it"_s;
        QTest::newRow("local keeps its title")
            << tasks << newTask(local.id, u"New task"_s) << u"New task"_s << QString() << u"Write the notes"_s;
        // The title is rewritten only if it starts with "New" and a space, in that case. "Newly
        // assigned" lacks the space. Reference and parts title do not depend on the wording and
        // still come from the task.
        QTest::newRow("not titled New ") << tasks << newTask(linear.id, u"Newly assigned"_s) << u"Newly assigned"_s
                                         << u"ENG-12"_s << u"Fix the retry"_s;
        QTest::newRow("lower-case new") << tasks << newTask(linear.id, u"new task"_s) << u"new task"_s << u"ENG-12"_s
                                        << u"Fix the retry"_s;
        // The title has the right beginning, but there is no task to build a better one from. It
        // stays, there is no reference, and the body serves as the parts title.
        QTest::newRow("task gone: the body") << tasks << newTask(QUuid::createUuid(), u"New task from Linear"_s)
                                             << u"New task from Linear"_s << QString() << u"The notice's own text"_s;
        // Title and task would both allow a rewrite, so only the kind prevents it. The parts are
        // not tied to the kind: they come from the task, and the body set here is not shown.
        Notice morning = notice(u"New day"_s, Notice::Kind::morning);
        morning.body = u"Three meetings"_s;
        morning.taskID = linear.id;
        QTest::newRow("only new-task notices are retitled")
            << tasks << morning << u"New day"_s << u"ENG-12"_s << u"Fix the retry"_s;
    }

    void noticeTitleAndPartsPerSource() {
        QFETCH(QList<TaskItem>, tasks);
        QFETCH(Notice, notice);
        QFETCH(QString, title);
        QFETCH(QString, ref);
        QFETCH(QString, partsTitle);
        async::ManualClock clock(kNow);
        AppStore s(AppStore::Setup{.clock = &clock});
        s.setTasks(tasks);
        QCOMPARE(s.noticesPart()->noticeTitle(notice), title);
        const Notices::NoticeParts parts = s.noticesPart()->noticeParts(notice);
        QCOMPARE(parts.ref.value_or(QString()), ref);
        QCOMPARE(parts.title, partsTitle);
    }
};

QTEST_GUILESS_MAIN(TestAppStoreNotices)
}  // namespace tst_AppStoreNotices
#include "tst_AppStoreNotices.moc"
