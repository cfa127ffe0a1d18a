#include "App/ExternalLinks.h"
#include "Services/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppActions.h"
#include "Support/AppPaths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_ExternalLinks {
using namespace Qt::StringLiterals;

namespace {

using Outcome = ExternalLinks::Outcome;
using Flow = ConnectFlow;

UserSession ann() {
    UserSession s;
    s.sub = u"u1"_s;
    s.email = u"ann@acme.com"_s;
    s.name = u"Ann"_s;
    return s;
}

// What handling one link did to the program.
struct Effects {
    int activations = 0;
    int settingsShown = 0;
    int mainWindowOpened = 0;
    QList<Flow> flowsStarted;
};

}  // namespace

class TestExternalLinks : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    Effects m_effects;

    // A handler over `store` that records every effect in m_effects.
    void wire(ExternalLinks& links, AppStore& store, bool withFlows = true) {
        m_effects = {};
        links.setStore(&store);
        if (withFlows)
            links.setConnectStarter([this](Flow flow) {
                m_effects.flowsStarted.append(flow);
                return true;
            });
        store.setOpenMainWindow([this] { ++m_effects.mainWindowOpened; });
    }

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path());
        AppActions::setActivateApplication([this] { ++m_effects.activations; });
        AppActions::setShowSettingsWindow([this] { ++m_effects.settingsShown; });
    }

    void cleanupTestCase() {
        AppActions::setActivateApplication({});
        AppActions::setShowSettingsWindow({});
        Persistence::Testing::reset();
    }

    void dispatchWhileSignedIn_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<std::optional<Flow>>("flow");

        const std::optional<Flow> none;
        QTest::newRow("integrations") << u"plenwick://integrations"_s << Outcome::integrations << none;
        QTest::newRow("integrations with a path, query and fragment")
            << u"plenwick://integrations/slack?from=page#top"_s << Outcome::integrations << none;
        QTest::newRow("connect without a service") << u"plenwick://connect"_s << Outcome::integrations << none;
        QTest::newRow("connect with an empty service") << u"plenwick://connect/"_s << Outcome::integrations << none;
        QTest::newRow("google") << u"plenwick://connect/google"_s << Outcome::connectStarted
                                << std::optional(Flow::google);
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
        QTest::newRow("percent-encoded service")
            << u"plenwick://connect/sl%61ck"_s << Outcome::connectStarted << std::optional(Flow::slack);
        QTest::newRow("unknown service") << u"plenwick://connect/zoom"_s << Outcome::integrations << none;
        QTest::newRow("service in another case") << u"plenwick://connect/Slack"_s << Outcome::integrations << none;
        QTest::newRow("other host") << u"plenwick://today"_s << Outcome::mainWindow << none;
        QTest::newRow("no host") << u"plenwick:integrations"_s << Outcome::mainWindow << none;
        // The URL parser lower-cases scheme and host; they are compared as it returns them.
        QTest::newRow("scheme in capitals, as parsed") << u"PLENWICK://integrations"_s << Outcome::integrations << none;
        QTest::newRow("host in capitals, as parsed") << u"plenwick://INTEGRATIONS"_s << Outcome::integrations << none;
        QTest::newRow("web link") << u"https://plenwick.app/integrations"_s << Outcome::ignored << none;
        QTest::newRow("scheme with a suffix") << u"plenwickx://integrations"_s << Outcome::ignored << none;
        QTest::newRow("empty") << QString() << Outcome::ignored << none;
        QTest::newRow("not a URL") << u"plenwick://connect/sl ack\n"_s << Outcome::ignored << none;
    }

    void dispatchWhileSignedIn() {
        QFETCH(QString, link);
        QFETCH(Outcome, outcome);
        QFETCH(std::optional<Flow>, flow);

        AppStore store{AppStore::Setup{}};
        store.setSession(ann());
        ExternalLinks links;
        wire(links, store);
        QCOMPARE(store.settingsSection(), SettingsSection::account);

        QCOMPARE(links.handle(link), outcome);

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
        m_effects = {};
        QCOMPARE(links.handle(u"plenwick://integrations"_s), Outcome::activated);
        QCOMPARE(m_effects.activations, 1);

        // The store is held weakly: once it is gone, links only activate again.
        auto* store = new AppStore(AppStore::Setup{});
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
        QCOMPARE(links.handle(u"plenwick://connect/zoom"_s), Outcome::integrations);

        // Flows installed, but none for this service yet.
        links.setConnectStarter([](Flow flow) { return flow == Flow::google; });
        QCOMPARE(links.handle(u"plenwick://connect/github"_s), Outcome::connectUnavailable);
        QCOMPARE(links.handle(u"plenwick://connect/google"_s), Outcome::connectStarted);
    }
};

QTEST_GUILESS_MAIN(TestExternalLinks)
}  // namespace tst_ExternalLinks
#include "tst_ExternalLinks.moc"
