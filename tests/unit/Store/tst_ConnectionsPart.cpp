// The connections part's rules (re-authorisation errors, needs, new-task notice
// titles) and its reconnect notices.
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Providers/CalendarWriter.h"
#include "Services/Providers/ProviderClientError.h"
#include "Services/Slack/SlackAPI.h"
#include "Services/Slack/SlackAuth.h"
#include "Store/AppStoreSetup.h"
#include "Store/Connections/Connections.h"
#include "Store/Ports/ReauthNotifications.h"
#include "Support/AppPaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace tst_ConnectionsPart {
using namespace Qt::StringLiterals;

namespace {

// Stands in for system notifications and writes down each request, so a test can check what was
// asked for and, by looking before and after the event loop runs, when.
class NotifierLog final : public ports::ReauthNotifications {
public:
    QStringList calls;
    void notifyReauthNeeded(const QString& id, const QString& title, const QString& detail) override {
        // The three-argument form of arg() fills all places in one pass, so a percent sign inside
        // a title is not taken for another place.
        calls << u"notify %1 %2 / %3"_s.arg(id, title, detail);
    }
    void clearReauthNotification(const QString& id) override { calls << u"clear "_s + id; }
};

using Thrower = std::function<void()>;

// All other fields keep their defaults, so a title can come from nothing but the source.
TaskItem withSource(TaskSource source) {
    TaskItem t;
    t.source = std::move(source);
    return t;
}

// Repository and number are fixed. The expected titles say `widgets#42`, so the owner before the
// slash is dropped. Reasons and kind are what the rows vary.
GitHubRef githubRef(QList<QString> reasons, const QString& kind = u"issue"_s) {
    GitHubRef r;
    r.repo = u"acme/widgets"_s;
    r.number = 42;
    r.kind = kind;
    r.reasons = std::move(reasons);
    return r;
}

// Either text may be empty; the rows use that to reach the fallback wordings.
SlackRef slackRef(const QString& channel, const QString& author) {
    SlackRef r;
    r.channelName = channel;
    r.authorName = author;
    return r;
}

}  // namespace

// The first half checks static rules of Connections through data tables. The second half builds
// whole stores and checks what the part does to notices, notifications, needs and settings.
class TestConnectionsPart : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The data directory is moved into the temporary folder before any test builds a store, so
    // stores work there and not on the user's own data.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }

    // Each row carries a function that throws, not an exception. The test runs it and catches the
    // result, so the rule is given an exception_ptr holding the real type, such as SlackError or
    // APIError.
    void isReauthError_data() {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<bool>("reauth");
        // Taking the function as Thrower turns each lambda into the column's type before it is
        // streamed; a bare lambda has a type of its own and would not match the column.
        auto row = [](const char* name, Thrower t, bool reauth) { QTest::newRow(name) << t << reauth; };
        row(
            "Linear not connected", [] { throw LinearAuthError::notConnected(u"c"_s); }, true);
        row(
            "Linear reauth", [] { throw LinearAuthError::reauthRequired(u"c"_s); }, true);
        // An attempt the user gave up says nothing about the stored sign-in, so it must not ask
        // for a new one. The Google timeout below is treated the same way.
        row(
            "Linear cancelled", [] { throw LinearAuthError::of(LinearAuthError::Kind::cancelled); }, false);
        row(
            "Slack not connected", [] { throw SlackAuthError::notConnected(u"c"_s); }, true);
        // A failed refresh is kept apart from a missing connection: of these two Slack errors just
        // the missing connection asks for a new sign-in.
        row(
            "Slack refresh failed", [] { throw SlackAuthError::refreshFailed(u"x"_s); }, false);
        row(
            "GitHub reauth", [] { throw GitHubAuthError::reauthRequired(u"c"_s); }, true);
        row(
            "Google not signed in", [] { throw GoogleAuthError::notSignedIn(u"a@b.c"_s); }, true);
        row(
            "Google timed out", [] { throw GoogleAuthError::of(GoogleAuthError::Kind::timedOut); }, false);
        row(
            "Microsoft reauth", [] { throw MicrosoftAuthError::reauthRequired(u"a@b.c"_s); }, true);
        // This is a sign-in error too, but signing in again is not the answer to it, so belonging
        // to an auth error type is not enough.
        row(
            "Microsoft already Google", [] { throw MicrosoftAuthError::alreadyConnectedWithGoogle(u"a@b.c"_s); },
            false);
        // The broker has two similar cases. Its explicit reauthRequired counts, while plain
        // unauthorized in the next row does not.
        row(
            "broker reauth", [] { throw ProviderClientError::reauthRequired(ProviderKind::slack); }, true);
        row(
            "broker unauthorized", [] { throw ProviderClientError::of(ProviderClientError::Kind::unauthorized); },
            false);
        // For errors from Slack's API the code decides: `token_revoked` and `not_authed` count,
        // `ratelimited` does not.
        row(
            "Slack token_revoked", [] { throw SlackError::api(u"token_revoked"_s); }, true);
        row(
            "Slack not_authed", [] { throw SlackError::api(u"not_authed"_s); }, true);
        row(
            "Slack ratelimited", [] { throw SlackError::api(u"ratelimited"_s); }, false);
        // Slack codes are compared exactly, so the same code in capitals is not recognised.
        // Linear's messages below are matched in either letter case.
        row(
            "Slack code in capitals", [] { throw SlackError::api(u"TOKEN_REVOKED"_s); }, false);
        // Here the decision rests on the message text, as both rows are the same graphql error
        // with different words. `Entity not found` is the counterexample.
        row(
            "Linear authentication",
            [] { throw LinearError::graphql(u"Authentication required, not authenticated"_s); }, true);
        row(
            "Linear AUTHENTICATION", [] { throw LinearError::graphql(u"AUTHENTICATION_ERROR"_s); }, true);
        row(
            "Linear other", [] { throw LinearError::graphql(u"Entity not found"_s); }, false);
        row(
            "Linear no key", [] { throw LinearError::noAPIKey(); }, false);
        // The status decides for calendar requests: 401 asks for a new sign-in, 403 does not.
        row(
            "calendar 401", [] { throw APIError::http(401, {}); }, true);
        row(
            "calendar 403", [] { throw APIError::http(403, {}); }, false);
        // An exception type the rule does not know gives false, not a failure of its own.
        row(
            "another exception", [] { throw std::runtime_error("x"); }, false);
    }
    void isReauthError() {
        QFETCH(Thrower, thrower);
        QFETCH(bool, reauth);
        std::exception_ptr failure;
        try {
            thrower();
        } catch (...) {
            // current_exception() has to be called inside the handler; after it, there is no
            // current exception and the result would be null.
            failure = std::current_exception();
        }
        QCOMPARE(Connections::isReauthError(failure), reauth);
    }

    // The answer depends on three things: which service's flow ran, what it threw, and whether the
    // task itself was cancelled. The flow is carried as an int and cast back in the test.
    void isCancellation_data() {
        QTest::addColumn<int>("flow");
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<bool>("taskCancelled");
        QTest::addColumn<bool>("cancelled");
        // This Google error is shared by several rows because the same exception means different
        // things in different flows: a cancel for google and linear, but not for microsoft.
        const Thrower listener = [] { throw GoogleAuthError::of(GoogleAuthError::Kind::cancelled); };
        const Thrower timedOut = [] { throw GoogleAuthError::of(GoogleAuthError::Kind::timedOut); };
        QTest::newRow("google: listener cancelled") << int(ConnectFlow::google) << listener << false << true;
        QTest::newRow("google: timed out") << int(ConnectFlow::google) << timedOut << false << false;
        // The exception is the timeout from the row above, which alone gives false. The cancelled
        // task turns the answer to true whatever was thrown.
        QTest::newRow("google: task cancelled") << int(ConnectFlow::google) << timedOut << true << true;
        QTest::newRow("microsoft: its own case")
            << int(ConnectFlow::microsoft)
            << Thrower([] { throw MicrosoftAuthError::of(MicrosoftAuthError::Kind::cancelled); }) << false << true;
        // The microsoft flow looks for its own error type, so Google's cancelled case is an
        // ordinary failure there unless the task was cancelled.
        QTest::newRow("microsoft: the listener's case without a cancelled task")
            << int(ConnectFlow::microsoft) << listener << false << false;
        QTest::newRow("linear: the listener's case") << int(ConnectFlow::linear) << listener << false << true;
        QTest::newRow("slack: its own case")
            << int(ConnectFlow::slack) << Thrower([] { throw SlackAuthError::of(SlackAuthError::Kind::cancelled); })
            << false << true;
        // A cancelled case from another service does not count, even though its kind has the same
        // name.
        QTest::newRow("github: Linear's case is not its own")
            << int(ConnectFlow::github) << Thrower([] { throw LinearAuthError::of(LinearAuthError::Kind::cancelled); })
            << false << false;
        QTest::newRow("github: a failed exchange")
            << int(ConnectFlow::github) << Thrower([] { throw GitHubAuthError::tokenExchangeFailed(u"x"_s); }) << false
            << false;
        // An aborted request arrives as a network error, so its code has to be examined:
        // OperationCanceledError is a cancel, HostNotFoundError in the next row is a real failure.
        QTest::newRow("google: an aborted broker request") << int(ConnectFlow::google) << Thrower([] {
            throw ProviderClientError::network(QNetworkReply::OperationCanceledError, u"Operation canceled"_s);
        }) << false << true;
        QTest::newRow("slack: a broker request without an answer") << int(ConnectFlow::slack) << Thrower([] {
            throw ProviderClientError::network(QNetworkReply::HostNotFoundError, u"Host not found"_s);
        }) << false << false;
    }
    void isCancellation() {
        QFETCH(int, flow);
        QFETCH(Thrower, thrower);
        QFETCH(bool, taskCancelled);
        QFETCH(bool, cancelled);
        std::exception_ptr failure;
        try {
            thrower();
        } catch (...) {
            failure = std::current_exception();
        }
        QCOMPARE(Connections::isCancellation(ConnectFlow(flow), failure, taskCancelled), cancelled);
    }

    void reauthNeedOfAccounts() {
        GoogleAccount google;
        // The mixed letter case is deliberate input: id and detail must both keep it unchanged.
        google.email = u"Ann@Acme.example"_s;
        QCOMPARE(Connections::reauthNeed(google), (ReauthNeed{u"google|Ann@Acme.example"_s, ReauthNeed::Service::google,
                                                              u"Google Calendar"_s, u"Ann@Acme.example"_s}));
        // The copy differs in the provider alone, which changes the id's prefix, the service and
        // the title. Two accounts with one e-mail but different providers therefore get separate
        // needs.
        GoogleAccount outlook = google;
        outlook.provider = CalendarProvider::microsoft;
        QCOMPARE(Connections::reauthNeed(outlook),
                 (ReauthNeed{u"microsoft|Ann@Acme.example"_s, ReauthNeed::Service::microsoft, u"Outlook"_s,
                             u"Ann@Acme.example"_s}));
    }

    // The source column says which notifier found the task. The title uses the task's own
    // reference when it has a matching one and falls back to a general text when it does not.
    void noticeTitle_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("title");
        LinearRef linear;
        linear.identifier = u"ENG-12"_s;
        QTest::newRow("linear") << withSource(TaskSource::linear(linear)) << int(NotifierSource::linear)
                                << u"ENG-12 assigned to you"_s;
        // The mention comes first in the list and still loses, so the reasons are ranked and their
        // order does not matter.
        QTest::newRow("review requested wins over a mention")
            << withSource(TaskSource::github(githubRef({u"mention"_s, u"review_requested"_s})))
            << int(NotifierSource::github) << u"Review requested on widgets#42"_s;
        QTest::newRow("team mention") << withSource(TaskSource::github(githubRef({u"team_mention"_s})))
                                      << int(NotifierSource::github) << u"Mentioned in widgets#42"_s;
        // The reason `assign` has no wording of its own, so the title falls back to repository,
        // number and kind.
        QTest::newRow("pull request") << withSource(TaskSource::github(githubRef({u"assign"_s}, u"pull"_s)))
                                      << int(NotifierSource::github) << u"widgets#42 pull request"_s;
        // The kind is compared exactly: `Pull` with a capital is not a pull request, and
        // everything that is not one is called an issue.
        QTest::newRow("issue") << withSource(TaskSource::github(githubRef({}, u"Pull"_s)))
                               << int(NotifierSource::github) << u"widgets#42 issue"_s;
        QTest::newRow("slack author and channel") << withSource(TaskSource::slack(slackRef(u"eng"_s, u"Bo"_s)))
                                                  << int(NotifierSource::slack) << u"Bo in #eng"_s;
        // A channel name may come with or without its leading mark; the title shows exactly one
        // either way.
        QTest::newRow("slack channel with its #") << withSource(TaskSource::slack(slackRef(u"#eng"_s, u"Bo"_s)))
                                                  << int(NotifierSource::slack) << u"Bo in #eng"_s;
        QTest::newRow("slack without author") << withSource(TaskSource::slack(slackRef(u"eng"_s, {})))
                                              << int(NotifierSource::slack) << u"Saved from #eng"_s;
        // This channel name is a marker and not a real channel, so it is worded as a DM. An empty
        // channel name in a later row is treated the same.
        QTest::newRow("slack direct message") << withSource(TaskSource::slack(slackRef(u"direct message"_s, u"Bo"_s)))
                                              << int(NotifierSource::slack) << u"Bo in a DM"_s;
        QTest::newRow("slack empty channel")
            << withSource(TaskSource::slack(slackRef({}, {}))) << int(NotifierSource::slack) << u"Saved from a DM"_s;
        // A Fireflies reference sits in its own field of the task and not in the source, so
        // withSource() is not used for it.
        TaskItem fireflies;
        FirefliesRef weekly;
        weekly.transcriptTitle = u"Weekly sync"_s;
        fireflies.fireflies = weekly;
        QTest::newRow("fireflies") << fireflies << int(NotifierSource::fireflies) << u"Action item from Weekly sync"_s;
        // From here the tasks carry no reference, so just the notifier's source is left to choose
        // the text.
        QTest::newRow("local as fireflies") << TaskItem() << int(NotifierSource::fireflies) << u"New action item"_s;
        QTest::newRow("local as linear") << TaskItem() << int(NotifierSource::linear) << u"New Linear issue"_s;
        QTest::newRow("local as slack") << TaskItem() << int(NotifierSource::slack) << u"New Slack message"_s;
        QTest::newRow("local as github") << TaskItem() << int(NotifierSource::github) << u"New GitHub item"_s;
    }
    void noticeTitle() {
        QFETCH(TaskItem, task);
        QFETCH(int, source);
        QFETCH(QString, title);
        QCOMPARE(Connections::noticeTitle(task, NotifierSource(source)), title);
    }

    // One notice and one notification per need while its flag stays set;
    // resolving removes every notice of the need and clears the notification.
    void reauthNotices() {
        // Declared before the store, which keeps a pointer to it, so that it is destroyed after
        // the store.
        NotifierLog notifier;
        AppStore store(AppStore::Setup{.ports = {.reauthNotifications = &notifier}});
        Connections& part = *store.connectionsPart();
        const ReauthNeed need{u"linear|c1"_s, ReauthNeed::Service::linear, u"Linear"_s, u"Acme"_s};

        // The second argument is the new state and the third the earlier one. Equal pairs, whether
        // both set or both clear, are no change and must do nothing.
        part.setReauth(need, true, true);
        part.setReauth(need, false, false);
        // Notifications are sent on a later turn of the event loop, so the loop has to run once
        // before an empty log means anything.
        QCoreApplication::processEvents();
        QVERIFY(store.notices().isEmpty());
        QVERIFY(notifier.calls.isEmpty());

        // The same change from clear to set is reported twice. The notice already there for this
        // id keeps the second report from adding another.
        part.setReauth(need, true, false);
        part.setReauth(need, true, false);
        QCOMPARE(store.notices().size(), 1);
        const Notice& n = store.notices().first();
        QCOMPARE(n.kind, Notice::Kind::reauth);
        QCOMPARE(n.title, u"Linear needs reconnecting"_s);
        QCOMPARE(n.body, u"Acme — syncing is paused until you sign in again."_s);
        QCOMPARE(n.reauthID, std::optional(u"linear|c1"_s));
        QVERIFY(!n.isRead);
        // The system notification follows on a later turn.
        QVERIFY(notifier.calls.isEmpty());
        // Waits in the event loop until the notification arrives. The list has one entry although
        // the change was reported twice.
        QTRY_COMPARE(notifier.calls, QStringList{u"notify linear|c1 Linear / Acme"_s});

        // Two notices of one need (restored from elsewhere) both go.
        const Notice copy = n;
        // `n` refers into the store's present list, which this call replaces, so it must not be
        // read from here on.
        store.setNotices(QList<Notice>(store.notices()) << copy);
        part.setReauth(need, false, true);
        QVERIFY(store.notices().isEmpty());
        // The clear is already in the log without another turn of the event loop, unlike the
        // notification itself.
        QCOMPARE(notifier.calls.last(), u"clear linear|c1"_s);

        // Resolving an id without a notice still clears its notification.
        part.resolveReauth(u"github|x"_s);
        QCOMPARE(notifier.calls.last(), u"clear github|x"_s);
    }

    // The needs list every flagged record; Fireflies connections after GitHub.
    void reauthNeedsList() {
        AppStore store(AppStore::Setup{});
        GoogleAccount a;
        a.email = u"bo@contoso.example"_s;
        a.provider = CalendarProvider::microsoft;
        a.needsReauth = true;
        GoogleAccount fine;
        fine.email = u"fine@acme.example"_s;
        // The account that needs nothing comes first, so the list is seen to skip it and not
        // merely to stop early.
        store.setAccounts({fine, a});
        LinearConnection linear;
        linear.id = u"lin"_s;
        // Each kind of connection supplies the detail from a different field: the viewer's e-mail
        // for Linear, the user name for Slack, the login for GitHub and the name for Fireflies.
        linear.viewerEmail = u"v@acme.example"_s;
        linear.needsReauth = true;
        store.setLinearConnections({linear});
        SlackConnection slack;
        // This id has a bar of its own, so the need's id becomes `slack|T|U`. The service is what
        // stands before the first bar; a split at the last one would go wrong.
        slack.id = u"T|U"_s;
        slack.userName = u"bo"_s;
        slack.needsReauth = true;
        store.setSlackConnections({slack});
        GitHubConnection github;
        github.id = u"gh"_s;
        github.login = u"bochen"_s;
        github.needsReauth = true;
        store.setGithubConnections({github});
        FirefliesConnection fireflies;
        fireflies.id = u"ff"_s;
        fireflies.name = u"Bo Chen"_s;
        fireflies.needsReauth = true;
        store.setFirefliesConnections({fireflies});

        QStringList lines;
        for (const ReauthNeed& n : store.connectionsPart()->reauthNeeds())
            lines << n.id + u" / "_s + n.title + u" / "_s + n.detail;
        // The order is part of the check: calendar accounts, Linear, Slack, GitHub, Fireflies. It
        // does not depend on which was flagged first.
        QCOMPARE(lines, (QStringList{u"microsoft|bo@contoso.example / Outlook / bo@contoso.example"_s,
                                     u"linear|lin / Linear / v@acme.example"_s, u"slack|T|U / Slack / bo"_s,
                                     u"github|gh / GitHub / bochen"_s, u"fireflies|ff / Fireflies / Bo Chen"_s}));
        QCOMPARE(store.reauthNeeds().size(), 5);
    }

    // The photo-scope set notifies only when it changes.
    void photoReauthSet() {
        AppStore store(AppStore::Setup{});
        Connections& part = *store.connectionsPart();
        QSignalSpy changed(&part, &Connections::accountsNeedingPhotoReauthChanged);
        part.setAccountsNeedingPhotoReauth({u"a@b.c"_s});
        // Setting an equal value again is the case under test; the count below stays at one.
        part.setAccountsNeedingPhotoReauth({u"a@b.c"_s});
        QCOMPARE(changed.size(), 1);
        // Read through the meta-object by name, so the property must stay declared under this name
        // and convert to a list of strings.
        QCOMPARE(part.property("accountsNeedingPhotoReauth").toStringList(), QStringList{u"a@b.c"_s});
    }

    // Calendar switches: a toggle shows a hidden calendar again; keys of two
    // accounts are separate.
    void calendarSwitches() {
        AppStore store(AppStore::Setup{});
        // The store has no calendars at all here. Keys are stored as given, without checking that
        // such a calendar exists.
        store.toggleCalendar(u"a@x|primary"_s);
        QCOMPARE(store.settings().disabledCalendarKeys, QSet<QString>{u"a@x|primary"_s});
        store.setCalendar(u"b@x|primary"_s, false);
        // The hidden set runs from a, to a and b, to b alone: the second toggle takes out its own
        // key and leaves the other account's.
        store.toggleCalendar(u"a@x|primary"_s);
        QCOMPARE(store.settings().disabledCalendarKeys, QSet<QString>{u"b@x|primary"_s});
        // Showing a key that was never hidden must not add it to the set.
        store.setCalendar(u"c@x|primary"_s, true);
        QCOMPARE(store.settings().disabledCalendarKeys, QSet<QString>{u"b@x|primary"_s});
    }
};

QTEST_MAIN(TestConnectionsPart)
}  // namespace tst_ConnectionsPart
#include "tst_ConnectionsPart.moc"
