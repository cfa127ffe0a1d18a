/*
 * Feeds links to ExternalLinks::handle() and checks the outcome it returns together with what it
 * did to the program. wire() joins a handler to a store and points their callbacks at the shared
 * m_effects record, while activation and the settings window are counted through process-wide
 * hooks that initTestCase() installs once. A link is judged by its scheme, then by whether a store
 * with a session is there, then by its host and service; a connect link also depends on a flow
 * already running and on the pace of earlier links. Time comes from a manual clock, so the pacing
 * test never sleeps.
 */
#include "App/ExternalLinks.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppActions.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_ExternalLinks {
using namespace Qt::StringLiterals;

namespace {

using Outcome = ExternalLinks::Outcome;
using Flow = ConnectFlow;

// A store that is given this session counts as signed in. Tests that leave it out expect links to
// do no more than activate the program.
UserSession ann() {
    UserSession s;
    s.sub = u"u1"_s;
    s.email = u"ann@acme.com"_s;
    s.name = u"Ann"_s;
    return s;
}

// What handling one link did to the program.
struct Effects {
    // The first two counters are raised by the hooks from initTestCase(), the other fields by the
    // callbacks that wire() installs.
    int activations = 0;
    int settingsShown = 0;
    int mainWindowOpened = 0;
    QList<Flow> flowsStarted;
    QList<ExternalLinks::Question> questions;
};

}  // namespace

// The slots share one m_effects and one clock, so a test must reset the record before it counts
// anything. wire() does that; a test that handles a link without wiring first has to do it by
// hand.
class TestExternalLinks : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    Effects m_effects;

    // Carries on from test to test and is never set back, so tests may rely only on how far they
    // advance it, not on an absolute time.
    async::ManualClock m_clock;

    // A handler over `store` that records every effect in m_effects. A started
    // flow runs until the test says otherwise, as a real one waits for the browser.
    void wire(ExternalLinks& links, AppStore& store, bool withFlows = true) {
        // The reset comes with the wiring, so calling wire() a second time in a test also starts
        // the counts again from zero.
        m_effects = {};
        links.setStore(&store);
        links.setClock(&m_clock);
        // Without a starter the handler has no way to begin a flow, which is the state
        // connectWithoutFlowsShowsTheIntegrationsPage() needs.
        if (withFlows)
            links.setConnectStarter([this, &store](Flow flow) {
                // The starter holds the store by reference, so it may run only while that store is
                // alive. Setting both the signing-in flag and the flow is what makes the next
                // connect link find a flow running.
                m_effects.flowsStarted.append(flow);
                store.setIsSigningIn(true);
                store.setConnecting(flow);
                return true;
            });
        links.setAsker([this](const ExternalLinks::Question& q) { m_effects.questions.append(q); });
        store.setOpenMainWindow([this] { ++m_effects.mainWindowOpened; });
    }
    // Undoes what the starter in wire() wrote to the store. Both values have to go, since a set
    // signing-in flag with no named flow still counts as a running connection.
    static void endFlow(AppStore& store) {
        store.setIsSigningIn(false);
        store.setConnecting(std::nullopt);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // Persistence and the data directory are process-wide state. They are reset and pointed at
        // the temporary directory before the first test builds a store, so nothing is kept in the
        // user's own data.
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path());
        AppActions::setActivateApplication([this] { ++m_effects.activations; });
        AppActions::setShowSettingsWindow([this] { ++m_effects.settingsShown; });
    }

    void cleanupTestCase() {
        // The hooks capture this test object, so they are emptied before it goes away.
        AppActions::setActivateApplication({});
        AppActions::setShowSettingsWindow({});
        Persistence::Testing::reset();
    }

    // The flow column is empty for rows where no flow may start. The test derives the expected
    // activations, page and windows from the outcome, so a new row needs only these three values.
    void dispatchWhileSignedIn_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<std::optional<Flow>>("flow");

        const std::optional<Flow> none;
        QTest::newRow("integrations") << u"plenwick://integrations"_s << Outcome::integrations << none;
        QTest::newRow("integrations with a path, query and fragment")
            << u"plenwick://integrations/slack?from=page#top"_s << Outcome::integrations << none;
        QTest::newRow("connect without a service") << u"plenwick://connect"_s << Outcome::integrations << none;
        // The trailing slash leaves an empty service name, which is treated like no service at all
        // rather than as an unknown link.
        QTest::newRow("connect with an empty service") << u"plenwick://connect/"_s << Outcome::integrations << none;
        QTest::newRow("google") << u"plenwick://connect/google"_s << Outcome::connectStarted
                                << std::optional(Flow::google);
        // Two service names lead to the same flow: outlook and microsoft both start
        // Flow::microsoft.
        QTest::newRow("outlook") << u"plenwick://connect/outlook"_s << Outcome::connectStarted
                                 << std::optional(Flow::microsoft);
        QTest::newRow("microsoft") << u"plenwick://connect/microsoft"_s << Outcome::connectStarted
                                   << std::optional(Flow::microsoft);
        QTest::newRow("slack") << u"plenwick://connect/slack"_s << Outcome::connectStarted
                               << std::optional(Flow::slack);
        QTest::newRow("linear") << u"plenwick://connect/linear"_s << Outcome::connectStarted
                                << std::optional(Flow::linear);
        QTest::newRow("github with a query")
            << u"plenwick://connect/github?state=abc&x=1"_s << Outcome::connectStarted << std::optional(Flow::github);
        QTest::newRow("later path components are ignored")
            << u"plenwick://connect/slack/team/T123"_s << Outcome::connectStarted << std::optional(Flow::slack);
        // %61 is the letter a, so the service has to be compared after decoding: sl%61ck becomes
        // slack.
        QTest::newRow("percent-encoded service")
            << u"plenwick://connect/sl%61ck"_s << Outcome::connectStarted << std::optional(Flow::slack);
        QTest::newRow("unknown service") << u"plenwick://connect/zoom"_s << Outcome::integrations << none;
        // Unlike the host, the path keeps its case when the URL is parsed, so Slack does not match
        // slack and only the integrations page opens.
        QTest::newRow("service in another case") << u"plenwick://connect/Slack"_s << Outcome::integrations << none;
        QTest::newRow("other host") << u"plenwick://today"_s << Outcome::mainWindow << none;
        // Without the two slashes, integrations is the path and the host is empty. An unmatched
        // host under the right scheme leads to the main window, not to an ignored link.
        QTest::newRow("no host") << u"plenwick:integrations"_s << Outcome::mainWindow << none;
        // The URL parser lower-cases scheme and host; they are compared as it returns them.
        QTest::newRow("scheme in capitals, as parsed") << u"PLENWICK://integrations"_s << Outcome::integrations << none;
        QTest::newRow("host in capitals, as parsed") << u"plenwick://INTEGRATIONS"_s << Outcome::integrations << none;
        QTest::newRow("web link") << u"https://plenwick.app/integrations"_s << Outcome::ignored << none;
        // The scheme must match as a whole; a check for a mere prefix would let this row through.
        QTest::newRow("scheme with a suffix") << u"plenwickx://integrations"_s << Outcome::ignored << none;
        QTest::newRow("empty") << QString() << Outcome::ignored << none;
        // The raw space and line feed make the whole link ignored. It does not fall back to the
        // integrations page, as a well-formed link with an unknown service does.
        QTest::newRow("not a URL") << u"plenwick://connect/sl ack\n"_s << Outcome::ignored << none;
    }

    // Handles one link in a fresh signed-in store with no flow running and compares every recorded
    // effect, including those that must not happen.
    void dispatchWhileSignedIn() {
        QFETCH(QString, link);
        QFETCH(Outcome, outcome);
        QFETCH(std::optional<Flow>, flow);

        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store);
        // The starting page has to differ from integrations, otherwise the check after handling
        // could not tell a switch from no change.
        QCOMPARE(store.settingsSection(), SettingsSection::account);

        QCOMPARE(links.handle(link), outcome);

        // Starting a flow also brings up the integrations page, so connectStarted shares the
        // settings expectations of integrations. An ignored link is the one outcome here that does
        // not even activate the program.
        const bool showsIntegrations = outcome == Outcome::integrations || outcome == Outcome::connectStarted;
        QCOMPARE(m_effects.activations, outcome == Outcome::ignored ? 0 : 1);
        QCOMPARE(m_effects.settingsShown, showsIntegrations ? 1 : 0);
        QCOMPARE(store.settingsSection(), showsIntegrations ? SettingsSection::integrations : SettingsSection::account);
        QCOMPARE(m_effects.mainWindowOpened, outcome == Outcome::mainWindow ? 1 : 0);
        QCOMPARE(m_effects.flowsStarted, flow ? QList<Flow>{*flow} : QList<Flow>{});
    }

    void signedOutOnlyActivates_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("connect") << u"plenwick://connect/slack"_s;
        QTest::newRow("integrations") << u"plenwick://integrations"_s;
        QTest::newRow("other host") << u"plenwick://today"_s;
    }

    // The store gets no session, so host and service make no difference: every row ends in
    // activated, and the settings page stays where it was.
    void signedOutOnlyActivates() {
        QFETCH(QString, link);
        AppStore store{AppStore::Setup{}};
        ExternalLinks links;
        wire(links, store);

        QCOMPARE(links.handle(link), Outcome::activated);
        QCOMPARE(m_effects.activations, 1);
        QCOMPARE(m_effects.settingsShown, 0);
        QCOMPARE(m_effects.mainWindowOpened, 0);
        QVERIFY(m_effects.flowsStarted.isEmpty());
        QCOMPARE(store.settingsSection(), SettingsSection::account);
    }

    void withoutAStoreOnlyActivates() {
        ExternalLinks links;
        // wire() has not run yet in this test, so activations left over from an earlier one are
        // cleared here.
        m_effects = {};
        QCOMPARE(links.handle(u"plenwick://integrations"_s), Outcome::activated);
        QCOMPARE(m_effects.activations, 1);

        // The store is held weakly: once it is gone, links only activate again.
        auto* store = new AppStore(AppStore::Setup{});
        // The store is fully set up and signed in before it is deleted, so the lost store is the
        // only reason left for the link not to start a flow.
        store->setSession(ann());
        wire(links, *store);
        delete store;
        QCOMPARE(links.handle(u"plenwick://connect/slack"_s), Outcome::activated);
        QCOMPARE(m_effects.settingsShown, 0);
        QVERIFY(m_effects.flowsStarted.isEmpty());
    }

    void mainWindowLinkBeforeTheOpenerIsInstalledOnlyActivates() {
        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store);
        // Has to follow wire(), which installs an opener. With an empty one the outcome falls from
        // mainWindow to activated, so callers can tell that no window was opened.
        store.setOpenMainWindow({});

        QCOMPARE(links.handle(u"plenwick://today"_s), Outcome::activated);
        QCOMPARE(m_effects.activations, 1);
    }

    void integrationsPageAlreadyShownIsNotWrittenAgain() {
        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        store.setSettingsSection(SettingsSection::integrations);
        ExternalLinks links;
        wire(links, store);
        // The spy is created after the page was set, so it counts only changes made by handle().
        // The settings window must still be shown although the page stays the same.
        QSignalSpy sectionChanges(&store, &AppStore::settingsSectionChanged);

        QCOMPARE(links.handle(u"plenwick://integrations"_s), Outcome::integrations);
        QCOMPARE(sectionChanges.count(), 0);
        QCOMPARE(m_effects.settingsShown, 1);
    }

    void connectWithoutFlowsShowsTheIntegrationsPage() {
        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store, /*withFlows=*/false);

        QCOMPARE(links.handle(u"plenwick://connect/slack"_s), Outcome::connectUnavailable);
        QCOMPARE(store.settingsSection(), SettingsSection::integrations);
        QCOMPARE(m_effects.settingsShown, 1);
        // An unknown service gives integrations even with no starter, so connectUnavailable is
        // kept for services the handler knows but cannot start.
        QCOMPARE(links.handle(u"plenwick://connect/zoom"_s), Outcome::integrations);

        // Flows installed, but none for this service yet.
        links.setConnectStarter([](Flow flow) { return flow == Flow::google; });
        QCOMPARE(links.handle(u"plenwick://connect/github"_s), Outcome::connectUnavailable);
        QCOMPARE(links.handle(u"plenwick://connect/google"_s), Outcome::connectStarted);
    }

    // A page must not silently stop the sign-in the user is in: a connect link
    // while a flow runs asks first, the answer binds to the question shown, and
    // links that arrive while it is open change nothing.
    void linkWhileAFlowRunsAsksFirst_data() {
        QTest::addColumn<std::optional<Flow>>("running");
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace slack with github") << std::optional(Flow::slack) << true;
        QTest::newRow("keep slack") << std::optional(Flow::slack) << false;
        // The signing-in flag is set but no flow is named. That still counts as running, so the
        // link must ask here as well.
        QTest::newRow("replace a pasted-token connection") << std::optional<Flow>() << true;
    }
    void linkWhileAFlowRunsAsksFirst() {
        QFETCH(std::optional<Flow>, running);
        QFETCH(bool, replace);
        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store);
        // Set directly instead of through a first link, so flowsStarted holds nothing but what the
        // answer starts.
        store.setIsSigningIn(true);
        store.setConnecting(running);

        QCOMPARE(links.handle(u"plenwick://connect/github"_s), Outcome::connectAsked);
        QCOMPARE(m_effects.settingsShown, 1);
        QVERIFY(m_effects.flowsStarted.isEmpty());
        QCOMPARE(m_effects.questions.size(), 1);
        const ExternalLinks::Question asked = m_effects.questions.first();
        QCOMPARE(asked.running, running);
        QCOMPARE(asked.asked, Flow::github);

        // The link for linear is dropped, not queued: the open question keeps asking about github,
        // and no second one reaches the asker.
        QCOMPARE(links.handle(u"plenwick://connect/linear"_s), Outcome::connectQuestionOpen);
        QCOMPARE(m_effects.questions.size(), 1);
        QCOMPARE(links.question()->asked, Flow::github);
        // An answer with another id is refused and leaves the question open, which is why the
        // right id still works below.
        QVERIFY(!links.answer(asked.id + 1, true));
        QVERIFY(m_effects.flowsStarted.isEmpty());

        // answer() returns whether a flow was started, so keeping the running one gives false
        // although the answer was accepted and the question is closed.
        QCOMPARE(links.answer(asked.id, replace), replace);
        QCOMPARE(m_effects.flowsStarted, replace ? QList<Flow>{Flow::github} : QList<Flow>{});
        QVERIFY(!links.question());
        // Answered once: a second answer to the same question does nothing.
        QVERIFY(!links.answer(asked.id, true));
        QCOMPARE(m_effects.flowsStarted.size(), replace ? 1 : 0);
    }

    void signedOutBeforeTheAnswerStartsNothing() {
        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store);
        store.setIsSigningIn(true);
        store.setConnecting(Flow::slack);
        QCOMPARE(links.handle(u"plenwick://connect/github"_s), Outcome::connectAsked);
        // The session ends between the question and the answer, so having been signed in when the
        // link arrived is not enough: a yes must start nothing.
        store.setSession(std::nullopt);
        QVERIFY(!links.answer(links.question()->id, true));
        QVERIFY(m_effects.flowsStarted.isEmpty());
    }

    // Twenty links in five seconds, as a page can fire them: one flow starts,
    // one question is asked, the rest are dropped; with no flow left running the
    // links still start at most kConnectBurst, then one per kConnectEvery.
    void connectLinksArePaced() {
        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store);
        // Advances the clock after each link, the last one included, so 20 links at 250 ms leave
        // it 5 seconds past the first.
        const auto fire = [&](int count, std::chrono::milliseconds apart) {
            QList<Outcome> outcomes;
            for (int i = 0; i < count; ++i) {
                outcomes.append(links.handle(u"plenwick://connect/slack"_s));
                m_clock.advance(apart);
            }
            return outcomes;
        };

        const QList<Outcome> flood = fire(20, std::chrono::milliseconds(250));
        // The first link starts a flow that stays running, the second finds it and asks, and the
        // other 18 meet the open question: 1 + 1 + 18 = 20.
        QCOMPARE(flood.first(), Outcome::connectStarted);
        QCOMPARE(flood.at(1), Outcome::connectAsked);
        QCOMPARE(flood.count(Outcome::connectQuestionOpen), 18);
        QCOMPARE(m_effects.flowsStarted.size(), 1);
        QCOMPARE(m_effects.questions.size(), 1);
        // Closes the question, otherwise the links of the next part would all end in
        // connectQuestionOpen.
        links.answer(links.question()->id, false);

        // Flows that end at once, so only the pace holds links back.
        links.setConnectStarter([this](Flow flow) {
            m_effects.flowsStarted.append(flow);
            return true;
        });
        // The first flow is still marked as running in the store. It has to end before the burst,
        // or the first link would ask instead of start.
        endFlow(store);
        // Waits one interval for each start in the burst, so the whole allowance is back however
        // much of it the flood used.
        m_clock.advance(std::chrono::seconds(ExternalLinks::kConnectEvery) * ExternalLinks::kConnectBurst);
        m_effects.flowsStarted.clear();
        const QList<Outcome> burst = fire(20, std::chrono::milliseconds(250));
        QCOMPARE(burst.count(Outcome::connectStarted), ExternalLinks::kConnectBurst);
        QCOMPARE(burst.count(Outcome::connectLimited), 20 - ExternalLinks::kConnectBurst);
        // Dropped links still show where to connect by hand.
        QCOMPARE(store.settingsSection(), SettingsSection::integrations);

        // The burst already moved the clock by 5 seconds. With this step the next link comes
        // kConnectEvery + 1 second after the first of the burst, enough for one more start but not
        // for two.
        m_clock.advance(std::chrono::seconds(ExternalLinks::kConnectEvery) - std::chrono::seconds(4));
        QCOMPARE(links.handle(u"plenwick://connect/slack"_s), Outcome::connectStarted);
        QCOMPARE(links.handle(u"plenwick://connect/slack"_s), Outcome::connectLimited);
        QCOMPARE(m_effects.flowsStarted.size(), ExternalLinks::kConnectBurst + 1);
    }

    void withNobodyToAskARunningFlowStays() {
        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store);
        // Must come after wire(), which sets an asker. With no one to ask, the running flow wins:
        // the link gives connectBusy and no question is left open.
        links.setAsker({});
        store.setIsSigningIn(true);
        store.setConnecting(Flow::google);
        QCOMPARE(links.handle(u"plenwick://connect/github"_s), Outcome::connectBusy);
        QVERIFY(m_effects.flowsStarted.isEmpty());
        QVERIFY(!links.question());
    }

    // The title and the replace button name the service asked for, the keep button and the detail
    // the one running. When both are the same, or the running one has no name, the buttons cannot
    // tell them apart by service and use general words.
    void questionTexts_data() {
        QTest::addColumn<std::optional<Flow>>("running");
        QTest::addColumn<Flow>("asked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("detailNames");
        QTest::newRow("another service") << std::optional(Flow::slack) << Flow::github << u"Connect GitHub instead?"_s
                                         << u"Keep Slack"_s << u"Connect GitHub"_s << u"Slack"_s;
        QTest::newRow("outlook") << std::optional(Flow::google) << Flow::microsoft << u"Connect Outlook instead?"_s
                                 << u"Keep Google Calendar"_s << u"Connect Outlook"_s << u"Google Calendar"_s;
        QTest::newRow("the same service")
            << std::optional(Flow::linear) << Flow::linear << u"Start connecting Linear again?"_s << u"Keep Waiting"_s
            << u"Start Over"_s << u"Linear"_s;
        QTest::newRow("a connection no flow names")
            << std::optional<Flow>() << Flow::slack << u"Connect Slack instead?"_s << u"Keep Waiting"_s
            << u"Connect Slack"_s << u"another connection"_s;
    }
    void questionTexts() {
        QFETCH(std::optional<Flow>, running);
        QFETCH(Flow, asked);
        QFETCH(QString, title);
        QFETCH(QString, keep);
        QFETCH(QString, replace);
        QFETCH(QString, detailNames);
        // The id of 1 appears in none of the expected texts; the wording comes from the two flows.
        const auto texts = ExternalLinks::textsFor({1, running, asked});
        QCOMPARE(texts.title, title);
        QCOMPARE(texts.keep, keep);
        QCOMPARE(texts.replace, replace);
        // Only the name inside the detail is checked, so the rest of that sentence can be reworded
        // without touching this test.
        QVERIFY2(texts.detail.contains(detailNames), qPrintable(texts.detail));
    }
};

// Runs without a GUI application, so these tests need no display; windows appear here only as
// counted callbacks.
QTEST_GUILESS_MAIN(TestExternalLinks)
}  // namespace tst_ExternalLinks
#include "tst_ExternalLinks.moc"
