// The settings window's router on a store: it follows the store's section,
// writes the history's steps into it, and builds the pages ahead on its clock;
// and the sidebar's badges as the store's connections change.

#include "Models/LinearConnection.h"
#include "ReadModelFixtures.h"
#include "Services/Desktop/LoginItem.h"
#include "Store/AppStoreSetup.h"
#include "Store/Connections/Connections.h"
#include "Support/AsyncClock.h"
#include "Views/Settings/Pages/GeneralSettingsModel.h"
#include "Views/Settings/Window/SettingsNavModel.h"
#include "Views/Settings/Window/SettingsRouter.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_SettingsRouter {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace readmodel;

// Runs the settings window's models against a real AppStore, with time standing still until a test
// advances the manual clock. init() and cleanup() wrap each test function and each data row, so no
// history, account or setting carries over. The router tests get their router from the helper
// below, then act either on the router or on the store and check that the other side followed. The
// later tests attach the sidebar's and the General page's models straight to the store and need no
// router.
class TestSettingsRouter : public QObject {
    Q_OBJECT

    std::optional<ScratchData> m_data;
    // Declared before the store, which is given its raw pointer, so that the clock outlives the
    // store.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;

    // The section is written before the store is attached, so the router opens on it instead of
    // recording a change to it: opened on slack, mounted() starts with slack and holds no general.
    // The router points at m_clock and m_store, so it must be gone before cleanup(); as a local of
    // the test function it is.
    std::unique_ptr<SettingsRouter> router(SettingsSection opened) {
        m_store->setSettingsSection(opened);
        auto made = std::make_unique<SettingsRouter>();
        made->setClock(*m_clock);
        made->setStore(m_store.get());
        return made;
    }

private slots:
    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T10:00:00+01:00"));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
    }
    // Undoes init() in reverse, the store before the data it was built after. The clock stays
    // until the next init() replaces it, when no store holds its pointer any more.
    void cleanup() {
        m_store.reset();
        m_data.reset();
    }

    void followsTheStoreAndWritesTheHistoryIntoIt() {
        auto r = router(SettingsSection::slack);
        // Slack has no row of its own in the sidebar, so the page shown and the row selected
        // differ. For the same reason it can go back with no history behind it.
        QCOMPARE(r->shown(), u"slack"_s);
        QCOMPARE(r->navSelection(), u"integrations"_s);
        QVERIFY(r->canGoBack());
        QVERIFY(!r->canGoForward());

        r->goBack();
        QCOMPARE(m_store->settingsSection(), SettingsSection::integrations);
        QCOMPARE(r->shown(), u"integrations"_s);
        // Integrations stands before Slack in the sections' order (6 and 8), hence -1.
        QCOMPARE(r->direction(), -1);
        // The first step back put slack on the back stack like any visited page, so the second
        // returns there and leaves integrations to go forward to.
        r->goBack();
        QCOMPARE(m_store->settingsSection(), SettingsSection::slack);
        QVERIFY(r->canGoForward());
        r->goForward();
        QCOMPARE(r->shown(), u"integrations"_s);

        // A write from elsewhere in the program is an ordinary page change.
        m_store->setSettingsSection(SettingsSection::general);
        QCOMPARE(r->shown(), u"general"_s);
        QVERIFY(!r->canGoForward());
        // Each page is listed once, in the order first shown, although slack and integrations were
        // both shown twice.
        QCOMPARE(r->mounted(), (QStringList{u"slack"_s, u"integrations"_s, u"general"_s}));
    }

    void aSectionWithoutAPageShowsGeneral() {
        auto r = router(SettingsSection::account);
        r->setPages({u"general"_s});
        // The section stays as the store has it; the fallback touches just the page drawn and the
        // pages mounted, so the store is not rewritten to general.
        QCOMPARE(r->shown(), u"account"_s);
        QCOMPARE(r->shownPage(), u"general"_s);
        QCOMPARE(r->mounted(), QStringList{u"general"_s});
    }

    void buildsPagesAheadOnItsClock_data() {
        QTest::addColumn<SettingsSection>("opened");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("from General") << SettingsSection::general << u"appearance"_s << u"about"_s;
        QTest::newRow("from Account") << SettingsSection::account << u"github"_s << u"general"_s;
    }
    void buildsPagesAheadOnItsClock() {
        QFETCH(SettingsSection, opened);
        auto r = router(opened);
        QSignalSpy built(r.get(), &SettingsRouter::mountedChanged);
        // Starts the wait of 450 ms before the first page is built ahead.
        r->setActive(true);
        m_clock->advance(449ms);
        QCOMPARE(built.count(), 0);
        m_clock->advance(1ms);
        QCOMPARE(r->mounted().size(), 2);
        QTEST(r->mounted().at(1), "first");
        // One every 45 ms.
        m_clock->advance(44ms);
        QCOMPARE(r->mounted().size(), 2);
        m_clock->advance(1ms);
        QCOMPARE(r->mounted().size(), 3);
        // One long advance must run all ten builds that fall due within it. The opened page, one
        // at 450 ms, one at 495 ms and these ten make 13, the last at 450 + 11 × 45 = 945 ms.
        m_clock->advance(45ms * 10);
        QCOMPARE(r->mounted().size(), 13);
        QTEST(r->mounted().last(), "last");
        // With all 13 sections mounted, further time adds nothing.
        m_clock->advance(1s);
        QCOMPARE(r->mounted().size(), 13);
    }

    void aPageChosenEarlyIsSkippedWithoutAPause() {
        auto r = router(SettingsSection::general);
        r->setActive(true);
        m_store->setSettingsSection(SettingsSection::notifications);
        QCOMPARE(r->mounted(), (QStringList{u"general"_s, u"notifications"_s}));
        m_clock->advance(450ms);
        // The order is taken from the page shown after the wait: appearance, then shortcuts at once.
        QCOMPARE(r->mounted(), (QStringList{u"general"_s, u"notifications"_s, u"appearance"_s}));
        m_clock->advance(45ms);
        // Notifications lies between appearance and shortcuts but is already mounted, so it takes
        // no turn: shortcuts follows appearance after a single 45 ms.
        QCOMPARE(r->mounted().last(), u"shortcuts"_s);
    }

    // setActive(true) is left out, and 5 s is far beyond the 945 ms in which an active router
    // builds everything.
    void signedOutBuildsNothingAhead() {
        auto r = router(SettingsSection::general);
        m_clock->advance(5s);
        QCOMPARE(r->mounted(), QStringList{u"general"_s});
    }

    void badgesFollowTheConnections() {
        SettingsNavModel nav;
        nav.setStore(m_store.get());
        QVERIFY(nav.badges().isEmpty());
        QSignalSpy changed(&nav, &SettingsNavModel::badgesChanged);

        GoogleAccount flagged = account(u"ana@acme.com"_s);
        flagged.needsReauth = true;
        m_store->setAccounts({flagged, account(u"bo@acme.com"_s, false)});
        // The whole list arrives as one change, so the badges are announced once, not per account.
        QCOMPARE(changed.count(), 1);
        auto calendars = nav.badges().value(u"calendars"_s).value<SettingsNavBadge>();
        QCOMPARE(calendars.kind, SettingsBadge::Count);
        QCOMPARE(calendars.count, 1);
        QCOMPARE(calendars.help, u"1 account to reconnect"_s);

        // Flagged both ways counts once; a paused account counts too.
        m_store->connectionsPart()->setAccountsNeedingPhotoReauth({u"ana@acme.com"_s, u"bo@acme.com"_s});
        calendars = nav.badges().value(u"calendars"_s).value<SettingsNavBadge>();
        QCOMPARE(calendars.count, 2);
        QCOMPARE(calendars.help, u"2 accounts to reconnect"_s);

        LinearConnection linear;
        linear.id = u"lin-1"_s;
        linear.lastErrorText = u"Token expired"_s;
        m_store->setLinearConnections({linear});
        // The two calendar accounts count here as well as the Linear connection with an error: 2 +
        // 1 = 3.
        QCOMPARE(m_store->connectionsPart()->integrationAttentionCount(), 3);
        const auto integrations = nav.badges().value(u"integrations"_s).value<SettingsNavBadge>();
        QCOMPARE(integrations.count, 3);
        QCOMPARE(integrations.help, u"3 need a reconnect"_s);

        // The photo flags set above are not withdrawn here, yet no badge may outlast the accounts
        // they name.
        m_store->setAccounts({});
        m_store->setLinearConnections({});
        QVERIFY(nav.badges().isEmpty());
    }

    // Groups left without rows go too: of the four, the one holding General remains. Slack's page
    // adds no row, since it is reached through Integrations, which is not among the pages.
    void rowsWithoutAPageAreLeftOut() {
        SettingsNavModel nav;
        nav.setPages({u"general"_s, u"slack"_s});
        const QVariantList groups = nav.groups();
        QCOMPARE(groups.size(), 1);
        const QVariantList rows = groups.first().value<SettingsNavGroup>().rows;
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value<SettingsNavRow>().title, u"General"_s);
    }

    void openAtLoginGoesBackWhenRefused() {
        QTemporaryDir dir;
        GeneralSettingsModel general;
        // The line break in the program's path is what gets this item refused; a desktop entry
        // holds one value per line.
        general.setLoginItem(std::make_unique<LoginItem>(dir.filePath(u"autostart"_s), u"/opt/a\nb/plenwick"_s));
        QVERIFY(!general.launchAtLogin());
        QSignalSpy changed(&general, &GeneralSettingsModel::launchAtLoginChanged);
        general.setLaunchAtLogin(true);
        QVERIFY(!general.launchAtLogin());
        // The value is false before and after, but the signal must still come, so that a switch
        // already flipped on screen reads it again and flips back.
        QCOMPARE(changed.count(), 1);

        // A space in the path is accepted. The autostart folder does not exist yet, so turning the
        // item on has to create it.
        general.setLoginItem(std::make_unique<LoginItem>(dir.filePath(u"autostart"_s), u"/opt/My Apps/plenwick"_s));
        general.setLaunchAtLogin(true);
        QVERIFY(general.launchAtLogin());
        QVERIFY(QFile::exists(dir.filePath(u"autostart/plenwick.desktop"_s)));
        general.setLaunchAtLogin(false);
        QVERIFY(!QFile::exists(dir.filePath(u"autostart/plenwick.desktop"_s)));
    }

    void settingsWrittenThroughTheStore() {
        GeneralSettingsModel general;
        general.setStore(m_store.get());
        general.setRefreshIntervalMinutes(15);
        general.setWeekStartsOnMonday(true);
        general.setMenuBarShowsNextMeeting(false);
        // Read from the store and not from the model, which shows that the setters wrote through.
        QCOMPARE(m_store->settings().refreshIntervalMinutes, 15);
        QVERIFY(m_store->settings().weekStartsOnMonday);
        QVERIFY(!m_store->settings().menuBarShowsNextMeeting);
        QCOMPARE(general.lastRefreshedText(), u"Not refreshed yet"_s);
        QSignalSpy text(&general, &GeneralSettingsModel::lastRefreshedTextChanged);
        m_store->setLastRefresh(m_clock->now());
        QCOMPARE(text.count(), 1);
        QVERIFY(general.lastRefreshedText().startsWith(u"Last refreshed "_s));
    }
};

QTEST_MAIN(TestSettingsRouter)
}  // namespace tst_SettingsRouter
#include "tst_SettingsRouter.moc"
