// The notifier part against a desktop notification service on the session
// bus: what reaches the service (texts, buttons, sound), replacing and closing
// by request identifier, the buttons coming back to the installed actions
// (from the service's owner and for our own notifications only), the digests'
// queue across a restart, and the start alerts kept in step.

#include "AsyncTest.h"
#include "FakeNotificationService.h"
#include "WritesWorld.h"

#include "Services/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Notify/Notifier.h"
#include "Support/AppActions.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"
#include "Support/Fmt.h"
#include "TimeZoneScope.h"

#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QTest>

namespace tst_Notifier {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Monday 09:00 UTC, where the fixture's manual clock starts. The test invitation is set from it:
// 7200 and 9000 seconds later is 11:00 to 11:30. The start alert test runs on another clock and
// uses writes::kNow instead.
const QDateTime kStart(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);

// The event id is fixed, and a notification's identifier is built from it. A test that wants
// several invitations side by side has to overwrite e.id, or each one replaces the one before.
CalendarEvent invitation(const QString& title, const QString& organiser) {
    CalendarEvent e = readmodel::event(u"ann@acme.com|primary|e1"_s, title, kStart.addSecs(7200), kStart.addSecs(9000));
    Attendee o;
    o.email = u"bo@acme.com"_s;
    o.name = organiser;
    o.isOrganizer = true;
    e.organizer = o;
    return e;
}

// Records what the buttons reach.
struct ActionLog {
    // Kept in order of arrival and compared as a whole list, so a missing, extra or misplaced call
    // fails the test.
    QStringList calls;
    // The closures hold a pointer to this log, so it must stay in place for as long as a notifier
    // has them installed.
    ports::NotificationActions actions() {
        ports::NotificationActions a;
        a.openTask = [this](const QUuid& id) { calls << u"task "_s + id.toString(QUuid::WithoutBraces); };
        a.markRead = [this](const std::optional<QUuid>&, const std::optional<QString>& event,
                            const std::optional<QString>& digest) {
            calls << u"read "_s + event.value_or(u"-"_s) + u' ' + digest.value_or(u"-"_s);
        };
        a.reconnect = [this](const QString& id) { calls << u"reconnect "_s + id; };
        a.openToday = [this] { calls << u"today"_s; };
        a.openDigest = [this](const QString& id) { calls << u"digest "_s + id; };
        a.openEvent = [this](const QString& id) { calls << u"event "_s + id; };
        a.joinEvent = [this](const QString& id) { calls << u"join "_s + id; };
        a.runningLate = [this](const QString& id) { calls << u"late "_s + id; };
        a.respond = [this](const QString& id, const QString& r) { calls << u"respond "_s + id + u' ' + r; };
        return a;
    }
};

// Waits up to two minutes for the name to have no owner on the bus, with the event loop running,
// and returns false when it is still taken.
bool nameIsFree() {
    return QTest::qWaitFor(
        [] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s);
        },
        120000);
}

}  // namespace

// Each test, and each data row, gets a new clock, store and data folder from init. The time zone,
// the temporary root and the hook that counts window raises last for the whole suite.
class TestNotifier : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Numbers the data folders, so no test finds a digest queued by another. It stays put within a
    // test, which is how the restart test comes back to the same folder.
    int m_counter = 0;
    std::optional<TimeZoneScope> m_zone;
    // The store is given a bare pointer to this clock, so the clock must outlive it: it is
    // declared first, and it is replaced only while there is no store.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<FakeNotificationService> m_service;
    ActionLog m_log;
    int m_raised = 0;

    // Belongs to the current store, so a reference kept across a reset of m_store would dangle.
    // The tests ask for it afresh each time.
    Notifier& notifier() { return *m_store->notifierPart(); }

    // Needs m_clock to be set. The restart test calls it a second time, and the new store's
    // notifier then has to be given the actions again.
    void makeStore() {
        m_store = std::make_unique<AppStore>(
            AppStore::Setup{.clock = m_clock.get(), .ports = {.openLink = [this](const QUrl& url) {
                                                        // Links go into the same log as the actions, so a
                                                        // test can check the order between the two.
                                                        // Returning true reports the link as opened, while
                                                        // no browser is started.
                                                        m_log.calls << u"open "_s + url.toString();
                                                        return true;
                                                    }}});
        notifier().setActions(m_log.actions());
    }

    // Serves the fake service and waits until `target` (the test's store's notifier by default) sees it.
    void serve(const QStringList& capabilities = {u"actions"_s, u"body"_s}, Notifier* target = nullptr) {
        // The capabilities are set before the name is taken, because the notifier asks for them
        // once and keeps the answer.
        m_service = std::make_unique<FakeNotificationService>();
        m_service->capabilities = capabilities;
        QVERIFY(m_service->serve());
        // A default argument cannot call a non-static member function, so null stands for the
        // fixture's own notifier.
        if (!target) target = &notifier();
        // The notifier learns of the service over the bus, some time after serve() returns. A test
        // that posted before this point could still meet the state without a service, where
        // nothing is posted.
        QTRY_COMPARE(target->authorization(), Notifier::Authorization::authorized);
    }

    // Warns instead of failing, since the QVERIFY and QCOMPARE macros return without a value and
    // do not compile in a function that returns one. With nothing recorded, value(0) gives an
    // empty record, and the caller's comparisons fail on that.
    FakeNotificationService::Notified only() {
        if (m_service->notified.size() != 1) qWarning("%lld notifications", qlonglong(m_service->notified.size()));
        return m_service->notified.value(0);
    }

private slots:
    // Which desktop panel "Open System Settings" starts, from the desktop and what is installed.
    void systemSettingsCommand_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("command");
        const QStringList both{u"gnome-control-center"_s, u"systemsettings"_s};
        // The desktop is a colon-separated list, so GNOME has to be found inside "ubuntu:GNOME".
        // Both panels are installed, which makes the choice depend on the desktop alone.
        QTest::newRow("GNOME") << u"ubuntu:GNOME"_s << both
                               << QStringList{u"/usr/bin/gnome-control-center"_s, u"notifications"_s};
        // The same two programs as in the row above, yet the other one is chosen.
        QTest::newRow("Plasma prefers its own")
            << u"KDE"_s << both << QStringList{u"/usr/bin/systemsettings"_s, u"kcm_notifications"_s};
        QTest::newRow("Plasma 5's name") << u"KDE"_s << QStringList{u"systemsettings5"_s}
                                         << QStringList{u"/usr/bin/systemsettings5"_s, u"kcm_notifications"_s};
        QTest::newRow("another desktop takes what is there")
            << u"XFCE"_s << QStringList{u"systemsettings"_s}
            << QStringList{u"/usr/bin/systemsettings"_s, u"kcm_notifications"_s};
        // An empty command is the answer when there is nothing to start.
        QTest::newRow("none installed") << u"GNOME"_s << QStringList() << QStringList();
    }
    void systemSettingsCommand() {
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        // Stands in for the search of the program path, so the result does not depend on the
        // machine. An empty string means not installed.
        const auto find = [&](const QString& program) {
            return installed.contains(program) ? u"/usr/bin/"_s + program : QString();
        };
        QTEST(Notifier::systemSettingsCommand(desktop, find), "command");
    }

    // The zone is the suite's, so the data rows' expected texts are made in it too.
    void initTestCase() {
        // Set ahead of the first data function, since those format their expected times as they
        // build their rows.
        m_zone.emplace("UTC");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under dbus-run-session (scripts/test-session.sh)");
        QVERIFY(m_root.isValid());
        // The log gets a folder of its own before it is first used on the next line. From then on
        // init moves the data directory to a numbered folder for each test.
        AppPaths::setDataDirectoryForTesting(m_root.path() + u"/log"_s);
        DebugLog::shared();
        // The hook is global and captures this object, so cleanupTestCase has to take it away
        // again.
        AppActions::setOpenMainWindow([this] { ++m_raised; });
    }

    void init() {
        Persistence::Testing::reset();
        // The first test uses folder 1, the next folder 2, and so on. The folder is set before
        // makeStore, so that the store starts on an empty one.
        AppPaths::setDataDirectoryForTesting(m_root.path() + u'/' + QString::number(++m_counter));
        m_clock = std::make_unique<async::ManualClock>(kStart);
        m_log.calls.clear();
        m_raised = 0;
        // Comes last because the store takes the clock and the data folder as they are now.
        makeStore();
    }

    void cleanup() {
        // The store goes first, while its service, its clock and its data folder are still in
        // place. The start alert test has already dropped it, and a second reset does nothing.
        m_store.reset();
        // Null after a test that never served, such as the one without a service.
        if (m_service) m_service->stop();
        m_service.reset();
        Persistence::Testing::reset();
    }

    void cleanupTestCase() {
        AppActions::setOpenMainWindow({});
        m_zone.reset();
    }

    // Without a service nothing is posted, and nothing is asked.
    void noServiceNoNotification() {
        // An earlier owner may need a moment to let go of the name. If it does not, the result
        // would depend on that other service, so the test is skipped rather than failed.
        if (!nameIsFree()) QSKIP("another suite holds the notification service's name");
        // The call has to finish by itself here, with nobody on the bus to answer it.
        asynctest::run(notifier().notifyInvite(invitation(u"Budget"_s, u"Bo"_s)));
        QCOMPARE(notifier().authorization(), Notifier::Authorization::denied);
        QVERIFY(notifier().shown().isEmpty());
    }

    // Outside text never becomes markup; the buttons, sound and entry go along.
    void whatTheServiceIsTold_data() {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("actions");
        // Built with the same formatters as the banner, so the expected text follows their format
        // instead of repeating it.
        const QString when = Fmt::fullDay().string(kStart.addSecs(7200)) + u" · "_s +
                             Fmt::range(kStart.addSecs(7200), kStart.addSecs(9000));
        // A flat list of key and label in turn, as the Notify call takes it: five actions make ten
        // entries. The "default" key is the click on the banner itself.
        const QStringList buttons{u"default"_s,
                                  u"Open"_s,
                                  u"app.plenwick.mac.invite.accept"_s,
                                  u"Accept"_s,
                                  u"app.plenwick.mac.invite.maybe"_s,
                                  u"Maybe"_s,
                                  u"app.plenwick.mac.invite.decline"_s,
                                  u"Decline"_s,
                                  u"app.plenwick.mac.markRead"_s,
                                  u"Mark as Read"_s};
        // The organiser is "<i>Bo</i> & Co"; the full stop at the end is added by the notifier.
        // Without "body-markup" the service shows text as it is, so escaping it would put "&lt;"
        // on the screen.
        QTest::newRow("plain text") << QStringList{u"actions"_s, u"body"_s} << when + u"\nFrom <i>Bo</i> & Co."_s
                                    << buttons;
        // The whole body is escaped, the line with the time included, not just the organiser's
        // name.
        QTest::newRow("markup: escaped") << QStringList{u"actions"_s, u"body"_s, u"body-markup"_s}
                                         << when.toHtmlEscaped() + u"\nFrom &lt;i&gt;Bo&lt;/i&gt; &amp; Co."_s
                                         << buttons;
        QTest::newRow("no buttons without actions")
            << QStringList{u"body"_s} << when + u"\nFrom <i>Bo</i> & Co."_s << QStringList();
    }
    void whatTheServiceIsTold() {
        QFETCH(QStringList, capabilities);
        serve(capabilities);
        // Markup in both the title and the organiser, as the one ends up in the summary and the
        // other in the body.
        asynctest::run(notifier().notifyInvite(invitation(u"<b>Budget</b>"_s, u"<i>Bo</i> & Co"_s)));
        const FakeNotificationService::Notified n = only();
        QCOMPARE(n.appName, u"Plenwick"_s);
        // The summary is plain text for every service.
        QCOMPARE(n.summary, u"Invitation: <b>Budget</b>"_s);
        QTEST(n.body, "body");
        QTEST(n.actions, "actions");
        QCOMPARE(n.hints.value(u"sound-name"_s).toString(), u"message-new-instant"_s);
        QCOMPARE(n.hints.value(u"desktop-entry"_s).toString(), u"app.plenwick.Plenwick"_s);
        // The identifier is "invite." followed by the event id; posting again and clearing find
        // the notification by it.
        QCOMPARE(notifier().shown().keys(), QList<QString>{u"invite.ann@acme.com|primary|e1"_s});
    }

    // The service's capabilities are asked once and kept: every later banner still
    // has its buttons and escapes its text, not just the first two.
    void laterBannersKeepButtonsAndEscaping() {
        serve({u"actions"_s, u"body"_s, u"body-markup"_s});
        for (int i = 1; i <= 10; ++i) {
            CalendarEvent e = invitation(u"Budget "_s + QString::number(i), u"<i>Bo</i>"_s);
            // A separate id for each, so that ten notifications stand side by side instead of one
            // replaced nine times.
            e.id = u"ann@acme.com|primary|e"_s + QString::number(i);
            asynctest::run(notifier().notifyInvite(e));
        }
        QCOMPARE(m_service->notified.size(), 10);
        // Counted from one, hence the index banner - 1: the third is the first one after the two
        // that the comment above names, the tenth is the last.
        for (const int banner : {3, 10}) {
            const FakeNotificationService::Notified& n = m_service->notified[banner - 1];
            QCOMPARE(n.summary, u"Invitation: Budget "_s + QString::number(banner));
            QVERIFY2(n.actions.contains(u"app.plenwick.mac.invite.accept"_s), qPrintable(n.actions.join(u',')));
            QVERIFY2(n.body.endsWith(u"\nFrom &lt;i&gt;Bo&lt;/i&gt;."_s), qPrintable(n.body));
        }
        // Index 9 is the tenth banner, and the click must reach e10: each notification keeps its
        // own event.
        m_service->invoke(m_service->notified[9].id, u"default"_s);
        QTRY_COMPARE(m_log.calls, QStringList{u"event ann@acme.com|primary|e10"_s});
    }

    // One notification per identifier: posting again replaces it, clearing closes it.
    void identifiersReplaceAndClose() {
        serve();
        notifier().notifyReauthNeeded(u"slack|T1"_s, u"Slack"_s, u"Acme"_s);
        QTRY_COMPARE(m_service->notified.size(), 1);
        const quint32 first = m_service->notified[0].id;
        QCOMPARE(m_service->notified[0].summary, u"Slack needs reconnecting"_s);
        // The map leads from identifier to the service's number. The wait matters: the number
        // arrives with the reply, and without it the second post would have nothing to replace.
        QTRY_COMPARE(notifier().shown().value(u"reauth.slack|T1"_s), first);
        notifier().notifyReauthNeeded(u"slack|T1"_s, u"Slack"_s, u"Acme"_s);
        QTRY_COMPARE(m_service->notified.size(), 2);
        QCOMPARE(m_service->notified[1].replacesId, first);
        // The service answers a replacement with the number it was given, so the number stays the
        // same for the clearing below.
        QCOMPARE(m_service->notified[1].id, first);

        notifier().clearReauthNotification(u"slack|T1"_s);
        QTRY_COMPARE(m_service->closed, QList<quint32>{first});
        QVERIFY(notifier().shown().isEmpty());

        // Closed by the user: posting again starts a new one.
        asynctest::run(notifier().notifyInvite(invitation(u"Budget"_s, u"Bo"_s)));
        const quint32 invite = m_service->notified.last().id;
        m_service->closeByUser(invite);
        // The notifier must have heard of the closing before the next post, or it would still name
        // the old number as the one to replace.
        QTRY_VERIFY(notifier().shown().isEmpty());
        asynctest::run(notifier().notifyInvite(invitation(u"Budget"_s, u"Bo"_s)));
        // Zero is the protocol's way of saying that nothing is replaced.
        QCOMPARE(m_service->notified.last().replacesId, 0u);
    }

    // A button reaches the installed actions; foreground ones raise the window first.
    void buttons_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("raised");
        // The answer is handed on in the calendar's words: Accept becomes "accepted", Maybe
        // "tentative" and Decline "declined". Answering leaves the window where it is, hence zero
        // raises.
        QTest::newRow("accept") << u"app.plenwick.mac.invite.accept"_s << u"respond ann@acme.com|primary|e1 accepted"_s
                                << 0;
        QTest::newRow("maybe") << u"app.plenwick.mac.invite.maybe"_s << u"respond ann@acme.com|primary|e1 tentative"_s
                               << 0;
        QTest::newRow("decline") << u"app.plenwick.mac.invite.decline"_s
                                 << u"respond ann@acme.com|primary|e1 declined"_s << 0;
        QTest::newRow("mark read") << u"app.plenwick.mac.markRead"_s << u"read ann@acme.com|primary|e1 -"_s << 0;
        QTest::newRow("click") << u"default"_s << u"event ann@acme.com|primary|e1"_s << 1;
    }
    void buttons() {
        QFETCH(QString, action);
        serve();
        asynctest::run(notifier().notifyInvite(invitation(u"Budget"_s, u"Bo"_s)));
        const quint32 id = only().id;
        m_service->invoke(id, action, u"token-1"_s);
        // The press travels over the bus, so the call is awaited. The window is raised before the
        // action runs, so the count below is final by then.
        QTRY_COMPARE(m_log.calls.size(), 1);
        QTEST(m_log.calls.value(0), "call");
        QTEST(m_raised, "raised");
    }

    // Only the service that owns the name speaks, and only of notifications we posted.
    void strangersAndUnknownIdsAreIgnored() {
        serve();
        asynctest::run(notifier().notifyInvite(invitation(u"Budget"_s, u"Bo"_s)));
        const quint32 id = only().id;
        // The number is a real one; only the sender is wrong. These presses say decline and the
        // last one says accept, so one that slipped through would show in the log.
        m_service->invokeAsStranger(id, u"app.plenwick.mac.invite.decline"_s);
        m_service->closeAsStranger(id);
        // Here the sender is right and the number is one that was never posted.
        m_service->invoke(id + 100, u"app.plenwick.mac.invite.decline"_s);
        // The owner's word after the others' arrives last; everything before it was dropped.
        m_service->invoke(id, u"app.plenwick.mac.invite.accept"_s);
        QTRY_COMPARE(m_log.calls, QStringList{u"respond ann@acme.com|primary|e1 accepted"_s});
        // The invitation is still listed, so the stranger's closing had no effect.
        QCOMPARE(notifier().shown().size(), 1);
    }

    // Up to four new tasks get a banner each, from five on one summary; "Open in
    // Linear" opens the issue's web page, the click opens the task.
    void newTasks() {
        serve();
        QList<TaskItem> tasks;
        for (int i = 1; i <= 5; ++i) {
            TaskItem t;
            t.title = u"Issue "_s + QString::number(i);
            LinearRef ref;
            ref.identifier = u"ENG-"_s + QString::number(i);
            ref.url = QUrl(u"https://linear.example/eng-"_s + QString::number(i));
            t.source = TaskSource::linear(ref);
            tasks << t;
        }
        // An empty list must post nothing; a banner for it would upset the count of four below.
        asynctest::run(notifier().notifyNewTasks({}, NotifierSource::linear, u"Acme"_s));
        // Four is the most that still get a banner each.
        asynctest::run(notifier().notifyNewTasks(tasks.mid(0, 4), NotifierSource::linear, u"Acme"_s));
        QTRY_COMPARE(m_service->notified.size(), 4);
        // Shown once each reply to Notify is back, which can trail the service's record of the call.
        QTRY_COMPARE(notifier().shown().size(), 4);
        QCOMPARE(m_service->notified[0].summary, u"New in Linear · ENG-1"_s);
        QCOMPARE(m_service->notified[0].body, u"Acme\nIssue 1"_s);
        asynctest::run(notifier().notifyNewTasks(tasks, NotifierSource::linear, u"Acme"_s));
        // Five in all: the four from before and one summary for the whole list, although four of
        // its tasks had already been announced.
        QTRY_COMPARE(m_service->notified.size(), 5);
        QCOMPARE(m_service->notified[4].summary, u"5 new Linear issues"_s);
        QCOMPARE(m_service->notified[4].actions, (QStringList{u"default"_s, u"Open"_s}));

        // The second banner, for ENG-2. Both presses below go to it, so the first must not make
        // the notifier forget the notification.
        const quint32 banner = m_service->notified[1].id;
        m_service->invoke(banner, u"app.plenwick.mac.openExternal"_s);
        m_service->invoke(banner, u"default"_s);
        QTRY_COMPARE(m_log.calls, (QStringList{u"open https://linear.example/eng-2"_s,
                                               u"task "_s + tasks[1].id.toString(QUuid::WithoutBraces)}));
    }

    // Held while the first run is on screen: nothing shows until the release, then
    // the invitations, new tasks and digest that came meanwhile; an invitation
    // answered in the meantime stays away.
    void heldUntilReleased() {
        serve();
        notifier().hold();
        // Holds are counted: two of them need two releases, as checked below.
        notifier().hold();
        CalendarEvent budget = invitation(u"Budget"_s, u"Bo"_s);
        CalendarEvent review = invitation(u"Review"_s, u"Bo"_s);
        review.id = u"ann@acme.com|primary|e2"_s;
        asynctest::run(notifier().notifyInvite(budget));
        asynctest::run(notifier().notifyInvite(review));
        asynctest::run(notifier().notifyInvite(review));  // the same one again: shown once
        // Budget is withdrawn while it is still held, so it must not turn up after the release.
        notifier().clearInvite(budget.id);
        QList<TaskItem> tasks;
        for (int i = 1; i <= 2; ++i) {
            TaskItem t;
            t.title = u"Issue "_s + QString::number(i);
            LinearRef ref;
            ref.identifier = u"ENG-"_s + QString::number(i);
            t.source = TaskSource::linear(ref);
            tasks << t;
        }
        asynctest::run(notifier().notifyNewTasks(tasks.mid(0, 1), NotifierSource::linear, u"Acme"_s));
        // The first task comes a second time, now together with the second. Each still gets a
        // single banner.
        asynctest::run(notifier().notifyNewTasks(tasks, NotifierSource::linear, u"Acme"_s));
        asynctest::run(notifier().postDigest(u"digest.morning"_s, u"Good morning"_s, u"Open day."_s));
        notifier().notifyReauthNeeded(u"slack|T1"_s, u"Slack"_s, u"Acme"_s);
        // Reconnect requests are not held.
        QTRY_COMPARE(m_service->notified.size(), 1);
        QCOMPARE(m_service->notified[0].summary, u"Slack needs reconnecting"_s);

        notifier().release();
        QVERIFY(notifier().isHeld());
        notifier().release();
        QVERIFY(!notifier().isHeld());
        // The Slack request from before, then Review, ENG-1, ENG-2 and the digest.
        QTRY_COMPARE(notifier().shown().size(), 5);
        QStringList summaries;
        for (const FakeNotificationService::Notified& n : std::as_const(m_service->notified)) summaries << n.summary;
        // Sorted, so that the test does not depend on the order in which held notifications are
        // posted.
        summaries.sort();
        QCOMPARE(summaries, (QStringList{u"Good morning"_s, u"Invitation: Review"_s, u"New in Linear · ENG-1"_s,
                                         u"New in Linear · ENG-2"_s, u"Slack needs reconnecting"_s}));
        // A release with nothing held shows nothing more.
        notifier().release();
        QCOMPARE(m_service->notified.size(), 5);
    }

    // Invitations held together are summarised as when they arrive together.
    void heldInvitationsAreSummarised_data() {
        QTest::addColumn<int>("singles");
        QTest::addColumn<int>("summarised");
        QTest::addColumn<QStringList>("expect");
        QTest::newRow("three: one each") << 3 << 0
                                         << QStringList{u"Invitation: Budget 1"_s, u"Invitation: Budget 2"_s,
                                                        u"Invitation: Budget 3"_s};
        // The step from single banners to a summary lies between three and four.
        QTest::newRow("four: a summary") << 4 << 0 << QStringList{u"4 invitations need a reply"_s};
        // One held on its own and a summary of five add up to six.
        QTest::newRow("a summary and one more") << 1 << 5 << QStringList{u"6 invitations need a reply"_s};
    }
    void heldInvitationsAreSummarised() {
        QFETCH(int, singles);
        QFETCH(int, summarised);
        QFETCH(QStringList, expect);
        serve();
        notifier().hold();
        for (int i = 1; i <= singles; ++i) {
            CalendarEvent e = invitation(u"Budget "_s + QString::number(i), u"Bo"_s);
            e.id = u"ann@acme.com|primary|e"_s + QString::number(i);
            asynctest::run(notifier().notifyInvite(e));
        }
        // Takes a count and one sample event; the count is what goes into the sum.
        if (summarised > 0) asynctest::run(notifier().notifyInvites(summarised, invitation(u"Budget"_s, u"Bo"_s)));
        QVERIFY(m_service->notified.isEmpty());
        notifier().release();
        // The expected list also gives the number of banners: three single ones, or one summary.
        QTRY_COMPARE(notifier().shown().size(), expect.size());
        QStringList summaries;
        for (const FakeNotificationService::Notified& n : std::as_const(m_service->notified)) summaries << n.summary;
        summaries.sort();
        QCOMPARE(summaries, expect);
    }

    // A standby copy waits in the data folder; one that fell due while the program
    // was not running stays queued and unshown.
    void queueAcrossARestart() {
        serve();
        // Asked for at 09:05:45, which the queue cuts down to 09:05:00.
        asynctest::run(notifier().scheduleDigest(u"digest.morning"_s, u"Good morning"_s, u"Open day."_s,
                                                 kStart.addSecs(300).addMSecs(45000)));
        QCOMPARE(notifier().pendingRequestIDs(), QSet<QString>{u"digest.morning"_s});
        // To the minute.
        QCOMPARE(notifier().queue().value(0).at, kStart.addSecs(300));
        m_clock->advance(299s);
        // Gives a post that came a second too early, at 09:04:59, the chance to show itself before
        // the check.
        QCoreApplication::processEvents();
        QVERIFY(m_service->notified.isEmpty());
        m_clock->advance(1s);
        QTRY_COMPARE(m_service->notified.size(), 1);
        QCOMPARE(m_service->notified[0].summary, u"Good morning"_s);
        QVERIFY(notifier().pendingRequestIDs().isEmpty());

        // Queued, then the program quits and starts again after the time.
        asynctest::run(
            notifier().scheduleDigest(u"digest.eod"_s, u"Done today"_s, u"A quiet one."_s, kStart.addSecs(900)));
        // The queue must be on disk before the store goes, since the next store has just the
        // folder to read it from.
        Persistence::flushAll();
        m_store.reset();
        // Drops what persistence holds in memory, so the second store starts as a new process
        // would.
        Persistence::Testing::reset();
        // 09:30, fifteen minutes after the digest was due. The old store is gone by now, so
        // nothing points at the clock being replaced.
        m_clock = std::make_unique<async::ManualClock>(kStart.addSecs(1800));
        makeStore();
        QCOMPARE(notifier().pendingRequestIDs(), QSet<QString>{u"digest.eod"_s});
        m_clock->advance(3600s);
        QCoreApplication::processEvents();
        // Still the morning digest alone, an hour later: the overdue one is kept but not posted.
        QCOMPARE(m_service->notified.size(), 1);

        // Posting the digest now withdraws its standby copy.
        asynctest::run(notifier().postDigest(u"digest.eod"_s, u"Done today"_s, u"A quiet one."_s));
        QVERIFY(notifier().pendingRequestIDs().isEmpty());
        QCOMPARE(m_service->notified.last().summary, u"Done today"_s);
        // The posted digest has ".live" after its name, which keeps it apart from the standby copy
        // queued as "digest.eod".
        QCOMPARE(notifier().shown().keys(), QList<QString>{u"digest.eod.live"_s});
    }

    // The store times the start alerts: the same list twice posts once.
    void startAlertsKeptInStep() {
        // The world brings its own store and clock. The fixture's store is dropped first, so that
        // a single notifier listens to the service.
        m_store.reset();
        writes::World world;
        world.store->notifierPart()->setActions(m_log.actions());
        serve({u"actions"_s, u"body"_s}, world.store->notifierPart());
        const CalendarEvent standup = writes::meeting(writes::kPrimary, u"s1"_s, u"Standup"_s);
        world.store->setEvents({standup});
        const auto alert = world.events().startAlert(standup);
        world.events().syncEventStarts({alert});
        world.events().syncEventStarts({alert});
        // Moves the clock by the distance from the world's present to the alert, so it lands on
        // the firing time itself.
        world.clock.advance(std::chrono::seconds(writes::kNow.secsTo(alert.fireAt)));
        QTRY_COMPARE(m_service->notified.size(), 1);
        // One more round of events, in which a second banner from the repeated list would arrive.
        QCoreApplication::processEvents();
        QCOMPARE(m_service->notified.size(), 1);
        QCOMPARE(m_service->notified[0].summary, u"Standup"_s);
        // Kept once the service's answer with its id is back, which can come later than the call.
        QTRY_COMPARE(
            world.store->notifierPart()->shown().keys(),
            QList<QString>{u"start."_s + standup.id + u'.' + QString::number(alert.fireAt.toSecsSinceEpoch())});
        // Its click reveals the event.
        m_service->invoke(m_service->notified[0].id, u"default"_s);
        QTRY_COMPARE(m_log.calls, QStringList{u"event "_s + standup.id});
    }
};

// Runs on a QCoreApplication, so the suite needs a session bus but no display.
QTEST_GUILESS_MAIN(TestNotifier)
}  // namespace tst_Notifier
#include "tst_Notifier.moc"
