/*
 * Checks how an AppStore reacts when a user session begins, changes, ends or expires. One Recorder
 * serves as three of the store's ports, turning the calls it receives into counters, and its list
 * of invitations feeds the dock badge. Each test builds its own store on a manual clock, drives it
 * through session calls and compares state, signal counts and, where used, those counters.
 * Persistence is reset and put on a manual clock once for the whole run.
 */
#include "Services/Desktop/DockBadge.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/Assistant.h"
#include "Store/Ports/Digests.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Selection/Selection.h"
#include "Support/AppPaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_AppStoreSession {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The sign-in time is fixed, so two calls with the same arguments give equal sessions. The row
// that sets the same session again depends on that. Changing only the name gives the same user
// with a new profile.
UserSession user(const QString& sub, const QString& name = u"Ann"_s) {
    UserSession s;
    s.sub = sub;
    s.email = sub + u"@acme.com"_s;
    s.name = name;
    s.signedInAt = QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC);
    return s;
}

using Sessions = QList<std::optional<UserSession>>;

// Counts digest refreshes and assistant resets; reports one invitation.
class Recorder final : public ports::Digests, public ports::Assistant, public ports::EventOperations {
public:
    int refreshes = 0;
    int resets = 0;
    // Kept apart from resets, because an expiry must cause a sign-out call and no reset.
    int signOuts = 0;
    void refresh() override { ++refreshes; }
    Notice notice(Notice::Kind kind) override {
        Notice n;
        n.kind = kind;
        return n;
    }
    void reset() override { ++resets; }
    void signedOut() override { ++signOuts; }
    // Hands back whatever the test has put in the list, so a test decides what the badge counts
    // without any real rule for replies.
    QList<CalendarEvent> computeInvitesNeedingReply() override { return invites; }
    void announceInvites() override {}
    void scheduleEventStartAlertsSoon() override {}
    void retimeAlerts() override {}
    QList<CalendarEvent> invites;
};

}  // namespace

class TestAppStoreSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // The same object fills all three ports and is passed by address. A test must therefore
    // declare its recorder before the store, so that it lives longer.
    static StorePorts ports(Recorder& r) { return {.events = &r, .digests = &r, .assistant = &r}; }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path());
    }

    void cleanupTestCase() { Persistence::Testing::reset(); }

    void sessionObserverFollowsPresence_data() {
        QTest::addColumn<Sessions>("sessions");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<int>("sessionSignals");
        QTest::addColumn<int>("signedInSignals");

        const auto ann = std::optional(user(u"u1"_s));
        const auto bob = std::optional(user(u"u2"_s, u"Bob"_s));
        const auto annRenamed = std::optional(user(u"u1"_s, u"Ann B."_s));
        const std::optional<UserSession> none;

        QTest::newRow("signing in") << Sessions{ann} << 1 << 1 << 1;
        QTest::newRow("signing in and out") << Sessions{ann, none} << 2 << 2 << 2;
        QTest::newRow("the same session again") << Sessions{ann, ann} << 1 << 1 << 1;
        // The user changes but somebody is signed in throughout. The refresh and the signed-in
        // signal stay at the one from signing in, while the session signal counts both values.
        QTest::newRow("another user without signing out") << Sessions{ann, bob} << 1 << 2 << 1;
        QTest::newRow("a new profile") << Sessions{ann, annRenamed} << 1 << 2 << 1;
        // A new store has no session, so even the first of these calls changes nothing.
        QTest::newRow("signed out twice") << Sessions{none, none} << 0 << 0 << 0;
    }

    void sessionObserverFollowsPresence() {
        QFETCH(Sessions, sessions);
        QFETCH(int, refreshes);
        QFETCH(int, sessionSignals);
        QFETCH(int, signedInSignals);

        async::ManualClock clock;
        Recorder recorder;
        AppStore store(AppStore::Setup{.clock = &clock, .ports = ports(recorder)});
        QSignalSpy sessionChanged(&store, &AppStore::sessionChanged);
        QSignalSpy signedInChanged(&store, &AppStore::isSignedInChanged);

        for (const auto& session : sessions) {
            store.setSession(session);
            // Checked after each step, since the totals below could not show a wrong state in
            // between.
            QCOMPARE(store.isSignedIn(), session.has_value());
        }
        QCOMPARE(recorder.refreshes, refreshes);
        QCOMPARE(sessionChanged.count(), sessionSignals);
        QCOMPARE(signedInChanged.count(), signedInSignals);
    }

    void sessionExpiry_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("expired") << QString::fromLatin1(AppStore::kSessionExpiredReason) << true;
        QTest::newRow("blocked account: the server's own message")
            << u"This account has been suspended. Contact support."_s << true;
        // With no session to end, the digests are not refreshed, because presence does not change.
        // The reason is still stored, the events are cleared and the assistant is told.
        QTest::newRow("already signed out") << QString::fromLatin1(AppStore::kSessionExpiredReason) << false;
    }

    void sessionExpiry() {
        QFETCH(QString, reason);
        QFETCH(bool, signedIn);

        async::ManualClock clock;
        Recorder recorder;
        AppStore store(AppStore::Setup{.clock = &clock, .ports = ports(recorder)});
        if (signedIn) store.setSession(user(u"u1"_s));
        CalendarEvent event;
        event.id = u"e1"_s;
        event.myResponse = u"needsAction"_s;
        store.setEvents({event});
        recorder.invites = {event};
        // Puts the badge at "1" first, so that the missing label at the end shows a real change.
        store.updateDockBadge();
        QCOMPARE(store.dockBadge()->label(), std::optional<QString>(u"1"_s));
        const QDateTime lastSync = clock.now().addSecs(-60);
        store.setLastSyncAt(lastSync);
        store.setSyncStatus(SyncStatus::error(u"Server unavailable"_s));
        // Set beforehand so that the check on the reason covers replacing an earlier error, not
        // just filling an empty field.
        store.setAuthError(u"an older failure"_s);
        const QList<TaskItem> tasks{TaskItem::created(clock.now())};
        store.setTasks(tasks);
        // Signing in has already caused one refresh. Starting again from zero makes the count
        // below cover the expiry alone.
        recorder.refreshes = 0;
        // The feed is gone with the session, so nothing awaits a reply any more.
        recorder.invites.clear();

        store.handleSessionExpired(reason);

        QCOMPARE(store.authError(), std::optional(reason));
        QVERIFY(!store.isSignedIn());
        QVERIFY(store.events().isEmpty());
        // The assistant's day goes; what this machine keeps of the user's actions stays for their return.
        QCOMPARE(recorder.signOuts, 1);
        QCOMPARE(recorder.resets, 0);
        QCOMPARE(recorder.refreshes, signedIn ? 1 : 0);
        QCOMPARE(store.dockBadge()->label(), std::nullopt);
        // The last sync, its status and the user's data are kept.
        QCOMPARE(store.lastSyncAt(), std::optional(lastSync));
        QCOMPARE(store.syncStatus(), SyncStatus::error(u"Server unavailable"_s));
        QCOMPARE(store.tasks(), tasks);
    }

    void sessionExpiryStopsTheStream() {
        async::ManualClock clock;
        // Nothing listens there: the stream keeps trying until stopped.
        SyncAPI server(QUrl(u"http://127.0.0.1:9"_s), []() -> QCoro::Task<QString> { co_return u"token"_s; });
        AppStore store(AppStore::Setup{.server = server, .clock = &clock});
        store.setSession(user(u"u1"_s));
        store.stream().start();
        // Waits on the event loop until the stream has left idle. Without this, finding it idle
        // after the expiry would prove nothing.
        QTRY_VERIFY(store.stream().state() != SyncStream::State::idle);

        store.handleSessionExpired(QString::fromLatin1(AppStore::kSessionExpiredReason));
        QCOMPARE(store.stream().state(), SyncStream::State::idle);
        // Moves the store's clock on so that a retry still waiting would come due, and then runs
        // the queued events so that it would show in the state.
        clock.advance(2min);
        QCoreApplication::processEvents();
        QCOMPARE(store.stream().state(), SyncStream::State::idle);
    }

    void sessionFieldsNotifyOnlyOnChange() {
        async::ManualClock clock;
        AppStore store(AppStore::Setup{.clock = &clock});
        QSignalSpy status(&store, &AppStore::syncStatusChanged);
        QSignalSpy authenticating(&store, &AppStore::isAuthenticatingChanged);
        Selection& selection = *store.selectionPart();
        QSignalSpy feedback(&selection, &Selection::showFeedbackChanged);
        QSignalSpy tour(&selection, &Selection::confirmReplayTourChanged);

        QCOMPARE(store.syncStatus(), SyncStatus::idle());
        // Four calls, two changes: idle again does nothing, error "a" counts, the same error does
        // not, and error "b" does, because the message is part of the comparison.
        store.setSyncStatus(SyncStatus::idle());
        store.setSyncStatus(SyncStatus::error(u"a"_s));
        store.setSyncStatus(SyncStatus::error(u"a"_s));
        store.setSyncStatus(SyncStatus::error(u"b"_s));
        store.setIsAuthenticating(false);
        store.setIsAuthenticating(true);
        selection.setShowFeedback(true);
        selection.setShowFeedback(true);
        // False is already the value, so the signal must stay silent; the tour count of 0 below
        // checks this.
        selection.setConfirmReplayTour(false);

        QCOMPARE(status.count(), 2);
        QCOMPARE(authenticating.count(), 1);
        QCOMPARE(feedback.count(), 1);
        QCOMPARE(tour.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAppStoreSession)
}  // namespace tst_AppStoreSession
#include "tst_AppStoreSession.moc"
