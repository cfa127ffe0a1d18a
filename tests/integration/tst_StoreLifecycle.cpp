// The store's launch, sign-in, sign-out and reactions against the stand-in
// server over loopback HTTP, with the real Keychain (run under
// scripts/test-session.sh) and a scratch data folder per test.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "HttpResponder.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Desktop/SystemEvents.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Server/AuthClient.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Avatars/AvatarStore.h"
#include "Store/Avatars/ImageLoader.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Ports/Assistant.h"
#include "Store/Ports/EventResponses.h"
#include "Store/Ports/NotificationControl.h"
#include "Store/Ports/Reconnects.h"
#include "Store/Ports/Reveal.h"
#include "Store/Ports/RunningLate.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "StoreFixture.h"
#include "Support/AppPaths.h"
#include "Support/AsyncDetach.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace tst_StoreLifecycle {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Key = Persistence::Key;

namespace {

// The one password of the users these tests create. createUser() registers it, and
// signInThroughClient() and the store's sign-ins use it; the tests that need a refused login pass
// a different literal instead.
const QString kPassword = u"violet-harbour-lantern-42"_s;

// What the store hands to the parts around it that these tests watch.
class Recorder final : public ports::NotificationControl,
                       public ports::Reveal,
                       public ports::EventResponses,
                       public ports::RunningLate,
                       public ports::Reconnects,
                       public ports::Assistant {
public:
    QStringList calls;
    // The answer of reauthNeeds(). A test fills it before it triggers a reconnect; an id that is
    // not in the list opens the window but leads to no reconnect() call, as the row "reconnect,
    // need gone" expects.
    QList<ReauthNeed> needs;
    // Empty until the store hands its actions over, so has_value() after launch() shows that the
    // store was wired to the notifications. A test may copy the actions and call them after the
    // store is gone.
    std::optional<ports::NotificationActions> actions;

    void setActions(ports::NotificationActions a) override { actions = std::move(a); }
    void removeAllNotifications() override { calls << u"remove notifications"_s; }

    void revealTask(const QUuid& id) override { calls << u"reveal task "_s + id.toString(QUuid::WithoutBraces); }
    void showToday() override { calls << u"today"_s; }
    void revealEvent(const QString& id) override { calls << u"reveal event "_s + id; }
    void openRunningLate(const CalendarEvent& event) override { calls << u"late "_s + event.id; }
    // A coroutine with its parameters by value, so that the coroutine's frame holds its own
    // copies. A QCoro task starts running when it is called, so the text is recorded at the call
    // and not at a later await.
    QCoro::Task<> respond(CalendarEvent event, QString response) override {
        calls << u"respond "_s + event.id + u' ' + response;
        co_return;
    }

    QList<ReauthNeed> reauthNeeds() const override { return needs; }
    void reconnect(const ReauthNeed& need) override { calls << u"reconnect "_s + need.id; }
    void setReauth(const ReauthNeed&, bool, bool) override {}
    void resolveReauth(const QString&) override {}

    void reset() override { calls << u"assistant reset"_s; }
    void signedOut() override { calls << u"assistant signed out"_s; }
};

// The co_return after the throw makes this function a coroutine, although it is not reached.
// Because of it the exception is kept in the task and comes out where the task is awaited, as a
// failed sign-in would. Without it this would be a plain function that throws in the caller's face
// before any task exists.
QCoro::Task<SignInResult> failWith(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return SignInResult{};
}

// Every task made here has the same fixed creation time, in UTC and without a fraction of a
// second. The tests tell their tasks apart by title alone.
TaskItem task(const QString& title) {
    TaskItem t = TaskItem::created(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    t.title = title;
    return t;
}

// Keeps the order and any duplicates, so comparing the result with a list also checks the sequence
// and that no task appears twice.
QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks) out << t.title;
    return out;
}

// The value as the local store gives it back (dates in whole seconds).
template <class T>
T stored(const T& value) {
    // Writes the value as JSON and reads it back in the same date form. The clock of these tests
    // starts at the real time, say 10:15:30.123; such a date comes back as 10:15:30, so comparing
    // the store with the raw value would fail although nothing was lost.
    return json::fromBytes<T>(json::toBytes(value, json::DateForm::Iso8601), json::DateForm::Iso8601);
}

// Looks at the disk and not at what Persistence may still hold in memory, so callers run
// Persistence::flushAll() first. Otherwise a write still waiting would look like a missing file.
bool fileExists(QLatin1StringView key) { return QFile::exists(Persistence::filePath(QString(key))); }

}  // namespace

// Each test gets its own data folder, keyring prefix, clocks and account client from init(),
// builds its store with makeStore(), and has it all taken down in cleanup(). The tests write the
// state of an earlier run through Persistence before they call launch(), since launch is what
// reads it.
class TestStoreLifecycle : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // The scratch data folder of the running test. init() replaces it, and a QTemporaryDir deletes
    // its folder when it is destroyed, so files of one test cannot be read by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Put in front of the names of the keyring items. The account client and the store's sync
    // client have to get the same prefix, and cleanup() needs it again to delete the two items by
    // name.
    QString m_prefix;
    // The store's own clock. It stands at the moment init() made it until a test calls advance(),
    // which the sign-out tests do to let the waiting limit run out without waiting. Stored dates
    // are computed from it, so the age of a notice is exact.
    std::unique_ptr<async::ManualClock> m_clock;
    // The stream's and the engine's: no test moves it, so no delayed push ever comes.
    std::unique_ptr<async::ManualClock> m_serviceClock;
    // Owned by the test and passed to the store as a plain pointer. It therefore has to live
    // longer than the store, and cleanup() destroys the two in that order.
    std::unique_ptr<AuthClient> m_auth;
    std::unique_ptr<ManualSystemEvents> m_events;
    // Stands behind six of the store's ports at once. It is a direct member that init() assigns
    // to, so its address stays the same for the life of the test object.
    Recorder m_recorder;
    // Made by makeStore(), destroyed first in cleanup(), or earlier by a test that checks what
    // happens once the store is gone. It works with plain pointers to the clocks, the account
    // client and the recorder above, so none of those may go before it.
    std::unique_ptr<AppStore> m_store;
    // The links the store asked to have opened, in order. The openLink port adds to it in place of
    // a browser.
    QList<QUrl> m_opened;
    // The background work the store started, in the order it started it.
    QStringList m_started;

    // A user on the stand-in; returns its id.
    QString createUser(const QString& email) {
        // Dividing by 100 accepts every 2xx status: 200 and 201 both give 2. A refused creation
        // prints a warning and does not stop the test; the missing JSON members then read as
        // empty, so the returned id is an empty string.
        const auto reply = m_server.postJson(u"/_dev/users"_s, {{"email", email}, {"password", kPassword}});
        if (reply.status / 100 != 2) qWarning("create user: %s", reply.body.constData());
        return reply.json.toObject().value("user").toObject().value("id").toString();
    }

    // A store on the stand-in with the test's account client; `sync` replaces the server of its sync client.
    AppStore& makeStore(std::optional<QUrl> sync = std::nullopt, bool restoreFeedInBackground = false) {
        // The two token callbacks below hold this guarded pointer, which does not keep the client
        // alive. They use it without a test for null, so the client has to exist for as long as
        // the store can still make a request.
        const QPointer<AuthClient> auth(m_auth.get());
        SyncAPI api(
            sync.value_or(m_server.baseUrl()), [auth] { return auth->accessToken(); },
            [auth](QString rejected) { return auth->renewAccessToken(std::move(rejected)); });
        // One recorder fills all the object ports, so calls to different ports land in a single
        // list and their order can be compared. The two callbacks write to members of this test
        // object, which outlives the store.
        m_store = std::make_unique<AppStore>(AppStore::Setup{.server = api,
                                                             .clock = m_clock.get(),
                                                             .serviceClock = m_serviceClock.get(),
                                                             .auth = m_auth.get(),
                                                             .ports = {.assistant = &m_recorder,
                                                                       .notificationControl = &m_recorder,
                                                                       .reveal = &m_recorder,
                                                                       .eventResponses = &m_recorder,
                                                                       .runningLate = &m_recorder,
                                                                       .reconnects = &m_recorder,
                                                                       .refreshProfile =
                                                                           [this, auth] {
                                                                               // Noted before the read is started, so m_started
                                                                               // tells the order in which the jobs began and says
                                                                               // nothing about which ended first.
                                                                               m_started << u"profile read"_s;
                                                                               return auth->refreshProfile();
                                                                           },
                                                                       .openLink =
                                                                           [this](const QUrl& url) {
                                                                               // The link is noted and no browser is started. The
                                                                               // answer true reports it as opened.
                                                                               m_opened << url;
                                                                               return true;
                                                                           }},
                                                             .restoreFeedInBackground = restoreFeedInBackground});
        // Set before the store is returned, so a test cannot launch a store whose sync client
        // looks at other keyring items than the test's account client does.
        m_store->sync().setKeychainPrefixForTesting(m_prefix);
        // The signal comes for every change of the status; just the change to syncing is noted as
        // the start of a full sync. The connection ends with the store, so each test has to get
        // its store from here for m_started to be filled.
        connect(m_store.get(), &AppStore::syncStatusChanged, this, [this] {
            if (m_store->syncStatus() == SyncStatus::syncing()) m_started << u"full sync"_s;
        });
        return *m_store;
    }

    qint64 lastRequest() const {
        return m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInteger();
    }

    // "METHOD /path" of each request to the product's server since `since`.
    QStringList requestsSince(qint64 since) const {
        QStringList out;
        const auto reply = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(since));
        for (const QJsonValue v : reply.json.toObject().value("requests").toArray()) {
            const QString path = v.toObject().value("path").toString().section(u'?', 0, 0);
            if (!path.startsWith(QLatin1String("/_dev"))) out << v.toObject().value("method").toString() + u' ' + path;
        }
        return out;
    }

    // The server's copy of the user's tasks as text ("" when there is none).
    QByteArray serverTasks() {
        // Asks the server directly with the account client's token, so the store under test is
        // neither used nor changed. The client must be signed in: after a sign-out a test first
        // calls signInThroughClient() again.
        const QString token = asynctest::run(m_auth->accessToken());
        return m_server.request("GET", u"/v1/sync/tasks"_s, {}, {{"Authorization", "Bearer " + token.toUtf8()}}).body;
    }

    void signInThroughClient(const QString& email) {
        // Signs in past the store. This leaves a session in the keyring under the test's prefix,
        // which a store made afterwards can restore at launch, or which a test reads with
        // storedSession() and sets by hand.
        const AuthClient::SignInResult result = asynctest::run(m_auth->signIn(email, kPassword));
        Q_UNUSED(result);
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase() skips every test of the class, so without a keyring service the
        // run ends as skipped and not as a row of failures.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_server.start());
    }

    void init() {
        QVERIFY(m_server.reset());
        // What Persistence still holds from the previous test is dropped before the folder
        // changes, so that it cannot end up in the new folder.
        Persistence::Testing::reset();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppPaths::setDataDirectoryForTesting(m_dir->path());
        // The random part is the first 12 of the 32 hex digits of a fresh UUID, as in
        // "tst_StoreLifecycle.3f2a9c01b7de.". Items left behind by a run that broke off therefore
        // do not meet the items of this one.
        m_prefix = u"tst_StoreLifecycle.%1."_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        m_clock = std::make_unique<async::ManualClock>(QDateTime::currentDateTimeUtc());
        m_serviceClock = std::make_unique<async::ManualClock>();
        m_auth = std::make_unique<AuthClient>(m_server.baseUrl());
        m_auth->setKeychainPrefixForTesting(m_prefix);
        m_events = std::make_unique<ManualSystemEvents>();
        m_recorder = Recorder();
        m_opened.clear();
        m_started.clear();
        // Sets the count back to zero, so that the check at the end of cleanup() speaks for this
        // test alone.
        async::resetUnobservedFailures();
    }

    void cleanup() {
        // The order matters. The stream is stopped and the store destroyed first; then a few turns
        // of the event loop let work that is already queued run while the account client and the
        // data folder still exist. Only after that are the keyring items deleted and the client
        // destroyed.
        if (m_store) m_store->stream().stop();
        m_store.reset();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::sessionAccount));
        Keychain::deleteItem(m_prefix + QLatin1String(AuthClient::tokensAccount));
        m_auth.reset();
        Persistence::Testing::reset();
        // Checked last, so that a background failure during the teardown counts too, and fails the
        // test that caused it.
        QCOMPARE(async::unobservedFailures(), 0);
    }

    // ---- launch ------------------------------------------------------------------------

    void launchWithEmptyDataFolder() {
        // The mark in the request log is taken after the store is built and right before launch(),
        // so the empty list expected further down covers all that launch and the turns after it
        // send.
        AppStore& store = makeStore();
        const qint64 since = lastRequest();
        store.launch(*m_events);

        QVERIFY(store.hasLoaded());
        QVERIFY(!store.isSignedIn());
        // The local data is loaded when launch() returns, but the keyring answers later. So the
        // signed-out state is checked twice: while the answer is awaited, and again once it has
        // come and held no session.
        QTRY_VERIFY(!store.isRestoringSession());
        QVERIFY(!store.isSignedIn());
        QCOMPARE(store.keyringNotice(), std::nullopt);
        QVERIFY(store.tasks().isEmpty());
        QVERIFY(store.accounts().isEmpty());
        QVERIFY(store.notices().isEmpty());
        QVERIFY(store.events().isEmpty());
        QCOMPARE(store.settings(), AppSettings());
        QVERIFY(m_recorder.actions.has_value());
        // Gives queued work the chance to run. Without these turns the checks for an idle stream
        // and an empty request list could pass just because nothing had had its turn yet.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // Nothing queued, nothing sent, no stream.
        QCOMPARE(store.stream().state(), SyncStream::State::idle);
        QCOMPARE(requestsSince(since), QStringList());
        QVERIFY(!store.lastRoundAt());
        // Nothing was written back at launch.
        Persistence::flushAll();
        QVERIFY(!fileExists(Key::tasks));
        QVERIFY(!fileExists(Key::settings));
    }

    // Builds a whole earlier run: a session in the keyring, a value under nearly every storage
    // key, the user as owner of that data, plus a task and an event that exist only on the server.
    // Then it follows launch in three stages: the local data at once, the session after the
    // keyring's answer, and the server's data last.
    void launchWithStoredSession() {
        const QString email = u"ada@example.com"_s;
        const QString id = createUser(email);
        signInThroughClient(email);

        // Another Mac's task on the server, and an event in the user's feed.
        const QJsonArray remoteTasks =
            QJsonDocument::fromJson(
                json::toBytes(QList<TaskItem>{task(u"From another Mac"_s)}, json::DateForm::Iso8601))
                .array();
        const QString token = asynctest::run(m_auth->accessToken());
        const QJsonDocument put(QJsonObject{{"data", remoteTasks}});
        // Written under another device id, so the task counts as a different device's write. It
        // must reach the store by the merge, since nothing of it is in the local files.
        QCOMPARE(m_server
                     .request("PUT", u"/v1/sync/tasks"_s, put.toJson(QJsonDocument::Compact),
                              {{"Authorization", "Bearer " + token.toUtf8()},
                               {"Content-Type", "application/json"},
                               {"X-Device-Id", "other-mac"}})
                     .status,
                 200);
        const QString eventKey = email + u"|primary|e1"_s;
        const auto seeded = m_server.postJson(
            u"/_dev/feed"_s,
            {{"user", id},
             {"items", QJsonArray{storefixture::feedItem(u"events"_s, eventKey, storefixture::eventData(eventKey))}}});
        QCOMPARE(seeded.status, 200);

        // What this Mac kept from its last run.
        const QDateTime now = m_clock->now();
        GoogleAccount account;
        account.email = email;
        account.addedAt = now;
        LinearConnection linear;
        linear.id = u"lin-1"_s;
        linear.addedAt = now;
        SlackConnection slack;
        slack.id = u"T1"_s;
        slack.addedAt = now;
        GitHubConnection github;
        github.id = u"gh-1"_s;
        github.addedAt = now;
        FirefliesConnection fireflies;
        fireflies.id = u"ff-1"_s;
        Notice fresh;
        fresh.title = u"Fresh"_s;
        fresh.date = now.addDays(-1);
        // Starts as a copy and so needs an id of its own, or the two notices would be the same
        // one. It is 31 days old and must not come back at launch, while the one from yesterday
        // must; the list compared below holds just the fresh one.
        Notice stale = fresh;
        stale.id = QUuid::createUuid();
        stale.kind = Notice::Kind::invite;
        stale.isRead = true;
        stale.date = now.addDays(-31);
        AppSettings settings;
        settings.refreshIntervalMinutes = 15;
        const QHash<QString, PendingReply> replies{{u"k1"_s, {u"accepted"_s, now.addSecs(-60)}}};
        const QList<TaskItem> localTasks{task(u"Written before the restart"_s)};

        Persistence::save(QList<GoogleAccount>{account}, QString(Key::accounts));
        Persistence::save(localTasks, QString(Key::tasks));
        Persistence::save(QList<LinearConnection>{linear}, QString(Key::linearConnections));
        Persistence::save(QSet<QString>{u"lin-1|a"_s}, QString(Key::dismissedLinearIssues));
        Persistence::save(QList<SlackConnection>{slack}, QString(Key::slackConnections));
        Persistence::save(QList<GitHubConnection>{github}, QString(Key::githubConnections));
        Persistence::save(QSet<QString>{u"gh-1|b"_s}, QString(Key::dismissedGitHubItems));
        Persistence::save(QList<FirefliesConnection>{fireflies}, QString(Key::firefliesConnections));
        Persistence::save(QSet<QString>{u"ff-1|c"_s}, QString(Key::dismissedFirefliesItems));
        Persistence::save(QSet<QString>{u"T1|d"_s}, QString(Key::dismissedSlackMessages));
        Persistence::save(QSet<QString>{u"inv-1"_s}, QString(Key::invitesNotified));
        Persistence::save(replies, QString(Key::pendingReplies));
        Persistence::save(QList<Notice>{fresh, stale}, QString(Key::notices));
        Persistence::save(settings, QString(Key::settings));
        // Marks the saved data as this user's. With another owner recorded, signing in as this
        // user would clear it, as signInAndTheDataOnThisMac() shows.
        Persistence::setSyncOwner(id);
        Persistence::flushAll();

        AppStore& store = makeStore();
        // Taken after the set-up, whose sign-in and upload are in the same log, so the order of
        // requests checked at the end is that of the launch alone.
        const qint64 since = lastRequest();
        store.launch(*m_events);

        // Loaded as stored, before any network traffic.
        QCOMPARE(store.accounts(), stored(QList<GoogleAccount>{account}));
        QCOMPARE(store.tasks(), stored(localTasks));
        QCOMPARE(store.linearConnections(), stored(QList<LinearConnection>{linear}));
        QCOMPARE(store.dismissedLinearIssues(), QSet<QString>{u"lin-1|a"_s});
        QCOMPARE(store.slackConnections(), stored(QList<SlackConnection>{slack}));
        QCOMPARE(store.githubConnections(), stored(QList<GitHubConnection>{github}));
        QCOMPARE(store.dismissedGitHubItems(), QSet<QString>{u"gh-1|b"_s});
        QCOMPARE(store.firefliesConnections(), stored(QList<FirefliesConnection>{fireflies}));
        QCOMPARE(store.dismissedFirefliesItems(), QSet<QString>{u"ff-1|c"_s});
        QCOMPARE(store.dismissedSlackMessages(), QSet<QString>{u"T1|d"_s});
        QCOMPARE(store.invitesNotified(), QSet<QString>{u"inv-1"_s});
        QVERIFY(store.pendingReplies() == stored(replies));
        QCOMPARE(store.notices(), stored(QList<Notice>{fresh}));
        QCOMPARE(store.settings(), stored(settings));
        QVERIFY(store.hasLoaded());
        // The session follows as soon as the keyring has answered.
        QVERIFY(store.isRestoringSession());
        // No turn of the event loop has run since launch() returned, which is why the session was
        // still pending a line ago. This wait runs the loop and lets the keyring's answer in.
        QTRY_VERIFY(store.isSignedIn());
        QVERIFY(!store.isRestoringSession());
        QCOMPARE(store.session()->sub, id);
        QVERIFY(store.lastRoundAt().has_value());

        // Then the stream connects, the profile is read, the documents merge and the feed arrives.
        QTRY_COMPARE_WITH_TIMEOUT(store.stream().state(), SyncStream::State::connected, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(titles(store.tasks()).contains(u"From another Mac"_s), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(store.events().size(), 1, 10000);
        QCOMPARE(store.events().first().id, eventKey);
        // Checked after the server's task has arrived. Both tasks being there shows that the
        // documents were merged; had the server's copy replaced the local list, this one would be
        // gone by now.
        QVERIFY(titles(store.tasks()).contains(u"Written before the restart"_s));
        // The log is read once the round has ended. Read earlier, it might lack the feed pull, and
        // indexOf() would give -1 for it.
        QTRY_VERIFY_WITH_TIMEOUT(!store.isRefreshing(), 10000);
        const QStringList requests = requestsSince(since);
        QVERIFY2(requests.contains(u"GET /v1/me"_s), qPrintable(requests.join(u", ")));
        QVERIFY(requests.contains(u"GET /v1/sync"_s));
        QVERIFY(requests.contains(u"GET /v1/sync/changes"_s));
        // The profile read is started before the full sync. Both then travel side by
        // side, so the server may see their requests in either order.
        QCOMPARE(m_started, (QStringList{u"profile read"_s, u"full sync"_s}));
        // The round's feed pull waits for the full sync.
        QVERIFY(requests.indexOf(u"GET /v1/sync"_s) < requests.indexOf(u"GET /v1/sync/changes"_s));
    }

    void cachedEventsPublishOnceTheFeedIsRead_data() {
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("read at once") << false;
        QTest::newRow("read in the background") << true;
    }

    // Read in the background, the cached events come after launch() returns,
    // with hasLoaded, once; the store then holds what a read at once gives.
    void cachedEventsPublishOnceTheFeedIsRead() {
        // Both rows must end in the same state; they differ in when it is reached. Read at once,
        // hasLoaded is true as launch() returns. Read in the background, it turns true on a later
        // turn of the event loop.
        QFETCH(bool, inBackground);
        const QString email = u"ann@example.com"_s;
        GoogleAccount account;
        account.email = email;
        account.addedAt = m_clock->now();
        QList<QJsonObject> events;
        for (const QString& id : {u"e1"_s, u"e2"_s, u"e3"_s})
            events.append(storefixture::eventData(email + u"|primary|"_s + id, u"Event "_s + id));
        Persistence::save(QList<GoogleAccount>{account}, QString(Key::accounts));
        Persistence::save(events, QString(Key::events));
        Persistence::save(QList<QJsonObject>{storefixture::calendarData(email, u"primary"_s, true, email)},
                          QString(Key::calendarSources));
        Persistence::flushAll();

        AppStore& store = makeStore(std::nullopt, inBackground);
        // Connected before launch(), because a store that reads at once sends the signal from
        // inside that call.
        int loadedSignals = 0;
        connect(&store, &AppStore::hasLoadedChanged, this, [&loadedSignals] { ++loadedSignals; });
        store.launch(*m_events);
        if (!inBackground) QVERIFY(store.hasLoaded());
        QTRY_VERIFY(store.hasLoaded());
        QCOMPARE(store.events().size(), 3);
        QCOMPARE(store.events().first().title, u"Event e1"_s);
        QCOMPARE(store.calendars().size(), 1);
        // A few more turns, so that a second signal sent late would be counted too. The expected
        // count is exactly one in both rows.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCOMPARE(loadedSignals, 1);
    }

    void storedTasksComeWithHasLoaded_data() {
        QTest::addColumn<bool>("inBackground");
        QTest::addColumn<bool>("editFirst");
        QTest::newRow("read at once") << false << false;
        QTest::newRow("read at once, then an edit") << false << true;
        QTest::newRow("read in the background") << true << false;
        QTest::newRow("an edit before the background read is in") << true << true;
    }

    // A task added before the background read has ended joins the stored tasks:
    // neither the store nor the file ever holds the new task alone.
    void storedTasksComeWithHasLoaded() {
        QFETCH(bool, inBackground);
        QFETCH(bool, editFirst);
        Persistence::save(QList<TaskItem>{task(u"a"_s), task(u"b"_s), task(u"c"_s)}, QString(Key::tasks));
        Persistence::flushAll();

        AppStore& store = makeStore(std::nullopt, inBackground);
        int loadedSignals = 0;
        connect(&store, &AppStore::hasLoadedChanged, this, [&loadedSignals] { ++loadedSignals; });
        store.launch(*m_events);
        // Compared before the event loop has had a turn, so in the background rows the stored
        // tasks are not in yet. The edit on the next line therefore falls into the gap this test
        // is about.
        QCOMPARE(store.hasLoaded(), !inBackground);
        if (editFirst) QVERIFY(store.taskStorePart()->addTask(u"d"_s));

        QTRY_VERIFY(store.hasLoaded());
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCOMPARE(loadedSignals, 1);
        // The stored tasks keep their order and the new one comes last: a, b, c, d. A list of d
        // alone would mean that the edit had replaced the stored tasks.
        const QStringList expected =
            editFirst ? QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} : QStringList{u"a"_s, u"b"_s, u"c"_s};
        QCOMPARE(titles(store.tasks()), expected);
        // The flush has to come before the reset: it writes the list out, and the reset then drops
        // what is held in memory, so that the load below gives what is in the file.
        Persistence::flushAll();
        Persistence::Testing::reset();
        QCOMPARE(titles(Persistence::load<QList<TaskItem>>(QString(Key::tasks)).value_or(QList<TaskItem>())), expected);
    }

    void damagedTasksFileFailsAsBefore_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("read at once") << u"tasks"_s << false;
        QTest::newRow("read in the background") << u"tasks"_s << true;
        QTest::newRow("settings") << u"settings"_s << false;
        QTest::newRow("accounts") << u"accounts"_s << false;
        QTest::newRow("dismissed Slack messages") << u"dismissedSlackMessages"_s << false;
        QTest::newRow("announced invitations") << u"invitesNotified"_s << false;
    }

    // The damaged file is set aside whole and nothing is written in its place;
    // the store launches without it, and the sync engine reads the server's copy
    // before it writes anything over it.
    void damagedTasksFileFailsAsBefore() {
        QFETCH(QString, key);
        QFETCH(bool, inBackground);
        // JSON that stops in the middle: neither the object nor the list is closed, so no reader
        // can take it as complete. The same bytes are used for every key, whatever type its file
        // should hold.
        const QByteArray damaged = "[{\"id\": \"not a task\"";
        {
            // Written directly and not through Persistence, which would only write valid JSON. The
            // block closes the file, so all the bytes are on disk before the store reads it.
            QFile file(Persistence::filePath(key));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        AppStore& store = makeStore(std::nullopt, inBackground);
        store.launch(*m_events);
        QTRY_VERIFY(store.hasLoaded());
        QVERIFY(store.tasks().isEmpty());
        QCOMPARE(store.settings(), AppSettings());
        // Forces out any write that is still waiting. Only then does a missing file mean that
        // nothing was written in place of the damaged one.
        Persistence::flushAll();

        const QDir folder(Persistence::directory());
        QVERIFY(!folder.exists(key + u".json"_s));
        // The end of the name set aside varies, hence the pattern. Exactly one such file may
        // exist, and it must hold the damaged bytes unchanged.
        const QStringList aside = folder.entryList({key + u".json.corrupt-*"_s});
        QCOMPARE(aside.size(), 1);
        QFile file(folder.filePath(aside.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        // The sync client is told of a lost file only for collections that are synced; for any
        // other key its set stays empty. The list of announced invitations has its own mark,
        // checked on the next line, which must stay off for every other key.
        const bool synced = std::find(Persistence::syncedCollections.cbegin(), Persistence::syncedCollections.cend(),
                                      key) != Persistence::syncedCollections.cend();
        QCOMPARE(store.sync().lostLocally(), synced ? QSet<QString>{key} : QSet<QString>());
        QCOMPARE(store.invitesNotifiedLost(), key == u"invitesNotified"_s);
    }

    // ---- sign-in ---------------------------------------------------------------------------

    void signInAndTheDataOnThisMac_data() {
        QTest::addColumn<QString>("owner");  // "", "self" or another user's id
        QTest::addColumn<bool>("wiped");
        // The owner column has a fourth form besides those named above: "file:" followed by the
        // raw bytes of the owner file. An empty column writes no owner file at all, which is a
        // different case from "file:" with nothing after it.
        QTest::newRow("no owner recorded: the data becomes the user's") << QString() << false;
        QTest::newRow("the owner signs in again") << u"self"_s << false;
        QTest::newRow("another user signs in") << u"someone-else"_s << true;
        // Whose data it is cannot be told: it is nobody's to adopt.
        QTest::newRow("a damaged owner file") << u"file:\"bea-12"_s << true;
        QTest::newRow("an owner file holding an empty text") << u"file:\"\""_s << true;
        QTest::newRow("an empty owner file") << u"file:"_s << true;
    }

    // Fills the files and the memory with things of an earlier user, signs in, and then asks of
    // each whether it survived. The column wiped decides all the answers together: either
    // everything is kept or everything goes, and a mix of the two fails.
    void signInAndTheDataOnThisMac() {
        QFETCH(QString, owner);
        QFETCH(bool, wiped);
        const QString email = u"bea@example.com"_s;
        const QString id = createUser(email);

        GoogleAccount account;
        account.email = u"old@example.com"_s;
        account.addedAt = m_clock->now();
        AppSettings settings;
        settings.refreshIntervalMinutes = 15;
        Notice notice;
        notice.title = u"Old notice"_s;
        // Not a digest's: a digest going out at sign-in replaces the day's notice of its kind.
        notice.kind = Notice::Kind::newTask;
        notice.date = m_clock->now();
        Persistence::save(QList<GoogleAccount>{account}, QString(Key::accounts));
        Persistence::save(QList<TaskItem>{task(u"Left on this Mac"_s)}, QString(Key::tasks));
        Persistence::save(settings, QString(Key::settings));
        Persistence::save(QList<Notice>{notice}, QString(Key::notices));
        Persistence::save(QSet<QString>{u"inv-1"_s}, QString(Key::invitesNotified));
        Persistence::save(QHash<QString, PendingReply>{{u"k"_s, {u"declined"_s, m_clock->now()}}},
                          QString(Key::pendingReplies));
        Persistence::save(QStringList{u"cached"_s}, QString(Key::slackNames));
        // An earlier day's cached assistant payload: kept on disk, not shown.
        Persistence::save(AssistantStore::SavedToday{u"2020-01-01"_s, std::nullopt, "{}"}, QString(Key::plenwickToday));
        // The text after the five characters of the marker goes into the file as it stands, so
        // "file:" alone leaves an empty file. The flush before it keeps a write still waiting from
        // landing on top of the bytes written here.
        if (owner.startsWith(u"file:"_s)) {
            Persistence::flushAll();
            QFile file(Persistence::filePath(QString(Key::syncOwner)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(owner.mid(5).toUtf8());
        } else if (!owner.isEmpty()) {
            Persistence::setSyncOwner(owner == u"self"_s ? id : owner);
        }
        Persistence::flushAll();
        // In memory as well: a guest's photo answer, a downloaded photo, a provider's scopes.
        {
            // Written as raw JSON, and before makeStore(): the store already holds this entry when
            // it is built, as the check ahead of launch() shows.
            QFile avatars(Persistence::filePath(u"avatars"_s));
            QVERIFY(avatars.open(QIODevice::WriteOnly));
            avatars.write(R"({"version":2,"entries":{"old.friend@example.com":)"
                          R"({"name":"Old Friend","fetchedAt":"2026-03-01T09:00:00Z"}}})");
        }
        const QUrl photo(m_server.baseUrl().toString() + u"/_sim/assets/default/person.png=s100"_s);
        QVERIFY(!asynctest::run(ImageLoader::shared().load(photo)).isNull());
        GoogleAuth::shared().noteGrantedScopes({{u"old@example.com"_s, u"openid email"_s}});

        AppStore& store = makeStore();
        QCOMPARE(store.avatarsPart()->entries().size(), 1);
        store.launch(*m_events);
        QVERIFY(!store.isSignedIn());
        // Set up after launch(), so that it counts resets caused by the sign-in and nothing before
        // it.
        QSignalSpy reset(&store, &AppStore::localDataReset);
        asynctest::run(store.signIn(email, kPassword));

        QVERIFY(store.isSignedIn());
        QCOMPARE(reset.count(), wiped ? 1 : 0);
        QCOMPARE(store.session()->sub, id);
        // Holds in every row: whatever the owner file said before, even when it was damaged, it
        // names the new user once the sign-in is through.
        QCOMPARE(Persistence::syncOwner(), std::optional(id));
        QVERIFY(!store.isAuthenticating());
        QCOMPARE(store.authError(), std::nullopt);
        // Any state but idle will do, since how far the connection has come by now depends on
        // timing.
        QVERIFY(store.stream().state() != SyncStream::State::idle);

        Persistence::flushAll();
        const bool kept = !wiped;
        QCOMPARE(titles(store.tasks()).contains(u"Left on this Mac"_s), kept);
        QCOMPARE(store.accounts().isEmpty(), wiped);
        // The earlier notice is gone with the data; the new user's digest may already have posted its own.
        const bool oldNoticeKept = std::any_of(store.notices().cbegin(), store.notices().cend(),
                                               [](const Notice& n) { return n.title == u"Old notice"_s; });
        QCOMPARE(oldNoticeKept, kept);
        QCOMPARE(store.invitesNotified().isEmpty(), wiped);
        QCOMPARE(store.pendingReplies().isEmpty(), wiped);
        QCOMPARE(store.settings().refreshIntervalMinutes, wiped ? AppSettings().refreshIntervalMinutes : 15);
        QCOMPARE(fileExists(Key::slackNames), kept);
        QCOMPARE(fileExists(Key::plenwickToday), kept);
        QCOMPARE(m_recorder.calls.count(u"remove notifications"_s), wiped ? 1 : 0);
        QCOMPARE(m_recorder.calls.count(u"assistant reset"_s), wiped ? 1 : 0);
        QCOMPARE(store.avatarsPart()->entries().isEmpty(), wiped);
        QCOMPARE(ImageLoader::shared().cached(photo).isNull(), wiped);
        QCOMPARE(GoogleAuth::shared().knownScopes().isEmpty(), wiped);
        // The user's full sync uploads what is theirs, and nothing of another user's.
        QCOMPARE(serverTasks().contains("Left on this Mac"), kept);
        if (wiped) {
            // After a wipe the file must still exist and be readable. The list is written anew
            // without the old task; it is not merely missing from the disk.
            const std::optional<QList<TaskItem>> onDisk = Persistence::load<QList<TaskItem>>(QString(Key::tasks));
            QVERIFY(onDisk.has_value());
            QVERIFY(!titles(*onDisk).contains(u"Left on this Mac"_s));
        }
    }

    // Two users take turns on one computer: each finds the calendar and the
    // task list where she left them, and nothing the other had open or typed.
    void twoUsersTakeTurns() {
        const QString ana = u"ana.turns@example.com"_s;
        const QString ben = u"ben.turns@example.com"_s;
        const QString anaId = createUser(ana);
        const QString benId = createUser(ben);
        AppStore& store = makeStore();
        store.launch(*m_events);
        QSignalSpy switched(&store, &AppStore::userSwitched);
        CalendarNavigation& navigation = *store.navigationPart();
        Selection& selection = *store.selectionPart();
        // The place before anyone has signed in. It is what the second user must find, so it has
        // to be taken before the first one moves the calendar.
        const CalendarNavigation::Place opening = navigation.place();

        asynctest::run(store.signIn(ana, kPassword));
        navigation.setMode(CalendarMode::day);
        // Forty days is longer than any month, so the date is in a different month from the
        // opening one, and a place that was not put back cannot pass by chance.
        navigation.jump(opening.selectedDate.addDays(40));
        const CalendarNavigation::Place anasPlace = navigation.place();
        selection.selectSidebar(SidebarItem::completed);
        EventDraft draft;
        draft.title = u"Ana's half-written invite"_s;
        selection.setComposer(draft);
        store.taskStorePart()->setSearchQuery(u"dentist"_s);
        store.eventsPart()->offerUndoEdit(u"Moved “Ana's review”"_s, [] {});
        // This computer's own settings: the grid's scale and the side bar.
        AppSettings anasSettings = store.settings();
        anasSettings.hourHeight = 84;
        anasSettings.sidebarHidden = true;
        store.setSettings(anasSettings);
        asynctest::run(store.signOut());

        asynctest::run(store.signIn(ben, kPassword));
        // One switch so far. The first sign-in had no user before it and does not count; the
        // signal carries the earlier user's id and then the new one's.
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.at(0), (QVariantList{anaId, benId}));
        QCOMPARE(navigation.place(), opening);
        QCOMPARE(selection.sidebarSelection(), std::optional(SidebarItem::inbox));
        QVERIFY(!selection.hasComposer());
        QCOMPARE(store.taskStorePart()->searchQuery(), QString());
        QVERIFY(!store.eventsPart()->undoableEdit().has_value());
        QCOMPARE(store.settings().hourHeight, AppSettings().hourHeight);
        QVERIFY(!store.settings().sidebarHidden);
        AppSettings bensSettings = store.settings();
        bensSettings.hourHeight = 40;
        store.setSettings(bensSettings);
        // The second user moves the calendar and the side bar as well. Otherwise the first user's
        // places could look restored simply because nobody had touched them since.
        navigation.setMode(CalendarMode::month);
        selection.selectSidebar(SidebarItem::someday);
        asynctest::run(store.signOut());

        asynctest::run(store.signIn(ana, kPassword));
        QCOMPARE(switched.count(), 2);
        QCOMPARE(switched.at(1), (QVariantList{benId, anaId}));
        QCOMPARE(navigation.place(), anasPlace);
        QCOMPARE(selection.sidebarSelection(), std::optional(SidebarItem::completed));
        QCOMPARE(store.settings().hourHeight, 84.0);
        QVERIFY(store.settings().sidebarHidden);
        // What she had open is not brought back from before the other user's turn.
        QVERIFY(!selection.hasComposer());
    }

    void signInFailures_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("error");
        // An empty error column means that the attempt has to end without a message. The cancelled
        // rows use it, because a user who cancels has not met a failure.
        QTest::newRow("wrong password") << u"password"_s
                                        << AuthError::of(AuthError::Kind::invalidCredentials).message();
        QTest::newRow("Google flow cancelled in the browser") << u"google cancelled"_s << QString();
        QTest::newRow("Google sign-in cancelled by the app") << u"attempt cancelled"_s << QString();
        QTest::newRow("Google sign-in timed out")
            << u"google timed out"_s << GoogleAuthError::of(GoogleAuthError::Kind::timedOut).message();
    }

    void signInFailures() {
        QFETCH(QString, how);
        QFETCH(QString, error);
        const QString email = u"cy@example.com"_s;
        createUser(email);
        Persistence::save(QList<TaskItem>{task(u"Kept"_s)}, QString(Key::tasks));
        // The saved task belongs to someone else, so a sign-in that went through would clear it
        // and change the owner. A failed one must leave both as they are, which is checked at the
        // end.
        Persistence::setSyncOwner(u"someone-else"_s);
        Persistence::flushAll();
        AppStore& store = makeStore();
        store.launch(*m_events);
        store.setAuthError(u"an older failure"_s);
        // No browser is started and nobody answers the request, so the Google attempt stays open
        // until the test cancels it.
        m_auth->setUrlOpener([](const QUrl&) { return true; });

        if (how == u"password") {
            asynctest::run(store.signIn(email, u"not-the-password"_s));
        } else if (how == u"attempt cancelled") {
            store.startGoogleSignIn();
            QVERIFY(store.isAuthenticating());
            QVERIFY(store.googleAttempt().has_value());
            store.googleAttempt()->cancel();
        } else {
            const auto failure = how == u"google cancelled" ? GoogleAuthError::of(GoogleAuthError::Kind::cancelled)
                                                            : GoogleAuthError::of(GoogleAuthError::Kind::timedOut);
            // Wrapped in a lambda, so the failing task is made when the store calls the operation
            // and not before. The failure then reaches the store through its own await, the same
            // way a real one would.
            AppStore::SignInOperation operation = [failure] { return failWith(std::make_exception_ptr(failure)); };
            asynctest::run(store.completeSignIn(std::move(operation)));
        }

        // The cancelled attempt ends on a later turn of the event loop, so the outcome has to be
        // waited for. The other ways have already ended here and pass at once.
        QTRY_VERIFY(!store.isAuthenticating());
        // The first comparison prints the two texts when they differ, but it reads no error and an
        // empty error alike. The second tells these apart: without a message the store must hold
        // nothing at all, and also not the older failure set above.
        QCOMPARE(store.authError().value_or(QString()), error);
        QCOMPARE(store.authError(), error.isEmpty() ? std::nullopt : std::optional(error));
        QVERIFY(!store.isSignedIn());
        QCOMPARE(Persistence::syncOwner(), std::optional(u"someone-else"_s));
        QCOMPARE(titles(store.tasks()), QStringList{u"Kept"_s});
        QCOMPARE(store.stream().state(), SyncStream::State::idle);
    }

    void aSecondSignInWhileOneRunsIsIgnored() {
        const QString email = u"dee@example.com"_s;
        createUser(email);
        AppStore& store = makeStore();
        store.launch(*m_events);
        const qint64 since = lastRequest();

        // Kept without being awaited. The task runs up to its first wait when it is called, so the
        // store is already authenticating on the next line.
        auto first = store.signIn(email, kPassword);
        QVERIFY(store.isAuthenticating());
        // A wrong password on purpose: had this call been carried out, it would leave an error
        // behind and a second login request in the log. It must return without either, while the
        // first sign-in goes on.
        asynctest::run(store.signIn(email, u"not-the-password"_s));
        QVERIFY(store.isAuthenticating());
        QCOMPARE(store.authError(), std::nullopt);
        store.startGoogleSignIn();
        QVERIFY(!store.googleAttempt().has_value());

        asynctest::run(std::move(first));
        QVERIFY(store.isSignedIn());
        QCOMPARE(store.authError(), std::nullopt);
        QCOMPARE(requestsSince(since).count(u"POST /v1/auth/login"_s), 1);
    }

    // ---- sign-out --------------------------------------------------------------------------

    void signOutSendsTheLastEditFirst() {
        const QString email = u"eve@example.com"_s;
        createUser(email);
        AppStore& store = makeStore();
        store.launch(*m_events);
        asynctest::run(store.signIn(email, kPassword));
        // Shows that the full sync of the sign-in has ended. The edit that follows is thus not
        // part of it and has to be sent by the sign-out itself.
        QVERIFY(store.lastSyncAt().has_value());

        // Its delayed push never comes: the engine's clock stands still.
        store.setTasks({task(u"Edited just before signing out"_s)});
        asynctest::run(store.signOut());

        // Signing out has ended the client's session, so a new one is needed to read the server's
        // copy.
        signInThroughClient(email);
        QVERIFY(serverTasks().contains("Edited just before signing out"));

        QVERIFY(!store.isSignedIn());
        QCOMPARE(store.authError(), std::nullopt);
        QCOMPARE(store.syncStatus(), SyncStatus::idle());
        QCOMPARE(store.lastSyncAt(), std::nullopt);
        QVERIFY(store.events().isEmpty());
        QCOMPARE(store.stream().state(), SyncStream::State::idle);
        QVERIFY(m_recorder.calls.contains(u"assistant signed out"_s));
        QVERIFY(!m_recorder.calls.contains(u"assistant reset"_s));
        // The user's data stays on this Mac, and so does its owner.
        QCOMPARE(titles(store.tasks()), QStringList{u"Edited just before signing out"_s});
        // The owner has to stay together with the data: it is what lets the same user find her
        // tasks at the next sign-in, and what gets them cleared when someone else signs in.
        QVERIFY(Persistence::syncOwner().has_value());
    }

    void signOutWaitsForTheServerOnlySoLong() {
        // A sync server that takes the request and never answers.
        QTcpServer silent;
        // No port is given, so the system picks a free one; it is read back for the sync address
        // below.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> held;
        connect(&silent, &QTcpServer::newConnection, this, [&] { held << silent.nextPendingConnection(); });
        const QString email = u"fay@example.com"_s;
        createUser(email);
        signInThroughClient(email);

        AppStore& store = makeStore(QUrl(u"http://127.0.0.1:%1"_s.arg(silent.serverPort())));
        // Sets the session by hand, without launch(), so that no sync of a launch is under way and
        // the one request the silent server sees comes from the sign-out.
        store.setSession(m_auth->storedSession());
        store.setTasks({task(u"Never reaches the server"_s)});
        bool done = false;
        // A small coroutine around the sign-out that sets the flag when it has ended. The test can
        // so go on running the event loop and ask at any point whether the sign-out is still
        // waiting.
        auto signOut = [&]() -> QCoro::Task<> {
            co_await store.signOut();
            done = true;
        };
        auto running = signOut();
        // A connection shows that the push is on its way and the sign-out is waiting for it. The
        // clock may be moved only after that: a limit that starts later would not have run out.
        QTRY_VERIFY(!held.isEmpty());
        QVERIFY(!done);
        m_clock->advance(AppStore::kSignOutPushLimit);
        QTRY_VERIFY(done);
        QVERIFY(!store.isSignedIn());
        // The user is signed out on this computer although the server did not answer: the stored
        // session is gone as well, so a later launch finds none to restore.
        QCOMPARE(m_auth->storedSession(), std::nullopt);
    }

    void signOutWaitsForARunningFullSyncThenPushes_data() {
        QTest::addColumn<bool>("syncEnds");
        QTest::newRow("the full sync ends in time") << true;
        QTest::newRow("the full sync never ends") << false;
    }

    void signOutWaitsForARunningFullSyncThenPushes() {
        QFETCH(bool, syncEnds);
        // A sync server that takes every write at once, except the first write of
        // the tasks: its answer goes out when the test says.
        HttpResponder server;
        QVERIFY(server.start());
        // Set by the first write of the tasks. std::exchange gives back the old value, false the
        // first time, so that write is held; from the second on it gives true and the write is
        // answered at once. Writes to other targets do not touch it, because the target is
        // compared first.
        bool heldOnce = false;
        server.setHandler([&heldOnce](const HttpResponder::Request& r) {
            if (r.method == "GET") return HttpResponder::json(200, R"({"documents":[]})");
            if (r.target == "/v1/sync/tasks" && !std::exchange(heldOnce, true)) {
                HttpResponder::Reply held = HttpResponder::json(200, {});
                // Sends the head of the answer and leaves the body open. The client goes on
                // waiting until writeStreams() and closeStreams() are called, and openStreams()
                // counts the answer meanwhile.
                held.stream = true;
                return held;
            }
            return HttpResponder::json(200, R"({"version":1,"updatedAt":"2026-03-01T09:00:00Z"})");
        });
        // The bodies of the task uploads so far, in the order they arrived. Their number shows
        // whether the sign-out has pushed, and the last body shows what it pushed.
        const auto taskWrites = [&server] {
            QList<QByteArray> bodies;
            for (const HttpResponder::Request& r : server.requests())
                if (r.method == "PUT" && r.target == "/v1/sync/tasks") bodies << r.body;
            return bodies;
        };
        const QString email = u"gus@example.com"_s;
        createUser(email);
        signInThroughClient(email);
        AppStore& store = makeStore(QUrl(server.baseUrl()));
        store.setSession(m_auth->storedSession());
        store.setTasks({task(u"Before the sync"_s)});

        auto fullSync = store.syncNow();
        // The held write is now open, with the first list of tasks already in its body. The edit
        // below therefore comes too late for this sync and needs an upload of its own.
        QTRY_COMPARE(server.openStreams(), 1);
        // Its delayed push never comes: the engine's clock stands still.
        store.setTasks({task(u"Before the sync"_s), task(u"Edited while it ran"_s)});
        bool done = false;
        auto signOut = [&]() -> QCoro::Task<> {
            co_await store.signOut();
            done = true;
        };
        auto running = signOut();
        // Gives the sign-out a few turns to do the wrong thing. It must still be waiting, and the
        // count of one on the tasks shows that it did not push alongside the running sync.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QVERIFY(!done);
        QCOMPARE(taskWrites().size(), 1);

        if (syncEnds) {
            server.writeStreams(R"({"version":1,"updatedAt":"2026-03-01T09:00:00Z"})");
            server.closeStreams();
            QTRY_VERIFY(done);
            // After the full sync, the edit made while it ran still went up.
            QCOMPARE(taskWrites().size(), 2);
            QVERIFY(taskWrites().last().contains("Edited while it ran"));
        } else {
            m_clock->advance(AppStore::kSignOutPushLimit);
            QTRY_VERIFY(done);
            QCOMPARE(taskWrites().size(), 1);
            // Ends the held answer only after the check, so that the full sync, which is still
            // waiting for it, can finish too.
            server.closeStreams();
        }
        QVERIFY(!store.isSignedIn());
        QCOMPARE(m_auth->storedSession(), std::nullopt);
        // The sync task is run to its end in both cases. The server is a local object, so nothing
        // may still be talking to it when this function returns.
        asynctest::run(std::move(fullSync));
    }

    // ---- reactions --------------------------------------------------------------------------

    void notificationActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("opened");
        // The meeting's own address in the test has no authuser. The store adds the event's
        // account on joining, so that the meeting opens with the account that holds the
        // invitation.
        const QString meet = u"https://meet.google.com/abc-defg-hij?authuser=ann@acme.com"_s;
        QTest::newRow("join a meeting") << u"join"_s << u"meeting"_s << QStringList() << meet;
        QTest::newRow("join without a link") << u"join"_s << u"no link"_s << QStringList() << QString();
        QTest::newRow("join a link that is no web page") << u"join"_s << u"script link"_s << QStringList() << QString();
        QTest::newRow("join an unknown event") << u"join"_s << u"gone"_s << QStringList() << QString();
        QTest::newRow("running late") << u"late"_s << u"meeting"_s << QStringList{u"late meeting"_s} << QString();
        QTest::newRow("running late, unknown event") << u"late"_s << u"gone"_s << QStringList() << QString();
        QTest::newRow("respond") << u"respond"_s << u"meeting"_s << QStringList{u"respond meeting accepted"_s}
                                 << QString();
        QTest::newRow("respond, unknown event") << u"respond"_s << u"gone"_s << QStringList() << QString();
        // The window has to open before the reconnect starts. When the need is no longer there, as
        // in the next row, the window still opens and nothing follows.
        QTest::newRow("reconnect") << u"reconnect"_s << u"google:ann@acme.com"_s
                                   << QStringList{u"window"_s, u"reconnect google:ann@acme.com"_s} << QString();
        QTest::newRow("reconnect, need gone")
            << u"reconnect"_s << u"slack:T9"_s << QStringList{u"window"_s} << QString();
        QTest::newRow("open today") << u"today"_s << QString() << QStringList{u"today"_s} << QString();
        QTest::newRow("open an event") << u"event"_s << u"meeting"_s << QStringList{u"reveal event meeting"_s}
                                       << QString();
    }

    void notificationActions() {
        QFETCH(QString, action);
        QFETCH(QString, argument);
        QFETCH(QStringList, calls);
        QFETCH(QString, opened);

        AppStore& store = makeStore();
        store.launch(*m_events);
        QVERIFY(m_recorder.actions.has_value());
        // A copy, because the actions are called again after the store is destroyed, when they may
        // no longer reach it.
        const ports::NotificationActions actions = *m_recorder.actions;
        store.setOpenMainWindow([this] { m_recorder.calls << u"window"_s; });
        ReauthNeed need;
        need.id = u"google:ann@acme.com"_s;
        m_recorder.needs = {need};

        CalendarEvent meeting;
        meeting.id = u"meeting"_s;
        meeting.accountEmail = u"ann@acme.com"_s;
        meeting.meetingURL = QUrl(u"https://meet.google.com/abc-defg-hij"_s);
        CalendarEvent noLink = meeting;
        noLink.id = u"no link"_s;
        noLink.meetingURL.reset();
        CalendarEvent script = meeting;
        script.id = u"script link"_s;
        script.meetingURL = QUrl(u"javascript:alert(1)"_s);
        store.setEvents({meeting, noLink, script});
        // Drops whatever launch() and the steps above may have recorded, so the comparison covers
        // the chosen action alone.
        m_recorder.calls.clear();

        if (action == u"join") actions.joinEvent(argument);
        if (action == u"late") actions.runningLate(argument);
        if (action == u"respond") actions.respond(argument, u"accepted"_s);
        if (action == u"reconnect") actions.reconnect(argument);
        if (action == u"today") actions.openToday();
        if (action == u"event") actions.openEvent(argument);
        QCoreApplication::processEvents();

        // Both lists are compared whole in every row. A row that expects nothing, such as the
        // script link or the unknown event, fails when something is opened or called after all.
        QCOMPARE(m_recorder.calls, calls);
        QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});

        // Once the store is gone every action does nothing.
        m_store.reset();
        m_recorder.calls.clear();
        actions.joinEvent(u"meeting"_s);
        actions.openToday();
        actions.reconnect(u"google:ann@acme.com"_s);
        QVERIFY(m_recorder.calls.isEmpty());
    }

    void profileNotifications_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("a new name for the user") << true << u"u1"_s << u"Ann B."_s << u"Ann B."_s;
        QTest::newRow("the same profile") << true << u"u1"_s << u"Ann"_s << u"Ann"_s;
        QTest::newRow("another user's profile") << true << u"u2"_s << u"Bob"_s << u"Ann"_s;
        QTest::newRow("nobody signed in") << false << u"u1"_s << u"Ann B."_s << QString();
    }

    void profileNotifications() {
        QFETCH(bool, signedIn);
        QFETCH(QString, sub);
        QFETCH(QString, name);
        QFETCH(QString, expectedName);

        AppStore& store = makeStore();
        store.launch(*m_events);
        // The profile the store starts with. Each row changes the id and the name of a copy and
        // keeps the rest, so the outcome depends on those two alone.
        UserSession ann;
        ann.sub = u"u1"_s;
        ann.name = u"Ann"_s;
        ann.signedInAt = m_clock->now();
        if (signedIn) store.setSession(ann);
        QSignalSpy changed(&store, &AppStore::sessionChanged);

        UserSession incoming = ann;
        incoming.sub = sub;
        incoming.name = name;
        // Sent from the test as if the client had just read a profile from the server. With nobody
        // signed in it must not create a session, and another user's profile must not replace the
        // current one.
        emit m_auth->sessionProfileChanged(incoming);

        QCOMPARE(store.session() ? store.session()->name : QString(), expectedName);
        QCOMPARE(store.session() ? store.session()->sub : QString(), signedIn ? u"u1"_s : QString());
        // One signal is expected in the first row alone, where the id matches and the name is new.
        // The same profile again must not signal, so listeners do not redraw for nothing.
        QCOMPARE(changed.count(), signedIn && sub == u"u1"_s && name != u"Ann"_s ? 1 : 0);
    }

    void calendarConnectStep_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("disabledAccount");
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<bool>("needed");
        QTest::newRow("signed in, no account") << true << false << false << true;
        QTest::newRow("signed out") << false << false << false << false;
        QTest::newRow("a disabled account") << true << true << false << false;
        QTest::newRow("skipped") << true << false << true << false;
    }

    void calendarConnectStep() {
        QFETCH(bool, signedIn);
        QFETCH(bool, disabledAccount);
        QFETCH(bool, skipped);
        QFETCH(bool, needed);

        AppStore& store = makeStore();
        store.launch(*m_events);
        if (signedIn) {
            UserSession session;
            session.sub = u"u1"_s;
            store.setSession(session);
        }
        // An account that is switched off still counts as connected: the user has been through
        // this step, so it is not asked for again.
        if (disabledAccount) {
            GoogleAccount account;
            account.email = u"ann@acme.com"_s;
            account.isEnabled = false;
            account.addedAt = m_clock->now();
            store.setAccounts({account});
        }
        QSignalSpy settingsChanged(&store, &AppStore::settingsChanged);
        if (skipped) {
            // Skipping twice must change the settings once. The second call finds the choice
            // already made and sends no further signal.
            store.skipCalendarConnect();
            store.skipCalendarConnect();
            QCOMPARE(settingsChanged.count(), 1);
        }
        QCOMPARE(store.needsCalendarConnect(), needed);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed, while the event loop that the
// waits depend on is there.
QTEST_GUILESS_MAIN(TestStoreLifecycle)
}  // namespace tst_StoreLifecycle
#include "tst_StoreLifecycle.moc"
