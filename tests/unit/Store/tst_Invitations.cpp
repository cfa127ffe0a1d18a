// Invitations that need the user's answer, announcing each one once (also
// across a restart), the reminders of unanswered ones, and the alerts a
// minute before each meeting.

#include "WritesWorld.h"

#include "AsyncTest.h"

#include "Services/Desktop/DockBadge.h"
#include "Services/Desktop/SystemEvents.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Store/Notices/Notices.h"
#include "Store/Ports/NotificationPosts.h"
#include "Support/Fmt.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_Invitations {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

class NotifierLog final : public ports::NotificationPosts {
public:
    QStringList calls;
    QList<EventStartAlert> starts;
    QCoro::Task<> notifyInvite(CalendarEvent event) override {
        calls << u"invite "_s + event.id;
        co_return;
    }
    QCoro::Task<> notifyInvites(int count, CalendarEvent first) override {
        calls << u"invites "_s + QString::number(count) + u' ' + first.id;
        co_return;
    }
    QCoro::Task<> remindInvite(CalendarEvent event) override {
        calls << u"remind "_s + event.id;
        co_return;
    }
    QCoro::Task<> notifyEventStart(EventStartAlert alert) override {
        calls << u"start "_s + alert.eventID;
        starts << alert;
        co_return;
    }
    QCoro::Task<> notifyNewTasks(QList<TaskItem> tasks, NotifierSource, QString) override {
        calls << u"new tasks "_s + QString::number(tasks.size());
        co_return;
    }
};

const QString kCat = u"cat@acme.com"_s;

// An invitation from Cat to Ann in her primary calendar, half an hour long.
CalendarEvent invite(const QString& eventId, const QString& title, const QDateTime& start,
                     const QString& calendarKey = kPrimary) {
    CalendarEvent e = readmodel::event(calendarKey + u'|' + eventId, title, start, start.addSecs(1800));
    e = organisedBy(e, kCat);
    e.attendees[0].responseStatus = u"needsAction"_s;
    e.myResponse = u"needsAction"_s;
    return e;
}

CalendarEvent answered(CalendarEvent e, std::optional<QString> response) {
    e.myResponse = response;
    return e;
}

}  // namespace

class TestInvitations : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    NotifierLog m_notifier;
    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }

    void makeWorld() {
        m_notifier = NotifierLog();
        m_world = std::make_unique<World>([this](StorePorts& ports) { ports.notifier = &m_notifier; });
    }
    void publish(const QList<CalendarEvent>& events) {
        w().store->setEvents(events);
        w().events().announceInvites();
        QTest::qWait(0);
    }
    QStringList noticeTitles() {
        QStringList out;
        for (const Notice& n : w().store->notices()) out << n.title;
        return out;
    }
    void setSettings(const std::function<void(AppSettings&)>& change) {
        AppSettings s = w().store->settings();
        change(s);
        w().store->setSettings(s);
    }

private slots:
    void init() {
        m_zone.emplace("UTC");
        makeWorld();
    }
    void cleanup() {
        m_world.reset();
        m_zone.reset();
    }

    // ---- which invitations need a reply ---------------------------------------------------------

    void selection_data() {
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("listed");

        const QDateTime t = kNow.addSecs(3600);
        const QString a = kPrimary + u"|a"_s;
        CalendarEvent started = invite(u"a"_s, u"A"_s, kNow.addSecs(-600));
        CalendarEvent ended = invite(u"a"_s, u"A"_s, kNow.addSecs(-3600));
        CalendarEvent cancelled = invite(u"a"_s, u"A"_s, t);
        cancelled.status = u"cancelled"_s;
        CalendarEvent notAGuest = invite(u"a"_s, u"A"_s, t);
        notAGuest.attendees.removeFirst();
        CalendarEvent allDay = invite(u"a"_s, u"A"_s, QDateTime(QDate(2025, 1, 8), QTime(0, 0), Qt::UTC));
        allDay.end = allDay.start.addDays(1);
        allDay.isAllDay = true;

        QTest::newRow("13 days ahead") << QList<CalendarEvent>{invite(u"a"_s, u"A"_s, kNow.addDays(13))}
                                       << QStringList() << QStringList{a};
        QTest::newRow("15 days ahead") << QList<CalendarEvent>{invite(u"a"_s, u"A"_s, kNow.addDays(15))}
                                       << QStringList() << QStringList();
        QTest::newRow("started, not ended") << QList<CalendarEvent>{started} << QStringList() << QStringList{a};
        QTest::newRow("ended") << QList<CalendarEvent>{ended} << QStringList() << QStringList();
        QTest::newRow("all-day") << QList<CalendarEvent>{allDay} << QStringList() << QStringList{a};
        QTest::newRow("declined") << QList<CalendarEvent>{answered(invite(u"a"_s, u"A"_s, t), u"declined"_s)}
                                  << QStringList() << QStringList();
        QTest::newRow("accepted") << QList<CalendarEvent>{answered(invite(u"a"_s, u"A"_s, t), u"accepted"_s)}
                                  << QStringList() << QStringList();
        QTest::newRow("maybe") << QList<CalendarEvent>{answered(invite(u"a"_s, u"A"_s, t), u"tentative"_s)}
                               << QStringList() << QStringList();
        QTest::newRow("no answer at all") << QList<CalendarEvent>{answered(invite(u"a"_s, u"A"_s, t), std::nullopt)}
                                          << QStringList() << QStringList{a};
        QTest::newRow("Ann not among the guests") << QList<CalendarEvent>{notAGuest} << QStringList() << QStringList();
        QTest::newRow("cancelled") << QList<CalendarEvent>{cancelled} << QStringList() << QStringList();
        QTest::newRow("a switched-off calendar")
            << QList<CalendarEvent>{invite(u"a"_s, u"A"_s, t)} << QStringList{kPrimary} << QStringList();
        QTest::newRow("earliest first, a weekly series once")
            << QList<CalendarEvent>{invite(u"w_20250114T100000Z"_s, u"Weekly"_s, t.addDays(7)),
                                    invite(u"w_20250107T100000Z"_s, u"Weekly"_s, t.addDays(1)),
                                    invite(u"z"_s, u"Z"_s, t)}
            << QStringList() << QStringList{kPrimary + u"|z"_s, kPrimary + u"|w_20250107T100000Z"_s};
        QTest::newRow("the same series in another calendar counts apart")
            << QList<CalendarEvent>{invite(u"w_20250107T100000Z"_s, u"Weekly"_s, t.addDays(1)),
                                    invite(u"w_20250107T100000Z"_s, u"Weekly"_s, t.addDays(1), kTeam)}
            << QStringList() << QStringList{kPrimary + u"|w_20250107T100000Z"_s, kTeam + u"|w_20250107T100000Z"_s};
        QTest::newRow("one-off copies at the same time of day count once")
            << QList<CalendarEvent>{invite(u"x"_s, u"Sync"_s, t.addDays(2)), invite(u"y"_s, u"Sync"_s, t.addDays(1))}
            << QStringList() << QStringList{kPrimary + u"|y"_s};
        QTest::newRow("another time of day counts apart")
            << QList<CalendarEvent>{invite(u"x"_s, u"Sync"_s, t.addDays(2).addSecs(900)),
                                    invite(u"y"_s, u"Sync"_s, t.addDays(1))}
            << QStringList() << QStringList{kPrimary + u"|y"_s, kPrimary + u"|x"_s};
    }
    void selection() {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, listed);
        setSettings([&](AppSettings& s) { s.disabledCalendarKeys = QSet<QString>(disabled.begin(), disabled.end()); });
        w().store->setEvents(events);
        QCOMPARE(readmodel::ids(w().store->refreshInvites()), listed);
        w().store->updateDockBadge();
        QCOMPARE(w().store->dockBadge()->labelText(), listed.isEmpty() ? QString() : QString::number(listed.size()));
    }

    // A task's time block hiding an event and letting it go again is patched
    // into the invitations kept between publications: the list stays what a
    // look at every event gives.
    void timeBlocksComingAndGoing_data() {
        QTest::addColumn<QList<CalendarEvent>>("events");
        // Each step: the events' ids (after the calendar key) blocked, then the ids listed.
        QTest::addColumn<QList<QStringList>>("steps");

        const QDateTime t = kNow.addSecs(3600);
        const CalendarEvent a = invite(u"a"_s, u"A"_s, t);
        const CalendarEvent b = invite(u"b"_s, u"B"_s, t.addSecs(3600));
        const CalendarEvent c = invite(u"c"_s, u"C"_s, t.addSecs(7200));
        const CalendarEvent sameStart = invite(u"a2"_s, u"A2"_s, t);
        const CalendarEvent plain = readmodel::event(kPrimary + u"|p"_s, u"Plain"_s, t, t.addSecs(1800));
        CalendarEvent accepted = answered(invite(u"d"_s, u"D"_s, t), u"accepted"_s);
        const CalendarEvent past = invite(u"e"_s, u"E"_s, kNow.addSecs(-7200));
        const auto ids = [](std::initializer_list<const char*> names) {
            QStringList out;
            for (const char* name : names) out << kPrimary + u'|' + QString::fromLatin1(name);
            return out;
        };

        QTest::newRow("hidden and shown again")
            << QList<CalendarEvent>{a, b, c}
            << QList<QStringList>{{u"b"_s},         ids({"a", "c"}), {},       ids({"a", "b", "c"}),
                                  {u"a"_s, u"c"_s}, ids({"b"}),      {u"b"_s}, ids({"a", "c"})};
        QTest::newRow("equal starts keep the published order")
            << QList<CalendarEvent>{a, sameStart, b}
            << QList<QStringList>{{u"a"_s},  ids({"a2", "b"}), {}, ids({"a", "a2", "b"}),
                                  {u"a2"_s}, ids({"a", "b"}),  {}, ids({"a", "a2", "b"})};
        QTest::newRow("what is no invitation stays out")
            << QList<CalendarEvent>{a, plain, accepted, past}
            << QList<QStringList>{{u"p"_s},   ids({"a"}),       {u"d"_s, u"e"_s}, ids({"a"}), {},
                                  ids({"a"}), {u"a"_s, u"p"_s}, QStringList(),    {},         ids({"a"})};
        QTest::newRow("a block on an event the feed lacks")
            << QList<CalendarEvent>{a, b}
            << QList<QStringList>{{u"zz"_s}, ids({"a", "b"}), {u"zz"_s, u"b"_s}, ids({"a"}), {}, ids({"a", "b"})};
    }
    void timeBlocksComingAndGoing() {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QList<QStringList>, steps);
        w().feed.setMirror(events, World::calendars());
        asynctest::run(w().store->feed().pull());
        w().store->publishFromFeed();
        QCOMPARE(w().store->events().size(), events.size());
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
            QList<TaskItem> tasks;
            for (const QString& id : steps.at(i)) {
                TaskItem task = TaskItem::created(kNow);
                task.title = u"Focus "_s + id;
                task.blockCalendarKey = kPrimary;
                task.blockEventId = id;
                tasks << task;
            }
            w().store->setTasks(tasks);
            QCOMPARE(readmodel::ids(w().store->refreshInvites()), steps.at(i + 1));
        }
    }

    // ---- announcing -------------------------------------------------------------------------------

    void announcing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("posted");
        const QDateTime t = kNow.addSecs(3600);
        QTest::newRow("three: one each") << 3
                                         << QStringList{u"Invitation: I2"_s, u"Invitation: I1"_s, u"Invitation: I0"_s}
                                         << QStringList{u"invite "_s + kPrimary + u"|i0"_s,
                                                        u"invite "_s + kPrimary + u"|i1"_s,
                                                        u"invite "_s + kPrimary + u"|i2"_s};
        QTest::newRow("five: one summary")
            << 5 << QStringList{u"5 invitations need a reply"_s} << QStringList{u"invites 5 "_s + kPrimary + u"|i0"_s};
    }
    void announcing() {
        QFETCH(int, count);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, posted);
        QList<CalendarEvent> invites;
        for (int i = 0; i < count; ++i)
            invites << invite(u"i"_s + QString::number(i), u"I"_s + QString::number(i), kNow.addSecs(3600 * (i + 1)));
        publish(invites);
        QCOMPARE(noticeTitles(), titles);
        QCOMPARE(m_notifier.calls, posted);
        const Notice& newest = w().store->notices().first();
        if (count < 4) {
            QCOMPARE(newest.body, u"Monday, January 6 · "_s + Fmt::range(invites.last().start, invites.last().end) +
                                      u" From Cat."_s);
        } else {
            QCOMPARE(newest.body, u"Starting with I0, Monday, January 6."_s);
            QCOMPARE(newest.eventID, std::optional(kPrimary + u"|i0"_s));
        }

        // Nothing twice, nor after a restart.
        publish(invites);
        QCOMPARE(noticeTitles().size(), titles.size());
        const auto saved = Persistence::load<QSet<QString>>(u"invitesNotified"_s);
        QVERIFY(saved);
        QCOMPARE(saved->size(), count);
        makeWorld();
        w().store->setInvitesNotified(*saved);
        publish(invites);
        QCOMPARE(noticeTitles(), QStringList());
        QCOMPARE(m_notifier.calls, QStringList());
    }

    // Posted as every notice is: a full list stays at its cap, on screen and on
    // disk, and the oldest notices make room.
    void announcingKeepsTheNoticeCap() {
        QList<Notice> full;
        for (int i = 0; i < Notices::kNoticeCap; ++i) {
            Notice n;
            n.kind = Notice::Kind::newTask;
            n.title = u"old "_s + QString::number(i);
            n.date = kNow.addSecs(-60 * (i + 1));
            full.append(n);
        }
        w().store->setNotices(full);
        QList<CalendarEvent> invites;
        for (int i = 0; i < 3; ++i)
            invites << invite(u"i"_s + QString::number(i), u"I"_s + QString::number(i), kNow.addSecs(3600 * (i + 1)));
        publish(invites);
        const QStringList titles = noticeTitles();
        QCOMPARE(titles.size(), Notices::kNoticeCap);
        QCOMPARE(titles.mid(0, 4),
                 (QStringList{u"Invitation: I2"_s, u"Invitation: I1"_s, u"Invitation: I0"_s, u"old 0"_s}));
        QCOMPARE(titles.last(), u"old 56"_s);
        QCOMPARE(Persistence::load<QList<Notice>>(Persistence::Key::notices), w().store->notices());
    }

    void anotherOccurrenceOfAnAnnouncedSeriesIsQuiet() {
        const CalendarEvent first = invite(u"w_20250107T100000Z"_s, u"Weekly"_s, kNow.addDays(1));
        publish({first});
        QCOMPARE(noticeTitles(), QStringList{u"Invitation: Weekly"_s});
        // Answered the first one; the next occurrence is waiting now.
        publish({answered(first, u"accepted"_s), invite(u"w_20250114T100000Z"_s, u"Weekly"_s, kNow.addDays(8))});
        QCOMPARE(noticeTitles().size(), 1);
    }

    void switchedOffAnnouncementsAreNotMadeUpLater() {
        setSettings([](AppSettings& s) { s.notifyInvites = false; });
        const CalendarEvent a = invite(u"a"_s, u"A"_s, kNow.addDays(1));
        publish({a});
        QCOMPARE(noticeTitles(), QStringList());
        QVERIFY(w().store->invitesNotified().contains(a.id));
        setSettings([](AppSettings& s) { s.notifyInvites = true; });
        publish({a});
        QCOMPARE(noticeTitles(), QStringList());
        QCOMPARE(m_notifier.calls, QStringList());
    }

    void announcedStaysAnnouncedWhileTheFeedIsIncomplete_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("the feed read again from the start") << u"read again"_s << false;
        QTest::newRow("signed out and in again") << u"signed out"_s << false;
        QTest::newRow("gone from the whole feed") << u"gone"_s << true;
    }
    // An invitation missing from the events only while the feed is read again,
    // or while nobody is signed in, is not over: it is not announced again.
    void announcedStaysAnnouncedWhileTheFeedIsIncomplete() {
        QFETCH(QString, road);
        QFETCH(bool, forgotten);
        const CalendarEvent a = invite(u"a"_s, u"Quarterly planning"_s, kNow.addDays(1));
        w().feed.setMirror({a}, World::calendars());
        asynctest::run(w().store->feed().pull());
        w().store->publishFromFeed();
        QTest::qWait(0);
        QCOMPARE(noticeTitles(), QStringList{u"Invitation: Quarterly planning"_s});

        const std::optional<UserSession> ann = w().store->session();
        if (road == u"read again"_s) {
            // As when its cache did not read: the calendars are known, the events not yet.
            w().store->feed().clear();
            w().store->setEvents({});
            w().events().announceInvites();
        } else if (road == u"signed out"_s) {
            w().store->setSession(std::nullopt);
            w().store->setEvents({});
            w().events().announceInvites();
            w().store->setSession(ann);
        } else {
            w().feed.setMirror({}, World::calendars());
            asynctest::run(w().store->feed().pull());
            w().store->publishFromFeed();
        }
        QTest::qWait(0);
        QCOMPARE(w().store->invitesNotified().contains(a.id), !forgotten);
        if (forgotten) return;

        w().feed.setMirror({a}, World::calendars());
        asynctest::run(w().store->feed().pull());
        w().store->publishFromFeed();
        QTest::qWait(0);
        QCOMPARE(noticeTitles(), QStringList{u"Invitation: Quarterly planning"_s});
        QCOMPARE(m_notifier.calls, QStringList{u"invite "_s + a.id});
    }

    // The record of what was announced did not read: what is there now was told
    // of before and is not told again; what comes later is.
    void aLostRecordAnnouncesNothingAgain() {
        const CalendarEvent a = invite(u"a"_s, u"A"_s, kNow.addDays(1));
        w().store->setInvitesNotifiedLost(true);
        w().feed.setMirror({a}, World::calendars());
        asynctest::run(w().store->feed().pull());
        w().store->publishFromFeed();
        QTest::qWait(0);
        QCOMPARE(noticeTitles(), QStringList());
        QVERIFY(w().store->invitesNotified().contains(a.id));
        QVERIFY(!w().store->invitesNotifiedLost());

        const CalendarEvent b = invite(u"b"_s, u"B"_s, kNow.addDays(2));
        w().feed.setMirror({a, b}, World::calendars());
        asynctest::run(w().store->feed().pull());
        w().store->publishFromFeed();
        QTest::qWait(0);
        QCOMPARE(noticeTitles(), QStringList{u"Invitation: B"_s});
    }

    void nothingBeforeTheCalendarsAreKnown() {
        w().store->setCalendars({});
        publish({invite(u"a"_s, u"A"_s, kNow.addDays(1))});
        QCOMPARE(noticeTitles(), QStringList());
        QVERIFY(w().store->invitesNotified().isEmpty());
    }

    void answeredElsewhereIsWithdrawn() {
        const CalendarEvent a = invite(u"a"_s, u"A"_s, kNow.addDays(1));
        publish({a});
        QVERIFY(w().events().alertSchedule().contains(u"invite.remind."_s + a.id));
        w().notifications.calls.clear();
        publish({answered(a, u"accepted"_s)});
        QCOMPARE(w().notifications.calls, QStringList{u"clear "_s + a.id});
        QVERIFY(!w().events().alertSchedule().contains(u"invite.remind."_s + a.id));
        // Still ahead: remembered, so it is not announced again.
        QVERIFY(w().store->invitesNotified().contains(a.id));
    }

    void reminders() {
        setSettings([](AppSettings& s) { s.notifyEventStarts = false; });
        const CalendarEvent soon = invite(u"soon"_s, u"Soon"_s, kNow.addSecs(1800));
        const CalendarEvent tomorrow = invite(u"tmrw"_s, u"Tomorrow"_s, kNow.addDays(1));
        publish({soon, tomorrow});
        QCOMPARE(w().events().alertSchedule().pendingWithPrefix(u"invite.remind."_s),
                 QStringList{u"invite.remind."_s + tomorrow.id});
        QCOMPARE(w().events().alertSchedule().due(u"invite.remind."_s + tomorrow.id), tomorrow.start.addSecs(-3600));
        m_notifier.calls.clear();
        w().advance(std::chrono::hours(23) - 1s);
        QCOMPARE(m_notifier.calls, QStringList());
        w().advance(1s);
        QTest::qWait(0);
        QCOMPARE(m_notifier.calls, QStringList{u"remind "_s + tomorrow.id});
    }

    void remindersOffDropsThem() {
        publish({invite(u"a"_s, u"A"_s, kNow.addDays(1))});
        QCOMPARE(w().events().alertSchedule().pendingWithPrefix(u"invite.remind."_s).size(), 1);
        setSettings([](AppSettings& s) { s.remindUnansweredInvites = false; });
        QVERIFY(w().notifications.calls.contains(u"clear reminders"_s));
        QVERIFY(w().events().alertSchedule().pendingWithPrefix(u"invite.remind."_s).isEmpty());
    }

    // A reminder is due at the start of the minute an hour before; a minute already begun, at once.
    void reminderMinute_data() {
        QTest::addColumn<qint64>("startsIn");
        QTest::addColumn<qint64>("dueIn");
        QTest::newRow("on the minute") << qint64(86400) << qint64(82800);
        QTest::newRow("30 s past the minute") << qint64(86430) << qint64(82800);
        QTest::newRow("its minute has begun") << qint64(3640) << qint64(0);
    }
    void reminderMinute() {
        QFETCH(qint64, startsIn);
        QFETCH(qint64, dueIn);
        setSettings([](AppSettings& s) { s.notifyEventStarts = false; });
        const CalendarEvent e = invite(u"a"_s, u"A"_s, kNow.addSecs(startsIn));
        publish({e});
        QCOMPARE(w().events().alertSchedule().due(u"invite.remind."_s + e.id), kNow.addSecs(dueIn));
        m_notifier.calls.clear();
        if (dueIn > 0) {
            w().advance(std::chrono::seconds(dueIn) - 1ms);
            QCOMPARE(m_notifier.calls, QStringList());
        }
        w().advance(1ms);
        QTest::qWait(0);
        QCOMPARE(m_notifier.calls, QStringList{u"remind "_s + e.id});
    }

    // ---- meeting-start alerts ---------------------------------------------------------------------

    void startWindow_data() {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<bool>("alerted");
        const CalendarEvent base = meeting(kPrimary, u"m"_s, u"Standup"_s);
        const auto at = [&](qint64 seconds) {
            CalendarEvent e = base;
            e.start = kNow.addSecs(seconds);
            e.end = e.start.addSecs(1800);
            return e;
        };
        CalendarEvent declined = at(600);
        declined.myResponse = u"declined"_s;
        CalendarEvent tentative = at(600);
        tentative.myResponse = u"tentative"_s;
        CalendarEvent cancelled = at(600);
        cancelled.status = u"cancelled"_s;
        QTest::newRow("in 90 s") << at(90) << true;
        QTest::newRow("in 61 s") << at(61) << true;
        QTest::newRow("in 60 s") << at(60) << false;
        QTest::newRow("in 50 s") << at(50) << false;
        QTest::newRow("in 23 h 59 m") << at(86340) << true;
        QTest::newRow("in 25 h") << at(90000) << false;
        QTest::newRow("declined") << declined << false;
        QTest::newRow("tentative") << tentative << true;
        QTest::newRow("cancelled") << cancelled << false;
        QTest::newRow("a calendar Ann only reads") << meeting(kShared, u"m"_s, u"Standup"_s) << false;
    }
    void startWindow() {
        QFETCH(CalendarEvent, event);
        QFETCH(bool, alerted);
        w().store->setEvents({event});
        const auto alerts = w().events().upcomingStartAlerts();
        QCOMPARE(alerts.size(), alerted ? 1 : 0);
        if (alerted) QCOMPARE(alerts.first().fireAt, event.start.addSecs(-60));
    }

    void nobodyOrSwitchedOffWantsNone() {
        w().store->setEvents({meeting(kPrimary, u"m"_s, u"Standup"_s)});
        QCOMPARE(w().events().upcomingStartAlerts().size(), 1);
        setSettings([](AppSettings& s) { s.notifyEventStarts = false; });
        QVERIFY(w().events().upcomingStartAlerts().isEmpty());
        setSettings([](AppSettings& s) { s.notifyEventStarts = true; });
        w().store->setSession(std::nullopt);
        QVERIFY(w().events().upcomingStartAlerts().isEmpty());
    }

    void atMostFortyEarliest() {
        QList<CalendarEvent> events;
        for (int i = 49; i >= 0; --i) {
            CalendarEvent e = meeting(kPrimary, u"m"_s + QString::number(i), u"M"_s);
            e.start = kNow.addSecs(120 + i * 1200);
            e.end = e.start.addSecs(600);
            events << e;
        }
        w().store->setEvents(events);
        const auto alerts = w().events().upcomingStartAlerts();
        QCOMPARE(alerts.size(), 40);
        QCOMPARE(alerts.first().eventID, kPrimary + u"|m0"_s);
        QCOMPARE(alerts.last().eventID, kPrimary + u"|m39"_s);
    }

    void alertContents_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("guests");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("canJoin");
        QTest::addColumn<bool>("canRunLate");
        QTest::newRow("zoom with a guest") << "https://acme.zoom.us/j/1" << true << " · Zoom" << true << true;
        QTest::newRow("meet") << "https://meet.google.com/abc" << false << " · Meet" << true << false;
        QTest::newRow("teams") << "https://teams.microsoft.com/l/1" << false << " · Teams" << true << false;
        QTest::newRow("another link") << "https://example.com/room" << false << " · Join" << true << false;
        QTest::newRow("no link, no guests") << "" << false << "" << false << false;
    }
    void alertContents() {
        QFETCH(QString, link);
        QFETCH(bool, guests);
        QFETCH(QString, suffix);
        QFETCH(bool, canJoin);
        QFETCH(bool, canRunLate);
        CalendarEvent e = meeting(kPrimary, u"m"_s, u"Standup"_s);
        if (!link.isEmpty()) e.meetingURL = QUrl(link);
        if (guests) e = withGuests(e, {person(kCat)});
        const auto alert = w().events().startAlert(e);
        QCOMPARE(alert.title, u"Standup"_s);
        QCOMPARE(alert.body, u"Starts in a minute · "_s + Fmt::range(e.start, e.end) + suffix);
        QCOMPARE(alert.canJoin, canJoin);
        QCOMPARE(alert.canRunLate, canRunLate);
    }

    // The alerts' timers stand still while the machine sleeps and ignore the wall
    // clock being set; a wake or a clock change times them again, and what is long
    // past is dropped. The meeting is at 10:00, its alert at 09:59; at 09:40 the
    // wall clock jumps (a sleep: timers stand still while it moves).
    void retimedAfterSleepOrClockChange_data() {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QTime>("jumpTo");
        QTest::addColumn<QTime>("firesAt");
        QTest::newRow("wakes before the alert") << u"wake"_s << QTime(9, 50) << QTime(9, 59);
        QTest::newRow("wakes just after it") << u"wake"_s << QTime(9, 59, 10) << QTime(9, 59, 10);
        QTest::newRow("sleeps through it") << u"wake"_s << QTime(10, 10) << QTime();
        QTest::newRow("slept through, no wake heard") << QString() << QTime(10, 10) << QTime();
        QTest::newRow("clock set forward short of it") << u"clock"_s << QTime(9, 55) << QTime(9, 59);
        QTest::newRow("clock set forward past it") << u"clock"_s << QTime(10, 5) << QTime();
        QTest::newRow("clock set back") << u"clock"_s << QTime(9, 20) << QTime(9, 59);
        QTest::newRow("clock set back, unheard") << QString() << QTime(9, 20) << QTime(9, 59);
    }
    void retimedAfterSleepOrClockChange() {
        QFETCH(QString, signal);
        QFETCH(QTime, jumpTo);
        QFETCH(QTime, firesAt);
        ManualSystemEvents system;
        w().store->observeWakeAndActivation(system);
        const CalendarEvent m = meeting(kPrimary, u"m"_s, u"Standup"_s);
        w().store->setEvents({m});
        w().advance(40min);
        QCOMPARE(w().events().alertSchedule().pendingWithPrefix(u"start."_s), QStringList{u"start."_s + m.id});
        m_notifier.calls.clear();

        const QDateTime jumped(kNow.date(), jumpTo, Qt::UTC);
        w().clock.setNow(jumped);
        if (signal == u"wake"_s) system.sendDidWake();
        if (signal == u"clock"_s) system.sendClockChanged();
        if (!signal.isEmpty() && !firesAt.isValid())
            QVERIFY(w().events().alertSchedule().pendingWithPrefix(u"start."_s).isEmpty());

        if (firesAt.isValid()) {
            const qint64 wait = jumped.msecsTo(QDateTime(kNow.date(), firesAt, Qt::UTC));
            if (wait > 0) {
                w().advance(std::chrono::milliseconds(wait - 1));
                QTest::qWait(0);
                QCOMPARE(m_notifier.calls.filter(u"start "_s), QStringList());
            }
            w().advance(1ms);
            QTest::qWait(0);
            QCOMPARE(m_notifier.calls.filter(u"start "_s), QStringList{u"start "_s + m.id});
        } else {
            w().advance(1h);
            QTest::qWait(0);
            QCOMPARE(m_notifier.calls.filter(u"start "_s), QStringList());
        }
        QVERIFY(w().events().alertSchedule().pendingWithPrefix(u"start."_s).isEmpty());
    }

    void aBurstOfWritesHandsOverOnce() {
        const CalendarEvent m = meeting(kPrimary, u"m"_s, u"Standup"_s);
        for (int i = 0; i < 10; ++i) {
            CalendarEvent e = m;
            e.title = u"Standup "_s + QString::number(i);
            w().store->setEvents({e});
            w().advance(50ms);
        }
        w().advance(949ms);
        QVERIFY(w().events().alertSchedule().pending().filter(u"start."_s).isEmpty());
        w().advance(1ms);
        QCOMPARE(w().events().alertSchedule().pendingWithPrefix(u"start."_s), QStringList{u"start."_s + m.id});
        // It fires a minute before the start; a cancelled meeting's alert goes away.
        CalendarEvent cancelled = m;
        cancelled.title = u"Standup 9"_s;
        cancelled.status = u"cancelled"_s;
        w().store->setEvents({cancelled});
        w().advance(1s);
        QVERIFY(w().events().alertSchedule().pendingWithPrefix(u"start."_s).isEmpty());
        w().store->setEvents({m});
        w().advance(1s);
        w().advance(std::chrono::seconds(kNow.secsTo(m.start) - 60 - 2));
        QTest::qWait(0);
        QCOMPARE(m_notifier.calls, QStringList{u"start "_s + m.id});
        QCOMPARE(m_notifier.starts.first().title, u"Standup"_s);
    }
};

QTEST_GUILESS_MAIN(TestInvitations)
}  // namespace tst_Invitations
#include "tst_Invitations.moc"
