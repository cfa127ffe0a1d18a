// The chat's connect cards against the stand-in: a real GitHub connect flow,
// started elsewhere while a card is on screen, reaching the card and telling
// the assistant once; and the card's other outcomes, notes and limits.

#include "AssistantWorld.h"
#include "BrowserStandIn.h"
#include "LoopbackPorts.h"
#include "QuietIntegrations.h"
#include "SecretService.h"
#include "StoreFixture.h"

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/SignIn/SignInSetup.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Ports/WorkToolSignIns.h"
#include "Support/AppPaths.h"

#include <QTest>

namespace tst_AssistantConnect {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using assistantworld::AssistantWorld;
using Service = PlenwickConnectCard::Service;
using State = AssistantConnectCards::State;

// Keeps what a sign-in connects on the store; reads nothing from the tools.
class KeepingIntegrations final : public QuietIntegrations {
public:
    // Borrowed, and null until init() points it at the store made for the current test.
    // keepGitHubConnection() uses it without a check, so no sign-in may finish before that.
    AppStore* store = nullptr;
    void keepGitHubConnection(GitHubConnection fresh) override {
        QList<GitHubConnection> list = store->githubConnections();
        // The entry with the same id goes out before the fresh one is appended, so connecting an
        // account again keeps one entry: a list of A and B that gets a new A becomes B, A.
        list.removeIf([&](const GitHubConnection& c) { return c.id == fresh.id; });
        list << fresh;
        store->setGithubConnections(list);
    }
};

// The sign-in port behind the store's connect flows. Only GitHub is carried out, by a real
// GitHubAuth; the Linear and Slack sign-ins fail with an exception.
class GitHubSignIns final : public ports::WorkToolSignIns {
public:
    // Borrowed from the test class, which owns the object in m_gitHub. It has to be set before a
    // GitHub connect starts, and it is valid only until cleanup() frees that object.
    GitHubAuth* gitHub = nullptr;
    QCoro::Task<LinearConnection> linearSignIn(async::CancelToken) override {
        throw std::runtime_error("not here");
        // Never reached, but a co_return in the body is what makes this a coroutine: the exception
        // above is then kept in the task and thrown where it is awaited, not at the call.
        co_return LinearConnection();
    }
    QCoro::Task<SlackAPI::Identity> slackSignIn(async::CancelToken) override {
        throw std::runtime_error("not here");
        co_return SlackAPI::Identity();
    }
    QCoro::Task<GitHubConnection> gitHubSignIn(async::CancelToken cancel) override {
        auto task = gitHub->connect(std::move(cancel));
        co_return (co_await std::move(task)).connection;
    }
};

}  // namespace

class TestAssistantConnect : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // Members are built in the order they are declared, so m_server has to stay above this line,
    // which uses it.
    AssistantWorld m_world{m_server};
    BrowserStandIn m_browser;
    KeepingIntegrations m_integrations;
    GitHubSignIns m_signIns;
    std::unique_ptr<GitHubAuth> m_gitHub;
    int m_round = 0;

    storefixture::StoreFixture& fx() const { return m_world.fx(); }
    AppStore& store() const { return m_world.store(); }
    // The automatic turns sent since `since`, by their text.
    QStringList notesSent(qint64 since) const {
        QStringList out;
        // The recorded body is text and is parsed here again. A body that is no JSON object, or
        // has no `auto`, reads as false and is left out, so turns typed by the user do not count.
        for (const QJsonValue v : m_world.requests(since, u"/v1/assistant/turn"_s)) {
            const QJsonObject body = QJsonDocument::fromJson(v[u"body"_s].toString().toUtf8()).object();
            if (body.value(u"auto"_s).toBool()) out << body.value(u"text"_s).toString();
        }
        return out;
    }
    // A reply of the assistant carrying a connect card for `service`.
    void cardInChat(AssistantStore& a, const QString& service) {
        // The rule matches the word "connect", which the message sent below contains. The answer
        // is then a single connect event with the service's name put in for %1.
        m_world.script(
            u"{\"rules\": [{\"match\": [\"connect\"], \"events\": [{\"event\": \"connect\", \"data\": "
            "{\"connect\": {\"service\": \"%1\", \"reason\": \"to read your reviews\"}}}]}]}"_s.arg(service)
                .toUtf8());
        // The spy has to be listening before the message goes out, as wait() only notices a turn
        // that finishes while it runs.
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        a.chat()->send(u"Please connect "_s + service, std::nullopt, false);
        QVERIFY(finished.wait(10000));
        QCOMPARE(a.chat()->messages().last().connect.size(), 1);
    }
    static void finishTurns(AssistantStore& a) { QTRY_VERIFY_WITH_TIMEOUT(!a.chat()->isSending(), 10000); }
    AssistantStore& ready() { return m_world.ready(); }

private slots:
    void initTestCase() { m_world.start(); }

    void init() {
        m_world.init(QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC),
                     {{"passwordHashing", "fast"}, {"autoConsent", true}});
        // Both ports are put in the fixture before makeStore() is called; the integrations get
        // their store last, because only then does store() name the one of this test.
        fx().integrationsPort = &m_integrations;
        fx().workToolSignIns = &m_signIns;
        fx().makeStore(storefixture::clientWithToken(m_server.baseUrl(), fx().accessToken));
        fx().signIn();
        m_integrations.store = &store();
    }

    void cleanup() {
        // The world goes first: the sign-in port it was given still points at the GitHubAuth that
        // the next line frees. For tests that made none, the reset does nothing.
        m_world.cleanup();
        m_gitHub.reset();
    }

    // A GitHub account connected from the settings while the card is on screen:
    // the card takes in the new account and the assistant hears of it once, also
    // when the same account is connected again.
    void aRealConnectFlowSendsItsNote() {
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        // Copied into both lambdas below, so they do not depend on the fixture's own string. The
        // second lambda ignores its argument and gives the same token again.
        const QString bearer = fx().accessToken;
        SignInSetup setup;
        setup.providers = ProviderClient(
            m_server.baseUrl(), [bearer]() -> QCoro::Task<QString> { co_return bearer; },
            [bearer](QString) -> QCoro::Task<QString> { co_return bearer; });
        setup.openBrowser = m_browser.opener();
        setup.port = freePort();
        // Counted up before use, so the first run gets the prefix "tst_AssistantConnect.1." and a
        // further one in this process does not meet its keychain entries.
        setup.keychainPrefix = u"tst_AssistantConnect.%1."_s.arg(++m_round);
        m_gitHub = std::make_unique<GitHubAuth>(setup);
        m_signIns.gitHub = m_gitHub.get();

        AssistantStore& a = ready();
        cardInChat(a, u"github"_s);
        // Taken after the card's own turn, so that notesSent() looks only at what the connect
        // flows below cause.
        const qint64 since = fx().lastRequest();
        // Started on the store and not through the card, which is why the card has to arm by
        // itself before the outcome arrives.
        store().connectionsPart()->startGitHubConnect();
        QTRY_VERIFY_WITH_TIMEOUT(a.connects()->cards().value(Service::github).armed, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::holds_alternative<State::Connected>(a.connects()->cards().value(Service::github).phase), 20000);
        const State first = a.connects()->cards().value(Service::github);
        QVERIFY(!first.armed);
        QVERIFY(std::get<State::Connected>(first.phase).isNew);
        QCOMPARE(store().githubConnections().size(), 1);
        const GitHubConnection account = store().githubConnections().first();
        // The whole list is compared, so a second note would fail here as well as a wrong one. A
        // login of "ann" gives "Connected GitHub account @ann."
        QTRY_COMPARE_WITH_TIMEOUT(notesSent(since),
                                  QStringList{u"Connected GitHub account @"_s + account.login + u"."_s}, 10000);
        finishTurns(a);
        // Back to Idle, or the wait for Connected in the second round would be met at once by the
        // outcome of the first.
        a.connects()->settle(Service::github);
        QVERIFY(std::holds_alternative<State::Idle>(a.connects()->cards().value(Service::github).phase));

        // Again: the card is still among the last four messages, so it arms again.
        store().connectionsPart()->startGitHubConnect();
        QTRY_VERIFY_WITH_TIMEOUT(
            std::holds_alternative<State::Connected>(a.connects()->cards().value(Service::github).phase), 20000);
        // The account is on the store from the first round, so this outcome counts as a
        // reconnection.
        QVERIFY(!std::get<State::Connected>(a.connects()->cards().value(Service::github).phase).isNew);
        QCoreApplication::processEvents();
        // Still counted from before the first round: one note for both connects together.
        QCOMPARE(notesSent(since).size(), 1);
    }

    void outcomesOnTheCard_data() {
        QTest::addColumn<int>("outcome");  // 0 connected, 1 failed, 2 cancelled
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("isError");
        // The card's text is "Couldn't connect: " followed by the message that the failed outcome
        // carries; a cancelled flow has a fixed text and is not an error.
        QTest::newRow("failed") << 1 << "Couldn't connect: The browser sign-in failed." << true;
        QTest::newRow("cancelled") << 2 << "Cancelled — connect whenever you're ready." << false;
    }
    void outcomesOnTheCard() {
        QFETCH(int, outcome);
        QFETCH(QString, note);
        QFETCH(bool, isError);
        AssistantStore& a = ready();
        // Armed by hand, as there is no card in the chat here: a reported outcome changes the
        // state only while the service is armed.
        a.connects()->arm(Service::linear);
        store().reportConnect(ConnectFlow::linear,
                              outcome == 1 ? ConnectOutcome::Result::failed(u"The browser sign-in failed."_s)
                                           : ConnectOutcome::Result::cancelled());
        const State s = a.connects()->cards().value(Service::linear);
        QVERIFY(!s.armed);
        // std::get throws if the phase is not a Note, so a wrong phase fails the test too. The
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(std::get<State::Note>(s.phase), (State::Note{note, isError}));
        // Not armed any more: a second outcome changes nothing.
        store().reportConnect(ConnectFlow::linear, ConnectOutcome::Result::connected(u"lin-1"_s));
        QCOMPARE(a.connects()->cards().value(Service::linear), s);
        a.connects()->settle(Service::linear);
        QVERIFY(std::holds_alternative<State::Idle>(a.connects()->cards().value(Service::linear).phase));
    }

    // A Slack workspace connected again names itself by its user when it has no
    // team name; a calendar account sends nothing until the card reports the
    // user's choice; with the assistant off the note is dropped.
    void notesOfConnections() {
        SlackConnection slack;
        // The same id as in the outcome reported below. That match makes it a reconnection, with
        // isNew false and a note that begins with "Reconnected".
        slack.id = u"T1|U1"_s;
        slack.userName = u"ann"_s;
        slack.addedAt = fx().clock.now();
        store().setSlackConnections({slack});
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        a.connects()->arm(Service::slack);
        store().reportConnect(ConnectFlow::slack, ConnectOutcome::Result::connected(u"T1|U1"_s));
        QTRY_COMPARE_WITH_TIMEOUT(notesSent(since), QStringList{u"Reconnected Slack workspace ann."_s}, 10000);
        QVERIFY(!std::get<State::Connected>(a.connects()->cards().value(Service::slack).phase).isNew);
        finishTurns(a);

        a.connects()->arm(Service::google);
        store().reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(u"ann@example.com"_s));
        QVERIFY(std::get<State::Connected>(a.connects()->cards().value(Service::google).phase).isNew);
        QCoreApplication::processEvents();
        // Still only the Slack note: the Google outcome has changed the card but sent nothing.
        QCOMPARE(notesSent(since).size(), 1);
        // The key is the service and the account's id joined by a bar. This call is what sends the
        // note, as the second one since `since`.
        a.connects()->finish(u"google|ann@example.com"_s, u"Connected Google Calendar ann@example.com."_s,
                             {u"settings"_s});
        QTRY_COMPARE_WITH_TIMEOUT(notesSent(since).size(), 2, 10000);
        finishTurns(a);

        m_world.post(u"/_dev/assistant/day"_s, {{"date", m_world.day()}, {"enabled", false}});
        // The store learns that the assistant is off only by reading the day again, so this has to
        // come before finish().
        QVERIFY(AssistantWorld::refreshed(a));
        QCOMPARE(a.availability(), AssistantStore::Availability::off);
        a.connects()->finish(u"linear|lin-1"_s, u"Connected Linear."_s, {});
        // The connection is marked as reported even though its note is dropped.
        QVERIFY(a.connects()->reported().contains(u"linear|lin-1"_s));
        // There is no signal to wait for when nothing should be sent, so the event loop gets ten
        // passes in which a stray note could go out.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QCOMPARE(notesSent(since).size(), 2);
    }

    // A flow started elsewhere reports into a card among the last four messages, not an older one.
    void startedElsewhere() {
        AssistantStore& a = ready();
        cardInChat(a, u"slack"_s);
        a.chat()->send(u"And then?"_s, std::nullopt, false);
        finishTurns(a);
        // The card's reply is now the third message from the end.
        store().setConnecting(ConnectFlow::slack);
        QVERIFY(a.connects()->cards().value(Service::slack).armed);
        store().setConnecting(std::nullopt);
        // The cancelled outcome disarms the card, so that the last check of this test does not see
        // the arming from above.
        store().reportConnect(ConnectFlow::slack, ConnectOutcome::Result::cancelled());

        a.chat()->send(u"One more"_s, std::nullopt, false);
        finishTurns(a);
        a.chat()->send(u"And another"_s, std::nullopt, false);
        finishTurns(a);
        store().setConnecting(ConnectFlow::slack);
        // Two more turns add four messages, which moves the card's reply from third to seventh
        // from the end, outside the last four.
        QVERIFY(!a.connects()->cards().value(Service::slack).armed);
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestAssistantConnect)
}  // namespace tst_AssistantConnect
#include "tst_AssistantConnect.moc"
